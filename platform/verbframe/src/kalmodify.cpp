/*
 * Base for commands that change selected elements, by dragging handles or by typing values in a
 * ribbon. The located element is held in m_pLocated and its handles are rebuilt from its key
 * points. Through the ModifyHandles part a caller locates a handle and then drags it in start,
 * move and end phases, with m_sensing finding relationships and m_holder committing them at the
 * end. Typed values arrive as VexValueEntered messages and run SetLock as one undo step. Selection
 * changes and WakeUp call SetupModify to set the handles up again.
 */
#include "verbframe/kalmodify.h"

#include <algorithm>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "afx/targetref.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "numerics/numerics.h"
#include "prefkeeper/prefscolor.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "verbframe/vexlocate2d.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexundostep.h"
#include "vexlivedisplays.h"
#include "vexviewmetrics.h"
#include "win/api.h"

namespace {

constexpr int kHandleColourIndex = 4;  // fence and handles
constexpr LONG kHandleSize = 7;
constexpr int kUndoTextLength = 260;

}  // namespace

IMPLEMENT_DYNAMIC(KalModify, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalModify, KalMsgTarget)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(kVexSelectSetShown, OnSelectSetShown)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(KalModify, KalMsgTarget)
  INTERFACE_PART(KalModify, IID_IVexModifyHandles, ModifyHandles)
  INTERFACE_PART(KalModify, IID_IVexMacroUndo, UndoOwner)
END_INTERFACE_MAP()

KalModify::KalModify() { VexLiveObjects<KalModify>().push_back(this); }

KalModify::KalModify(IUnknown* outer) : KalMsgTarget(outer) { VexLiveObjects<KalModify>().push_back(this); }

KalModify::~KalModify() {
  // The live list holds plain pointers, so the object must take itself out before it goes.
  std::erase(VexLiveObjects<KalModify>(), this);
  m_pHeld.reset();
  ReleaseAndClear(m_pLocated);
}

const std::vector<const KalModify*>& KalModify::Alive() { return VexLiveObjects<KalModify>(); }

HRESULT KalModify::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  m_sensing.Initialize();
  m_sensing.DefaultConstraintClasses();
  m_nZone = VexViewMetrics::ToleranceZonePixels();
  // An unreadable colour preference does not fail Init; the handles then use colour 0.
  if (FAILED(KalPrefsColor().GetColor(kHandleColourIndex, &m_handleColour))) m_handleColour = 0;
  return S_OK;
}

HRESULT KalModify::Sleep(LONG flags) {
  // Only a final sleep gives up the element, the handles and the sensing; after a temporary one
  // they are still there. A drag still in progress is released first.
  if (flags & kVexFinalSleep) {
    if (m_pHeld) ReleaseDragObjects();
    CleanAndHideHandles();
    m_sensing.Clear();
  }
  m_bStyleRibbonShown = false;
  return KalMsgTarget::Sleep(flags);
}

HRESULT KalModify::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  // ShowSelectSetInStyleRibbon sends only while this flag is set, and Sleep clears it.
  m_bStyleRibbonShown = StandardRibbon() != nullptr;
  SetupModify();  // its failure leaves the handles hidden; the command still runs
  return hr;
}

// ---- Handles ------------------------------------------------------------------------------------

HRESULT KalModify::Display() {
  HRESULT hr = m_handleDisplay.BeginHandles(m_pView, 1, 1);
  if (FAILED(hr)) return hr;
  // The element may have changed since the last display, so the handle positions are read again
  // before drawing.
  Update();
  if (!m_handles.empty())
    m_handleDisplay.AddHandles(m_handles.data(), static_cast<int>(m_handles.size()), kHandleSize, m_handleColour,
                               m_bHandlesActive ? 1 : 0, 1);
  return m_handleDisplay.EndHandles();
}

HRESULT KalModify::Erase() { return m_handleDisplay.ClearElements(m_pView, 1); }

