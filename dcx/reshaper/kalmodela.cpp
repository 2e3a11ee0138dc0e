#include "kalmodela.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "reshapeids.h"

namespace {

BOOL IsEllipticalArc(IUnknown* element) {
  return COM_QUERY_AS(IVexEllipticalArcGeometry, element) ? TRUE : FALSE;
}

}  // namespace

IMPLEMENT_KAL_COMMAND(KalModEllipArcCmd, KalModify, CLSID_KalModEllipArcCmd, kModifyEllipArcProgId)

KalModEllipArcCmd::~KalModEllipArcCmd() = default;

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalModEllipArcCmd)

UINT KalModEllipArcCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_ELLIPTICAL_ARC);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModEllipArcCmd::InitState() {
  Initialize();
  m_dragKind = DragKind::None;
  return S_OK;
}

HRESULT KalModEllipArcCmd::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  return FAILED(hr) ? REPORT(hr) : S_FALSE;
}

// ---- The selection -----------------------------------------------------------------------------

// Handles go to a single selected elliptical arc; any other selection hides them.
HRESULT KalModEllipArcCmd::SetupModify() {
  if (!m_pSelectSet) {
    CleanAndHideHandles();
    return REPORT(E_POINTER);
  }
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) {
    CleanAndHideHandles();
    return REPORT(hr);
  }
  ShowSelectSetInStyleRibbon();
  if (count != 1) {
    CleanAndHideHandles();
    return S_OK;
  }
  com::Ref<IUnknown> element;
  SingleSelectedElement(element.put());
  if (!IsEllipticalArc(element.get())) {
    CleanAndHideHandles();
  } else {
    hr = LocateFirstSelected(element.get(), 1);
  }
  element.reset();
  if (FAILED(hr)) {
    CleanAndHideHandles();
    return REPORT(hr);
  }
  return S_OK;
}

// ---- Dragging ----------------------------------------------------------------------------------

HRESULT KalModEllipArcCmd::ReleaseDragObjects() {
  m_sensing.Clear();  // the arc is no longer the sensing target
  m_pHeld.reset();
  return 0;
}

IMPLEMENT_KAL_MODIFY_DRAG_BY_PHASE(KalModEllipArcCmd)

// A key-point handle makes the arc the sensing target; a drag elsewhere on the arc drags
// no handle, whatever the last drag dragged.
HRESULT KalModEllipArcCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_lastDragPoint = device;
  m_bHandlesActive = FALSE;
  HRESULT hr = S_OK;
  if ((keys & kVexDragAlt) && !(keys & kVexDragShift) && FAILED(hr = RemoveConstraints())) return REPORT(hr);
  m_nDragHandle = -1;
  m_dragKind = DragKind::None;
  if (!IsHandle(handle.handle)) return S_OK;
  if (FAILED(hr = m_sensing.SetTarget(handle.element))) return REPORT(hr);
  m_nDragHandle = handle.handle;
  m_dragKind = DragKindOf(handle.handle);
  if (ShowsMarker()) m_sensing.DecrementHideKeyspotCount();
  return S_OK;
}

HRESULT KalModEllipArcCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtLastDragPoint(device)) return S_OK;
  if (IsHandle(m_nDragHandle)) {
    HRESULT hr = SenseKeyPoint(device, position, HandleKeyPoint(m_nDragHandle), 1, kSource);
    if (FAILED(hr)) return hr;
  }
  m_lastDragPoint = device;
  if (m_nDragHandle != -1) {
    HRESULT hr = m_sensing.RestoreBitmap();
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

// The key point goes to its last position and what was sensed there becomes permanent.
// The drag ends whatever failed on the way, so that no marker, target or sensed
// relationship outlives it.
HRESULT KalModEllipArcCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  HRESULT result = S_OK;
  if (IsHandle(m_nDragHandle)) {
    result = SenseKeyPoint(device, position, HandleKeyPoint(m_nDragHandle), 0, kSource);
    HRESULT hr = SUCCEEDED(result) ? m_holder.Commit(m_pView, 0) : S_OK;
    if (FAILED(hr)) result = REPORT(hr);
    if (ShowsMarker()) m_sensing.IncrementHideKeyspotCount();
  }
  HRESULT hr = ConstraintCleanup();
  if (FAILED(hr)) REPORT(hr);
  if (FAILED(hr = ReleaseDragObjects())) return REPORT(hr);
  m_nDragHandle = -1;
  m_dragKind = DragKind::None;
  m_bHandlesActive = TRUE;
  return result;
}

KalModEllipArcCmd::DragKind KalModEllipArcCmd::DragKindOf(LONG handle) {
  switch (handle) {
    case 0: return DragKind::Centre;
    case 1: return DragKind::Start;
    case 2: return DragKind::End;
    case 3: return DragKind::Middle;
    default: return DragKind::None;
  }
}
