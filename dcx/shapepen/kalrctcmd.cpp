/*
 * Builds a rectangle from three points: a first corner, the end of the first side and a point on
 * the opposite side. Each point can be replaced in part by a typed width, height or angle, and a
 * recognised stroke can give the whole shape. Pointer and ribbon handlers only store points, flags
 * and locked values and then call Transition(). SetState() derives the step from the flags,
 * Evaluate() snaps the current point, and BuildRecord() turns points and locks into the record
 * that is drawn and committed. E_INVALIDARG from the geometry step means "no rectangle for these
 * points yet", which callers that draw or sense do not treat as an error.
 */
#include "kalrctcmd.h"

#include <algorithm>
#include <cmath>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/lines.h"
#include "planar/rects.h"
#include "shapeids.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalribbon.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

// Angles of sides are measured from this axis, in radians.
const tagGPosition2d kXAxis{1.0, 0.0};

// The far end of the segment from `from` at `angle` with `length`; false when planar
// refuses it.
bool PointAt(const tagGPosition2d& from, double angle, double length, tagGPosition2d* end) {
  G2dLine line{};
  int status = 0;
  G2dLineFromPointAngleLength(&line, &from, angle, length, &status);
  if (!status) G2dLineEndPoint(&line, 1, end, &status);
  return status == 0;
}

// Where the unbounded lines a and b cross; false when they are parallel or planar refuses.
bool Crossing(const G2dLine& a, const G2dLine& b, tagGPosition2d* point) {
  // Callers must cope with false: the width then stays the plain distance between the first two
  // points, and the height falls back to the zero tolerance.
  int count = 0, coincident = 0, status = 0;
  double ta = 0.0, tb = 0.0;
  G2dLineLineIntersect(&a, &b, 1, &count, point, &ta, &tb, &coincident, &status);
  return status == 0 && count == 1;
}

// A quarter turn counter-clockwise: (3, 0) gives (0, 3). A positive dot product with the result
// therefore means "to the left of v", which the height sign and the backward test of the width
// both use.
tagGPosition2d Normal(const tagGPosition2d& v) { return {-v.y, v.x}; }

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalRectCmd, CLSID_KalRectCmd, kRectProgId)

IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalRectCmd, ON_WM_KEYDOWN() ON_WM_KEYUP())

KalRectCmd::~KalRectCmd() {
  // The guide line is made by this command and is removed the same way here as in
  // ConstraintCleanup().
  DeleteAndClear(m_pGuideLine);
}

void KalRectCmd::CmdInit() {
  KalPlace::CmdInit();
  // The order matters: the first three prompts are picked by the step's index, and the fourth is
  // shown while a stroke is drawn.
  LoadOwnPrompts({IDS_RECT_FIRST_CORNER, IDS_RECT_SIDE_END, IDS_RECT_OPPOSITE_SIDE, IDS_RECT_FREEFORM});
}

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalRectCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kAnswered);
  if (FAILED(hr)) return hr;
  m_committingStroke = false;
  // The ribbons come before InitState(), which writes the cleared values into them. SetState()
  // comes last because it derives the step and prompt from the flags that InitState() clears.
  hr = BuildPlacementRibbons(IDD_STANDARD_CLOSED, IDD_RECT_RIBBON, CLSID_KalRectCmd, ValueFields());
  if (FAILED(hr)) return REPORT(hr);
  InitState();
  return SetState();
}

