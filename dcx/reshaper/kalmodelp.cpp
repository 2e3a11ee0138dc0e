#include "kalmodelp.h"

#include <cmath>
#include <numbers>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "reshapeids.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

namespace {

constexpr LONG kCentreHandle = 0;
constexpr LONG kScaleHandle = 5;
constexpr double kPi = std::numbers::pi;
// A handle closer than this to the point it is measured from moves nothing.
constexpr double kSmallestReach = 25.0;

com::Ref<IVexEllipseGeometry> EllipseOf(IUnknown* element) { return COM_QUERY_AS(IVexEllipseGeometry, element); }

struct EllipseValues {
  double major = 0.0, minor = 0.0, angle = 0.0;
};

HRESULT ReadValues(IVexEllipseGeometry* ellipse, EllipseValues* values) {
  HRESULT hr = ellipse->GetMajorRadius(&values->major);
  if (SUCCEEDED(hr)) hr = ellipse->GetMinorRadius(&values->minor);
  if (SUCCEEDED(hr)) hr = ellipse->GetAngle(&values->angle);
  return hr;
}

// An axis end the command moves itself: the parameter angles of the axis line's two points,
// of the opposite end that stays, and whether the major half axis is the one replaced.
struct AxisEnd {
  double lineFrom, lineTo, opposite;
  bool major;
};

const AxisEnd* AxisEndOf(LONG code) {
  static const AxisEnd kEnds[] = {
      {kPi, 0.0, kPi, true},                    // 7: handle 1, the point at 0
      {1.5 * kPi, 0.5 * kPi, 1.5 * kPi, false},  // 8: handle 2, the point at π/2
      {kPi, 0.0, 0.0, true},                    // 9: handle 3, the point at π
      {1.5 * kPi, 0.5 * kPi, 0.5 * kPi, false},  // 10: handle 4, the point at 3π/2
  };
  const LONG first = 1 + KalModEllipseCmd::kOwnKeyPoints;
  return code >= first && code < first + 4 ? &kEnds[code - first] : nullptr;
}

tagGPosition2d PointAt(const G2dEllipse& ellipse, double angle, int* status) {
  tagGPosition2d point{};
  int own = 0;
  G2dEllipsePointAtAngle(&ellipse, angle, &point, &own);
  if (own) *status = own;
  return point;
}

bool CounterClockwise(const G2dEllipse& ellipse) {
  return ellipse.major.x * ellipse.minor.y - ellipse.major.y * ellipse.minor.x > 0.0;
}

}  // namespace

IMPLEMENT_KAL_MODIFY_VALUE_COMMAND(KalModEllipseCmd, CLSID_KalModEllipseCmd, kModifyEllipseProgId)

BEGIN_INTERFACE_MAP(KalModEllipseCmd, KalModify)
  INTERFACE_PART(KalModEllipseCmd, IID_IVexKeypointEdit, KeyPoints)
END_INTERFACE_MAP()

KalModEllipseCmd::~KalModEllipseCmd() = default;

IMPLEMENT_KAL_MODIFY_DRAW_CLEARING_SENSING(KalModEllipseCmd)

