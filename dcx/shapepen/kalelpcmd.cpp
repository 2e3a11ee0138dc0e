/*
 * Lets the user place an ellipse by three points, by typed values or by a free-hand stroke, while
 * a temporary element follows the pointer. Points 0 to 2 of m_point belong to input by centre and
 * 3 to 5 to input by axis; m_placed marks the clicked ones and m_tracked those that have a
 * position. Pointer and ribbon handlers change this state and then call Transition; SetState
 * derives the expected point from it, and the two Ready methods tell whether there is enough to
 * draw or to place. The build methods turn points and locked values into m_ellipse, Evaluate lets
 * sensing correct the point and the shape, and ShowDynamics draws the result. Axis values are
 * semi-axes throughout, and the cached strip must be dropped whenever a typed angle or major axis
 * changes.
 */
#include "kalelpcmd.h"

#include <cmath>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "geomspt/kalplanarstatus.h"
#include "geomspt/kalelpbuild.h"
#include "shapeids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// Key points of the ellipse element the command ties: centre, major-axis ends.
constexpr LONG kKeyCentre = 0;
// Both ways of input tie their second click to this end. The start below is used for the first
// click of input by axis.
constexpr LONG kKeyMajorEnd = 1;
constexpr LONG kKeyMajorStart = 3;
// Where a minor dimension's text sits along its dimension line.
constexpr double kMinorDimensionText = 0.75;

tagGPosition2d Direction(double angle) { return NumVector2dMake(std::cos(angle), std::sin(angle)); }

double DirectionAngle(const tagGPosition2d& from, const tagGPosition2d& to) {
  return NumVector2dAngle(NumVector2dMake(1.0, 0.0), NumVector2dBetween(from, to));
}

bool AnyTwoEqual(const tagGPosition2d& a, const tagGPosition2d& b, const tagGPosition2d& c) {
  return NumPoints2dEqual(a, b) || NumPoints2dEqual(a, c) || NumPoints2dEqual(b, c);
}

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalEllipseCmd, CLSID_KalEllipseCmd, kEllipseProgId)

IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalEllipseCmd)

KalEllipseCmd::~KalEllipseCmd() {
  if (m_pTempElement) ElementCleanup();
}

// The order of the ids is fixed by use: SetState picks a prompt with the index of the current
// point, so 0 to 2 serve input by centre and 3 to 5 input by axis. Entry 6 is shown while a stroke
// is drawn.
void KalEllipseCmd::CmdInit() {
  KalPlace::CmdInit();
  const UINT ids[7] = {IDS_ELLIPSE_CENTER,     IDS_ELLIPSE_MAJOR_POINT,      IDS_ELLIPSE_MINOR_POINT,
                       IDS_ELLIPSE_AXIS_START, IDS_ELLIPSE_AXIS_END,         IDS_ELLIPSE_AXIS_MINOR_POINT,
                       IDS_ELLIPSE_FREEFORM};
  LoadPrompts(7, ids, m_prompts);
}

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalEllipseCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  // The ellipse always shows its own ribbons, whatever the show flags say.
  hr = BuildOwnRibbons(IDD_STANDARD_CLOSED, IDD_ELLIPSE_RIBBON,
                       {{IDC_ELLIPSE_MAJOR, UOM_TYPE_LENGTH},
                        {IDC_ELLIPSE_MINOR, UOM_TYPE_LENGTH},
                        {IDC_ELLIPSE_ANGLE, UOM_TYPE_ANGLE}});
  if (FAILED(hr)) return hr;
  // The argument settles the way of input before InitState runs, because SetState needs it to
  // choose between first point 0 and first point 3. The ribbons also come earlier, as InitState
  // writes the cleared values into them.
  hr = ChooseByArgument(arguments, {{kEllipseArgCenter, kCentreMode}, {kEllipseArgAxis, kAxisMode}}, &m_inputMode);
  if (FAILED(hr)) return hr;
  // m_mode is also compared with kStrokeMode when building and committing, so it is kept apart
  // from the chosen way of input.
  m_mode = m_inputMode;
  InitState();
  return hr;
}

HRESULT KalEllipseCmd::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalPlace::Draw(view, dc, flags);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalEllipseCmd::OnIdle(LONG count) {
  HRESULT hr = KalPlace::OnIdle(count);
  if (FAILED(hr)) return hr;
  // DoFeedBack draws nothing during a stroke, so the stroke is redrawn from here and the live
  // values wait.
  if (m_bStrokeActive) {
    RestoreBitmap();
    ShowDynamics(false);
    ShowSensedFeedBack();
    m_bDynamicsDrawn = TRUE;
    return 1;
  }
  return ShowLiveValuesOnce(m_bDynamicsDrawn);
}

