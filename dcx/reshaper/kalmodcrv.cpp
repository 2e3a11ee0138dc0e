/*
 * Turns clicks, arrow keys and handle drags into edits of a B-spline curve's poles, and redraws
 * the handles styled around the current node. A drag runs through StartDrag, MoveDrag and EndDrag:
 * the start records the pole in m_nDragHandle and sets up sensing, the moves work on that index,
 * and the end makes the last move and takes the setup down again. A click or a drag start can also
 * open a closed curve at a node, after which the pole index found before no longer holds and is
 * replaced. The node type found on the way is kept in m_nodeType and shared through
 * KalCurveEditState.
 */
#include "kalmodcrv.h"

#include <utility>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "cmdframe/kalmodifycmd.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "geomspt/kalcrvstate.h"
#include "drawcore/eng.h"
#include "picturex/picturex.h"
#include "planar/planar.h"
#include "solvekit/solvekit.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexundostep.h"

namespace {

// The limit handed to ClassifyNode by the click, the drag start and the corner check alike, so
// that one node gets the same verdict from all three.
constexpr double kCurveClassifyAngle = 0.5;
// The relationship type of an offset: a curve kept at a distance cannot be closed.
constexpr LONG kOffsetRelationshipType = 46;
// This and the next are key point kinds as they arrive in a handle's type field, before
// StyleHandle overwrites it with a display style.
constexpr LONG kCurveEndKeyPoint = 1;
constexpr LONG kCurvePoleKeyPoint = 2;
constexpr int kCurveHandleSize = 7;

}  // namespace

IMPLEMENT_KAL_COMMAND(KalModCurveCmd, KalMCurveSupport, CLSID_KalModCurveCmd, kModifyCurveProgId)

BEGIN_MESSAGE_MAP(KalModCurveCmd, KalMCurveSupport)
  ON_WM_KEYUP()
  ON_COMMAND(IDC_NODE_PREVIOUS, OnPreviousNode)
  ON_COMMAND(IDC_NODE_NEXT, OnNextNode)
  ON_COMMAND(IDC_CURVE_CLOSE, OnCloseCurve)
END_MESSAGE_MAP()

KalModCurveCmd::~KalModCurveCmd() {
  // A drag that never reached EndDrag can leave its temporary point behind.
  DeleteTempPoint();
}

HRESULT KalModCurveCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMCurveSupport::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  // Keyspots stay hidden between drags: StartDrag takes this count down and EndDrag puts it back,
  // so the two calls must stay paired.
  m_sensing.IncrementHideKeyspotCount();
  return S_OK;
}

HRESULT KalModCurveCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMCurveSupport::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = InitState())) return REPORT(hr);
  return hr;
}

HRESULT KalModCurveCmd::InitState() {
  Initialize();
  return ShowAvailability();
}

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalModCurveCmd)

HRESULT KalModCurveCmd::ReleaseDragObjects() {
  m_pHeld.reset();
  HRESULT hr = Calculate();
  return FAILED(hr) ? REPORT(hr) : 0;
}

// ---- Ribbon availability -------------------------------------------------------------------------

bool KalModCurveCmd::EndPoleRelated(IUnknown* element, int poles) {
  LONG count = 0;
  LONG* keyPoints = nullptr;
  LONG* types = nullptr;
  HRESULT hr = RelGetElementRelationships(element, &count, nullptr, &keyPoints, &types);
  bool related = false;
  // An offset counts whatever its key point; other types count only at an end, poles 0 and 6 of a
  // curve with seven. A failed query skips the loop and reads as not related.
  for (LONG i = 0; SUCCEEDED(hr) && i < count && !related; ++i)
    related = keyPoints[i] == 0 || keyPoints[i] == poles - 1 || types[i] == kOffsetRelationshipType;
  // Runs after a failed query too, which is why both list pointers start as null.
  RelFreeRelationshipLists(0, nullptr, types, 0, nullptr, keyPoints);
  return related;
}

void KalModCurveCmd::DisableForSeveralCurves() {
  for (UINT id : {IDC_CURVE_CLOSE, IDC_CURVE_OPEN, IDC_NODE_SMOOTH, IDC_NODE_SYMMETRIC, IDC_NODE_CORNER}) {
    m_ribbon.Check(id, false);
    m_ribbon.Enable(id, false);
  }
  m_ribbon.Enable(IDC_NODE_PREVIOUS, false);
  m_ribbon.Enable(IDC_NODE_NEXT, false);
}

