#include "kalmodcir.h"

#include <cmath>
#include <vector>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "reshapeids.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

com::Ref<IVexCircleGeometry> CircleOf(IUnknown* element) { return COM_QUERY_AS(IVexCircleGeometry, element); }

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModCircleCmd, CLSID_KalModCircleCmd, kModifyCircleProgId)

KalModCircleCmd::~KalModCircleCmd() = default;

UINT KalModCircleCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_CIRCLE);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModCircleCmd::BuildRibbons() {
  HRESULT hr = S_OK;
  if (FAILED(hr = CreateValueRibbon(IDD_CIRCLE_RIBBON, {{IDC_CIRCLE_RADIUS, UOM_TYPE_LENGTH},
                                                       {IDC_CIRCLE_DIAMETER, UOM_TYPE_LENGTH}})))
    REPORT(hr);
  return S_OK;
}

HRESULT KalModCircleCmd::InitState() {
  Initialize();
  m_dragKind = DragKind::None;
  m_bLocked = false;
  if (!m_pValueRibbon) return S_OK;
  m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_RADIUS, m_dRadius, 0, 0);
  m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_DIAMETER, m_dDiameter, m_bLocked, 1);
  return S_OK;
}

// ---- The selection -----------------------------------------------------------------------------

void KalModCircleCmd::ClearValues() { m_dRadius = m_dDiameter = 0.0; }

HRESULT KalModCircleCmd::SetupModify() {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr);
  ShowSelectSetInStyleRibbon();
  if (count == 0) return ForgetSelection();
  if (FAILED(hr = ReadSelection(count))) return ForgetSelection(hr);
  // Radius and diameter show one circle: a value lost to rounding in one comes from the other.
  if (m_dDiameter == 0.0 && m_dRadius != 0.0) m_dDiameter = 2.0 * m_dRadius;
  if (m_dRadius == 0.0 && m_dDiameter != 0.0) m_dRadius = 0.5 * m_dDiameter;
  return S_OK;
}

// Reads the values the ribbon shows: the first circle's, each kept while every later circle
// shares it. The handles go to a single selected circle.
HRESULT KalModCircleCmd::ReadSelection(LONG count) {
  HRESULT hr = S_OK;
  bool first = true, radiusDiffers = false, diameterDiffers = false;
  for (const com::Ref<IUnknown>& held : SelectedElements()) {
    if (radiusDiffers && diameterDiffers) break;
    IUnknown* element = held.get();
    com::Ref<IVexCircleGeometry> circle = CircleOf(element);
    if (!circle) {
      if (count == 1) CleanAndHideHandles();
    } else {
      double radius = 0.0, diameter = 0.0;
      if (SUCCEEDED(hr = circle->GetRadius(&radius))) hr = circle->GetDiameter(&diameter);
      if (SUCCEEDED(hr) && first) {
        hr = LocateFirstSelected(element, count);
        m_dRadius = radius;
        m_dDiameter = diameter;
        first = false;
      } else if (SUCCEEDED(hr)) {
        KeepIfEqual(radius, &m_dRadius, &radiusDiffers);
        KeepIfEqual(diameter, &m_dDiameter, &diameterDiffers);
      }
    }
    if (FAILED(hr)) break;
  }
  if (first) ClearValues();  // no circle selected: nothing of the last selection stays shown
  return FAILED(hr) ? hr : S_OK;
}

// ---- Typed values -----------------------------------------------------------------------------

// A radius or a diameter: the other field follows, and every selected circle takes the
// radius. A value too small for a circle is refused.
HRESULT KalModCircleCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  if (!m_pValueRibbon || (fieldId != IDC_CIRCLE_RADIUS && fieldId != IDC_CIRCLE_DIAMETER)) return S_FALSE;
  const bool radiusTyped = fieldId == IDC_CIRCLE_RADIUS;
  double typed = 0.0;
  m_pValueRibbon->GetDoubleValue(fieldId, &typed);
  if (std::abs(typed) < NumZeroTolerance()) {
    RefuseTypedValue(fieldId, radiusTyped ? m_dRadius : m_dDiameter, m_bLocked);
    return S_FALSE;
  }
  m_dRadius = radiusTyped ? typed : 0.5 * typed;
  m_dDiameter = radiusTyped ? 2.0 * typed : typed;
  if (radiusTyped)
    m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_DIAMETER, m_dDiameter, m_bLocked, 1);
  else
    m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_RADIUS, m_dRadius, m_bLocked, 1);
  m_bLocked = true;
  HRESULT hr = ApplyTypedRadius();
  return FAILED(hr) ? REPORT(hr) : S_FALSE;
}