// The unlocked values follow the temporary ellipse, or the axis being input before it exists.
HRESULT KalEllipseCmd::ShowLiveValues() {
  VexRibbon* ribbon = m_pValueRibbon.get();
  if (!ribbon) return S_OK;
  double value = 0.0;
  if (m_pEllipseGeometry) {
    // A locked field is skipped so that it goes on showing what was typed. The same test guards
    // the other two fields, and those of the axis drawn before an ellipse exists.
    if (!m_major.locked && SUCCEEDED(m_pEllipseGeometry->GetMajorRadius(&value)))
      ribbon->SetDoubleValue(IDC_ELLIPSE_MAJOR, value, 0);
    if (!m_minor.locked && SUCCEEDED(m_pEllipseGeometry->GetMinorRadius(&value)))
      ribbon->SetDoubleValue(IDC_ELLIPSE_MINOR, value, 0);
    if (!m_angle.locked && SUCCEEDED(m_pEllipseGeometry->GetAngle(&value)))
      ribbon->SetDoubleValue(IDC_ELLIPSE_ANGLE, value, 0);
    return S_OK;
  }
  const bool centre = CentreMode();
  if (m_step != Step::AxisSecond) return S_OK;
  const tagGPosition2d& from = m_point[centre ? 0 : 3];
  const tagGPosition2d& to = m_point[centre ? 1 : 4];
  // The field shows a semi-axis. From the centre the distance is that already; between two axis
  // ends it is halved, so ends 10 apart show 5.
  const double length = NumDistance2d(from, to) / (centre ? 1.0 : 2.0);
  if (!m_major.locked) ribbon->SetDoubleValue(IDC_ELLIPSE_MAJOR, length, 0);
  // Coinciding points have no direction, so the angle field keeps its last value until they part.
  if (!m_angle.locked && !NumPoints2dEqual(from, to))
    ribbon->SetDoubleValue(IDC_ELLIPSE_ANGLE, std::atan2(to.y - from.y, to.x - from.x), 0);
  return S_OK;
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalEllipseCmd::InitState() {
  // Points, typed values and relationship ids all start empty here, whereas ResetAfterRightClick
  // keeps the typed values. SetState comes last because it reads the cleared marks.
  KalPlace::InitState();
  m_major.value = m_minor.value = m_angle.value = 0.0;
  m_major.locked = m_minor.locked = m_angle.locked = false;
  ForgetRelationshipIds();
  m_stripBuilt = false;
  ForgetInput(m_placed, m_tracked, m_point);
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleLockValue(IDC_ELLIPSE_MAJOR, m_major.value, m_major.locked, 1);
    m_pValueRibbon->SetDoubleLockValue(IDC_ELLIPSE_MINOR, m_minor.value, m_minor.locked, 0);
    m_pValueRibbon->SetDoubleLockValue(IDC_ELLIPSE_ANGLE, m_angle.value, m_angle.locked, 0);
  }
  HRESULT hr = SetState();
  return FAILED(hr) ? REPORT(hr) : hr;
}

// The point being input follows the clicks; with the angle and the major axis both typed,
// the point that gives the major axis is not asked for.
HRESULT KalEllipseCmd::SetState() {
  // The step is recomputed from the marks at each call, so clearing a mark is enough to have a
  // point asked for again. The step is also the offset from the first point: by axis, with the
  // start placed and the end not, m_current is 3 + 1 = 4.
  const int first = CentreMode() ? 0 : 3;
  if (!m_placed[first]) {
    m_step = Step::AxisFirst;
    m_keyPoint = CentreMode() ? kKeyCentre : kKeyMajorStart;
  } else if (!m_placed[first + 1] && !MajorAndAngleLocked()) {
    m_step = Step::AxisSecond;
    m_keyPoint = kKeyMajorEnd;
  } else {
    m_step = Step::MinorPoint;
    m_keyPoint = 2;
  }
  m_current = first + static_cast<int>(m_step);
  SetPrompt(m_bStrokeActive ? m_prompts[6] : m_prompts[m_current]);
  return S_OK;
}

// A stroke needs no points. Otherwise the first point must be placed, and the axis point and the
// minor point must each be placed or replaced by typed values: major and angle for the former, the
// minor axis for the latter.
int KalEllipseCmd::ReadyForCommit() {
  if (m_mode == kStrokeMode) return 1;
  const int first = CentreMode() ? 0 : 3;
  bool ready = m_placed[first] && (m_placed[first + 1] || MajorAndAngleLocked()) &&
               (m_placed[first + 2] || m_minor.locked);
  if (!ready) return 0;
  if (m_pTempElement) return 1;
  // The input admits no ellipse (coinciding points): the click is refused.
  Beep();
  // Taking back the placed mark alone makes SetState ask for the point again. Its tracked mark
  // stays, so the point still counts as input for the dynamics.
  m_placed[m_current] = false;
  return 0;
}

// Answers whether an ellipse can be shown, and has side effects when it can't: an existing
// temporary element is removed and the axes known so far are drawn instead.
int KalEllipseCmd::ReadyForDynamics() {
  bool ready;
  if (CentreMode()) {
    ready = m_tracked[0] && (m_tracked[1] || m_major.locked || m_angle.locked) && (m_tracked[2] || m_minor.locked);
  } else {
    // A typed angle clears m_stripBuilt, which is how a turned axis is recognised here. Dropping
    // the tracked mark makes the test below fail while the minor axis is free, and so removes the
    // old element.
    if (m_pTempElement && !m_stripBuilt && !m_major.locked && m_angle.locked && m_tracked[5] && !m_placed[5])
      m_tracked[5] = false;  // the element is made again at the next move
    ready = m_tracked[3] && (m_tracked[4] || m_major.locked) && (m_tracked[5] || m_minor.locked);
  }
  if (ready) return 1;
  if (m_pTempElement) {
    // The temporary relationships and the sensing target refer to the element, so they are let go
    // before ElementCleanup drops it.
    if (m_pRelNotifier) m_pRelNotifier->DynamicsStopped();
    DeleteTempRelationships();
    SensingHelper()->SetTarget(nullptr);
    ElementCleanup();
  }
  // Before the ellipse can be made, the axes being input follow the pointer.
  if (!m_bStrokeActive && m_pView && (m_tracked[0] || m_tracked[3])) {
    RestoreBitmap();
    ShowDynamics(false);
    m_bDynamicsDrawn = TRUE;
  }
  return 0;
}

// ---- Geometry ----------------------------------------------------------------------------------

HRESULT KalEllipseCmd::BuildGeometry() {
  if (m_mode == kStrokeMode) {
    // The recognised stroke is taken as it is, points and typed values playing no part. A record
    // that planar finds invalid is refused, so no element is made from it.
    m_ellipse = m_ffRecord;
    int valid = 0, status = 0;
    G2dEllipseIsValid(&m_ellipse.ellipse, &valid, &status);
    return status == G2D_OK && valid ? S_OK : E_INVALIDARG;
  }
  return CentreMode() ? BuildFromCentre() : BuildFromAxis();
}