// The close button of an open curve stays disabled while an end pole is related: closing would
// move it away from what it is related to.
HRESULT KalModCurveCmd::ShowAvailability() {
  bool first = true;
  for (const com::Ref<IUnknown>& held : SelectedElements()) {
    IUnknown* element = held.get();
    auto curve = COM_QUERY_AS(IVexBsplineCurveGeometry, element);
    // The first element that is no B-spline curve ends the walk, leaving the buttons as the
    // elements before it set them.
    if (!curve) break;
    if (first) {
      LONG closed = 0, poles = 0;
      curve->IsClosed(&closed);
      curve->GetPoleCount(&poles);
      // A closed curve skips the relationship query, since its button is enabled in either case.
      m_ribbon.Enable(IDC_CURVE_CLOSE, closed || !EndPoleRelated(element, static_cast<int>(poles)));
      first = false;
    } else {
      // Reached from the second curve on, and overrides the close button state the first curve has
      // just set.
      DisableForSeveralCurves();
    }
  }
  return S_OK;
}

// ---- Keys ------------------------------------------------------------------------------------------

// The arrow keys are told apart by their scan code.
void KalModCurveCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // The low byte of the key message's flags is the scan code; flags of 0xC14D give 0x4D. The
  // extended bit is masked off, so keys that differ only in it count alike.
  const UINT scanCode = flags & 0xFF;
  if (scanCode == kScanRightArrow) StepNode(true);
  else if (scanCode == kScanLeftArrow) StepNode(false);
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

void KalModCurveCmd::OnPreviousNode() {
  KalMCurveSupport::OnPreviousNode();
  DrawDynamicLists();
}

void KalModCurveCmd::OnNextNode() {
  KalMCurveSupport::OnNextNode();
  DrawDynamicLists();
}

void KalModCurveCmd::OnCloseCurve() {
  KalMCurveSupport::OnCloseCurve();
  DrawDynamicLists();
}

// ---- A click on the curve ---------------------------------------------------------------------

// The node at the click becomes current; with the open button armed the curve first opens
// there, its moved end at the click.
HRESULT KalModCurveCmd::SetLocatePoint(POINT device) {
  if (!m_pLocated) return S_OK;
  if (!m_curve || !m_pView) return REPORT(E_POINTER);
  tagGPosition2d at{};
  HRESULT hr = DCToModel(device, &at);
  if (FAILED(hr)) return REPORT(hr);
  LONG found = 0, order = 4;
  if (FAILED(hr = FindNode(m_curve, at.x, at.y, &found))) return hr;
  m_curve->GetOrder(&order);
  // FindNode counts nodes from 1, and nodes lie order - 1 poles apart: on a cubic (order 4) node 3
  // is pole (3 - 1) * 3 = 6. A result of 0 falls back to pole 0.
  const int pole = found > 0 ? static_cast<int>((found - 1) * (order - 1)) : 0;
  SetCurrentPole(pole);
  m_nDragHandle = pole;
  int node = NearestNode(pole);
  if (IsClosed() && NodeEditArmed()) {
    // Moving the node and storing the curve share one undo step; the store is skipped when the
    // move fails, and the failure becomes the step's result.
    hr = RunAsUndoStep(IDS_UNDO_OPEN_CURVE, [&] {
      HRESULT moved = MoveNode(node, &at);
      return VexKeptUnlessFailed(SUCCEEDED(moved) ? StoreInBezierForm() : moved);
    });
    if (FAILED(hr)) return REPORT(hr);
    // The index found above was counted on the closed curve, so handle and node both restart at
    // pole 0 before the node is classified.
    m_nDragHandle = 0;
    node = 0;
    UpdateClosedState();
    Update();
  }
  if (PoleCount() > 0) {
    int type = KalNodeSmooth;
    ClassifyNode(node, &type, kCurveClassifyAngle);
    m_nodeType = static_cast<KalNodeType>(type);
    KalCurveEditState::SetNodeType(type);
    SetCurrentPole(node);
    Display();
  }
  EnableSteps();
  return S_OK;
}

// ---- Dragging ------------------------------------------------------------------------------------

HRESULT KalModCurveCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                             const tagGPosition2d& position) {
  // A handle of some other element than the located one is ignored without an error.
  if (handle.element && m_pLocated && !SameObject(handle.element, m_pLocated)) return S_OK;
  switch (phase) {
    case kVexHandleDragStart:
      return StartDrag(handle, keys, device, position);
    case kVexHandleDragMove:
      return MoveDrag(device, position);
    case kVexHandleDragEnd:
      return EndDrag(device, position);
    default: {
      HRESULT hr = KalModify::Drag(phase, handle, keys, reserved, device, position);
      return FAILED(hr) ? REPORT(hr) : hr;
    }
  }
}

// Bounds come from the handle list, not PoleCount: with seven handles the ends are 0 and 6, and an
// interior node lies strictly between them.
bool KalModCurveCmd::IsOpenEnd(int pole) {
  return !m_closed && IsHandle(pole) && (pole == 0 || pole == static_cast<int>(KalModify::m_handles.size()) - 1);
}