HRESULT KalRectCmd::OnIdle(LONG count) {
  HRESULT hr = KalPlace::OnIdle(count);
  if (FAILED(hr)) return hr;
  // During a stroke the drawing is done here, since DoFeedBack() then only restores the bitmap.
  // The ribbon is left alone until the stroke is over.
  if (m_bStrokeActive) {
    if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
    RestoreBitmap();
    if (FAILED(hr = ShowDynamics(false))) return hr;
    ShowSensedFeedBack();
    m_bDynamicsDrawn = TRUE;
    return 1;
  }
  // The flag is set by drawing and cleared below, so the ribbon is refreshed once after a redraw
  // and not at every idle call.
  if (!m_bDynamicsDrawn || !m_pValueRibbon) return 1;
  auto show = [&](Value which, double value) {
    // Passing a field its own id makes IsField() a plain test of whether the field is present. A
    // locked value is skipped so that the live one does not overwrite what the user typed.
    if (IsField(which, FieldId(which)) && !Stored(which).locked)
      m_pValueRibbon->SetDoubleValue(FieldId(which), value, 0);
  };
  double value = 0.0;
  // With an element the values are read back from it. Before that only the first side exists, so
  // only angle and width can be shown: points (0, 0) and (3, 4) give a width of 5.
  if (m_pRectGeometry) {
    if (SUCCEEDED(m_pRectGeometry->GetAngle(&value))) show(Value::Angle, value);
    if (SUCCEEDED(m_pRectGeometry->GetHeight(&value))) show(Value::Height, value);
    if (SUCCEEDED(m_pRectGeometry->GetWidth(&value))) show(Value::Width, value);
  } else if (m_tracked[0] && m_tracked[1]) {
    show(Value::Angle, NumVector2dAngle(kXAxis, NumVector2dBetween(m_point[0], m_point[1])));
    show(Value::Width, NumDistance2d(m_point[0], m_point[1]));
  }
  m_pValueRibbon->SetCurrentFocus();
  m_bDynamicsDrawn = FALSE;
  return 1;
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalRectCmd::InitState() {
  // Clears locks, flags and step together, because ReadyForCommit() combines them and a leftover
  // one could complete the next rectangle too early. The coordinates in m_point are not reset
  // here; the placed and tracked flags tell which of them count.
  KalPlace::InitState();
  m_width = m_height = m_angle = KalLockedValue{};
  std::fill(std::begin(m_placed), std::end(m_placed), 0);
  std::fill(std::begin(m_tracked), std::end(m_tracked), 0);
  std::fill(std::begin(m_held), std::end(m_held), 0);
  m_step = Step::FirstCorner;
  m_shiftHeld = false;
  m_heightSign = 1;
  if (m_pValueRibbon) {
    if (m_widthField.present) m_pValueRibbon->SetDoubleLockValue(m_widthField.id, 0.0, 0, 1);
    if (m_heightField.present) m_pValueRibbon->SetDoubleLockValue(m_heightField.id, m_height.value, m_height.locked, 0);
    if (m_angleField.present) m_pValueRibbon->SetDoubleLockValue(m_angleField.id, m_angle.value, m_angle.locked, 0);
  }
  return S_OK;
}

bool KalRectCmd::FirstSideDegenerate() const {
  // Such a side has no direction, so neither an angle nor a perpendicular for the height can be
  // taken from it.
  return NumVector2dIsZero(NumVector2dBetween(m_point[0], m_point[1])) || NumPoints2dEqual(m_point[0], m_point[1]);
}

HRESULT KalRectCmd::SetState() {
  // Tested against the step as it was on entry, because the branches below change it. A second
  // click on the first corner thus takes back m_placed[1] and asks for the same point again.
  bool degenerate = m_step == Step::WidthCorner && FirstSideDegenerate();
  if (!m_placed[0]) {
    m_step = Step::FirstCorner;
  } else if (!m_placed[1]) {
    m_step = Step::WidthCorner;
  } else if (!degenerate) {
    m_step = Step::HeightCorner;
  } else {
    m_placed[1] = false;  // a first side of no length is refused
    m_step = Step::WidthCorner;
  }
  // With its width and angle given, the first side needs no second point.
  if (m_placed[0] && m_width.locked && m_angle.locked && !m_height.locked) m_step = Step::HeightCorner;
  return UpdatePrompt();
}

HRESULT KalRectCmd::UpdatePrompt() {
  if (m_bShowPrompts) SetPrompt(m_bStrokeActive ? m_prompts[3] : m_prompts[Index()]);
  return S_OK;
}

void KalRectCmd::SetInputPoint(const tagGPosition2d& point) {
  // A held point was computed from the locked values, so a click marks it as placed without moving
  // it off its projected position.
  if (!m_held[Index()]) Current() = point;
  m_tracked[Index()] = m_placed[Index()] = true;
}

HRESULT KalRectCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // A stroke is only snapped: the key point hook and the rebuilding of the rectangle from three
  // points do not apply to it, and the result of the sensing is not passed on.
  if (m_bStrokeActive || m_committingStroke) {
    SensingHelper()->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[Index()], Index());
    return S_OK;
  }
  // The solver reads and moves the point being input through the command's key point.
  com::Ref<IVexKeypoints> keyPoints;
  // The hook must be undone whatever SenseAt() returns, so its result is kept and returned only
  // after the unhooking.
  HookKeyPoints(keyPoints);
  HRESULT hr = SenseAt(Index());
  UnhookKeyPoints(keyPoints);
  return hr;
}