// Answers S_OK with a handle's index when one is hit, S_OK with handle -1 when only the element
// itself is, and S_FALSE when neither is.
HRESULT KalModify::Locate(POINT device, tagElementHandle* hit) {
  if (!hit) return E_POINTER;
  *hit = {nullptr, -1};
  if (!m_pLocated) return S_FALSE;
  // Positions are refreshed so that the hit test matches the element as it is now.
  Update();
  for (size_t i = 0; i < m_handles.size(); ++i) {
    POINT at{};
    if (FAILED(ModelToDC(m_handles[i].position, &at))) return E_POINTER;
    // A square zone around the handle: with m_nZone 5, device (100, 100) hits a handle at (104,
    // 97). Where handles overlap, the lowest index wins.
    if (std::abs(at.x - device.x) <= m_nZone && std::abs(at.y - device.y) <= m_nZone) {
      *hit = {m_pLocated, static_cast<LONG>(i)};
      return S_OK;
    }
  }
  VexLocate2d locate;
  // Tried only after the handles, so a handle lying on the element's own curve can still be
  // picked.
  if (locate.LocateElements(m_pView, 2, device, m_nZone) != S_OK) return S_FALSE;
  for (const tagVexLOCATERESULT& result : locate.Results())
    if (SameObject(result.element, m_pLocated)) {
      *hit = {m_pLocated, -1};
      return S_OK;
    }
  return S_FALSE;
}

HRESULT KalModify::Update() {
  // Cleared before any early return, so no stale handles remain when the element is gone or has no
  // key points.
  m_handles.clear();
  if (!m_pLocated) return S_FALSE;
  com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, m_pLocated);
  if (!keyPoints) return S_FALSE;
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  for (LONG i = 0; i < count; ++i) {
    tagVexHANDLEDESC handle{};
    double z = 0.0;
    handle.keyPoint = m_handleKeyPoints.empty() ? i : m_handleKeyPoints[static_cast<size_t>(i)];
    // A key point that cannot be read gets no handle, so handle and key point indexes can differ:
    // if key point 1 of 0 to 2 fails, handle 1 stands for key point 2. HandleKeyPoint translates.
    if (SUCCEEDED(keyPoints->GetKeyPoint(handle.keyPoint, &handle.position.x, &handle.position.y, &z, &handle.type,
                                         nullptr)))
      m_handles.push_back(handle);
  }
  return S_OK;
}

// Also drops the chosen key points, so a derived command that sets m_handleKeyPoints must do so
// after locating the element, and then call Update.
void KalModify::CleanupServiceObject() {
  ReleaseAndClear(m_pLocated);
  m_handles.clear();
  m_handleKeyPoints.clear();
}

HRESULT KalModify::GetServiceObjectInformation(IUnknown* element, const POINT* /*locatePoint*/) {
  if (!element) return E_POINTER;
  CleanupServiceObject();
  m_pLocated = element;
  m_pLocated->AddRef();
  // S_FALSE here means an element without key points: it is still held as located, but shows no
  // handles.
  return Update();
}

void KalModify::CleanAndHideHandles() {
  Erase();
  CleanupServiceObject();
  m_bHandlesActive = FALSE;
}

// -1 for anything that is not a handle; Drag takes that as a sign to skip sensing and committing.
LONG KalModify::HandleKeyPoint(LONG handle) const {
  return IsHandle(handle) ? m_handles[static_cast<size_t>(handle)].keyPoint : -1;
}

BOOL KalModify::SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return FALSE;
  // COM promises one pointer per object only for IUnknown, so two different interface pointers are
  // compared by identity. Null is the same as nothing, not even as null.
  com::Ref<IUnknown> ia = com::IdentityOf(a);
  com::Ref<IUnknown> ib = com::IdentityOf(b);
  return ia && ia.get() == ib.get();
}

// ---- Dragging -------------------------------------------------------------------------------------