// Takes a first shape from plain distances: the minor axis is the distance from centre to third
// point. RebuildFromPoints later fits it so that the ellipse passes through that point.
HRESULT KalEllipseCmd::BuildFromCentre() {
  const tagGPosition2d *p = m_point;
  if (!m_tracked[0] || !(m_tracked[1] || m_major.locked) || !(m_tracked[2] || m_minor.locked)) return E_INVALIDARG;
  // Just after the axis click the third point may still lie on the second. With centre (0,0) and
  // both points at (5,0), both semi-axes would be 5, a circle; the build is then refused although
  // planar could make the shape.
  const bool coincide = m_placed[0] && m_placed[1] && m_tracked[2] && AnyTwoEqual(p[0], p[1], p[2]);
  if (!m_angle.locked && m_placed[1]) m_angle.value = DirectionAngle(p[0], p[1]);
  if (!m_major.locked) m_major.value = NumDistance2d(p[0], p[1]);
  if (!m_minor.locked) m_minor.value = NumDistance2d(p[0], p[2]);
  m_rebuildAllowed = true;
  HRESULT hr = MakeEllipse(p[0]);
  return coincide && SUCCEEDED(hr) ? E_INVALIDARG : hr;
}

// The same first shape from the two ends of the major axis. The centre must be worked out after
// angle and major axis, as AxisCentre uses both when the axis is not given by its ends.
HRESULT KalEllipseCmd::BuildFromAxis() {
  const tagGPosition2d* p = m_point;
  if (!m_tracked[3] || !(m_tracked[4] || m_major.locked) || !(m_tracked[5] || m_minor.locked)) return E_INVALIDARG;
  const bool coincide = m_tracked[4] && m_tracked[5] && AnyTwoEqual(p[3], p[4], p[5]);
  if (!m_angle.locked && m_placed[3]) m_angle.value = DirectionAngle(p[3], p[4]);
  // The two points span the whole axis, so half their distance is the semi-axis: ends (0,0) and
  // (10,0) give 5.
  if (!m_major.locked) m_major.value = NumDistance2d(p[3], p[4]) / 2.0;
  const tagGPosition2d centre = AxisCentre();
  if (!m_minor.locked) m_minor.value = NumDistance2d(centre, p[m_step == Step::MinorPoint ? 5 : 4]);
  m_rebuildAllowed = true;
  HRESULT hr = MakeEllipse(centre);
  return coincide && SUCCEEDED(hr) ? E_INVALIDARG : hr;
}

// The middle of the axis being input: half the major along the angle from its start while
// the axis is not given by both its ends, else the midpoint of the ends.
tagGPosition2d KalEllipseCmd::AxisCentre() const {
  const tagGPosition2d& start = m_point[3];
  // Start (2,1), a typed angle of 0 and a typed major semi-axis of 5 give the centre (7,1),
  // wherever the pointer is. With only the ends given, (2,1) and (8,1) give (5,1).
  if (m_angle.locked || (m_placed[3] && m_major.locked) || (!m_placed[3] && !m_placed[4]))
    return NumPointPlusVector(start, NumVector2dScale(Direction(m_angle.value), m_major.value));
  return NumPointBetween(0.5, start, m_point[4]);
}

tagGPosition2d KalEllipseCmd::InputCentre() const { return CentreMode() ? m_point[0] : AxisCentre(); }

// planar takes full axis lengths.
HRESULT KalEllipseCmd::MakeEllipse(const tagGPosition2d& centre) {
  int status = 0;
  G2dEllipseFromCenterAxes(&centre, 2.0 * m_major.value, 2.0 * m_minor.value, m_angle.value, &m_ellipse.ellipse, &status);
  // Of the failures, only E_FAIL is reported. The others go back to the caller without a report,
  // since points that admit no ellipse can occur at any pointer move.
  HRESULT hr = PlanarStatusResult(status);
  return hr == E_FAIL ? REPORT(hr) : hr;
}

// After sensing or the solver moved the point being input: the ellipse follows the points.
HRESULT KalEllipseCmd::RebuildFromPoints() {
  const tagGPosition2d* p = m_point;
  tagGPosition2d centre{};
  if (CentreMode()) {
    const bool input = m_tracked[0] && (m_tracked[1] || m_major.locked) && (m_tracked[2] || m_minor.locked);
    if (!input && !(m_major.locked && m_minor.locked)) return S_OK;
    if (!m_angle.locked && m_placed[0]) m_angle.value = DirectionAngle(p[0], p[1]);
    // When the axis point meets the centre the last major value is kept, so the ellipse does not
    // collapse to zero length.
    if (!m_major.locked && !NumPoints2dEqual(p[0], p[1])) m_major.value = NumDistance2d(p[0], p[1]);
    centre = p[0];
    if (!m_minor.locked) m_minor.value = MinorFromThirdPoint(p[2]);
  } else {
    if (!m_tracked[3] || !(m_tracked[4] || m_major.locked) || !(m_tracked[5] || m_minor.locked)) return E_INVALIDARG;
    if (!m_angle.locked && m_placed[3]) m_angle.value = DirectionAngle(p[3], p[4]);
    if (!m_major.locked) m_major.value = NumDistance2d(p[3], p[4]) / 2.0;
    centre = AxisCentre();
    if (!m_minor.locked) m_minor.value = MinorFromThirdPoint(p[5]);
  }
  UpdateAxisRatio();
  // If the rebuild is held back, m_ellipse keeps its previous shape, and that shape is what goes
  // to the element below.
  if (m_rebuildAllowed && m_ratio < kRatioLimit) {
    HRESULT hr = MakeEllipse(centre);
    if (FAILED(hr)) return hr;
  }
  if (!m_pEllipseGeometry) return S_OK;
  int valid = 0, status = 0;
  G2dEllipseIsValid(&m_ellipse.ellipse, &valid, &status);
  if (status) return E_FAIL;
  // An invalid shape is not handed to the element and is not an error either: the element keeps
  // its last good shape until the pointer moves on.
  return valid ? m_pEllipseGeometry->SetEllipse(&m_ellipse.ellipse) : S_OK;
}