// Snaps the point being input. While the first side is drawn a guide line from the first
// corner is the sensing target, so that what is sensed relates to that side.
HRESULT KalRectCmd::SenseAt(LONG index) {
  KalSMHelper* sensing = SensingHelper();
  if (index == 1) {
    // Drops the relationships and the guide line of the previous pointer position. A new guide is
    // made for each position, as it has to run to the current end point.
    ConstraintCleanup();
    if (!FirstSideDegenerate()) {
      tagGCurve2d guide{};
      int status = 0;
      G2dLineFromPoints(&guide.line, &m_point[0], &m_point[1], &status);
      if (status) return REPORT(E_FAIL);
      HRESULT hr = PixCreateLine(nullptr, &guide.line, 0, m_pGuideLine.put(), 1);
      if (FAILED(hr)) return REPORT(hr);
      if (!m_pGuideLine) return REPORT(E_POINTER);
      sensing->SetTarget(m_pGuideLine.get());
    }
  }
  sensing->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[index], index);
  // The axis snap comes after the sensing because it depends on what was sensed. The guide is a
  // target for this one call only, so it is taken off again at once.
  if (index == 1) {
    SnapFirstSideToAxis();
    sensing->SetTarget(nullptr);
  }
  // Sensing may have moved the point after the element was last written. When a commit is due, the
  // record is rebuilt from the snapped point and written, so that the element placed agrees with
  // it.
  if (!m_pTempElement || !ReadyForCommit()) return S_OK;
  HRESULT hr = BuildGeometry();
  if (hr == E_INVALIDARG) return S_OK;
  if (FAILED(hr)) return hr;
  return WriteRecord();
}

// A first side that sensed nothing firm (or only a point on an element or a tangency)
// keeps to the axis its end is within the locate tolerance of.
void KalRectCmd::SnapFirstSideToAxis() {
  LONG t0 = kVexSensedNothing, t1 = kVexSensedNothing;
  m_holder[1].GetConstraintsType(&t0, &t1);
  auto loose = [](LONG t) {
    return t == kVexSensedOnElement || t == kVexSensedTangent || t == kVexSensedOther;
  };
  // Leaves only when something was sensed and neither relationship is a loose one. A single loose
  // relationship is enough to let the axis snap go ahead.
  if (!(t0 == kVexSensedNothing && t1 == kVexSensedNothing) && !loose(t0) && !loose(t1)) return;
  // With a tolerance of 0.5, a side from (0, 0) to (0.2, 6) ends at (0, 6). When both differences
  // are within the tolerance only x is changed, which keeps the side from collapsing to a point.
  if (std::fabs(m_point[0].x - m_point[1].x) < m_dLocateTolerance)
    m_point[1].x = m_point[0].x;
  else if (std::fabs(m_point[0].y - m_point[1].y) < m_dLocateTolerance)
    m_point[1].y = m_point[0].y;
}

int KalRectCmd::ReadyForDynamics() {
  // A stroke being committed has its finished record and needs no preview.
  if (m_committingStroke) return 0;
  // Shift held makes a square: the height is then given as well.
  bool heightGiven = m_height.locked || m_shiftHeld;
  // Enough is known when the third point is followed, when the second is followed and the height
  // is given, or when both sizes are locked. In the last case a rectangle of fixed size can follow
  // the pointer before the first click.
  bool ready = m_tracked[2] || (m_tracked[1] && heightGiven) || (m_width.locked && m_height.locked);
  if (ready && m_step == Step::WidthCorner && FirstSideDegenerate()) ready = false;
  if (ready) return 1;
  if (m_pTempElement) {
    // The element no longer matches the input, for instance after a value was unlocked. The
    // notifier is told and the sensing target cleared before the element is dropped.
    if (m_pRelNotifier) m_pRelNotifier->DynamicsStopped();
    SensingHelper()->SetTarget(nullptr);
    ElementCleanup();
  }
  // Until the rectangle can be built, the first side (or a locked value) is previewed.
  if (m_tracked[0] || m_tracked[1] || m_tracked[2]) DoFeedBack();
  return 0;
}

int KalRectCmd::ReadyForCommit() {
  if (m_committingStroke) return m_committingStroke == 1;
  // The usual ending: both ends of the first side are placed, and the height comes from a third
  // click or a locked value.
  if (m_placed[0] && m_placed[1] && (m_placed[2] || m_height.locked)) return 1;
  // Here the second point is never clicked. Width and angle give the first side, SetState() goes
  // straight to the height, and the click on the third point completes the rectangle.
  if (m_placed[2] && m_width.locked && m_angle.locked && !m_height.locked) return 1;
  // With all three values locked, the first corner alone is enough.
  return m_placed[0] && m_width.locked && m_height.locked && m_angle.locked ? 1 : 0;
}