// Every selected circle gets a temporary radius relationship; the solver then resizes the
// circles and moves what is related to them.
HRESULT KalModCircleCmd::ApplyTypedRadius() {
  return ApplyTypedValueToSelection(
      {.geometry = &IID_IVexCircleGeometry,
       .modified = &IID_IVexCircleGeometry,
       .relate = [this](IUnknown* element) {
         return m_sensing.AddTempConstraint(solvekit::kTempRadius, element, -1, m_dRadius, nullptr);
       },
       .failedMessage = IDS_RELATIONSHIPS_REMOVED,
       .source = kSource});
}

HRESULT KalModCircleCmd::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pValueRibbon && m_bDirty && m_pSelectSet) hr = ShowLiveValues();
  m_bDirty = FALSE;
  return FAILED(hr) ? hr : S_FALSE;
}

// The radius and diameter of a single selected circle go back into the fields when the
// circle changed; the ribbon keeps its focus.
HRESULT KalModCircleCmd::ShowLiveValues() {
  com::Ref<IUnknown> element;
  HRESULT hr = SingleSelectedElement(element.put());
  if (FAILED(hr)) return REPORT(hr);
  if (element) {
    com::Ref<IVexCircleGeometry> circle = CircleOf(element.get());
    element.reset();
    if (!circle) return S_OK;  // the one element is no circle: nothing to show
    double radius = 0.0;
    hr = circle->GetRadius(&radius);
    circle.reset();
    if (FAILED(hr)) return REPORT(hr);
    if (radius != m_dRadius) {
      m_dRadius = radius;
      m_dDiameter = 2.0 * radius;
      m_pValueRibbon->SetDoubleValue(IDC_CIRCLE_RADIUS, m_dRadius, 0);
      m_pValueRibbon->SetDoubleValue(IDC_CIRCLE_DIAMETER, m_dDiameter, 0);
    }
  }
  m_pValueRibbon->SetCurrentFocus();
  return S_OK;
}

// Both fields show one circle: dropping either lock drops both values.
LRESULT KalModCircleCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (fieldId != IDC_CIRCLE_RADIUS && fieldId != IDC_CIRCLE_DIAMETER) return 0;
  ClearValues();
  m_bLocked = false;
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_RADIUS, 0.0, 0, 1);
    m_pValueRibbon->SetDoubleLockValue(IDC_CIRCLE_DIAMETER, 0.0, 0, 1);
  }
  return 0;
}

void KalModCircleCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!AtLastDragPoint(POINT{point.x, point.y})) m_bDirty = TRUE;
}

// ---- Handles and dragging -------------------------------------------------------------------------

KalModCircleCmd::DragKind KalModCircleCmd::DragKindOf(LONG handle) {
  switch (handle) {
    case 0: return DragKind::Centre;
    case 1: return DragKind::Rim;
    default: return DragKind::None;
  }
}

HRESULT KalModCircleCmd::ReleaseDragObjects() {
  m_sensing.Clear();
  m_pHeld.reset();
  return 0;
}

// The base holds the circle at the start (Alt without Shift solves first); the centre or the
// point on the circle then follows the pointer under sensing, the circle doing the geometry.
IMPLEMENT_KAL_MODIFY_DRAG_BY_PHASE(KalModCircleCmd)

// The marker shows while a handle is dragged; KalModify holds the circle (its start ignores
// the position).
HRESULT KalModCircleCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_sensing.DecrementHideKeyspotCount();
  const HRESULT hr = KalModify::Drag(kVexHandleDragStart, handle, keys, 0, device, tagGPosition2d{});
  m_dragKind = DragKindOf(m_nDragHandle);
  return hr;
}

HRESULT KalModCircleCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtLastDragPoint(device)) return S_OK;
  if (DragsKeyPoint() && m_pHeld) SenseKeyPoint(device, position, HandleKeyPoint(m_nDragHandle), 1, kSource);
  m_lastDragPoint = device;
  if (m_nDragHandle != -1) m_sensing.RestoreBitmap();
  return S_OK;
}

// The handle goes to its last position and what was sensed there becomes permanent.
HRESULT KalModCircleCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  HRESULT hr = S_OK;
  if (DragsKeyPoint() && m_pHeld && SUCCEEDED(hr = SenseKeyPoint(device, position, HandleKeyPoint(m_nDragHandle), 0, kSource))) {
    m_holder.ReplaceTarget(m_pHeld.get(), HandleKeyPoint(m_nDragHandle));
    if (FAILED(hr = m_holder.Commit(m_pView, 0))) REPORT(hr);
  }
  m_sensing.IncrementHideKeyspotCount();
  ConstraintCleanup();
  ReleaseDragObjects();
  m_bHandlesActive = TRUE;
  return hr;
}
