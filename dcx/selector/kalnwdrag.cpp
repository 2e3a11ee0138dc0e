// The select tool's drag of the selection: past the drag threshold a press on a selected
// element drags the whole select set inside one undo step, either as a rigid picture (the
// shared selected-element list shown under a display transform, the document changed once
// at the release) when nothing ties the selection to the rest of the drawing, or through
// the solver at every move so that related elements follow. With Ctrl held at the start
// the selection is copied in place and the copies are dragged.
#include <algorithm>
#include <cmath>
#include <utility>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UGRAPH2D.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "kalnwcmd.h"
#include "render/timer.h"
#include "selectorids.h"
#include "solvekit/relationship_kinds.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexnwselectedelement.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\selector\\kalnwdrag"

namespace {

constexpr UINT kDragUndoText = 12607;

// What the drag-redraw timer reads: the point of the last broadcast (screen pixels), the
// drag threshold, whether a relationship is sensed, whether a drag runs, and the display
// the drag shows.
struct NWDragRedrawRecord {
  POINT reference{0, 0};
  double threshold = 3.0;
  int relationshipsSensed = 0;
  int dragging = 0;
  int displayId = 0;
} g_nwDragRedraw;

bool NWDragSamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// Whether the type list holds a fixed-geometry relationship, searched from its end.
bool NWHoldsFixType(LONG count, const LONG* types) {
  for (LONG i = count; i > 0; --i)
    if (types[i - 1] == static_cast<LONG>(solvekit::RelKind::Fix)) return true;
  return false;
}

}  // namespace

int KalNWArrowCmd2d::DragRedrawTimerCallback(int* answer, int displayId, unsigned, void*) {
  *answer = 1;
  const NWDragRedrawRecord& record = g_nwDragRedraw;
  if (displayId != record.displayId || !record.dragging || record.relationshipsSensed) return 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  const double away = std::hypot(static_cast<double>(cursor.x - record.reference.x),
                                 static_cast<double>(cursor.y - record.reference.y));
  if (away > record.threshold) *answer = 0;
  return 0;
}

void KalNWArrowCmd2d::SetDragRecord(POINT clientPoint, int dragging, int sensed) {
  ClientToScreen(ViewWindow(), &clientPoint);
  g_nwDragRedraw.reference = clientPoint;
  g_nwDragRedraw.threshold = m_dragThreshold;
  g_nwDragRedraw.relationshipsSensed = sensed;
  g_nwDragRedraw.dragging = dragging;
}

// ---- Drag start ---------------------------------------------------------------------------------

bool KalNWArrowCmd2d::CanStartElementDrag(POINT point) const {
  const bool pastThreshold =
      std::hypot(static_cast<double>(point.x - m_pressPoint.x), static_cast<double>(point.y - m_pressPoint.y)) >
      m_dragThreshold;
  return pastThreshold && (m_state & kStateOnElement) && !(m_state & kStateElementDrag) && m_pPressedElement &&
         m_dragAllowed && !m_pickChoicePending;
}