// How much longer one axis is than the other; 100 or more is too thin to be rebuilt or shown.
void KalEllipseCmd::UpdateAxisRatio() {
  // A zero major axis would make the division meaningless, so it counts as beyond the limit and
  // blocks the rebuild.
  if (m_major.value == 0.0) {
    m_ratio = kRatioLimit;
    return;
  }
  m_ratio = m_minor.value / m_major.value;
  // The ratio is minor over major. With a major axis of 1 and a minor of 200 it is 200 and the
  // rebuild is held back while the minor axis is free; if the 200 was typed, the inverse 0.005 is
  // taken and the ellipse is built.
  if (m_minor.locked && m_ratio >= kRatioLimit) m_ratio = m_minor.value != 0.0 ? m_major.value / m_minor.value : kRatioLimit;
}

// Keeps the minor point between the lines that cross the major axis at right angles at its
// ends: only there can an ellipse with that major axis pass through it.
HRESULT KalEllipseCmd::ClampThirdPoint(tagGPosition2d* point) {
  int status = 0;
  // The two border lines are kept between moves. They depend on the major axis and the angle, so
  // code that changes a typed one must clear m_stripBuilt, or points would be clamped against the
  // old axis.
  if (!m_stripBuilt) {
    const tagGPosition2d u = Direction(m_angle.value);
    tagGPosition2d start = CentreMode() ? NumPointPlusVector(m_point[0], NumVector2dScale(u, -m_major.value)) : m_point[3];
    tagGPosition2d end = NumPointPlusVector(start, NumVector2dScale(u, 2.0 * m_major.value));
    const tagGPosition2d across = NumVector2dMake(u.y, -u.x);
    G2dLineFromPointDirection(&m_strip[0], &start, &across, 0.0, 1.0, &status);
    if (!status) G2dLineFromPointDirection(&m_strip[1], &end, &across, 0.0, 1.0, &status);
    if (status) return E_FAIL;
    m_stripBuilt = true;
  }
  m_rebuildAllowed = true;
  m_clamped = false;
  tagGPosition2d foot{};
  double d[2] = {0.0, 0.0};
  for (int i = 0; i < 2 && !status; ++i) G2dLinePointDistance(&m_strip[i], point, &foot, &d[i], &status);
  if (status) return E_FAIL;
  // Between the lines the two distances add up to the full axis; outside, the sum exceeds it by
  // twice the overshoot. For an axis from (0,0) to (10,0), the point (4,3) gives 4 + 6 = 10 and
  // passes, while (12,3) gives 12 + 2 = 14 and is clamped.
  if (d[0] + d[1] - 2.0 * m_major.value <= NumDistanceTolerance()) return S_OK;
  m_clamped = true;
  // The strip lines run with the axis turned right: the strip lies left of the start's
  // line and right of the end's.
  const int nearer = d[0] < d[1] ? 0 : 1;
  G2dLine inside{};
  // The point is projected onto a line one tolerance inside the border rather than onto the border
  // itself, where no finite minor axis could reach a point off the major axis. So (12,3) above
  // moves to just short of (10,3).
  G2dLineOffset(&m_strip[nearer], nearer == 0 ? 1 : -1, NumDistanceTolerance(), &inside, &status);
  double t = 0.0;
  if (!status) G2dLineParamOfPoint(&inside, point, &t, &status);
  if (!status) G2dLinePointAtParam(&inside, t, point, &status);
  return status ? E_FAIL : S_OK;
}

// The minor semi-axis of the ellipse with the major axis as input that passes through the
// (clamped) minor point.
double KalEllipseCmd::MinorFromThirdPoint(tagGPosition2d point) {
  const tagGPosition2d centre = InputCentre();
  const double fallback = NumDistance2d(centre, point);
  if (m_major.value < NumDistanceTolerance() || FAILED(ClampThirdPoint(&point))) return fallback;
  const double minor = EllipseMinorThroughPoint(centre, m_major.value, m_angle.value, point);
  return minor > 0.0 ? minor : fallback;
}

// ---- Element -----------------------------------------------------------------------------------

// Sensing's clearing took the temporary relationships with it: their ids go, then the element.
void KalEllipseCmd::DropElementForNew() {
  ForgetRelationshipIds();
  ElementCleanup();
}

HRESULT KalEllipseCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr, Failure::kReported)) return hr;
  int valid = 0, status = 0;
  // The shape is checked before the element is created, so a degenerate ellipse leaves no
  // temporary element to clean up.
  G2dEllipseIsValid(&m_ellipse.ellipse, &valid, &status);
  if (status || !valid) return E_FAIL;
  hr = CreateTempElement(PixCreateEllipse, &m_ellipse.ellipse, IID_IVexEllipseGeometry, m_pEllipseGeometry);
  if (FAILED(hr)) return hr;
  IUnknown* element = m_pTempElement;
  // A stroke has no placed points or typed values to hold, so its relationships come from the
  // free-form helper and the input relationships below are skipped.
  if (m_mode == kStrokeMode)
    return FreeFormHelper()->CreateFFConstr(element, &m_ffRecord, m_nFFKind, m_pDocument, m_pView, SensingHelper());
  SensingHelper()->SetTarget(element);
  AddInputRelationships(element);
  return S_OK;
}