// The base drag moves the key point of the dragged handle under relationship sensing and
// makes what was sensed at its last position permanent.
HRESULT KalModify::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG /*reserved*/, POINT device,
                        const tagGPosition2d& position) {
  switch (phase) {
    case kVexHandleDragStart:
      // Remembered so that a move reported at the same device point is skipped.
      m_lastDragPoint = device;
      m_bHandlesActive = FALSE;
      if ((keys & kVexDragAlt) && !(keys & kVexDragShift)) RemoveConstraints();
      // A reference of the drag's own, which keeps the element alive until ReleaseDragObjects.
      m_pHeld = com::Ref<IUnknown>(handle.element);
      m_nDragHandle = handle.handle;
      if (IsHandle(m_nDragHandle)) m_sensing.SetTarget(m_pHeld.get());
      return S_OK;
    case kVexHandleDragMove:
    case kVexHandleDragEnd: {
      // Only a move is skipped for standing still; the end must run in any case, since it commits
      // and cleans up.
      if (phase == kVexHandleDragMove && AtLastDragPoint(device)) return S_OK;
      LONG keyPoint = HandleKeyPoint(m_nDragHandle);
      if (keyPoint >= 0) {
        m_sensing.Locate(m_pView, device, phase == kVexHandleDragMove ? 1 : 0);
        // Evaluate works on a member copy, so a change it makes to the point does not touch the
        // caller's position.
        m_dragPoint = position;
        HRESULT hr = m_sensing.Evaluate(m_pView, m_pDocument, &m_dragPoint, &m_holder, keyPoint);
        if (FAILED(hr)) return hr;
      }
      if (phase == kVexHandleDragMove) {
        m_lastDragPoint = device;
        if (m_nDragHandle != -1) m_sensing.RestoreBitmap();
        return S_OK;
      }
      if (keyPoint >= 0) {
        // The holder is pointed at the dragged element and key point before Commit, so that the
        // relationships are made on them.
        m_holder.ReplaceTarget(m_pHeld.get(), keyPoint);
        m_holder.Commit(m_pView, 0);
      }
      // Must follow Commit, because it releases what the holder gathered.
      ConstraintCleanup();
      ReleaseDragObjects();
      m_bHandlesActive = TRUE;
      return S_OK;
    }
    default:
      return S_OK;
  }
}

HRESULT KalModify::SetLocatePoint(POINT /*device*/) { return S_OK; }

HRESULT KalModify::InitState() {
  Initialize();
  return S_OK;
}

void KalModify::Initialize() {
  m_nDragHandle = -1;
  m_bDirty = FALSE;
  m_holder.Release();
}

// Alt without Shift frees the element from its relationships before it is dragged.
HRESULT KalModify::RemoveConstraints() {
  // Reports a failure to remove the relationships but still recalculates; the answer is that of
  // Calculate alone.
  if (m_pLocated) {
    HRESULT hr = RelRemoveRelationships(m_pLocated);
    if (FAILED(hr)) HRerr(hr, nullptr, __FILE__, __LINE__);
  }
  return Calculate();
}

HRESULT KalModify::ConstraintCleanup() {
  m_holder.Release();
  return m_sensing.ClearBitmap();
}

// The base has no values to apply. S_FALSE is not a failure: OnValueEntered turns it into a kept
// step.
HRESULT KalModify::SetLock(UINT /*fieldId*/, LONG /*reserved*/) { return S_FALSE; }

// 1 stands for no special cursor; OverHandle answers S_FALSE for it and S_OK for other values.
int KalModify::Cursor(const tagElementHandle& /*handle*/) { return 1; }

// 0 means that the command names no undo text, and UndoText then answers S_FALSE.
UINT KalModify::GetUndoResourceID(LONG /*changeType*/) { return 0; }

// ---- Ribbons and messages ----------------------------------------------------------------------

HRESULT KalModify::CreateStyleRibbon(UINT dialogId) {
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return E_FAIL;
  KalRibbon* ribbon =
      SetStandardRibbon(afx::TargetRef<KalRibbon>::Adopt(new KalRibbon(m_pDocument, this, dialogId, resources)));
  return ribbon->IsBuilt() ? S_OK : E_FAIL;
}

void KalModify::ShowSelectSetInStyleRibbon() {
  if (m_pStdRibbon && m_bStyleRibbonShown && m_pSelectSet)
    m_pStdRibbon->SendMessage(KalStyleRibbonSelectSet, 0, reinterpret_cast<LPARAM>(m_pSelectSet));
}