// ---- Geometry ----------------------------------------------------------------------------------------

HRESULT KalRectCmd::BuildGeometry() {
  // A stroke brings a complete rectangle, which replaces the record and is only checked for
  // validity. One that is not valid is reported as E_INVALIDARG, like an unusable set of points.
  if (m_committingStroke) {
    int valid = 0, status = 0;
    m_rect = m_ffRecord;
    G2dRectIsValid(&m_rect.rect, &valid, &status);
    if (status) return REPORT(E_FAIL);
    return valid ? S_OK : E_INVALIDARG;
  }
  return BuildRecord();
}

HRESULT KalRectCmd::BuildRecord() {
  // Must precede the width calculation, which reads the locks set here. Since it needs both sizes
  // unlocked, it does not run again once they are locked.
  if (m_shiftHeld && !m_height.locked && !m_width.locked) LockSquare();
  double w = 0.0;
  HRESULT hr = WidthOfFirstSide(&w);
  if (hr != S_OK) return hr;
  // A locked angle turns the end of the first side about the first corner. With width 4 and angle
  // 0 from (0, 0), the end becomes (4, 0) wherever the pointer was. The height calculation below
  // relies on this corrected point.
  bool rotateFirstSide = (m_placed[0] && m_width.locked && m_angle.locked && !m_height.locked) ||
                         (m_placed[1] && m_angle.locked && !m_width.locked && !m_height.locked);
  if (rotateFirstSide && !PointAt(m_point[0], m_angle.value, w, &m_point[1])) return REPORT(E_FAIL);
  // While the first corner is still being chosen there is no second point to give a direction, so
  // a locked width is laid along the x axis.
  tagGPosition2d side =
      m_width.locked && m_step == Step::FirstCorner ? tagGPosition2d{w, 0.0} : NumVector2dBetween(m_point[0], m_point[1]);
  if (NumVector2dIsZero(side)) return E_INVALIDARG;
  // A locked height is used as it is. Otherwise the call also moves the third point onto the
  // side's perpendicular and updates m_heightSign.
  double h = m_height.locked ? m_height.value : HeightTowardOppositeSide(side);
  // The typed angle wins. A rectangle of fixed size that still follows the pointer by its first
  // corner lies flat, and otherwise the direction of the first side counts.
  double angle = m_angle.locked                              ? m_angle.value
                 : m_width.locked && m_height.locked && m_step == Step::FirstCorner ? 0.0
                                                              : NumVector2dAngle(kXAxis, side);
  const double tolD = NumDistanceTolerance();
  // Sides below the least accepted length, or a height negligible against the width,
  // make no rectangle.
  if (w < tolD || std::fabs(h) < tolD * std::max(1.0, w)) return E_INVALIDARG;
  int status = 0;
  G2dRectFromOriginSize(&m_rect.rect, &m_point[0], w, h, angle, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

// A square of the first side's length: width and height are locked to it.
void KalRectCmd::LockSquare() {
  double side = NumDistance2d(m_point[0], m_point[1]);
  // From (0, 0) to (3, 4) both sizes are locked at 5. From then on the second point gives only the
  // direction. The locks stay when Shift is released, until the values are unlocked or InitState()
  // clears them.
  m_width = m_height = KalLockedValue{side, true};
  if (!m_pValueRibbon) return;
  if (m_widthField.present) m_pValueRibbon->SetDoubleLockValue(m_widthField.id, side, 1, 0);
  if (m_heightField.present) m_pValueRibbon->SetDoubleLockValue(m_heightField.id, side, 1, 0);
}

// The width: locked, or the length of the first side. With the angle and the height
// locked the end of the first side is projected onto the side's direction and held there;
// an end behind the first corner makes no rectangle (E_INVALIDARG).
HRESULT KalRectCmd::WidthOfFirstSide(double* width) {
  const tagGPosition2d& p0 = m_point[0];
  tagGPosition2d& p1 = m_point[1];
  double w = NumDistance2d(p0, p1);
  bool against = false;
  if (m_width.locked) {
    w = m_width.value;
  } else if (m_angle.locked && m_height.locked) {
    // The height direction is a quarter turn counter-clockwise from the locked angle. The line
    // through the first corner perpendicular to it is the line on which the first side must lie.
    double up = m_angle.value + M_PI / 2;
    tagGPosition2d e{};
    G2dLine toE{}, widthLine{}, cross{};
    int status = 0;
    if (!PointAt(p0, up, m_height.value, &e)) return REPORT(E_FAIL);
    G2dLineFromPoints(&toE, &p0, &e, &status);
    if (!status) G2dLinePerpendicularThroughPoint(&toE, &p0, &widthLine, &status);
    // Slides the second point along the height direction onto that line. With corner (0, 0), angle
    // 0 and height 2, a pointer at (3, 1) gives (3, 0) and a width of 3.
    if (!status) G2dLineFromPointAngleLength(&cross, &p1, up, m_height.value, &status);
    if (status) return REPORT(E_FAIL);
    tagGPosition2d x{};
    if (Crossing(cross, widthLine, &x)) {
      p1 = x;
      // Keeps SetInputPoint() from replacing the projected point with the raw click.
      m_held[1] = true;
      // The normal of the height direction points backward along the first side, so a positive
      // product means the end lies behind the corner. With angle 0, a pointer at (-3, 1) projects
      // to (-3, 0) and is refused.
      against = NumVector2dDot(NumVector2dBetween(p0, p1), Normal(NumVector2dBetween(p0, e))) > 0.0;
      w = against ? 0.0 : NumDistance2d(p0, p1);
    }
  } else {
    m_held[1] = false;
  }
  *width = std::max(w, NumZeroTolerance());
  return against ? E_INVALIDARG : S_OK;
}

// The signed height: the third point is projected onto the line through the end of the
// first side perpendicular to it; positive when it lies counter-clockwise of the side.
double KalRectCmd::HeightTowardOppositeSide(const tagGPosition2d& side) {
  double phi = m_angle.locked ? m_angle.value : NumVector2dAngle(kXAxis, side);
  double sign = 1.0;
  double h = 0.0;
  G2dLine fromP2{}, firstSide{}, across{};
  int status = 0;
  // Only the direction of this line matters, since the crossing is taken on unbounded lines. The
  // lower limit merely prevents a line of no length.
  double length = std::max(NumDistance2d(m_point[0], m_point[1]), NumDistanceTolerance());
  G2dLineFromPointAngleLength(&fromP2, &m_point[2], phi, length, &status);
  if (!status) G2dLineFromPoints(&firstSide, &m_point[0], &m_point[1], &status);
  if (!status) G2dLinePerpendicularThroughPoint(&firstSide, &m_point[1], &across, &status);
  tagGPosition2d x{};
  if (!status && Crossing(fromP2, across, &x)) {
    // For a side from (0, 0) to (4, 0), a pointer at (1, 3) moves to (4, 3) and gives height 3. A
    // pointer at (1, -3) gives -3 and sets m_heightSign to 0.
    m_point[2] = x;
    sign = NumVector2dDot(NumVector2dBetween(m_point[1], x), Normal(side)) > 0.0 ? 1.0 : -1.0;
    m_heightSign = sign > 0.0 ? 1 : 0;
    h = sign * NumDistance2d(m_point[1], x);
  }
  // A vanishing height is raised to the zero tolerance but keeps its sign, so the side on which
  // the rectangle lies is not lost.
  if (std::fabs(h) < NumZeroTolerance()) h = sign * NumZeroTolerance();
  return h;
}

HRESULT KalRectCmd::WriteRecord() {
  // Before the temporary element exists there is nothing to update, and that is not an error.
  if (!m_pRectGeometry) return S_OK;
  HRESULT hr = m_pRectGeometry->SetRectangle(&m_rect.rect);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalRectCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr)) return hr;
  int valid = 0, status = 0;
  G2dRectIsValid(&m_rect.rect, &valid, &status);
  if (status || !valid) return REPORT(E_FAIL);
  hr = CreateTempElement(PixCreateRectangle, &m_rect.rect, IID_IVexRectangleGeometry, m_pRectGeometry);
  if (FAILED(hr)) return hr;
  // While the rectangle is drawn by points, the new element is not made a sensing target.
  if (!m_committingStroke) SensingHelper()->SetTarget(nullptr);
  return S_OK;
}