bool KalModCurveCmd::IsInteriorNode(int pole) {
  return IsNode(pole) && pole > 0 && pole < static_cast<int>(KalModify::m_handles.size()) - 1;
}

// Evaluate adjusts the position in place, and releasing m_pointHolder at once drops the
// relationships it gathered. When Locate fails the position is untouched, so the caller goes on
// with the pointer's own.
HRESULT KalModCurveCmd::SnapInteriorNode(POINT device, LONG move, tagGPosition2d* position) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  HRESULT hr = m_sensing.Locate(m_pView, device, move);
  if (FAILED(hr)) return REPORT(hr);
  hr = m_sensing.Evaluate(m_pView, m_pDocument, position, &m_pointHolder, 0);
  m_pointHolder.Release();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModCurveCmd::MakeTempPoint(const tagGPosition2d& at) {
  DeleteTempPoint();
  tagGPosition2d record = at;
  com::Ref<IUnknown> element;
  HRESULT hr = PixCreatePoint(nullptr, &record, 0, element.put(), 1);
  if (FAILED(hr)) return REPORT(hr);
  if (!element) return REPORT(E_POINTER);
  m_pTempPoint = std::move(element);
  return S_OK;
}

void KalModCurveCmd::DeleteTempPoint() {
  DeleteAndClear(m_pTempPoint);
}

// The pole count is read only after both updates, as opening changes it. Node 0 continues as
// handle 0; any other node continues as the last pole, 6 on a curve that now has seven.
void KalModCurveCmd::AfterOpening(int node, LONG* handle) {
  UpdateClosedState();
  Update();
  *handle = node != 0 ? PoleCount() - 1 : 0;
  m_nDragHandle = *handle;
}

// A node dragged with the open button armed opens the curve there: the drag goes on with the
// curve's new end.
HRESULT KalModCurveCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device,
                                  const tagGPosition2d& position) {
  m_lastDragPoint = device;
  LONG index = handle.handle;
  // True only for a tangent pole. Display passes the flag on with the handles, and EndDrag sets it
  // back to TRUE.
  m_bHandlesActive = IsHandle(index) && !IsNode(index);
  m_sensing.DecrementHideKeyspotCount();
  if ((keys & kVexDragAlt) && !(keys & kVexDragShift)) RemoveConstraints();
  m_pHeld = com::Ref<IUnknown>(handle.element);
  m_nDragHandle = index;
  if (IsOpenEnd(index)) m_sensing.SetTarget(m_pHeld.get());  // never sensed onto itself
  // If the point cannot be made, m_pTempPoint stays empty; MoveDrag and EndDrag test for that and
  // move the node unsnapped.
  if (IsInteriorNode(index) && SUCCEEDED(MakeTempPoint(position))) m_sensing.SetTarget(m_pTempPoint.get());
  const int node = NearestNode(index);
  if (IsClosed() && NodeEditArmed() && node >= 0) {
    tagGPosition2d at = position;
    HRESULT hr = MoveNode(node, &at);
    if (FAILED(hr) || FAILED(hr = StoreInBezierForm())) return hr;
    // Rewrites index as well as m_nDragHandle, so SetCurrentPole below gets the new end and not
    // the old node.
    AfterOpening(node, &index);
  }
  if (!m_cornerDrag) {
    int type = KalNodeSmooth;
    ClassifyNode(m_nDragHandle, &type, kCurveClassifyAngle);
    m_nodeType = static_cast<KalNodeType>(type);
    KalCurveEditState::SetNodeType(type);
  }
  SetCurrentPole(index);
  return S_OK;
}

HRESULT KalModCurveCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtLastDragPoint(device) || !IsHandle(m_nDragHandle)) return S_OK;
  const int pole = m_nDragHandle;
  SetCurrentPole(pole);
  tagGPosition2d to = position;
  if (IsInteriorNode(pole) && m_pTempPoint) SnapInteriorNode(device, 1, &to);
  HRESULT hr = MovePoleTo(pole, to);
  if (FAILED(hr)) return hr;
  Display();
  return S_OK;
}