// ---- Shared by the commands with a value ribbon ------------------------------------------------

void KalModify::KeepIfEqual(double value, double* kept, bool* differs) {
  // Once a difference is known, later values are not compared: 5, 5, 7 leaves kept at 0 with
  // differs set, and a following 0 does not look like a match.
  if (differs && *differs) return;
  if (std::abs(value - *kept) > NumZeroTolerance()) {
    *kept = 0.0;
    if (differs) *differs = true;
  }
}

HRESULT KalModify::CreateValueRibbon(UINT dialogId, std::initializer_list<ValueField> fields) {
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return E_FAIL;
  VexRibbon* ribbon =
      SetValueRibbon(afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, dialogId, resources, nullptr)));
  // The ribbon is handed to SetValueRibbon before this check, so a failure here comes after the
  // old one was replaced.
  if (!ribbon->IsBuilt()) return E_FAIL;
  for (const ValueField& field : fields) {
    HRESULT hr = ribbon->AddEditField(field.id, field.unitType);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT KalModify::SwitchValueRibbon(int mode, UINT dialogId, std::initializer_list<ValueField> fields) {
  // A ribbon of the same mode is kept as it is; only a change of mode drops it.
  if (m_pValueRibbon && m_nRibbonMode != mode) DropValueRibbon();
  // Set after the drop, because DropValueRibbon resets the mode to 0.
  m_nRibbonMode = mode;
  if (m_pValueRibbon) return S_OK;
  HRESULT hr = CreateValueRibbon(dialogId, fields);
  if (FAILED(hr)) return hr;
  // Lets WakeNewValueRibbon wake this ribbon once; a ribbon that was kept is not woken again.
  m_bNewRibbon = true;
  return S_OK;
}

void KalModify::DropValueRibbon() {
  // Put to sleep while it is still held; the next line gives it up.
  if (m_pValueRibbon) m_pValueRibbon->Sleep(kVexSleepForNow);
  SetValueRibbon(nullptr);
  m_nRibbonMode = 0;
  m_bNewRibbon = false;
}

void KalModify::WakeNewValueRibbon() {
  if (!m_pValueRibbon || !m_bNewRibbon) return;
  m_pValueRibbon->WakeUp(kVexWakeAgain);
  m_bNewRibbon = false;
}

// Handles are offered for a single element only. For none or several the located element is
// cleared, the handles go inactive and the answer is S_OK.
HRESULT KalModify::LocateFirstSelected(IUnknown* element, LONG count) {
  CleanupServiceObject();
  HRESULT hr = count == 1 ? GetServiceObjectInformation(element, nullptr) : S_OK;
  m_bHandlesActive = count == 1;
  Update();
  return hr;
}

// The answer is a bit mask over the selected elements having the geometry: 1 for plain ones, 2 for
// those special marks, 3 for both and 0 when none qualify.
int KalModify::ClassifySelectionBy(REFIID geometry,
                                   const std::function<HRESULT(IUnknown*, IUnknown*, LONG*)>& special) const {
  bool plain = false, other = false;
  VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IUnknown> typed = com::Ref<IUnknown>::Adopt(ElementAs<IUnknown>(element.get(), geometry));
    LONG isSpecial = 0;
    // An element without the geometry is passed over and sets neither bit.
    HRESULT hr = typed ? special(element.get(), typed.get(), &isSpecial) : S_OK;
    if (typed && SUCCEEDED(hr)) (isSpecial ? other : plain) = true;
    if (FAILED(hr)) return hr;
    // With both bits set, further elements cannot change the answer.
    return plain && other ? S_FALSE : S_OK;
  });
  return (plain ? 1 : 0) | (other ? 2 : 0);
}

// Writes only when the ribbon shows something else, so an unchanged field is not rewritten during
// a drag. A value ribbon must exist when this is called.
void KalModify::ShowLiveValue(UINT fieldId, double value) {
  double shown = 0.0;
  m_pValueRibbon->GetDoubleValue(fieldId, &shown);
  if (shown != value) m_pValueRibbon->SetDoubleValue(fieldId, value, 0);
}