UINT KalModEllipseCmd::GetUndoResourceID(LONG changeType) {
  return ModifyUndoTextId(changeType, IDS_UNDO_MODIFY_ELLIPSE);
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalModEllipseCmd::BuildRibbons() {
  HRESULT hr = CreateValueRibbon(IDD_ELLIPSE_RIBBON, {{IDC_ELLIPSE_MAJOR, UOM_TYPE_LENGTH},
                                                             {IDC_ELLIPSE_MINOR, UOM_TYPE_LENGTH},
                                                             {IDC_ELLIPSE_ANGLE, UOM_TYPE_ANGLE}});
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModEllipseCmd::InitState() {
  Initialize();
  m_dragKind = DragKind::None;
  m_bMajorLocked = m_bMinorLocked = m_bAngleLocked = false;
  ShowValuesUnlocked({{IDC_ELLIPSE_MAJOR, m_dMajor},
                      {IDC_ELLIPSE_MINOR, m_dMinor},
                      {IDC_ELLIPSE_ANGLE, m_dAngle}});
  HRESULT hr = m_sensing.Clear();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- The selection -----------------------------------------------------------------------------

void KalModEllipseCmd::ClearValues() { m_dMajor = m_dMinor = m_dAngle = 0.0; }

HRESULT KalModEllipseCmd::SetupModify() {
  if (!m_pSelectSet) return ForgetSelection(E_POINTER);
  LONG count = 0;
  HRESULT hr = m_pSelectSet->GetCount(&count);
  if (SUCCEEDED(hr)) ShowSelectSetInStyleRibbon();
  if (SUCCEEDED(hr) && count == 0) return ForgetSelection();
  if (SUCCEEDED(hr)) hr = ReadSelection(count);
  if (FAILED(hr)) return ForgetSelection(hr);
  return S_OK;
}

// Reads the values the ribbon shows: the first ellipse's, each kept while every later
// ellipse shares it. The handles go to a single selected ellipse.
HRESULT KalModEllipseCmd::ReadSelection(LONG count) {
  return ReadSelectedValues<IVexEllipseGeometry>(
      count, IID_IVexEllipseGeometry, [this](IVexEllipseGeometry* ellipse, bool first) {
        EllipseValues values;
        HRESULT hr = ReadValues(ellipse, &values);
        if (FAILED(hr)) return hr;
        TakeOrKeep(first, values.major, &m_dMajor);
        TakeOrKeep(first, values.minor, &m_dMinor);
        TakeOrKeep(first, values.angle, &m_dAngle);
        return S_OK;
      });
}

// ---- Typed values -----------------------------------------------------------------------------

// A typed half axis is refused when it is no length or would make the ellipse a circle;
// the angle is taken as typed.
HRESULT KalModEllipseCmd::SetLock(UINT fieldId, LONG /*reserved*/) {
  if (!m_pValueRibbon) return S_FALSE;
  double typed = 0.0;
  if (fieldId == IDC_ELLIPSE_MAJOR || fieldId == IDC_ELLIPSE_MINOR) {
    const bool major = fieldId == IDC_ELLIPSE_MAJOR;
    double& value = major ? m_dMajor : m_dMinor;
    bool& locked = major ? m_bMajorLocked : m_bMinorLocked;
    const double other = major ? m_dMinor : m_dMajor;
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    const bool refused = std::abs(typed) < NumZeroTolerance() || typed == other;
    if (!TakeTypedValue(fieldId, typed, refused, value, locked)) return S_FALSE;
  } else if (fieldId == IDC_ELLIPSE_ANGLE) {
    m_pValueRibbon->GetDoubleValue(fieldId, &typed);
    m_dAngle = typed;
    m_bAngleLocked = true;
  } else {
    return S_FALSE;
  }
  return ApplyTyped(fieldId);
}

// Every selected ellipse gets a temporary relationship of the typed value; the solver then
// reshapes the ellipses and what is related to them together.
HRESULT KalModEllipseCmd::ApplyTypedValue(UINT fieldId) {
  if (!m_pSelectSet) return REPORT(E_POINTER);
  solvekit::TempConstraintType type{};
  double value = 0.0;
  switch (fieldId) {
    case IDC_ELLIPSE_MAJOR: type = solvekit::kTempMajorAxis, value = m_dMajor; break;
    case IDC_ELLIPSE_MINOR: type = solvekit::kTempMinorAxis, value = m_dMinor; break;
    case IDC_ELLIPSE_ANGLE: type = solvekit::kTempEllipseAngle, value = m_dAngle; break;
    default: return REPORT(E_INVALIDARG);
  }
  return ApplyTypedValueToSelection(
      {.geometry = &IID_IVexEllipseGeometry,
       .modified = &IID_IVexEllipseGeometry,
       .relate = [this, type, value](IUnknown* element) {
         return m_sensing.AddTempConstraint(type, element, -1, value, nullptr);
       },
       .stopAtFailure = TRUE,
       .failedMessage = IDS_RELATIONSHIPS_REMOVED,
       .source = kSource});
}

// Live values of a single selected ellipse go into the fields whose value changed.
HRESULT KalModEllipseCmd::OnIdle(LONG count) {
  com::Ref<IUnknown> element;
  HRESULT hr = IdleWithLiveElement(count, element.put());
  if (hr != S_OK) return hr;
  if (!element) {
    m_pValueRibbon->SetCurrentFocus();
    return S_FALSE;
  }
  com::Ref<IVexEllipseGeometry> ellipse = EllipseOf(element.get());
  if (!ellipse) return S_FALSE;
  EllipseValues values;
  hr = ReadValues(ellipse.get(), &values);
  if (FAILED(hr)) return REPORT(hr);
  ShowLiveValue(IDC_ELLIPSE_MAJOR, values.major, &m_dMajor);
  ShowLiveValue(IDC_ELLIPSE_MINOR, values.minor, &m_dMinor);
  ShowLiveValue(IDC_ELLIPSE_ANGLE, values.angle, &m_dAngle);
  m_pValueRibbon->SetCurrentFocus();
  return S_FALSE;
}

LRESULT KalModEllipseCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  const UINT id = static_cast<UINT>(fieldId);
  if (id == IDC_ELLIPSE_MAJOR) {
    m_dMajor = 0.0, m_bMajorLocked = false;
  } else if (id == IDC_ELLIPSE_MINOR) {
    m_dMinor = 0.0, m_bMinorLocked = false;
  } else if (id == IDC_ELLIPSE_ANGLE) {
    m_dAngle = 0.0, m_bAngleLocked = false;
  } else {
    return 0;
  }
  m_pValueRibbon->SetDoubleLockValue(id, 0.0, FALSE, TRUE);
  return 0;
}

void KalModEllipseCmd::OnMouseMove(UINT /*flags*/, CPoint point) {
  if (!AtLastDragPoint(point)) m_bDirty = TRUE;
}

// ---- Dragging ----------------------------------------------------------------------------------

HRESULT KalModEllipseCmd::ReleaseDragObjects() {
  m_pHeld.reset();
  return 0;
}

IMPLEMENT_KAL_MODIFY_DRAG_BY_PHASE(KalModEllipseCmd)

// Holds the ellipse and starts from the dragged handle's key point. The axis ends and the
// scale handle become the command's own key points, unless Shift leaves an axis end to the
// ellipse; Alt (without Shift) drops the ellipse's relationships first.
KalModEllipseCmd::DragKind KalModEllipseCmd::DragKindOf(LONG handle) {
  if (handle == kCentreHandle) return DragKind::Centre;
  if (handle == kScaleHandle) return DragKind::Scale;
  return handle > kCentreHandle && handle < kScaleHandle ? DragKind::AxisEnd : DragKind::None;
}

HRESULT KalModEllipseCmd::StartDrag(const tagElementHandle& handle, LONG keys, POINT device) {
  m_pHeld = com::Ref<IUnknown>(handle.element);
  m_lastDragPoint = device;
  m_bHandlesActive = FALSE;
  const bool shift = (keys & kVexDragShift) != 0;
  HRESULT hr = S_OK;
  if (!shift && (keys & kVexDragAlt) && FAILED(hr = RemoveConstraints())) REPORT(hr);
  m_nDragHandle = handle.handle;
  m_nDragCode = handle.handle;
  m_dragKind = DragKindOf(handle.handle);
  if (!DragsEllipseHandle() || !m_pHeld) return S_OK;
  if (FAILED(hr = m_sensing.SetTarget(m_pHeld.get()))) return REPORT(hr);
  if (ShowsMarker()) m_sensing.DecrementHideKeyspotCount();
  auto keyPoints = COM_QUERY_AS(IVexKeypoints, m_pHeld.get(), &hr);
  if (FAILED(hr)) return REPORT(hr);
  double z = 0.0;
  LONG type = 0;
  hr = keyPoints->GetKeyPoint(m_nDragHandle, &m_dragPoint.x, &m_dragPoint.y, &z, &type, nullptr);
  if (FAILED(hr)) return REPORT(hr);
  if (m_dragKind == DragKind::Scale)
    m_nDragCode = kScaleCode;
  else if (m_dragKind == DragKind::AxisEnd && !shift)
    m_nDragCode = m_nDragHandle + kOwnKeyPoints;
  return S_OK;
}

HRESULT KalModEllipseCmd::MoveDrag(POINT device, const tagGPosition2d& position) {
  if (AtLastDragPoint(device)) return S_OK;
  if (DragsEllipseHandle()) {
    m_sensing.Locate(m_pView, device, 1);
    tagGPosition2d point = position;
    EvaluateDragPosition(&point);
    m_sensing.SetupFeedBack(m_pView);
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  m_lastDragPoint = device;
  if (m_nDragHandle != -1) m_sensing.RestoreBitmap();
  m_dragPoint = position;
  return S_OK;
}

// The handle goes to its last position; what was sensed there becomes permanent on the
// handle's key point of the ellipse.
HRESULT KalModEllipseCmd::EndDrag(POINT device, const tagGPosition2d& position) {
  if (DragsEllipseHandle() && m_pHeld) {
    m_sensing.Locate(m_pView, device, 0);
    tagGPosition2d point = position;
    EvaluateDragPosition(&point);
    if (m_nDragCode >= kOwnKeyPoints) m_holder.ReplaceTarget(m_pHeld.get(), m_nDragHandle);
    HRESULT hr = m_holder.Commit(m_pView, 0);
    if (FAILED(hr)) REPORT(hr);
    if (ShowsMarker()) m_sensing.IncrementHideKeyspotCount();
  }
  ConstraintCleanup();
  ReleaseDragObjects();
  m_bHandlesActive = TRUE;
  return S_OK;
}

// Moves the dragged key point to the sensed position under the relationships. For the
// command's own key points the ellipse is handed the command's key-point interface for
// the evaluation, so moving the key point reaches SetKeyPoint.
HRESULT KalModEllipseCmd::EvaluateDragPosition(tagGPosition2d* position) {
  if (!m_pView) return REPORT(E_POINTER);
  if (!m_pDocument) return REPORT(E_POINTER);
  com::Ref<IVexKeypoints> keyPoints;
  LONG index = m_nDragCode;
  HRESULT hr = S_OK;
  if (m_nDragCode >= kOwnKeyPoints) {
    if (!m_pHeld || !(keyPoints = COM_QUERY_AS(IVexKeypoints, m_pHeld.get(), &hr)))
      return REPORT(FAILED(hr) ? hr : E_POINTER);
    if (FAILED(hr = keyPoints->SetKeyPointCallback(&m_xKeyPoints))) return REPORT(hr);
    index = m_nDragCode - kOwnKeyPoints;
  }
  m_dragPoint = *position;
  hr = m_sensing.Evaluate(m_pView, m_pDocument, &m_dragPoint, &m_holder, index);
  if (FAILED(hr)) REPORT(hr);
  if (keyPoints) {
    HRESULT taken = keyPoints->SetKeyPointCallback(nullptr);
    if (FAILED(taken)) REPORT(taken);
  }
  *position = m_dragPoint;
  return hr;
}

// ---- The command's key points ----------------------------------------------------------------

// Only the dragged point is the command's: the ellipse asks for its other key points too
// while the interface is given, and they stay the ellipse's.
HRESULT KalModEllipseCmd::GetKeyPoint(LONG index, tagGPosition* position, LONG* type) {
  if (index < kOwnKeyPoints || index != m_nDragCode) return E_FAIL;
  *position = {m_dragPoint.x, m_dragPoint.y, 0.0};
  *type = kVexKeyPointCommand;
  return S_OK;
}

HRESULT KalModEllipseCmd::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (index != m_nDragCode && index != m_nDragCode - kOwnKeyPoints) return E_FAIL;  // another key point
  const tagGPosition2d pointer{position->x, position->y};
  if (m_nDragCode == kScaleCode) return ScaleHeld(pointer);
  if (AxisEndOf(m_nDragCode)) return MoveHeldAxisEnd(pointer);
  return E_FAIL;
}

HRESULT KalModEllipseCmd::ReadHeld(G2dEllipse* record) const {
  com::Ref<IVexEllipseGeometry> ellipse = EllipseOf(m_pHeld.get());
  if (!ellipse) return REPORT(E_NOINTERFACE);
  HRESULT hr = ellipse->GetEllipse(record);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalModEllipseCmd::WriteHeld(const G2dEllipse& record) const {
  com::Ref<IVexEllipseGeometry> ellipse = EllipseOf(m_pHeld.get());
  if (!ellipse) return REPORT(E_NOINTERFACE);
  HRESULT hr = ellipse->SetEllipse(&record);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The ellipse is scaled about its centre until its π/4 point lies at the foot of the
// pointer on the line from the centre through that point: axis ratio and angle stay. A
// foot at or behind the centre leaves the ellipse as it is.
HRESULT KalModEllipseCmd::ScaleHeld(const tagGPosition2d& pointer) {
  G2dEllipse record{};
  HRESULT hr = ReadHeld(&record);
  if (FAILED(hr)) return E_FAIL;
  int status = 0;
  tagGPosition2d centre{};
  G2dEllipseCenter(&record, &centre, &status);
  const tagGPosition2d handle = PointAt(record, kPi / 4, &status);
  if (status) return E_FAIL;
  if (NumDistance2d(centre, handle) <= kSmallestReach * NumZeroTolerance()) return S_FALSE;
  G2dLine line{};
  G2dLineFromPoints(&line, &centre, &handle, &status);
  double t = 0.0;
  tagGPosition2d foot{};
  if (!status) G2dPointProjectOnLine(&pointer, &line, 1, &t, &foot, &status);
  tagGPosition2d majorAxis{}, minorAxis{};
  if (!status) G2dEllipseMajorAxis(&record, &majorAxis, &status);
  if (!status) G2dEllipseMinorAxis(&record, &minorAxis, &status);
  if (status) return E_FAIL;
  const tagGPosition2d v{foot.x - centre.x, foot.y - centre.y};
  const double major = NumVector2dDot(NumVector2dUnit(majorAxis), v) / std::cos(kPi / 4);
  const double minor = NumVector2dDot(NumVector2dUnit(minorAxis), v) / std::sin(kPi / 4);
  if (major <= NumZeroTolerance() || minor <= NumZeroTolerance()) return S_FALSE;
  G2dEllipseSetMajorRadius(&record, major, &status);
  if (!status) G2dEllipseSetAxisRatio(&record, minor / major, &status);
  int valid = 0;
  if (!status) G2dEllipseIsValid(&record, &valid, &status);
  if (status) return E_FAIL;
  if (!valid) return S_FALSE;
  return FAILED(WriteHeld(record)) ? E_FAIL : S_OK;
}

// The dragged end moves to the foot of the pointer on its axis, the opposite end stays,
// the centre moves to the middle, the other half axis and the angle stay. An ellipse whose
// opposite end would not stay (the dragged axis became the shorter one, or crossed the
// other end) is not taken.
HRESULT KalModEllipseCmd::MoveHeldAxisEnd(const tagGPosition2d& pointer) {
  const AxisEnd* end = AxisEndOf(m_nDragCode);
  G2dEllipse record{};
  if (!end || FAILED(ReadHeld(&record))) return E_FAIL;
  int status = 0;
  const tagGPosition2d from = PointAt(record, end->lineFrom, &status);
  const tagGPosition2d to = PointAt(record, end->lineTo, &status);
  const tagGPosition2d stays = PointAt(record, end->opposite, &status);
  G2dLine axis{};
  if (!status) G2dLineFromPoints(&axis, &from, &to, &status);
  tagGPosition2d foot{};
  double distance = 0.0;
  if (!status) G2dLinePointDistance(&axis, &pointer, &foot, &distance, &status);
  if (status) return E_FAIL;
  if (NumDistance2d(foot, stays) <= kSmallestReach * NumZeroTolerance()) return S_FALSE;
  const tagGPosition2d centre = NumPointBetween(0.5, foot, stays);
  com::Ref<IVexEllipseGeometry> ellipse = EllipseOf(m_pHeld.get());
  if (!ellipse) return E_FAIL;
  EllipseValues values;
  HRESULT hr = ReadValues(ellipse.get(), &values);
  ellipse.reset();
  if (FAILED(hr)) return REPORT(hr);
  (end->major ? values.major : values.minor) = NumDistance2d(centre, foot);
  G2dEllipse reshaped{};
  G2dEllipseFromCenterAxes(&centre, 2 * values.major, 2 * values.minor, values.angle, &reshaped, &status);
  // The rebuilt ellipse runs counter-clockwise; a clockwise one keeps its sense, or the
  // ends of its minor axis would trade places.
  if (!status && !CounterClockwise(record)) G2dEllipseSetSense(&reshaped, 0, &status);
  int valid = 0;
  if (!status) G2dEllipseIsValid(&reshaped, &valid, &status);
  if (status) return E_FAIL;
  if (!valid) return S_FALSE;
  const tagGPosition2d stayed = PointAt(reshaped, end->opposite, &status);
  if (status) return E_FAIL;
  if (NumDistance2d(stays, stayed) > NumZeroTolerance()) return S_FALSE;
  return FAILED(WriteHeld(reshaped)) ? E_FAIL : S_OK;
}

// ---- IVexKeypointEdit -------------------------------------------------------------------------

IMPLEMENT_KEYPOINT_PART(KalModEllipseCmd)