// ---- Dynamics --------------------------------------------------------------------------------------------

HRESULT KalRectCmd::DoFeedBack() {
  // The drawing itself is done by OnIdle() while a stroke is active.
  if (m_bStrokeActive) {
    RestoreBitmap();
    return S_OK;
  }
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  RestoreBitmap();
  if (m_tracked[0] || m_tracked[1] || m_tracked[2] || m_committingStroke) {
    HRESULT hr = ShowDynamics(false);
    if (FAILED(hr)) return hr;
    SensingHelper()->SetupFeedBack(m_pView);
  }
  SensingHelper()->ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
  m_bDynamicsDrawn = TRUE;
  return S_OK;
}

HRESULT KalRectCmd::ShowDynamics(bool erase) {
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  tagGCurve2d curve{};
  unsigned char kind = G2D_KIND_RECT;
  int style = 0, weight = 0;
  COLORREF colour = m_crElement;
  if (m_pTempElement) {
    // The record is rebuilt and written to the element before it is drawn, so that the picture and
    // the element that would be committed agree. Points that make no rectangle clear the picture
    // instead of ending the command.
    HRESULT hr = BuildGeometry();
    if (hr == E_INVALIDARG) return m_dynamics.ClearElements(m_pView, 1);
    if (FAILED(hr) || FAILED(hr = WriteRecord())) return hr;
    curve = m_rect;
  } else {
    bool shown = false;
    HRESULT hr = FirstSidePreview(&curve, &shown);
    if (FAILED(hr)) return hr;
    if (!shown) return m_dynamics.ClearElements(m_pView, 1);
    kind = G2D_KIND_LINE, style = 1, colour = m_crConstruction;
  }
  return m_dynamics.DisplayElements(m_pView, 1, &curve, &kind, 1, &style, &weight, &colour);
}