void KalModify::ShowLiveValue(UINT fieldId, double value, double* kept) {
  // Compares with the caller's kept value instead of reading the ribbon, so kept must follow every
  // write to the field.
  if (value == *kept) return;
  *kept = value;
  m_pValueRibbon->SetDoubleValue(fieldId, value, 0);
}

// Answers S_OK with a reference the caller must release, or S_FALSE with null unless exactly one
// element is selected.
HRESULT KalModify::SingleSelectedElement(IUnknown** element) const {
  *element = nullptr;
  if (!m_pSelectSet) return E_POINTER;
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return hr;
  if (count != 1) return S_FALSE;
  com::Ref<IUnknown> only = VexFirstSelected(m_pSelectSet);
  if (!only) return S_FALSE;
  *element = only.detach();
  return S_OK;
}

HRESULT KalModify::SenseKeyPoint(POINT device, const tagGPosition2d& position, LONG keyPoint, LONG move,
                                 const char* source) {
  HRESULT hr = m_sensing.Locate(m_pView, device, move);
  if (FAILED(hr)) return HRerr(hr, nullptr, source, __LINE__);
  // A copy, so that Evaluate can change the point without touching the caller's. What was sensed
  // stays in m_holder.
  tagGPosition2d point = position;
  if (FAILED(hr = m_sensing.Evaluate(m_pView, m_pDocument, &point, &m_holder, keyPoint)))
    return HRerr(hr, nullptr, source, __LINE__);
  // A final position needs no feedback on screen; only a move draws the sensed relationships.
  if (!move) return S_OK;
  if (FAILED(hr = m_sensing.SetupFeedBack(m_pView))) return HRerr(hr, nullptr, source, __LINE__);
  if (FAILED(hr = m_sensing.ShowConstraintBitmaps(m_pView))) return HRerr(hr, nullptr, source, __LINE__);
  return S_OK;
}

HRESULT KalModify::MarkSelectionModified() {
  // Every element is announced as modified before the single recalculation, so they are solved
  // together.
  for (const com::Ref<IUnknown>& element : SelectedElements()) EngNotifyModify(element.get(), IID_IVexTransformable);
  return Calculate();
}

// Applies one typed value to the selection: relates each element that has the walk's geometry,
// solves once, then deals with temporary constraints that failed. Most failures are noted and the
// walk goes on, so the cleanup at the end still runs. An empty selection goes straight to that
// cleanup.
HRESULT KalModify::ApplyTypedValueToSelection(const TypedValueWalk& walk) {
  HRESULT firstFailure = S_OK;
  // Each failure is reported where it happens; the first one is the answer.
  auto report = [&walk, &firstFailure](HRESULT hr, int line) {
    HRerr(hr, nullptr, walk.source, line);
    if (SUCCEEDED(firstFailure)) firstFailure = hr;
  };
  if (!m_pSelectSet) return HRerr(E_POINTER, nullptr, walk.source, __LINE__);
  // Holds references to the elements for the whole walk, so the solved callback gets the same
  // elements the walk began with.
  const VexSelection elements = SelectedElements();
  com::Ref<IUnknown> setRelationship;
  HRESULT hr = S_OK;
  if (!elements.empty()) {
    com::Ref<IEnumUnknown> enumerator;
    if (FAILED(hr = m_pSelectSet->Enumerate(enumerator.put()))) report(hr, __LINE__);
    // Ties the selection together while it is solved; it is temporary and is deleted after the
    // solve below.
    if (enumerator && FAILED(hr = RelCreateSetRelationship(enumerator.get(), 0, setRelationship.put())))
      report(hr, __LINE__);
    bool first = true;
    for (const com::Ref<IUnknown>& held : elements) {
      IUnknown* element = held.get();
      // An element without the geometry is neither related nor announced, and does not use up the
      // first place.
      if (!com::QueryAs<IUnknown>(element, *walk.geometry)) continue;
      // The sensing is prepared once, on the first element that qualifies and before anything is
      // related.
      if (first) {
        if (FAILED(hr = m_sensing.SetTarget(element))) report(hr, __LINE__);
        if (FAILED(hr = m_sensing.EnableTempConstraints())) report(hr, __LINE__);
        first = false;
      }
      if (FAILED(hr = EngNotifyModify(element, *walk.modified))) report(hr, __LINE__);
      if (FAILED(hr = walk.relate(element))) {
        report(hr, __LINE__);
        // Ends only the loop: the elements related so far are still solved.
        if (walk.stopAtFailure) break;
      }
    }
    // One solve for all the elements, run even when some of them failed.
    if (FAILED(hr = Calculate())) report(hr, __LINE__);
    if (walk.solved) walk.solved(elements);
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    // Without a message id, failed constraints are not resolved here. The callback marks the whole
    // selection as modified and solves again.
    if (walk.failedMessage &&
        FAILED(hr = m_sensing.ResolveFailedTempConstraints(static_cast<int>(elements.size()), resources,
                                                           walk.failedMessage,
                                                           [this] { return MarkSelectionModified(); }, nullptr)))
      report(hr, __LINE__);
  }
  // Left until solving and resolving are done, since both may need the elements tied together.
  if (setRelationship) RelDelete(setRelationship.get());
  setRelationship.reset();
  hr = m_sensing.Clear();
  m_bDirty = TRUE;
  OnIdle(0);
  // With no earlier failure the answer is that of clearing the sensing.
  return FAILED(firstFailure) ? firstFailure : hr;
}