void KalNWArrowCmd2d::StartElementDrag(POINT point) {
  if (GetSelectSetCount() == 0) return;
  EngHoldUpdates();
  // A drag is one step from the press to the drop, so it opens here and closes in another
  // message; a modify command that keeps the undo step itself takes the drag into its own.
  const bool keeps = ModifyKeepsUndoStep();
  if (!keeps) BeginUndoRecording(kDragUndoText, 0);
  m_state = kStateElementDrag;
  if (!m_pPressView) return FallBackFromElementDrag(keeps);
  HWND window = nullptr;
  m_pPressView->GetWindow(&window);
  SetCapture(window);
  m_captured = true;
  m_copyDrag = false;
  if (CtrlDown()) StartCopyDrag();
  ChooseRigidOrSolved();
  m_locator.ClearHighlightedElements();
  m_senseHelper.Clear();
  if (!m_usingDisplayList) {
    HRESULT prepared = RelDragPrepare(m_pSelectSet);
    if (FAILED(prepared)) REPORT(prepared);
  }
  if (FAILED(GrabPoint(point))) m_sensingWhileDragging = false;
  SetDragRecord(m_pressPoint, 1);
  if (m_tempPointUsed) EvaluatePoint(&point, nullptr);
  tagGPosition snapped{m_dragOrigin.x, m_dragOrigin.y, 0.0};
  tagGPosition* position = m_sensedKeyPoint >= 0 ? &m_sensedPosition : m_snappedPressPending ? &snapped : nullptr;
  m_snappedPressPending = false;
  BroadcastTransformation(kTransformStart, m_anchorPoint, position);
  if (!m_pSensedElement) {
    m_senseHelper.RestoreBitmap();
    m_senseHelper.SetupFeedBack(m_pView);
    m_senseHelper.ShowConstraintBitmaps(m_pView);
    DrawDynamicLists();
  }
  MoveElementDrag(point);
}

// The copies replace the selection; the sensed key point moves onto the copy's matching part.
void KalNWArrowCmd2d::StartCopyDrag() {
  const bool sensedPressed = m_pSensedElement && m_pSensedElement.get() == m_pPressedElement.get();
  m_copyDrag = true;
  if (FAILED(DuplicateObjects(0.0, 0.0))) m_copyDrag = false;
  if (sensedPressed) {
    m_pSensedElement = m_pPressedElement;
  } else if (m_pSensedElement) {
    m_pSensedElement.reset();
    if (GetCorrectOKObject() != S_OK) {
      m_pSensedElement.reset();
      m_sensedKeyPoint = -1;
    }
  }
  if (m_copyCursor && GetCursor() != m_copyCursor) ::SetCursor(m_copyCursor);
}

// Without a press view nothing is dragged: the press goes on as a click, its group closed.
void KalNWArrowCmd2d::FallBackFromElementDrag(bool keeps) {
  m_pPressView2.reset();
  m_state = kStateButtonDown;
  if (!keeps) {
    HRESULT hr = EndUndoRecording(1);
    if (FAILED(hr)) REPORT(hr);
  }
  EngReleaseUpdates();
}

// A rigid picture when nothing outside the selection is related to it, it holds no fixed
// geometry and the solver agrees; a copy is new, so only the solver is asked.
void KalNWArrowCmd2d::ChooseRigidOrSolved() {
  LONG external = 0;
  bool fixed = false;
  if (!m_copyDrag) {
    LONG count = 0;
    LONG* types = nullptr;
    if (SUCCEEDED(RelGetSetRelationships(m_pSelectSet, &count, nullptr, &types, &external, nullptr, nullptr))) {
      fixed = types && NWHoldsFixType(count, types);
      RelFreeRelationshipLists(0, nullptr, types, 0, nullptr, nullptr);
    }
  }
  int solve = 0;
  if (!fixed) RelSetDragQuery(m_pSelectSet, &solve);
  m_usingDisplayList = (m_copyDrag || !external) && !fixed && !solve;
}

HRESULT KalNWArrowCmd2d::DuplicateObjects(double dx, double dy) {
  if (!m_pSelectSet || GetSelectSetCount() == 0) return S_FALSE;
  com::Ref<IEnumUnknown> items;
  HRESULT hr = m_pSelectSet->Enumerate(items.put());
  if (FAILED(hr) || !items) return REPORT(FAILED(hr) ? hr : E_POINTER);
  ULONG pressedAt = 0, position = 0;
  com::Ref<IUnknown> element;
  while (items->Next(1, element.put(), nullptr) == S_OK && element) {
    if (m_pPressedElement && element.get() == m_pPressedElement.get()) pressedAt = position;
    ++position;
  }
  element.reset();
  items->Reset();
  VARIANT vx{}, vy{};
  vx.vt = vy.vt = VT_R8;
  vx.dblVal = dx;
  vy.dblVal = dy;
  hr = DuplicateGraphics(items.get(), vx, vy, nullptr);
  items.reset();
  if (FAILED(hr)) return REPORT(hr);
  if (m_pViewContainer) EngNotifyModify(m_pViewContainer.get(), IID_IUnknown);
  if (SUCCEEDED(m_pSelectSet->Enumerate(items.put())) && items) {
    if (pressedAt > 0) items->Skip(pressedAt);
    if (items->Next(1, element.put(), nullptr) == S_OK && element) m_pPressedElement = std::move(element);
    items.reset();
  }
  SpCalculate();
  return BroadcastSelectSetChanged(1);
}