// The temporary relationships that hold what is given while the pointer inputs the rest:
// the locked values and the points already placed.
void KalEllipseCmd::AddInputRelationships(IUnknown* element) {
  KalSMHelper* sensing = SensingHelper();
  if (m_minor.locked) sensing->AddTempConstraint(solvekit::kTempMinorAxis, element, -1, m_minor.value, &m_minor.relationshipId);
  // With minor axis and angle typed but the major axis free, the centre is not pinned. The start
  // of the axis is left free below under the same condition, though its holder is still tied to
  // the element.
  if (m_placed[0] && !(m_minor.locked && m_angle.locked && !m_major.locked)) {
    m_holder[0].ReplaceTarget(element, kKeyCentre);
    sensing->AddTempConstraint(solvekit::kTempFixed, element, kKeyCentre, &m_centreId);
  }
  if (m_placed[3]) {
    m_holder[3].ReplaceTarget(element, kKeyMajorStart);
    if (!(m_angle.locked && !m_major.locked && m_minor.locked))
      sensing->AddTempConstraint(solvekit::kTempFixed, element, kKeyMajorStart, &m_axisStartId);
  }
  if (m_placed[4]) {
    m_holder[4].ReplaceTarget(element, kKeyMajorEnd);
    sensing->AddTempConstraint(solvekit::kTempFixed, element, kKeyMajorEnd, &m_axisEndId);
  } else {
    // With a typed major axis the axis click gives just a direction, so the angle is held and not
    // the clicked point. For centre (0,0), major 5 and a click at (8,0), the axis ends at (5,0)
    // and the angle 0 is kept.
    if (m_angle.locked || (m_major.locked && m_placed[0] && m_placed[1]))
      sensing->AddTempConstraint(solvekit::kTempEllipseAngle, element, -1, m_angle.value, &m_angle.relationshipId);
    if (m_major.locked) sensing->AddTempConstraint(solvekit::kTempMajorAxis, element, -1, m_major.value, &m_major.relationshipId);
  }
  if (m_placed[1]) {
    m_holder[1].ReplaceTarget(element, kKeyMajorEnd);
    if (!m_major.locked && !m_angle.locked)
      sensing->AddTempConstraint(solvekit::kTempFixed, element, kKeyMajorEnd, &m_firstAxisId);
  } else {
    if (m_angle.locked && !m_angle.relationshipId && m_placed[3] && !m_placed[4])
      sensing->AddTempConstraint(solvekit::kTempEllipseAngle, element, -1, m_angle.value, &m_angle.relationshipId);
    // A typed major axis is not yet held if point 4 is placed, since that branch above adds only
    // the fixed end. The id tests keep a relationship that was already added from being made
    // twice.
    if (m_major.locked && !m_major.relationshipId)
      sensing->AddTempConstraint(solvekit::kTempMajorAxis, element, -1, m_major.value, &m_major.relationshipId);
  }
}

// Lets sensing adjust the point being input and brings the element into line with it. Key points
// stay hooked during the solving and must be unhooked before leaving, so there is no return
// between the two calls.
HRESULT KalEllipseCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (!m_tracked[m_current]) return S_OK;
  KalSMHelper* sensing = SensingHelper();
  // While sensing solves, the element's key point being input is the command's point.
  com::Ref<IVexKeypoints> keyPoints;
  if (m_keyPoint >= 0 && m_keyPoint <= 3) HookKeyPoints(keyPoints);
  // The element takes the shape for the new pointer position first, so that sensing works on the
  // current ellipse and not on that of the last move.
  if (m_pTempElement) RebuildFromPoints();
  if (m_placed[0] && m_pTempElement) {
    m_holder[0].ReplaceTarget(m_pTempElement, kKeyCentre);
    // The old pin is removed before the new one is made at the clicked centre, so the element
    // never carries two for the same point.
    sensing->DeleteTempConstraint(&m_centreId);
    sensing->AddTempConstraint(solvekit::kTempFixed, m_pTempElement, kKeyCentre, m_point[0], &m_centreId);
  }
  // The minor point may lie anywhere on the ellipse and not at a fixed key point, so it is
  // evaluated as a point on the element. Sensing works on a copy, which is then written back.
  if (AtMinorPoint()) {
    tagGPosition2d q = Current();
    int on = 0;
    sensing->EvaluatePointOnElement(m_pView, m_pDocument, &q, &m_holder[m_current], &on);
    Current() = q;
  } else {
    sensing->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[m_current], m_keyPoint);
    if (m_pTempElement) {
      RebuildFromPoints();
      // The first pass may have moved the point and with it the ellipse. A second pass evaluates
      // against the rebuilt shape, and the last rebuild takes over whatever that pass changed.
      sensing->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[m_current], m_keyPoint);
      RebuildFromPoints();
    }
  }
  UnhookKeyPoints(keyPoints);
  if (m_pTempElement) {
    m_holder[m_current].ReplaceTarget(m_pTempElement, m_keyPoint);
    // The element now holds the solved shape, so m_ellipse is read back from it. Ratio and rebuild
    // mark are reset so that ShowDynamics does not hide this shape.
    if (m_pEllipseGeometry) m_pEllipseGeometry->GetEllipse(&m_ellipse.ellipse);
    m_ratio = 0.0;
    m_rebuildAllowed = true;
  }
  return S_OK;
}

HRESULT KalEllipseCmd::FollowMovingPoint() {
  RebuildFromPoints();
  return S_OK;
}

// ---- Dynamics ----------------------------------------------------------------------------------

HRESULT KalEllipseCmd::DoFeedBack() {
  RestoreBitmap();
  if (m_bStrokeActive) return S_OK;
  if (!m_pView) return REPORT(E_POINTER);
  if (m_minor.locked || m_major.locked || m_tracked[3] || m_tracked[0]) ShowDynamics(false);
  ShowSensedFeedBack();
  m_bDynamicsDrawn = TRUE;
  return S_OK;
}

// Direction of the major axis as input: toward the axis point while the angle is free and
// the points are apart, else the angle's.
tagGPosition2d KalEllipseCmd::MajorDirection() const {
  const tagGPosition2d& from = m_point[CentreMode() ? 0 : 3];
  const tagGPosition2d& to = m_point[CentreMode() ? 1 : 4];
  // Unit length matters here because ShowDynamics scales this direction by axis lengths.
  // Coinciding points could not give one, hence the fall back to the angle.
  if (!m_angle.locked && !NumPoints2dEqual(from, to)) return NumVector2dUnit(NumVector2dBetween(from, to));
  return Direction(m_angle.value);
}

