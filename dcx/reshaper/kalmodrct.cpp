#include "kalmodrct.h"

#include <cmath>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "reshapeids.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

com::Ref<IVexRectangleGeometry> RectangleOf(IUnknown* element) {
  return COM_QUERY_AS(IVexRectangleGeometry, element);
}

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModRectCmd, CLSID_KalModRectCmd, kModifyRectangleProgId)

KalModRectCmd::~KalModRectCmd() {
  DeleteTemporaryPoint();
}

UINT KalModRectCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_RECTANGLE);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModRectCmd::BuildRibbons() {
  HRESULT hr = S_OK;
  HINSTANCE resources = nullptr;
  if (!GetResourceHandle(&resources)) return S_OK;
  if (FAILED(hr = CreateValueRibbon(IDD_RECT_RIBBON, {{IDC_RECT_WIDTH, UOM_TYPE_LENGTH},
                                                           {IDC_RECT_HEIGHT, UOM_TYPE_LENGTH},
                                                           {IDC_RECT_ANGLE, UOM_TYPE_ANGLE}}))) {
    SetValueRibbon(nullptr);  // the command still reshapes by its handles
    REPORT(hr);
  }
  return S_OK;
}

HRESULT KalModRectCmd::Wake(LONG flags) {
  DeleteTemporaryPoint();
  return S_OK;
}

HRESULT KalModRectCmd::InitState() {
  Initialize();
  m_dragKind = DragKind::None;
  m_width.locked = m_height.locked = m_angle.locked = false;
  ShowValuesUnlocked({{IDC_RECT_WIDTH, m_width.value},
                      {IDC_RECT_HEIGHT, m_height.value},
                      {IDC_RECT_ANGLE, m_angle.value}});
  return S_OK;
}

HRESULT KalModRectCmd::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = VexMsgTarget::Draw(view, dc, flags);
  m_sensing.ClearBitmap();  // the view was drawn anew: the sensing glyphs are gone with it
  return hr;
}

// ---- The selection -----------------------------------------------------------------------------

void KalModRectCmd::ClearValues() { m_width.value = m_height.value = m_angle.value = 0.0; }

KalModRectCmd::Value* KalModRectCmd::ValueOf(UINT fieldId) {
  switch (fieldId) {
    case IDC_RECT_WIDTH: return &m_width;
    case IDC_RECT_HEIGHT: return &m_height;
    case IDC_RECT_ANGLE: return &m_angle;
    default: return nullptr;
  }
}

HRESULT KalModRectCmd::SetupModify() {
  LONG count = 0;
  if (m_pSelectSet) m_pSelectSet->GetCount(&count);
  if (m_pSelectSet) ShowSelectSetInStyleRibbon();
  if (count == 0) return ForgetSelection();
  HRESULT hr = ReadSelection();
  if (FAILED(hr)) return ForgetSelection(hr);
  return S_OK;
}

// Reads the values the ribbon shows: the first rectangle's, each kept while every later
// rectangle shares it. The handles go to a single selected rectangle.
HRESULT KalModRectCmd::ReadSelection() {
  const VexSelection elements = SelectedElements();
  bool first = true, widthDiffers = false, heightDiffers = false, angleDiffers = false;
  HRESULT hr = S_OK;
  for (const com::Ref<IUnknown>& held : elements) {
    IUnknown* element = held.get();
    com::Ref<IVexRectangleGeometry> rectangle = FAILED(hr) ? nullptr : RectangleOf(element);
    if (!rectangle) {
      if (elements.size() == 1) CleanAndHideHandles();
      continue;
    }
    double width = 0.0, height = 0.0, angle = 0.0;
    if (FAILED(hr = rectangle->GetHeight(&height)) || FAILED(hr = rectangle->GetWidth(&width)) ||
        FAILED(hr = rectangle->GetAngle(&angle))) {
      continue;
    }
    if (first) {
      LocateFirstSelected(element, static_cast<LONG>(elements.size()));
      m_width.value = width, m_height.value = height, m_angle.value = angle;
      first = false;
    } else {
      KeepIfEqual(width, &m_width.value, &widthDiffers);
      KeepIfEqual(height, &m_height.value, &heightDiffers);
      KeepIfEqual(angle, &m_angle.value, &angleDiffers);
    }
  }
  return hr;
}