// ---- Drag moves ---------------------------------------------------------------------------------

// Whether a later move elsewhere already waits in the view's queue (this one can be skipped).
bool KalNWArrowCmd2d::LaterMoveQueued(POINT point) const {
  MSG later{};
  return PeekMessage(&later, ViewWindow(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) &&
         !NWDragSamePoint(POINT{GET_X_LPARAM(later.lParam), GET_Y_LPARAM(later.lParam)}, point);
}

void KalNWArrowCmd2d::MoveElementDrag(POINT point) {
  HRESULT out = CheckforDragDrop(point);
  if (FAILED(out)) REPORT(out);
  if (out != S_OK || m_state != kStateElementDrag) return;
  if (LaterMoveQueued(point)) return;
  if (m_sensingWhileDragging) return SenseWhileDragging(point);
  SetDragRecord(point, 1);
  BroadcastTransformation(kTransformMove, point, nullptr);
  m_anchorPoint = point;
}

// ---- The broadcast of start, moves and end ------------------------------------------------------

HRESULT KalNWArrowCmd2d::SetUpForModification(LONG* keys, int start) {
  if (keys) {
    if (VexKeyHeld(VK_SHIFT)) *keys |= 1;
    if (VexKeyHeld(VK_MENU)) *keys |= 2;
    if (VexKeyHeld(VK_CONTROL)) *keys |= 4;
  }
  if (start) {
    m_dragHandle = m_pressedHandle;
    m_pDragObject = COM_QUERY_AS(IVexGraphic, m_pPressedElement.get());
  }
  return S_OK;
}

HRESULT KalNWArrowCmd2d::BroadcastTransformation(int type, POINT point, tagGPosition* position) {
  if (!m_pView || !m_pGraphicView || !m_pSelectSet) return REPORT(E_POINTER);
  LONG keys = 0;
  SetUpForModification(&keys, type == kTransformStart);
  tagGPosition2d model{};
  if (position) model = tagGPosition2d{position->x, position->y};
  else DCToModel(point, &model);
  HRESULT hr = S_OK;
  if (type == kTransformStart) {
    m_dragOrigin = model;
    if (FAILED(hr = StartDragDisplay())) return REPORT(hr);
    RndSetTimerCallback(DragRedrawTimerCallback, &g_nwDragRedraw, 10);
    if (FAILED(hr = RelDragBegin(m_pSelectSet, &m_dragOrigin))) REPORT(hr);
  } else if (type == kTransformMove) {
    if (m_usingDisplayList) {
      if (FAILED(hr = MoveDragDisplay(model))) return REPORT(hr);
      return UpdateGraphics(0);
    }
    RelDragStep();
    if (FAILED(hr = RelDragTo(&model))) REPORT(hr);
  } else if (type == kTransformEnd) {
    RndSetTimerCallback(nullptr, nullptr, 10);
    if (m_usingDisplayList && m_pSelectedList) {
      m_pSelectedList->SetDisplayTransform(nullptr);
      m_pSelectedList->SetCallBackFunction(this, ListRangeCallback);
    }
    if (!m_bDragDropRunning && FAILED(hr = RelDragEnd(&model))) REPORT(hr);
    m_pDragObject.reset();
    m_dynamicsRunning = false;
  }
  HRESULT drawn = UpdateGraphics(type == kTransformEnd ? 1 : 0);
  return FAILED(hr) ? hr : drawn;
}

// The rigid picture is the shared list under a display transform; a solved drag shows the
// document itself, which the solver changes at every move.
HRESULT KalNWArrowCmd2d::StartDragDisplay() {
  g_nwDragRedraw.displayId = 0;
  if (!m_usingDisplayList) {
    m_dynamicsRunning = true;
    HRESULT hr = m_rubberBand.StartDynamics(m_pView, 1);
    g_nwDragRedraw.displayId = m_rubberBand.DisplayId();
    return hr;
  }
  TakeSelectedList();
  if (!m_pSelectedList) return E_POINTER;
  m_pSelectedList->SetView(m_pView, 1, m_pSelectSet);
  m_pSelectedList->SetCallBackFunction(this, DragRangeCallback);
  m_pSelectedList->Update();
  g_nwDragRedraw.displayId = m_pSelectedList->DisplayId();
  return m_pSelectedList->UseOverrideColor(TRUE, m_highlightColor);
}

HRESULT KalNWArrowCmd2d::MoveDragDisplay(const tagGPosition2d& model) {
  if (!m_pSelectedList) return E_POINTER;
  const tagGPosition2d by{model.x - m_dragOrigin.x, model.y - m_dragOrigin.y};
  const tagGTransform3d moved =
      NumMatrix3dMultiply(NumMatrix3dFrom2d(NumMatrix2dTranslation(by)), NumMatrix3dScaling(1.0));
  m_dragTransform = NumMatrix4From3d(moved);
  return m_pSelectedList->SetDisplayTransform(&m_dragTransform);
}

HRESULT KalNWArrowCmd2d::UpdateGraphics(int end) {
  HRESULT hr = S_OK;
  if (end && !m_usingDisplayList) m_rubberBand.EndDynamics();
  if (!m_usingDisplayList) hr = SpCalculate();
  DrawHandles(nullptr, 1);
  if (!m_usingDisplayList || !m_pSelectedList) return hr;
  if (end) {
    m_pSelectedList->UseOverrideColor(FALSE, 0);
    m_pSelectedList->ClearList();
    return hr;
  }
  HRESULT drawn = m_pSelectedList->DrawDynamicLists();
  return FAILED(hr) ? hr : drawn;
}

// ---- Drag end -----------------------------------------------------------------------------------

HRESULT KalNWArrowCmd2d::EndElementDrag(POINT point, int cancel) {
  const bool sensing = m_sensingWhileDragging && m_pGrabbedKeyPoints;
  tagGPosition2d drop{};
  tagGPosition dropPosition{}, sensedPosition = m_sensedPosition;
  tagGPosition* position = nullptr;
  if (sensing) {
    point = SenseDrop(point, &drop);
    dropPosition = tagGPosition{drop.x, drop.y, 0.0};
    position = !cancel ? &dropPosition : m_sensedKeyPoint >= 0 ? &sensedPosition : nullptr;
  }
  g_nwDragRedraw.dragging = 0;
  HRESULT hr = BroadcastTransformation(kTransformEnd, point, position);
  // A drag that is not ended where the pointer left it goes back to where it began.
  if (m_usingDisplayList || cancel) RelDragRelease();
  if (sensing && !cancel) {
    HRESULT related = RelateAtDrop(drop);
    if (SUCCEEDED(hr)) hr = related;
  } else if (m_pGrabbedKeyPoints) {
    m_pGrabbedKeyPoints->SetKeyPointCallback(nullptr);
  }
  m_dragTransform = NumMatrix4Scaling(1.0);
  EngReleaseUpdates();
  if (cancel) SpCalculate();
  m_usingDisplayList = false;
  if (!cancel) {
    m_pPressedElement.reset();
    BroadcastSelectSetChanged(1);
    SetupSenseMouse(1);
  }
  m_pPressDocument = nullptr;
  RestoreCursor();
  if (!ModifyKeepsUndoStep() && m_bDragDropRunning) {
    m_dragStepOpen = true;  // a drag that comes back goes on in the same step
  } else if (!ModifyKeepsUndoStep()) {
    HRESULT closed = EndUndoRecording(0);
    if (FAILED(closed)) REPORT(closed);
  }
  SetModifyElement(nullptr);
  TellCopyDrag();
  return hr;
}

void KalNWArrowCmd2d::TellCopyDrag() {
  com::Ref<IVexAuxiliaryService> service;
  if (FAILED(EngGetApplication(IID_IVexAuxiliaryService, service.put_void())) || !service) return;
  service->SetCopyDrag(m_copyDrag);
}

// ---- The shared selected-element list -----------------------------------------------------------

void KalNWArrowCmd2d::TakeSelectedList() {
  m_pSelectedList = VerbGetSelectedElementList();
  if (!m_pSelectedList && FAILED(VerbCreateSelectedElementList(&m_pSelectedList))) m_pSelectedList = nullptr;
}

// Takes the shared list (made when none exists: answers 1 then) and shows the select set in it.
int KalNWArrowCmd2d::AttachSelectedList() {
  const bool existed = VerbGetSelectedElementList() != nullptr;
  TakeSelectedList();
  if (!m_pSelectedList) return 0;
  m_pSelectedList->SetView(m_pView, 1, m_pSelectSet);
  m_pSelectedList->SetCallBackFunction(this, ListRangeCallback);
  m_partnerHighlight.AttachView(m_pView, 1);
  g_nwDragRedraw.displayId = m_pSelectedList->DisplayId();
  return existed ? 0 : 1;
}

// Another command may take the shared list while the tool sleeps; the tool's last sleep frees
// it, unless flag 4 keeps it for the command that follows.
void KalNWArrowCmd2d::DetachSelectedList(LONG flags) {
  if (m_pSelectedList) m_pSelectedList->SetCallBackFunction(nullptr, static_cast<RecordRange>(nullptr));
  RndSetTimerCallback(nullptr, nullptr, 0);
  if ((flags & kVexFinalSleep) && !(flags & 4)) FreeSelectedList();
  m_pSelectedList = nullptr;
}

void KalNWArrowCmd2d::FreeSelectedList() {
  VerbFreeSelectedElementList();
  m_pSelectedList = nullptr;
}

// The range of what the list shows: while idle, or while the list is the picture of a
// rigid drag.
int KalNWArrowCmd2d::ListRangeCallback(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range,
                                       tagVexFUZZDEFN* fuzz, int* changed) {
  auto* tool = static_cast<KalNWArrowCmd2d*>(owner);
  if ((tool->IsModifying() && !tool->m_usingDisplayList) || tool->GetSelectSetCount() == 0) return 0;
  return ListRange(records, count, range, fuzz, changed);
}

int KalNWArrowCmd2d::DragRangeCallback(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range,
                                       tagVexFUZZDEFN* fuzz, int* changed) {
  auto* tool = static_cast<KalNWArrowCmd2d*>(owner);
  if (tool->m_state != kStateElementDrag || !tool->m_usingDisplayList || tool->GetSelectSetCount() == 0) return 0;
  return ListRange(records, count, range, fuzz, changed);
}

// The union of the ranges of the members shown; the fuzz keeps the largest of each tolerance.
int KalNWArrowCmd2d::ListRange(const tagVexLISTRECORD* records, ULONG count, tagGBox* range, tagVexFUZZDEFN* fuzz,
                               int* changed) {
  constexpr DWORD kTaken = kVexListRecordMember | kVexListRecordShown;
  *range = tagGBox{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
  int taken = 0;
  for (ULONG i = 0; i < count; ++i) {
    if ((records[i].flags & kTaken) != kTaken) continue;
    auto graphic = COM_QUERY_AS(IVexGraphic, records[i].element);
    if (!graphic) continue;
    tagGBox box{};
    tagVexFUZZDEFN each{};
    const HRESULT hr = graphic->GetRange(&box, &each);
    if (hr != S_OK) *changed = 1;
    if (FAILED(hr)) continue;
    if (taken++ == 0) {
      *range = box;
      *fuzz = each;
      continue;
    }
    NumBoxExtend(range, box);
    fuzz->pixels = std::max(fuzz->pixels, each.pixels);
    fuzz->model = std::max(fuzz->model, each.model);
    fuzz->paper = std::max(fuzz->paper, each.paper);
  }
  return taken > 0 ? 1 : 0;
}

// ---- Drag out of the view -----------------------------------------------------------------------

// Answers S_OK while the pointer is over the view; once it leaves, the drag in the view is
// cancelled (the elements go back), the document's data transfer drags the selection out,
// and the answer is nonzero: the move was handled (also when the drag resumed in a view,
// which has then taken the pointer's position itself).
HRESULT KalNWArrowCmd2d::CheckforDragDrop(POINT point) {
  if (!m_pDocument || !m_pView) return E_POINTER;
  m_dragDropPoint = point;
  if (GetSelectSetCount() == 0) return S_FALSE;
  if (!PointerOutsideView()) return S_OK;
  m_bDragDropRunning = TRUE;
  m_pDragDropCopies.reset();
  if (m_copyDrag && FAILED(m_pSelectSet->Enumerate(m_pDragDropCopies.put()))) m_pDragDropCopies.reset();
  if (m_pPressView)
    BroadcastWindowProc(m_pDocument, m_pView, kNWDragDropNotice, kNWDragDropLeaving,
                        reinterpret_cast<LPARAM>(m_pPressView.get()), nullptr);
  const bool rigid = m_usingDisplayList;
  DoButtonUp(0, m_expectedButtonUp, m_keysAtPress, m_fenceEnd, 1);
  CleanupTheDisplay(m_pView);
  m_usingDisplayList = rigid;
  HRESULT hr = RunDragDrop();
  m_usingDisplayList = m_state == kStateElementDrag && m_usingDisplayList;
  m_pDragDropCopies.reset();
  if (FAILED(hr)) return hr;
  return S_FALSE;
}

// Outside: beyond the capture window's rectangle, or nothing holds the capture.
bool KalNWArrowCmd2d::PointerOutsideView() const {
  HWND capture = GetCapture();
  if (!capture || capture != ViewWindow()) return true;
  RECT area{};
  POINT cursor{};
  GetWindowRect(capture, &area);
  GetCursorPos(&cursor);
  return cursor.x < area.left || cursor.x >= area.right || cursor.y < area.top || cursor.y >= area.bottom;
}

HRESULT KalNWArrowCmd2d::RunDragDrop() {
  HRESULT hr = S_OK;
  auto transfer = COM_QUERY_AS(IVexDataTransfer, m_pDocument, &hr);
  if (FAILED(hr) || !transfer) {
    CloseDragStep();
    m_bDragDropRunning = FALSE;
    return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  LONG effect = 1;
  com::Ref<IUnknown> target;
  hr = transfer->DragDrop(m_pView, &effect, target.put());
  transfer.reset();
  if (m_asleep && effect != 1) effect = 1;
  const bool resumes = SUCCEEDED(hr) && effect == 0 && target;
  if (!resumes) CloseDragStep();
  if (SUCCEEDED(hr)) hr = resumes ? ResumeDragInView(target.get()) : EndDragDropElsewhere(effect);
  m_bDragDropRunning = FALSE;
  return hr;
}

// The drag's step, kept open while the pointer was out of the view, ends with the drag.
void KalNWArrowCmd2d::CloseDragStep() {
  if (!m_dragStepOpen) return;
  m_dragStepOpen = false;
  HRESULT closed = EndUndoRecording(0);
  if (FAILED(closed)) REPORT(closed);
}

// Effects 1 (nothing dropped: copies are deleted), 2 and 3 (dropped elsewhere; a move takes
// the copies away in a step of its own).
HRESULT KalNWArrowCmd2d::EndDragDropElsewhere(LONG effect) {
  if (effect < 1 || effect > 3) return S_OK;
  HRESULT hr = S_OK;
  m_pPressedElement.reset();
  if (effect == 1) {
    if (m_copyDrag && m_pDragDropCopies) hr = DeleteObjectsFromEnumerator(m_pDragDropCopies.get(), 1);
    m_copyDrag = false;
    if (!m_finalSleep) {
      BroadcastSelectSetChanged(1);
      SetupSenseMouse(1);
    }
    ReleasePressViews();
    return hr;
  }
  if (effect == 3 && m_copyDrag && m_pDragDropCopies) {
    // The copies dropped outside go as the drag's step, or inside the modify command's.
    const bool keeps = ModifyKeepsUndoStep();
    if (!keeps) BeginUndoRecording(kDragUndoText, 0);
    hr = DeleteObjectsFromEnumerator(m_pDragDropCopies.get(), 0);
    if (!keeps) EndUndoRecording(0);
  }
  ReleasePressViews();
  m_copyDrag = false;
  return hr;
}

// Effect 0: the pointer came back over a view of the document with the selection; the drag
// starts again there from the press point and follows to where the pointer is.
HRESULT KalNWArrowCmd2d::ResumeDragInView(IUnknown* target) {
  auto view = COM_QUERY_AS(IVexView, target);
  if (!view) {
    CloseDragStep();
    return E_NOINTERFACE;
  }
  HWND window = nullptr;
  view->GetWindow(&window);
  EngHoldUpdates();
  // The drag's step opens again unless it is still open or the modify command keeps its own.
  if (!ModifyKeepsUndoStep() && !m_dragStepOpen) BeginUndoRecording(kDragUndoText, 0);
  m_dragStepOpen = false;
  m_state = kStateElementDrag;
  SetCapture(window);
  m_captured = true;
  m_locator.ClearHighlightedElements();
  if (!m_usingDisplayList) RelDragPrepare(m_pSelectSet);
  if (FAILED(GrabPoint(m_dragDropPoint))) m_sensingWhileDragging = false;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window, &cursor);
  BroadcastWindowProc(m_pDocument, m_pView, kNWDragDropNotice, kNWDragDropResumed,
                      reinterpret_cast<LPARAM>(m_pPressView.get()), nullptr);
  ReleasePressViews();
  m_pPressView = std::move(view);
  m_pPressView2 = m_pPressView;
  m_pPressDocument = m_pDocument;
  m_bDragDropRunning = FALSE;
  SetDragRecord(cursor, 1);
  BroadcastTransformation(kTransformStart, m_fenceEnd, m_sensedKeyPoint >= 0 ? &m_sensedPosition : nullptr);
  BroadcastTransformation(kTransformMove, cursor, nullptr);
  m_anchorPoint = cursor;
  m_expectedButtonUp = WM_LBUTTONUP;
  const int primary = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  if (VexKeyHeld(primary)) return S_OK;
  return DoButtonUp(0, WM_LBUTTONUP, m_keysAtPress, cursor, 0);
}

HRESULT KalNWArrowCmd2d::DeleteObjectsFromEnumerator(IEnumUnknown* elements, int clearSet) {
  if (!elements) return E_POINTER;
  if (clearSet && m_pSelectSet) m_pSelectSet->Clear();
  com::Ref<IUnknown> element;
  HRESULT hr = S_OK;
  while (SUCCEEDED(hr) && elements->Next(1, element.put(), nullptr) == S_OK && element) {
    if (!clearSet && m_pSelectSet) m_pSelectSet->Remove(element.get());
    hr = EngDeleteObject(element.get());
  }
  element.reset();
  if (!m_asleep) WakeRibbonIfIdle();
  SpCalculate();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