HRESULT KalEllipseCmd::ShowDynamics(bool erase) {
  if (!m_pView) return S_OK;
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  // Three entries are enough: the ellipse with its two axes, or the two axes alone before it
  // exists. Adding another curve means enlarging these arrays, as add does not check the count.
  tagGCurve2d curves[3] = {};
  unsigned char kinds[3] = {};
  int styles[3] = {}, weights[3] = {};
  COLORREF colours[3] = {};
  int count = 0;
  auto add = [&](const tagGCurve2d& curve, unsigned char kind, int style, COLORREF colour) {
    curves[count] = curve, kinds[count] = kind, styles[count] = style, colours[count] = colour;
    ++count;
  };
  // An axis line through centre along direction, half its length each way.
  auto addAxis = [&](const tagGPosition2d& centre, const tagGPosition2d& direction, double half) {
    // An axis shorter than the tolerance has no usable line and is left out, for instance right
    // after the first click.
    if (half < NumDistanceTolerance()) return;
    tagGCurve2d line{};
    int status = 0;
    G2dLineFromPointDirection(&line.line, &centre, &direction, -half, half, &status);
    if (!status) add(line, G2D_KIND_LINE, 1, m_crConstruction);
  };
  const tagGPosition2d d = MajorDirection();
  const tagGPosition2d across = NumVector2dMake(d.y, -d.x);
  if (m_pTempElement) {
    // Nothing is shown while a rebuild is awaited or the ellipse is too thin. UnlockMinor relies
    // on this to hide the old shape until the freed axis has a new value.
    if (!m_rebuildAllowed || m_ratio >= kRatioLimit) return m_dynamics.ClearElements(m_pView, 1);
    tagGPosition2d centre{};
    double a = 0.0, b = 0.0;
    int status = 0;
    G2dEllipseCenter(&m_ellipse.ellipse, &centre, &status);
    if (!status) G2dEllipseMajorRadius(&m_ellipse.ellipse, &a, &status);
    if (!status) G2dEllipseMinorRadius(&m_ellipse.ellipse, &b, &status);
    if (status) return REPORT(E_FAIL);
    add(m_ellipse, G2D_KIND_ELLIPSE, 0, m_crElement);
    addAxis(centre, d, a);
    addAxis(centre, across, b);
  } else if (CentreMode()) {
    const tagGPosition2d& p0 = m_point[0];
    if (m_step != Step::AxisFirst || m_major.locked)
      addAxis(p0, d, m_major.locked || NumPoints2dEqual(p0, m_point[1]) ? m_major.value : NumDistance2d(p0, m_point[1]));
    if (m_step == Step::MinorPoint || m_minor.locked) addAxis(p0, across, m_minor.locked ? m_minor.value : MinorFromThirdPoint(m_point[2]));
  } else {
    const tagGPosition2d& p3 = m_point[3];
    // Here the length is the full axis, so a typed semi-axis is doubled. With ends (0,0) and
    // (10,0) it is 10, the middle is (5,0) and each half drawn from there is 5.
    const double length = m_major.locked || NumPoints2dEqual(p3, m_point[4]) ? 2.0 * m_major.value : NumDistance2d(p3, m_point[4]);
    const tagGPosition2d middle = NumPointPlusVector(p3, NumVector2dScale(d, length / 2.0));
    if (m_step != Step::AxisFirst || m_major.locked) addAxis(middle, d, length / 2.0);
    if (m_step == Step::MinorPoint || m_minor.locked)
      addAxis(middle, across, m_minor.locked ? m_minor.value : MinorFromThirdPoint(m_point[5]));
  }
  if (count == 0) return m_dynamics.ClearElements(m_pView, 1);
  return m_dynamics.DisplayElements(m_pView, 1, curves, kinds, count, styles, weights, colours);
}

// ---- Commit ------------------------------------------------------------------------------------

HRESULT KalEllipseCmd::CommitToDataBase() {
  // Commit runs first, as the argument, so StartAfresh receives its result whether it succeeded or
  // failed.
  return StartAfresh(m_pEllipseGeometry, Commit());
}

HRESULT KalEllipseCmd::Commit() {
  if (!m_pView || !m_pDocument || !m_pTempElement || !m_pEllipseGeometry) return REPORT(E_POINTER);
  // The element gets the last computed shape once more, so what is placed is m_ellipse itself.
  HRESULT hr = m_pEllipseGeometry->SetEllipse(&m_ellipse.ellipse);
  if (FAILED(hr)) return REPORT(hr);
  return CommitPlacement(m_pTempElement);
}

// The element has joined the document: relationships are made between members of it.
HRESULT KalEllipseCmd::CommitRelationships() {
  if (m_mode == kStrokeMode) return S_OK;
  for (int i = 0; i < 6; ++i) {
    // Points replaced by typed values were never clicked and have nothing to commit.
    if (!m_placed[i]) continue;
    HRESULT hr = S_OK;
    // A relationship that fails is reported and the loop goes on: the ellipse is still placed with
    // the others. The holder is released in either case, ready for the next ellipse.
    if (m_holder[i].Target() && FAILED(hr = m_holder[i].Commit(m_pView, 0))) REPORT(hr);
    m_holder[i].Release();
  }
  return S_OK;
}