// A construction line from the first corner: the first side while it is drawn, else the
// locked width (or height) where the rectangle will lie.
HRESULT KalRectCmd::FirstSidePreview(tagGCurve2d* line, bool* shown) {
  const tagGPosition2d& p0 = m_point[0];
  int status = 0;
  *shown = true;
  if (m_step == Step::WidthCorner) {
    if (FirstSideDegenerate()) {
      *shown = false;
      return S_OK;
    }
    // A locked angle without a locked width turns the line but keeps the pointer's distance: a
    // pointer at (3, 4) with angle 0 previews a line from (0, 0) to (5, 0).
    double direction = NumVector2dAngle(kXAxis, NumVector2dBetween(p0, m_point[1]));
    if (m_width.locked)
      G2dLineFromPointAngleLength(&line->line, &p0, m_angle.locked ? m_angle.value : direction, m_width.value, &status);
    else if (m_angle.locked)
      G2dLineFromPointAngleLength(&line->line, &p0, m_angle.value, NumDistance2d(p0, m_point[1]), &status);
    else
      G2dLineFromPoints(&line->line, &p0, &m_point[1], &status);
  } else if (m_width.locked) {
    G2dLineFromPointAngleLength(&line->line, &p0, m_angle.locked ? m_angle.value : 0.0, m_width.value, &status);
  } else if (m_height.locked) {
    // The height runs a quarter turn counter-clockwise from the width, so with angle 0 a height of
    // 2 is previewed from (0, 0) to (0, 2).
    double up = (m_angle.locked ? m_angle.value : 0.0) + M_PI / 2;
    G2dLineFromPointAngleLength(&line->line, &p0, up, m_height.value, &status);
  } else {
    *shown = false;
  }
  return status ? REPORT(E_FAIL) : S_OK;
}

// ---- Commit -------------------------------------------------------------------------------------------------

HRESULT KalRectCmd::CommitToDataBase() {
  HRESULT hr = Commit();
  LetGoOfPlaced(m_pRectGeometry);
  if (FAILED(hr)) m_placed[1] = false;
  // Runs after success and failure alike, so the locked values do not carry over to the next
  // rectangle. The result of the commit is kept for the caller.
  InitState();
  return hr;
}

HRESULT KalRectCmd::Commit() {
  // Nothing to place, or placing not wanted, counts as success.
  if (!m_bMakePermanent || !m_pTempElement) return S_OK;
  if (!m_pView || !m_pDocument || !m_pRectGeometry) return REPORT(E_POINTER);
  HRESULT hr = S_OK;
  if (m_committingStroke && FAILED(hr = WriteRecord())) return hr;
  return CommitPlacement(m_pTempElement);
}