// ---- Typed values -----------------------------------------------------------------------------

HRESULT KalModRectCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  Value* value = ValueOf(fieldId);
  if (!m_pValueRibbon || !value) return S_FALSE;
  double typed = 0.0;
  m_pValueRibbon->GetDoubleValue(fieldId, &typed);
  const Value previous = *value;
  const bool refused = fieldId != IDC_RECT_ANGLE && std::abs(typed) < NumZeroTolerance();
  // a negative side is written with its sign
  if (!TakeTypedValue(fieldId, typed, refused, value->value, value->locked)) return S_FALSE;
  HRESULT hr = ApplyTypedValue(fieldId);
  if (FAILED(hr)) {
    // A value a rectangle refuses: the failed undo step takes back what was written, so
    // the field goes back to what the rectangles still have.
    *value = previous;
    RefuseTypedValue(fieldId, previous.value, previous.locked);
    return REPORT(hr);
  }
  return S_FALSE;
}

HRESULT KalModRectCmd::WriteValue(IVexRectangleGeometry* rectangle, UINT fieldId, double value) {
  switch (fieldId) {
    case IDC_RECT_WIDTH: return rectangle->SetWidth(value);
    case IDC_RECT_HEIGHT: return rectangle->SetHeight(value);
    case IDC_RECT_ANGLE: return rectangle->SetAngle(value);
    default: return E_INVALIDARG;
  }
}

// Every selected rectangle takes the typed value; the solver then moves what is related to
// them. A rectangle that refuses the value ends the walk, the ones written keep theirs.
HRESULT KalModRectCmd::ApplyTypedValue(UINT fieldId) {
  HRESULT hr = S_OK;
  if (!m_pSelectSet) REPORT(E_POINTER);
  const double value = ValueOf(fieldId)->value;
  for (const com::Ref<IUnknown>& element : SelectedElements()) {
    com::Ref<IVexRectangleGeometry> rectangle = SUCCEEDED(hr) ? RectangleOf(element.get()) : nullptr;
    if (!rectangle) continue;
    MarkGraphicModified(element.get(), IID_IVexRectangleGeometry);
    if (FAILED(hr = WriteValue(rectangle.get(), fieldId, value))) REPORT(hr);
  }
  const HRESULT solved = Calculate();
  m_bDirty = TRUE;
  OnIdle(0);
  return FAILED(hr) ? hr : solved;
}

// Live values of a single selected rectangle go back into the fields that changed.
HRESULT KalModRectCmd::OnIdle(LONG count) {
  HRESULT hr = KalModify::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pValueRibbon && m_bDirty) {
    com::Ref<IUnknown> element;
    if (SingleSelectedElement(element.put()) != S_OK) {
      m_pValueRibbon->SetCurrentFocus();
    } else if (com::Ref<IVexRectangleGeometry> rectangle = RectangleOf(element.get())) {
      rectangle->GetWidth(&m_width.value);
      rectangle->GetHeight(&m_height.value);
      rectangle->GetAngle(&m_angle.value);
      ShowLiveValue(IDC_RECT_WIDTH, m_width.value);
      ShowLiveValue(IDC_RECT_HEIGHT, m_height.value);
      ShowLiveValue(IDC_RECT_ANGLE, m_angle.value);
      m_pValueRibbon->SetCurrentFocus();
    }
  }
  m_bDirty = FALSE;
  return S_FALSE;
}

LRESULT KalModRectCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  Value* value = ValueOf(static_cast<UINT>(fieldId));
  if (!value) return 0;
  *value = Value{};
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(static_cast<UINT>(fieldId), 0.0, FALSE, TRUE);
  return 0;
}

void KalModRectCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!AtOwnLastDragPoint(POINT{point.x, point.y})) m_bDirty = TRUE;
}

// ---- Handles and dragging -------------------------------------------------------------------------