// An end of an open curve snaps to what it senses at the drag's end and stays related to it.
HRESULT KalModCurveCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  HRESULT hr = S_OK;
  if (IsHandle(m_nDragHandle)) {
    const int pole = m_nDragHandle;
    tagGPosition2d to = position;
    if (IsInteriorNode(pole) && m_pTempPoint) SnapInteriorNode(device, 0, &to);
    if (SUCCEEDED(hr = MovePoleTo(pole, to))) {
      // The pole is moved first, then sensed. Interior nodes never get here, so only an end's
      // relationship is committed; a failed commit is reported but leaves the drag's result as it
      // was.
      if (IsOpenEnd(pole) && m_pLocated && SUCCEEDED(SenseKeyPoint(device, position, pole, 0, kSource))) {
        m_holder.ReplaceTarget(m_pLocated, pole);
        if (FAILED(m_holder.Commit(m_pView, 0))) REPORT(E_FAIL);
      }
      SetCurrentPole(pole);
      if (m_nodeType == KalNodeCorner) hr = ReclassifyCorner();
    }
  }
  // From here on the steps run even when the move failed, since they undo what StartDrag set up.
  // Display comes last, to draw with the handles active again.
  m_sensing.IncrementHideKeyspotCount();
  ConstraintCleanup();
  ReleaseDragObjects();
  DeleteTempPoint();
  m_holder.Release();
  m_sensing.Clear();
  m_bHandlesActive = TRUE;
  Display();
  return hr;
}

HRESULT KalModCurveCmd::ReclassifyCorner() {
  const int node = NearestNode(m_nDragHandle);
  int type = KalNodeCorner;
  HRESULT hr = ClassifyNode(node, &type, kCurveClassifyAngle);
  // Still a corner, or not classifiable: the node keeps its type and the curve is left alone.
  if (FAILED(hr) || type == KalNodeCorner) return hr;
  m_nodeType = static_cast<KalNodeType>(type);
  KalCurveEditState::SetNodeType(type);
  ApplyNodeType(node, type);
  if (FAILED(hr = ReapplyNodeType(node))) return hr;
  Display();
  return Calculate();
}

// ---- Handles ---------------------------------------------------------------------------------------

int KalModCurveCmd::SeamAsFirst(int pole) {
  // On a closed curve with seven poles, pole 6 becomes 0 and the others are unchanged; on an open
  // curve 6 stays 6.
  return IsClosed() && pole == PoleCount() - 1 ? 0 : pole;
}

bool KalModCurveCmd::KeyPointRelated(int keyPoint) {
  LONG related = 0;
  unsigned asked = static_cast<unsigned>(keyPoint);
  return m_pLocated && SUCCEEDED(RelHasKeypointRelation(m_pLocated, 1, &asked, &related)) && related;
}

void KalModCurveCmd::StyleHandle(tagVexHANDLEDESC* handle, int current) {
  const int pole = SeamAsFirst(static_cast<int>(handle->keyPoint));
  const bool node = IsNode(pole) != 0;
  const int owner = SeamAsFirst(NearestNode(pole));
  const bool related = KeyPointRelated(pole);
  // The incoming kind is saved first because the same field receives the style. With node 3
  // current and unrelated, pole 3 gets style 1 and its free tangent poles get 1 and owner 3, while
  // an end node stays at 2 even when it is current.
  const LONG kind = handle->type;
  handle->owningNode = !node && owner == current && !related ? current : -1;
  if (related || kind == kCurveEndKeyPoint) handle->type = node ? 2 : 0;
  else if (kind != kCurvePoleKeyPoint) handle->type = 0;
  else if (node) handle->type = pole == current ? 1 : 2;
  else handle->type = owner == current ? 1 : 0;
}

// The handles of the key points, and on a closed curve one more for its last pole: the seam,
// lying on pole 0 and shown as node 0.
std::vector<tagVexHANDLEDESC> KalModCurveCmd::StyledHandles() {
  // Styling works on a copy: it overwrites each type, and styles left in m_handles would be read
  // as key point kinds at the next display.
  std::vector<tagVexHANDLEDESC> styled = KalModify::m_handles;
  const int n = PoleCount();
  // The seam is added only when the list is exactly one short, six handles for seven poles, so a
  // full list gets no second one.
  if (IsClosed() && !styled.empty() && static_cast<int>(styled.size()) == n - 1) {
    tagVexHANDLEDESC seam = styled.front();
    seam.keyPoint = n - 1;
    styled.push_back(seam);
  }
  const int current = SeamAsFirst(LoadCurrentNode());
  for (tagVexHANDLEDESC& handle : styled) StyleHandle(&handle, current);
  return styled;
}

HRESULT KalModCurveCmd::Display() {
  HRESULT hr = m_handleDisplay.BeginHandles(m_pView, 1, 1);
  if (FAILED(hr)) return hr;
  Update();
  std::vector<tagVexHANDLEDESC> styled = StyledHandles();
  // An empty list still goes on to EndHandles, keeping it paired with BeginHandles.
  if (!styled.empty())
    m_handleDisplay.AddHandles(styled.data(), static_cast<int>(styled.size()), kCurveHandleSize, m_handleColour,
                               m_bHandlesActive ? 1 : 0, 1);
  return m_handleDisplay.EndHandles();
}