// Locked values keep the placed rectangle through driving dimensions on its sides: the
// width on "l2", the height on "l3", the angle on "l0".
HRESULT KalRectCmd::PlaceDrivingDimensions() {
  // Reads the lock flags and m_heightSign, so it has to run before InitState() clears them. A
  // failure skips the remaining dimensions; those already placed are not removed here.
  HRESULT hr = S_OK;
  auto sides = COM_QUERY_AS(IVexNamedMembers, m_pTempElement, &hr);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> container;
  if (FAILED(hr = m_pView->GetContainer(IID_IUnknown, container.put_void()))) return REPORT(hr);
  // The side to measure on depends on whether the rectangle was drawn to the left of its first
  // side, which is when m_heightSign is 1.
  if (m_width.locked) hr = PlaceSideDimension(sides.get(), container.get(), "l2", false, m_heightSign == 1);
  if (SUCCEEDED(hr) && m_height.locked) hr = PlaceSideDimension(sides.get(), container.get(), "l3", false, true);
  if (SUCCEEDED(hr) && m_angle.locked) hr = PlaceSideDimension(sides.get(), container.get(), "l0", true, false);
  return hr;
}

HRESULT KalRectCmd::PlaceSideDimension(IVexNamedMembers* sides, IUnknown* container, const char* name, bool angle,
                                       bool otherSide) {
  tagVexSTRING holder{};
  HRESULT hr = EngStringInitA(&holder, name);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> member;
  hr = sides->GetNamedMember(&holder, member.put());
  // Freed before the result is examined, so that the error return below does not leak the string.
  EngStringFree(&holder);
  // Success codes other than S_OK count as failure too, and are turned into E_FAIL so that the
  // caller's FAILED() test sees them.
  if (hr != S_OK || !member) return REPORT(FAILED(hr) ? hr : E_FAIL);
  com::Ref<IUnknown> side = member.As<IUnknown>(IID_IVexLine2d, &hr);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> dimension;
  hr = angle ? PixPlaceLineAngleDimension(container, side.get(), 0, 0, 0, 0, dimension.put(), 0)
             : PixPlaceLineLengthDimension(container, side.get(), 0, 0, 0, 0, 1, dimension.put(), 0);
  if (FAILED(hr)) return REPORT(hr);
  // A locked value is kept: the dimension drives.
  if (auto placed = COM_QUERY_AS(IVexDimension, dimension.get())) {
    if (otherSide) placed->SetMeasureSide(1);
    hr = placed->SetDriving(VARIANT_TRUE);
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalRectCmd::ElementCleanup() {
  DropTempElement(m_pRectGeometry);
  return S_OK;
}

HRESULT KalRectCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  DeleteAndClear(m_pGuideLine);
  return S_OK;
}

// ---- Pointer and key input -------------------------------------------------------------------------------

void KalRectCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  // A stroke describes a whole rectangle, so it is possible only before a corner or value has been
  // given. Otherwise the button press does nothing more and the release counts as the click.
  if (m_step != Step::FirstCorner || m_width.locked || m_height.locked || m_angle.locked || !m_bAllowFreeForm) return;
  StartStroke(flags, point, &m_point[0], &m_holder[0], 0);
  m_bStrokeActive = TRUE;
}

void KalRectCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  // Repeated messages for an unmoved pointer are dropped before any sensing or redrawing.
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  DCToModel(point, &Current());
  if (m_bStrokeActive)
    FreeFormHelper()->OnPoint(flags, point);
  else
    m_tracked[Index()] = true;
  SensingHelper()->Locate(m_pView, point, 1);
  // Without a direction there is nothing to build yet, so the step is not run until the pointer
  // leaves the first corner.
  if (m_step == Step::WidthCorner && !m_committingStroke && FirstSideDegenerate()) return;
  Transition();
}

void KalRectCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  if (m_pValueRibbon) m_pValueRibbon->SetCurrentFocus();
  RestoreBitmap();
  // Remembered before the click is handled, since unlocking a value later puts the freed point
  // back at the last pointer position.
  m_lastPointer.Remember(flags, point);
  int handled = 0;
  EndStroke(flags, Current(), kVexStrokeRect, m_committingStroke, true, &handled, 1);
  // When the stroke has dealt with the release, it must not be taken as a corner as well.
  // Otherwise the release is an ordinary click.
  if (handled) return;
  tagGPosition2d click{};
  DCToModel(point, &click);
  SetInputPoint(click);
  SensingHelper()->Locate(m_pView, point, 0);
  if (m_step == Step::WidthCorner && FirstSideDegenerate()) {
    m_placed[1] = false;  // the end of the first side can not lie on its start
    return;
  }
  Transition();
}

void KalRectCmd::ResetAfterRightClick() {
  m_tracked[0] = m_placed[0] = false;
  ResetCommand();
}

void KalRectCmd::OnKeyDown(UINT key, UINT repeat, UINT flags) { m_shiftHeld = key == VK_SHIFT ? 1 : 0; }

void KalRectCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  VexMsgTarget::OnKeyUp(key, repeat, flags);
  if (key == VK_SHIFT) m_shiftHeld = false;
}

// ---- Typed values ----------------------------------------------------------------------------------------

bool KalRectCmd::IsField(Value which, WPARAM fieldId) const {
  // A field missing from the ribbon matches nothing, so its id is not compared.
  switch (which) {
    case Value::Width: return m_widthField.present && fieldId == m_widthField.id;
    case Value::Height: return m_heightField.present && fieldId == m_heightField.id;
    case Value::Angle: return m_angleField.present && fieldId == m_angleField.id;
  }
  return false;
}

KalLockedValue& KalRectCmd::Stored(Value which) {
  return which == Value::Width ? m_width : which == Value::Height ? m_height : m_angle;
}

UINT KalRectCmd::FieldId(Value which) const {
  return which == Value::Width ? m_widthField.id : which == Value::Height ? m_heightField.id : m_angleField.id;
}

LRESULT KalRectCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return 0;
  for (Value which : {Value::Height, Value::Width, Value::Angle}) {
    if (!IsField(which, fieldId)) continue;
    double value = 0.0;
    // If the ribbon cannot deliver the value, the earlier lock stays as it was.
    if (FAILED(m_pValueRibbon->GetDoubleValue(FieldId(which), &value))) return 0;
    TypedValue(which, value);
    return 0;
  }
  return 0;
}

// A typed width or height is taken by its size and a zero one refused; an angle is taken
// as typed. The value is locked and acts through the geometry step.
HRESULT KalRectCmd::TypedValue(Value which, double value) {
  KalLockedValue& stored = Stored(which);
  UINT field = FieldId(which);
  if (which != Value::Angle) {
    value = TakeTypedSize(field, value);
    if (value == 0.0) {
      // A refused zero restores the earlier state: a width locked at 5 stays locked at 5, while a
      // width that was never given stays free with the value 0.
      stored.locked = stored.value != 0.0;
      RefuseTypedValue(field, stored.value, stored.locked);
      return S_OK;
    }
  }
  // The value is stored before the client is told and the step is run, as the geometry reads it
  // from here.
  stored = KalLockedValue{value, true};
  if (m_pClient) m_pClient->ValueEntered(static_cast<LONG>(field), value);
  return Transition();
}

LRESULT KalRectCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  for (Value which : {Value::Height, Value::Width, Value::Angle}) {
    if (!IsField(which, fieldId)) continue;
    // Value and lock are cleared together; the refusal of a typed zero relies on an unlocked value
    // being 0.
    Stored(which) = KalLockedValue{};
    if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(FieldId(which), 0.0, 0, 1);
    // The point the value stood for follows the pointer again.
    if (which == Value::Height)
      TakeLastPointer(m_tracked[2] ? 2 : 1);
    else
      TakeLastPointer(m_tracked[1] ? 1 : 0);
    Transition();
    return 0;
  }
  return 0;
}

void KalRectCmd::TakeLastPointer(int index) {
  // Clearing the placed flag makes SetState() ask for this point again, and clearing the held flag
  // lets the next click set it. If no pointer position is known yet, the old coordinates remain.
  m_placed[index] = false;
  m_held[index] = false;
  if (!m_lastPointer.Known()) return;
  DCToModel(m_lastPointer.Point(), &m_point[index]);
}

// ---- Key point of the solver -----------------------------------------------------------------------------

HRESULT KalRectCmd::FollowMovingPoint() {
  // Rebuilds the record from the point the solver has moved. A position that makes no rectangle is
  // accepted, so that the solve is not broken off by a passing state.
  HRESULT hr = BuildGeometry();
  return hr == E_INVALIDARG ? S_OK : hr;
}

// ---- Placement interface ------------------------------------------------------------------------------

// The value fields in the order of the kinds a client names them by.
std::array<KalPlace::ValueField, 3> KalRectCmd::ValueFields() {
  // Each entry ties a ribbon control and its unit to the member pair that receives the field's id
  // and presence. Reordering the entries would change which value a client addresses.
  return {{{&m_widthField.id, &m_widthField.present, IDC_RECT_WIDTH, UOM_TYPE_LENGTH},
           {&m_heightField.id, &m_heightField.present, IDC_RECT_HEIGHT, UOM_TYPE_LENGTH},
           {&m_angleField.id, &m_angleField.present, IDC_RECT_ANGLE, UOM_TYPE_ANGLE}}};
}