// Typed axes stay as driving dimensions of the placed ellipse. A typed angle is not kept:
// no dimension measures the direction of an ellipse's axis.
HRESULT KalEllipseCmd::PlaceDrivingDimensions() {
  IUnknown* element = m_pTempElement;
  // The angle's temporary relationship has no dimension to take its place, so it is removed here,
  // before the early return for ellipses without typed axes.
  if (m_angle.locked) SensingHelper()->DeleteTempConstraint(&m_angle.relationshipId);
  if (!m_major.locked && !m_minor.locked) return S_OK;
  HRESULT hr = DimensionLockedValues({
      {m_major.locked, &m_major.relationshipId,
       [element](IUnknown* container, IUnknown** dimension) {
         return PixPlaceEllipseAxisDimension(container, element, 1, 1, 0, 0, dimension);
       }},
      {m_minor.locked, &m_minor.relationshipId,
       [element](IUnknown* container, IUnknown** dimension) {
         HRESULT placedHr = PixPlaceEllipseAxisDimension(container, element, 2, 1, 0, 0, dimension);
         if (SUCCEEDED(placedHr)) {
           // Moving the text is an extra: if the object offers no dimension interface or refuses
           // the position, the placed dimension is kept and still counts as success.
           if (auto placed = COM_QUERY_AS(IVexDimension, *dimension)) placed->SetTextPosition(kMinorDimensionText);
         }
         return placedHr;
       }},
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalEllipseCmd::ElementCleanup() {
  // The holders lose their target but are not released, unlike in ConstraintCleanup, which ends
  // the whole input.
  DropTempElement(m_pEllipseGeometry, [this] {
    // What was sensed at the placed points stays for the next temporary element.
    for (KalConstraintHelper& holder : m_holder) holder.ReplaceTarget(nullptr, -1);
  });
  return S_OK;
}

HRESULT KalEllipseCmd::ConstraintCleanup() {
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  SensingHelper()->Clear();
  ForgetRelationshipIds();
  return S_OK;
}

// Zeroes the ids without deleting anything, so it fits only where the relationships are already
// gone or about to be cleared. While they still exist, DeleteTempRelationships is the one to call.
void KalEllipseCmd::ForgetRelationshipIds() {
  m_angle.relationshipId = m_minor.relationshipId = m_major.relationshipId = 0;
  m_centreId = m_axisStartId = m_firstAxisId = m_axisEndId = 0;
}

void KalEllipseCmd::DeleteTempRelationships() {
  KalSMHelper* sensing = SensingHelper();
  for (ULONG* id : {&m_angle.relationshipId, &m_minor.relationshipId, &m_major.relationshipId, &m_centreId, &m_axisStartId, &m_firstAxisId, &m_axisEndId})
    if (*id) sensing->DeleteTempConstraint(id);
}

// ---- Pointer input ---------------------------------------------------------------------------------

void KalEllipseCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  // Windows can send a move without the pointer having moved; such repeats are dropped before any
  // solving is done.
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  FollowPointer(flags, point);
  // During a stroke the point is not marked as tracked, so no ellipse by points starts alongside
  // the drawing.
  if (!m_bStrokeActive) m_tracked[m_current] = true;
  HRESULT hr = Transition();
  if (FAILED(hr)) REPORT(hr);
}

// A press at the first point with nothing typed may start a free-hand stroke.
void KalEllipseCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  // A typed value or an already placed point means the user is giving the ellipse by points, so
  // the press is ignored and the release counts as the click.
  if (m_step != Step::AxisFirst || AnyLocked() || !m_bAllowFreeForm) return;
  StartStroke(flags, point, &Current(), &m_holder[m_current], m_keyPoint);
  m_bStrokeActive = TRUE;
}

void KalEllipseCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  int handled = 0;
  HRESULT hr = EndStroke(flags, Current(), kVexStrokeEllipse, m_mode, static_cast<int>(kStrokeMode), &handled);
  if (FAILED(hr)) REPORT(hr);
  // If the release did not end as a stroke it is an ordinary click. The point is marked tracked as
  // well as placed, because a click can arrive without a move before it.
  if (!handled) {
    DCToModel(point, &Current());
    m_tracked[m_current] = m_placed[m_current] = true;
    SensingHelper()->Locate(m_pView, point, 0);
  }
  if (FAILED(hr = Transition())) REPORT(hr);
}

// Typed values stay locked, so the next ellipse can start with the same sizes and angle; SetState
// returns to the first point.
void KalEllipseCmd::ResetAfterRightClick() {
  for (int i = 0; i < 6; ++i) m_placed[i] = m_tracked[i] = false;
  SetState();
}

// ---- Typed values ------------------------------------------------------------------------------------

LRESULT KalEllipseCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  const UINT field = static_cast<UINT>(fieldId);
  if (field != IDC_ELLIPSE_ANGLE && field != IDC_ELLIPSE_MAJOR && field != IDC_ELLIPSE_MINOR) return 0;
  if (!m_pValueRibbon) {
    if (field != IDC_ELLIPSE_ANGLE) Beep();
    return 0;
  }
  double value = 0.0;
  // A field that can't be read changes nothing: the value in force and its lock stay as they were.
  if (FAILED(m_pValueRibbon->GetDoubleValue(field, &value))) return 0;
  HRESULT hr = field == IDC_ELLIPSE_ANGLE ? TypedAngle(value) : TypedAxis(field, value);
  if (FAILED(hr)) REPORT(hr);
  return 0;
}

HRESULT KalEllipseCmd::TypedAngle(double value) {
  // The old lock state is passed on purpose: it tells LockValue whether to change a relationship
  // or to make one. Value and mark are set afterwards, so a failure leaves both as they were.
  HRESULT hr = LockValue(solvekit::kTempEllipseAngle, value, m_angle.locked, &m_angle.relationshipId);
  if (FAILED(hr)) return hr;
  if (m_pTempElement) m_stripBuilt = false;
  // The major axis turns to the typed angle: its end may no longer stay where it was.
  SensingHelper()->DeleteTempConstraint(&m_firstAxisId);
  SensingHelper()->DeleteTempConstraint(&m_axisEndId);
  m_angle.value = value;
  m_angle.locked = true;
  return Transition();
}