// A typed value is one undo step named by the command's change of geometry; a value the
// command refuses leaves no step (SetLock answers S_FALSE for a value it applied).
LRESULT KalModify::OnValueEntered(WPARAM fieldId, LPARAM) {
  // VexRunAsUndoStep keeps a group only for S_OK, so SetLock's S_FALSE has to be converted or an
  // applied value would be taken back.
  VexRunAsUndoStep(*this, GetUndoResourceID(kVexModifyChangeGeometry), 0,
                   [&] { return VexKeptUnlessFailed(SetLock(static_cast<UINT>(fieldId), 0)); });
  return 0;
}

LRESULT KalModify::OnSelectSetShown(WPARAM, LPARAM) {
  // Set up first, so that Display draws the handles of the new selection.
  SetupModify();
  InitState();
  if (m_bHandlesShown) Display();  // the handles follow the selection
  return 0;
}

HRESULT KalModify::UndoText(std::wstring* text) {
  HINSTANCE resources = nullptr;
  UINT id = GetUndoResourceID(kVexModifyChangeGeometry);
  wchar_t buffer[kUndoTextLength] = {};
  // The buffer takes 259 characters and the terminator; LoadString cuts off a longer text. No id,
  // no resources or an empty text all answer S_FALSE.
  if (!id || !GetResourceHandle(&resources) || LoadString(resources, id, buffer, kUndoTextLength) <= 0)
    return S_FALSE;
  *text = buffer;
  return S_OK;
}

// ---- IVexModifyHandles ----------------------------------------------------------------------------

HRESULT KalModify::LocateAt(LONG x, LONG y, BOOL handlesOnly, tagVexHandleHit* hit) {
  if (!hit) return E_POINTER;
  *hit = {};
  hit->handle = -1;
  tagElementHandle found{nullptr, -1};
  HRESULT hr = Locate(POINT{x, y}, &found);
  if (FAILED(hr)) return hr;
  // Remembered even when nothing is hit (-1), because DragPhase has no handle argument and starts
  // with this one. A drag must therefore follow the locate call for its handle.
  m_nLastHitHandle = found.handle;
  // With handlesOnly, a hit on the element's body does not count.
  if (!found.element || (handlesOnly && found.handle == -1)) return S_FALSE;
  hit->element = found.element;
  // The caller gets its own reference and must release it.
  hit->element->AddRef();
  hit->handle = found.handle;
  return S_OK;
}