HRESULT KalModRectCmd::ConstraintCleanup() {
  m_sensing.Clear();
  m_holder.Release();
  DeleteTemporaryPoint();
  return S_OK;
}

HRESULT KalModRectCmd::ReleaseDragObjects() {
  DeleteTemporaryPoint();
  m_sensing.SetLocateUnknowns(nullptr);
  m_pHeld.reset();
  return 0;
}

void KalModRectCmd::DeleteTemporaryPoint() {
  DeleteAndClear(m_pTempPoint);
}

HRESULT KalModRectCmd::Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                            const tagGPosition2d& position) {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  return DragByPhase(phase, handle, keys, reserved, device, position);
}

// Holds the rectangle for the drag; Alt (without Shift) drops its relationships first.
HRESULT KalModRectCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_ownLastDragPoint = device;
  m_bHandlesActive = FALSE;
  m_sensing.DecrementHideKeyspotCount();
  if ((keys & kVexDragAlt) && !(keys & kVexDragShift)) RemoveConstraints();
  m_nDragHandle = handle.handle;
  m_dragKind = DragKindOf(handle.handle);
  if (!DragsRectangleHandle() || !handle.element) return S_OK;
  m_sensing.SetTarget(handle.element);
  m_sensing.SetLocateUnknowns(handle.element);  // the rectangle never senses itself
  m_pHeld = com::Ref<IUnknown>(handle.element);
  return S_OK;
}

HRESULT KalModRectCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtOwnLastDragPoint(device)) return S_OK;
  HRESULT hr = S_OK;
  if (DragsRectangleHandle() && m_pHeld) {
    m_sensing.Locate(m_pView, device, 1);
    hr = MoveRectangleHandle(position);
    m_sensing.SetupFeedBack(m_pView);
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  m_ownLastDragPoint = device;
  if (m_nDragHandle != -1) m_sensing.RestoreBitmap();
  return hr;
}

// The handle goes to its last position, and what was sensed there becomes a relationship
// of the rectangle's key point.
HRESULT KalModRectCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  HRESULT hr = S_OK;
  if (DragsRectangleHandle() && m_pHeld) {
    m_sensing.Locate(m_pView, device, 0);
    hr = MoveRectangleHandle(position);
    m_sensing.SetupFeedBack(m_pView);
    const HRESULT committed = SUCCEEDED(hr) ? m_holder.CommitToKeyPoint(m_pView, m_pHeld.get(), m_nDragHandle, 0) : S_FALSE;
    if (FAILED(committed)) REPORT(committed);
  }
  m_sensing.IncrementHideKeyspotCount();
  ConstraintCleanup();
  ReleaseDragObjects();
  m_bHandlesActive = TRUE;
  return hr;
}

// A free point senses at the position (which sensing may move); the rectangle's key point
// of the dragged handle then goes there and the relationships are solved.
HRESULT KalModRectCmd::MoveRectangleHandle(tagGPosition2d position) {
  ConstraintCleanup();
  HRESULT hr = MakeTemporaryPoint(position);
  if (FAILED(hr)) return REPORT(hr);
  m_sensing.SetTarget(m_pTempPoint.get());
  if (FAILED(hr = m_sensing.Evaluate(m_pView, m_pDocument, &position, &m_holder, 0))) {
    m_sensing.SetTarget(nullptr);
    return REPORT(hr);
  }
  MarkGraphicModified(m_pHeld.get(), IID_IVexGraphic);
  if (auto keyPoints = COM_QUERY_AS(IVexKeypointEdit, m_pHeld.get(), &hr)) {
    const tagGPosition at{position.x, position.y, 0.0};
    hr = keyPoints->SetKeyPoint(m_nDragHandle, &at);
  }
  if (SUCCEEDED(hr)) hr = Calculate();
  m_sensing.SetTarget(nullptr);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A zero-length line at the position: a point that sensing can move and relate.
HRESULT KalModRectCmd::MakeTemporaryPoint(const tagGPosition2d& position) {
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &position, &position, &status);
  DeleteTemporaryPoint();
  return PixCreateLine(nullptr, &line, 0, m_pTempPoint.put(), 1);
}