// A semi-axis is taken as its magnitude; zero, or the length of the other axis (a circle),
// is refused and the field shows the value it had.
HRESULT KalEllipseCmd::TypedAxis(UINT fieldId, double value) {
  const bool major = fieldId == IDC_ELLIPSE_MAJOR;
  double& axis = major ? m_major.value : m_minor.value;
  bool& locked = major ? m_major.locked : m_minor.locked;
  const double other = major ? m_minor.value : m_major.value;
  value = TakeTypedSize(fieldId, value);
  // The other axis counts even if it was not typed but merely follows the pointer. With a minor of
  // 5, typing -5 for the major is taken as 5 and refused.
  if (value == 0.0 || std::fabs(value - other) < NumZeroTolerance()) {
    RefuseTypedValue(fieldId, axis, locked);
    return S_OK;
  }
  if (major && m_pTempElement) m_stripBuilt = false;
  solvekit::TempConstraintType type = major ? solvekit::kTempMajorAxis : solvekit::kTempMinorAxis;
  HRESULT hr = LockValue(type, value, locked, major ? &m_major.relationshipId : &m_minor.relationshipId);
  if (FAILED(hr)) return hr;
  // A new major length moves the end of the axis, so the relationships fixing that end at its
  // click are removed. A new minor length leaves the end in place and needs no such step.
  if (major) {
    SensingHelper()->DeleteTempConstraint(&m_firstAxisId);
    SensingHelper()->DeleteTempConstraint(&m_axisEndId);
  }
  axis = value;
  locked = true;
  return Transition();
}

// A locked value of the temporary element: its relationship changes value, or is made.
HRESULT KalEllipseCmd::LockValue(solvekit::TempConstraintType type, double value, bool locked, ULONG* id) {
  // Without a temporary element there is nothing to tie yet. The lock mark set by the caller is
  // enough, as AddInputRelationships makes the relationship once the element exists.
  if (!m_pTempElement) return S_OK;
  if (locked && *id) return SensingHelper()->SetTempConstraintValues(*id, value);
  return SensingHelper()->AddTempConstraint(type, m_pTempElement, -1, value, id);
}

LRESULT KalEllipseCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  const UINT field = static_cast<UINT>(fieldId);
  if (field == IDC_ELLIPSE_ANGLE)
    UnlockAngle();
  else if (field == IDC_ELLIPSE_MAJOR)
    UnlockMajor();
  else if (field == IDC_ELLIPSE_MINOR)
    UnlockMinor();
  else
    return 0;
  // The marks must be updated by the unlock first, so that only points still placed are pinned
  // again.
  if (m_pTempElement) FixPlacedPoints();
  HRESULT hr = Transition();
  if (FAILED(hr)) REPORT(hr);
  return 0;
}

// With the angle free again the major axis is input by its point once more.
void KalEllipseCmd::UnlockAngle() {
  KalSMHelper* sensing = SensingHelper();
  if (m_pTempElement && m_angle.locked && m_angle.relationshipId) {
    sensing->DeleteTempConstraint(&m_angle.relationshipId);
    m_placed[1] = m_tracked[1] = false;
    sensing->DeleteTempConstraint(&m_firstAxisId);
  }
  // With major and angle both typed the axis point was never asked for. Freeing the angle makes it
  // necessary again, so by axis the command steps back from point 5 to point 4.
  if (m_major.locked && m_angle.locked && !m_minor.locked) {
    if (CentreMode()) {
      m_tracked[1] = m_tracked[2] = false;
    } else {
      sensing->DeleteTempConstraint(&m_axisEndId);
      if (m_step == Step::MinorPoint) {
        m_step = Step::AxisSecond;
        m_current = 4;
        m_tracked[4] = m_tracked[5] = m_placed[4] = false;
      }
    }
  }
  m_tracked[1] = m_tracked[2] = false;
  ClearLock(m_angle, IDC_ELLIPSE_ANGLE);
}

void KalEllipseCmd::UnlockMajor() {
  if (m_pTempElement && m_major.locked) SensingHelper()->DeleteTempConstraint(&m_major.relationshipId);
  // The old axis end followed from the typed length. Clearing it and the placed marks makes
  // SetState ask for the axis point anew.
  m_point[4] = {0.0, 0.0};
  m_placed[1] = m_placed[4] = false;
  ClearLock(m_major, IDC_ELLIPSE_MAJOR);
}

void KalEllipseCmd::UnlockMinor() {
  if (m_pTempElement && m_minor.locked) SensingHelper()->DeleteTempConstraint(&m_minor.relationshipId);
  // Keeps the old ellipse off the screen until clamping the next minor point, or a finished
  // evaluation, allows rebuilding again.
  m_rebuildAllowed = false;
  ClearLock(m_minor, IDC_ELLIPSE_MINOR);
}

// A value freed: zero and unlocked, its field showing so; the ellipse is built afresh.
void KalEllipseCmd::ClearLock(KalLockedValue& lock, UINT fieldId) {
  lock.value = 0.0;
  lock.locked = false;
  m_stripBuilt = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(fieldId, 0.0, 0, 1);
}

// The placed points hold the temporary element where they were clicked.
void KalEllipseCmd::FixPlacedPoints() {
  KalSMHelper* sensing = SensingHelper();
  IUnknown* element = m_pTempElement;
  struct Fix {
    int point;
    LONG keyPoint;
    ULONG* id;
  } fixes[] = {{0, kKeyCentre, &m_centreId}, {3, kKeyMajorStart, &m_axisStartId}, {4, kKeyMajorEnd, &m_axisEndId}};
  // Minor points 2 and 5 are not in the table, because they are not tied to a key point. Deleting
  // before adding keeps a single pin for each point.
  for (const Fix& fix : fixes) {
    if (!m_placed[fix.point]) continue;
    m_holder[fix.point].ReplaceTarget(element, fix.keyPoint);
    sensing->DeleteTempConstraint(fix.id);
    sensing->AddTempConstraint(solvekit::kTempFixed, element, fix.keyPoint, m_point[fix.point], fix.id);
  }
  if (m_placed[1]) {
    m_holder[1].ReplaceTarget(element, kKeyMajorEnd);
    sensing->DeleteTempConstraint(&m_firstAxisId);
    sensing->AddTempConstraint(solvekit::kTempFixed, element, kKeyMajorEnd, &m_firstAxisId);
  }
}
