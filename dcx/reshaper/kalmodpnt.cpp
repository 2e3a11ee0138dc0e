#include "kalmodpnt.h"

#include <cmath>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "reshapeids.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

com::Ref<IVexPointGeometry> PointOf(IUnknown* element) { return COM_QUERY_AS(IVexPointGeometry, element); }

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModPointCmd, CLSID_KalModPointCmd, kModifyPointProgId)

KalModPointCmd::~KalModPointCmd() = default;

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalModPointCmd)

UINT KalModPointCmd::GetUndoResourceID(LONG changeType) { return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_POINT); }

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModPointCmd::BuildRibbons() {
  HRESULT hr = CreateValueRibbon(IDD_POINT_RIBBON, {{IDC_POINT_X, UOM_TYPE_LENGTH},
                                                           {IDC_POINT_Y, UOM_TYPE_LENGTH}});
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModPointCmd::InitState() {
  Initialize();
  m_dragKind = DragKind::None;
  m_bXLocked = m_bYLocked = false;
  ShowValuesUnlocked({{IDC_POINT_X, m_dX}, {IDC_POINT_Y, m_dY}});
  return S_OK;
}

// ---- The selection -----------------------------------------------------------------------------

void KalModPointCmd::ClearValues() { m_dX = m_dY = 0.0; }

HRESULT KalModPointCmd::SetupModify() {
  LONG count = 0;
  HRESULT hr = m_pSelectSet ? m_pSelectSet->GetCount(&count) : E_POINTER;
  if (SUCCEEDED(hr)) ShowSelectSetInStyleRibbon();
  if (SUCCEEDED(hr) && count > 0) hr = ReadSelection(count);
  if (FAILED(hr) || count == 0) ForgetSelection();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// Reads the coordinates the ribbon shows: the first point's, each kept while every later
// point shares it. The handle goes to a single selected point.
HRESULT KalModPointCmd::ReadSelection(LONG count) {
  bool found = false;
  HRESULT hr = ReadSelectedValues<IVexPointGeometry>(
      count, IID_IVexPointGeometry,
      [this](IVexPointGeometry* point, bool first) {
        double x = 0.0, y = 0.0;
        HRESULT read = point->GetPoint(&x, &y);
        if (FAILED(read)) return read;
        TakeOrKeep(first, x, &m_dX);
        TakeOrKeep(first, y, &m_dY);
        return S_OK;
      },
      &found);
  if (!found) ForgetSelection();  // no point selected: nothing of an earlier selection stays
  return hr;
}

// ---- Typed values -----------------------------------------------------------------------------

// Any number is a coordinate: zero and negative values included.
HRESULT KalModPointCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  double* value = nullptr;
  bool* locked = nullptr;
  if (fieldId == IDC_POINT_X) {
    value = &m_dX, locked = &m_bXLocked;
  } else if (fieldId == IDC_POINT_Y) {
    value = &m_dY, locked = &m_bYLocked;
  } else {
    return S_FALSE;
  }
  if (m_pValueRibbon) m_pValueRibbon->GetDoubleValue(fieldId, value);
  *locked = true;
  return ApplyTyped(fieldId);
}

// The typed coordinate goes straight into every selected point; the solver then moves
// what is related to them (and may move the points further).
HRESULT KalModPointCmd::ApplyTypedValue(UINT fieldId) {
  if (!m_pSelectSet) REPORT(E_POINTER);
  VexSelection elements = SelectedElements();
  for (const com::Ref<IUnknown>& element : elements) {
    com::Ref<IVexPointGeometry> point = PointOf(element.get());
    if (!point) continue;
    HRESULT hr = fieldId == IDC_POINT_X ? point->SetX(m_dX) : point->SetY(m_dY);
    if (FAILED(hr)) {
      REPORT(hr);
      break;
    }
  }
  HRESULT hr = Calculate();
  elements.clear();
  m_bDirty = TRUE;
  OnIdle(0);
  return hr;
}

// Live coordinates of a single selected point go back into the fields that changed.
HRESULT KalModPointCmd::OnIdle(LONG count) {
  com::Ref<IUnknown> element;
  HRESULT hr = IdleWithLiveElement(count, element.put());
  if (hr != S_OK) return hr;
  if (element) {
    com::Ref<IVexPointGeometry> point = PointOf(element.get());
    element.reset();
    if (!point) return S_FALSE;  // not a point: nothing to show
    double x = 0.0, y = 0.0;
    if (FAILED(hr = point->GetX(&x))) REPORT(hr);
    if (SUCCEEDED(hr) && FAILED(hr = point->GetY(&y))) REPORT(hr);
    point.reset();
    if (FAILED(hr)) return hr;
    ShowLiveValue(IDC_POINT_X, x, &m_dX);
    ShowLiveValue(IDC_POINT_Y, y, &m_dY);
  }
  m_pValueRibbon->SetCurrentFocus();
  return S_FALSE;
}

LRESULT KalModPointCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  const UINT id = static_cast<UINT>(fieldId);
  if (id == IDC_POINT_X) {
    m_dX = 0.0, m_bXLocked = false;
  } else if (id == IDC_POINT_Y) {
    m_dY = 0.0, m_bYLocked = false;
  } else {
    return 0;
  }
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(id, 0.0, FALSE, TRUE);
  return 0;
}

void KalModPointCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!AtLastDragPoint(POINT{point.x, point.y})) m_bDirty = TRUE;
}

// ---- Dragging -------------------------------------------------------------------------------------

HRESULT KalModPointCmd::ReleaseDragObjects() {
  m_pHeld.reset();
  return 0;
}

IMPLEMENT_KAL_MODIFY_DRAG_BY_PHASE(KalModPointCmd)

HRESULT KalModPointCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtLastDragPoint(device)) return S_OK;
  if (DragsPoint()) SenseKeyPoint(device, position, m_nDragHandle, 1, kSource);
  m_lastDragPoint = device;
  if (m_nDragHandle != -1) {
    HRESULT hr = m_sensing.RestoreBitmap();
    if (FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

// Alt without Shift solves the drawing before the drag; the point becomes the sensing
// target so that it is never sensed onto itself.
HRESULT KalModPointCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_lastDragPoint = device;
  m_bHandlesActive = FALSE;
  m_sensing.DecrementHideKeyspotCount();
  HRESULT hr = S_OK;
  if ((keys & kVexDragAlt) && !(keys & kVexDragShift) && FAILED(hr = RemoveConstraints())) REPORT(hr);
  m_nDragHandle = handle.handle;  // a drag off the handle must not move the point by an old one
  m_dragKind = DragKindOf(handle.handle);
  if (DragsPoint() && FAILED(hr = m_sensing.SetTarget(handle.element))) return REPORT(hr);
  return S_OK;
}

// The point goes to its last position and what was sensed there becomes permanent.
HRESULT KalModPointCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  if (DragsPoint() && m_pLocated && SUCCEEDED(SenseKeyPoint(device, position, m_nDragHandle, 0, kSource))) {
    m_holder.ReplaceTarget(m_pLocated, m_nDragHandle);
    HRESULT hr = m_holder.Commit(m_pView, 0);
    if (FAILED(hr)) REPORT(hr);
  }
  m_sensing.IncrementHideKeyspotCount();
  ConstraintCleanup();
  ReleaseDragObjects();
  m_sensing.Clear();
  m_bHandlesActive = TRUE;
  return S_OK;
}