HRESULT KalModify::DragPhase(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, POINT device) {
  if (!m_pView || !m_pDocument) return E_POINTER;
  // Without a drag object the located element is meant; with one it must be that same element, or
  // the answer is S_FALSE.
  IUnknown* element = dragObject && *dragObject ? static_cast<IUnknown*>(*dragObject) : m_pLocated;
  if (!SameObject(element, m_pLocated)) return S_FALSE;
  tagGPosition2d position{};
  HRESULT hr = DCToModel(device, &position);
  if (FAILED(hr)) return hr;
  // The start takes the handle last located; later phases take the one Drag stored at the start,
  // so locating during the drag cannot switch handles.
  LONG handle = phase == kVexHandleDragStart ? m_nLastHitHandle : m_nDragHandle;
  return Drag(phase, tagElementHandle{m_pLocated, handle}, keys, reserved, device, position);
}

IMPLEMENT_IUNKNOWN_PART(KalModify, ModifyHandles)
HRESULT KalModify::XModifyHandles::ShowHandles() {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  pThis->m_bHandlesShown = true;
  // The flag set above also makes OnSelectSetShown draw the handles again after a selection
  // change, until HideHandles clears it.
  return pThis->Display();
}
HRESULT KalModify::XModifyHandles::HideHandles() {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  pThis->m_bHandlesShown = false;
  return pThis->Erase();
}
HRESULT KalModify::XModifyHandles::LocateHandle(LONG x, LONG y, tagVexHandleHit* hit) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  return pThis->LocateAt(x, y, FALSE, hit);
}
HRESULT KalModify::XModifyHandles::InHandleRange(LONG x, LONG y, tagVexHandleHit* hit) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  return pThis->LocateAt(x, y, TRUE, hit);
}
HRESULT KalModify::XModifyHandles::OverHandle(tagVexHandleHit* hit) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  if (!hit) return E_POINTER;
  return pThis->Cursor(tagElementHandle{hit->element, hit->handle}) != 1 ? S_OK : S_FALSE;
}
HRESULT KalModify::XModifyHandles::DragHandle(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, LONG x,
                                              LONG y, tagGPosition* /*position*/) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  return pThis->DragPhase(phase, dragObject, keys, reserved, POINT{x, y});
}
HRESULT KalModify::XModifyHandles::GetUndoText(wchar_t* buffer, ULONG* size) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  if (!size) return E_POINTER;
  std::wstring text;
  if (pThis->UndoText(&text) != S_OK) return S_FALSE;
  // The size is in bytes and includes the terminator: "Move" needs 5 * sizeof(wchar_t), which is
  // 10 where wchar_t has two bytes.
  ULONG needed = static_cast<ULONG>((text.size() + 1) * sizeof(wchar_t));
  // A null buffer only asks for the size, so a caller can call once to measure and again to fetch.
  if (!buffer) {
    *size = needed;
    return S_OK;
  }
  if (*size < needed) return E_INVALIDARG;
  text.copy(buffer, text.size());
  // wstring::copy writes no terminator, so it is added here.
  buffer[text.size()] = L'\0';
  return S_OK;
}
HRESULT KalModify::XModifyHandles::SetElement(IUnknown* element, POINT* locatePoint) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  HRESULT hr = pThis->GetServiceObjectInformation(element, locatePoint);
  // S_FALSE also passes as success: an element without key points is still taken and marked
  // active.
  if (SUCCEEDED(hr)) pThis->m_bHandlesActive = TRUE;
  if (SUCCEEDED(hr) && locatePoint) pThis->SetLocatePoint(*locatePoint);
  return hr;
}
HRESULT KalModify::XModifyHandles::SetView(IUnknown* view) {
  METHOD_PROLOGUE(KalModify, ModifyHandles)
  return pThis->SetView(view);
}

// ---- IVexMacroUndo ---------------------------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(KalModify, UndoOwner)
// The select tool's notice that the undo step of a drag is its own: nothing to give up here.
HRESULT KalModify::XUndoOwner::EndMacroUndoStep(LONG) { return S_OK; }
// A modify command opens no step of a macro's.
HRESULT KalModify::XUndoOwner::BeginMacroUndoStep(const CLSID*, LPCWSTR) { return S_OK; }
// The select tool groups a handle drag: the command keeps no step of its own.
HRESULT KalModify::XUndoOwner::KeepsUndoStep(LONG* keeps) {
  if (!keeps) return E_POINTER;
  *keeps = 0;
  return S_OK;
}
