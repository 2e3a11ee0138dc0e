/*
 * Mirrors the selected elements about a line that is picked, snapped to an axis through the
 * selection's centre, drawn through two points or given by a typed angle. Whatever the source, the
 * line ends up in m_first and m_second, from which GetTransform builds the matrix. The input
 * handlers set these points, mark m_bChanged and, once the line is complete, m_bCommitPending, and
 * only then call UpdateDynamics. NextState leads from gathering to the line and on to the second
 * point, and in copy mode back to the line. MeasureSelection has to run before snapping, which
 * depends on the centre and extents it sets.
 */
#include "kalmirror.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "moverids.h"
#include "planar/lines.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalMirrorCmd, ManipulateTarget, CLSID_KalMirrorCmd, kMirrorProgId)

BEGIN_MESSAGE_MAP(KalMirrorCmd, ManipulateTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
END_MESSAGE_MAP()

namespace {

constexpr double kMirrorTwoPi = 2.0 * std::numbers::pi;
// Without a view window the candidates reach this far from the range centre.
constexpr double kMirrorDefaultHalfExtent = 100.0;

}  // namespace

KalMirrorCmd::KalMirrorCmd() = default;

KalMirrorCmd::~KalMirrorCmd() {
  ReleaseFeedbackElement();
  ReleaseAxisElement();
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalMirrorCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitManipulation(kMirror, true, document, view, arguments, IDD_MIRROR_RIBBON,
                                {{IDC_MIRROR_ANGLE, UOM_TYPE_ANGLE}});
  if (FAILED(hr)) return hr;
  static constexpr UINT kPromptIds[] = {IDS_PROMPT_GATHER, IDS_PROMPT_MIRROR_LINE, IDS_PROMPT_MIRROR_SECOND};
  if (FAILED(hr = LoadPrompts(3, kPromptIds, m_prompts))) return REPORT(hr);
  // The angle and its typed flag are set before ResetInput, which writes both to the ribbon.
  m_dAngle = 0.0;
  m_second = {0.0, 0.0};
  m_bAngleTyped = m_bPointerMoved = false;
  ResetInput();
  UpdatePrompt();
  m_bLineLocated = false;
  ReleaseAxisElement();
  // The zone is a distance in device pixels; 3 is used when the preference cannot be read.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&m_nZone))) m_nZone = 3;
  // LocateLine counts on this restriction: it reports an element without IVexLine2d as an error.
  if (FAILED(hr = m_lineLocator.SetInterface(IID_IVexLine2d))) return REPORT(hr);
  return S_OK;
}

void KalMirrorCmd::ResetInput() {
  RestartSteps(Step::kLine);
  m_bDynamicsRunning = m_bCommitPending = false;
  m_nAxisSnap = kNoSnap;
  // Set so that HasFeedback answers yes at the line step before the pointer has moved.
  m_bChanged = true;
  m_bCandidatesDrawn = false;
  ClearSensing();
  ReleaseFeedbackElement();
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_MIRROR_ANGLE, m_dAngle, m_bAngleTyped, 1);
}

void KalMirrorCmd::ReleaseAxisElement() {
  m_pAxisElement.reset();
}

HRESULT KalMirrorCmd::WakeUp(LONG flags) {
  HRESULT hr = ManipulateTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  // While gathering, the selection can still change; NextState measures it when that step ends.
  if (CurrentStep() != Step::kGather) MeasureSelection();
  return S_OK;
}

// The angle field follows the second point once per idle period, not on every pointer move.
HRESULT KalMirrorCmd::OnIdle(LONG count) {
  HRESULT hr = ManipulateTarget::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  if (m_bPointerMoved && m_pValueRibbon && CurrentStep() == Step::kSecondPoint) {
    m_pValueRibbon->SetDoubleValue(IDC_MIRROR_ANGLE, m_dAngle, 0);
    m_pValueRibbon->SetCurrentFocus();
    // Cleared so that idle periods without a new move neither rewrite the field nor take the
    // focus.
    m_bPointerMoved = false;
  }
  return 1;
}

// ---- The select set and the view ---------------------------------------------------------------

void KalMirrorCmd::MeasureSelection() {
  // The range starts inverted, so the first element replaces all four values. Ranges (0,0)-(4,2)
  // and (6,0)-(10,8) join to (0,0)-(10,8), with the centre at (5,4). If no element gives a range,
  // x0 stays above x1 and the earlier centre is kept.
  double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
  for (const com::Ref<IUnknown>& element : VexSelectedElements(m_pSelectSet)) {
    com::Ref<IVexElementUpdate> update;
    double ex0 = 0, ey0 = 0, ex1 = 0, ey1 = 0;
    if (SUCCEEDED(element->QueryInterface(IID_IVexElementUpdate, reinterpret_cast<void**>(update.put()))) &&
        SUCCEEDED(update->GetRange2d(&ex0, &ey0, &ex1, &ey1))) {
      x0 = std::min(x0, ex0), y0 = std::min(y0, ey0), x1 = std::max(x1, ex1), y1 = std::max(y1, ey1);
    }
  }
  if (x0 <= x1) m_rangeCentre = {(x0 + x1) / 2, (y0 + y1) / 2};
  if (FAILED(KalPrefsTessel().GetToleranceZone(&m_nZone))) m_nZone = 3;
  double length = 0.0;
  // The snapping distance in model units; it depends on the zoom and keeps its earlier value if
  // the conversion fails.
  if (SUCCEEDED(DCToModel(static_cast<double>(m_nZone), &length))) m_dZoneLength = length;
  MeasureView();
}

double KalMirrorCmd::MeasureView() {
  HWND window = nullptr;
  RECT client{};
  tagGPosition2d corner0{}, corner1{};
  if (!m_pView || FAILED(m_pView->GetWindow(&window)) || !window || !GetClientRect(window, &client) ||
      FAILED(DCToModel(POINT{0, 0}, &corner0)) || FAILED(DCToModel(POINT{client.right, client.bottom}, &corner1))) {
    m_dHalfWidth = m_dHalfHeight = kMirrorDefaultHalfExtent;
    return 0.0;
  }
  // A sixth of the view each way makes a candidate line span a third of it. A view of 120 by 90
  // units gives half extents of 20 and 15, and the returned length is 4 * 20 + 6 * 15 = 170.
  m_dHalfWidth = std::fabs(corner1.x - corner0.x) / 6;
  m_dHalfHeight = std::fabs(corner1.y - corner0.y) / 6;
  return 4 * m_dHalfWidth + 6 * m_dHalfHeight;
}

HRESULT KalMirrorCmd::LocateLine(POINT point) {
  // The earlier line is forgotten first, so each result other than S_OK leaves no line located.
  // S_FALSE means that there is no line to take here, which is not an error.
  m_bLineLocated = false;
  ReleaseAxisElement();
  // A point sensed on a key point or where two elements meet is the mirror line's first
  // point, not a pick of the line under it.
  LONG sensed = kVexSensedNothing, second = kVexSensedNothing;
  // Reads what was sensed for the first point, so the callers run SnapPoint for the same position
  // before this method.
  m_holder[0].GetConstraintsType(&sensed, &second);
  if (sensed == kVexSensedKeyPoint || sensed == kVexSensedOnTwoElements) return S_FALSE;
  HRESULT hr = m_lineLocator.LocateElements(m_pView, 2, point, m_nZone);
  IUnknown* element = hr == S_OK ? m_lineLocator.GetElement(0) : nullptr;
  m_lineLocator.Clear();
  if (FAILED(hr)) return REPORT(hr);
  if (!element) return S_FALSE;
  com::Ref<IVexLine2d> line;
  G2dLine record{};
  if (FAILED(hr = element->QueryInterface(IID_IVexLine2d, reinterpret_cast<void**>(line.put()))) ||
      FAILED(hr = line->GetCurve(&record)))
    return REPORT(hr);
  int status = 0;
  // The picked line's end points become the two points of the mirror line, as if both had been
  // given.
  G2dLineEndPoints(&record, &m_first, &m_second, &status);
  if (status) return E_FAIL;
  m_bLineLocated = true;
  m_pAxisElement = com::Ref<IUnknown>(element);
  return S_OK;
}

// ---- The base's questions ----------------------------------------------------------------------

HRESULT KalMirrorCmd::NextState() {
  switch (CurrentStep()) {
    case Step::kGather:
      // Measured only when gathering was really left, since the selection is then settled.
      if (LeaveGathering(Step::kLine, FirstStepMachine::kOffered)) MeasureSelection();
      return S_OK;
    case Step::kLine:
      GoTo(Step::kSecondPoint);
      return S_OK;
    case Step::kSecondPoint:
      // Without copies the step stays where it is; with copies another mirror line can be given.
      if (!m_bCopyMode) return S_OK;
      GoTo(Step::kLine);
      MeasureSelection();  // the copies are the select set now
      return UpdateDynamics();
    default:
      return E_FAIL;
  }
}

HRESULT KalMirrorCmd::UpdatePrompt() {
  if (m_bAsleep) return S_OK;
  // The step is the index into m_prompts, which has no text for a step past the second point.
  if (CurrentStep() > Step::kSecondPoint) return E_FAIL;
  return SetPrompt(m_prompts[static_cast<int>(CurrentStep())]);
}

int KalMirrorCmd::IsReadyToTransform() {
  // An axis, two distinct points or a picked line each define the mirror. The answer is then
  // m_bChanged, so an unchanged mirror is not worked out again; with none of them the elements are
  // shown untransformed.
  if (m_nAxisSnap != kNoSnap) return m_bChanged;
  if (CurrentStep() == Step::kSecondPoint && !NumPoints2dEqual(m_first, m_second)) return m_bChanged;
  if (m_bLineLocated) return m_bChanged;
  ShowUntransformed();
  return 0;
}

// At the line step there is feedback only after a change; at the second point there is always a
// line to draw.
int KalMirrorCmd::HasFeedback() { return (CurrentStep() == Step::kLine && m_bChanged) || CurrentStep() == Step::kSecondPoint; }

HRESULT KalMirrorCmd::GetTransform(Transform3d* out) {
  if (!out) return E_POINTER;
  const tagGPosition2d direction{m_second.x - m_first.x, m_second.y - m_first.y};
  // Mirroring turns directions by twice the line's angle: a line at 45 degrees gives 90 and takes
  // (1,0) to (0,1) when it passes through the origin. The same line at 225 degrees gives 450,
  // which the next step brings back to 90.
  double turn = std::fabs(2 * NumVector2dAngle(tagGPosition2d{1.0, 0.0}, direction));
  if (turn > kMirrorTwoPi) turn = std::fmod(turn, kMirrorTwoPi);
  m_dTurnAngle = turn;
  *out = NumMatrix3dFrom2d(NumMatrix2dMirror(direction, m_first));
  return S_OK;
}

// A picked line, not an axis snapped to or given by points, ties the mirrored copies.
IUnknown* KalMirrorCmd::MirrorAxisElement() {
  return m_bLineLocated && m_nAxisSnap == kNoSnap ? m_pAxisElement.get() : nullptr;
}

// ---- Feedback ----------------------------------------------------------------------------------

HRESULT KalMirrorCmd::DrawFeedback() {
  // Measured at each drawing, so the lines follow the current zoom and window size.
  const double length = MeasureView();
  if (CurrentStep() == Step::kLine && !m_bLineLocated) return DrawCandidates(length);
  tagGCurve2d line{};
  int status = 0;
  if (m_bLineLocated) {
    const tagGPosition2d direction{m_second.x - m_first.x, m_second.y - m_first.y};
    // Drawn to both sides of m_first, beyond the picked line's own ends, because the mirror acts
    // along its whole extension.
    G2dLineFromPointDirection(&line.line, &m_first, &direction, -length, length, &status);
  } else {
    G2dLineFromPoints(&line.line, &m_first, &m_second, &status);
    // Only kept here; OnIdle later copies it to the ribbon.
    m_dAngle = NumVector2dAngle(tagGPosition2d{1.0, 0.0}, tagGPosition2d{m_second.x - m_first.x, m_second.y - m_first.y});
  }
  if (status) return E_FAIL;
  HRESULT hr = S_OK;
  if (!m_bLineLocated && FAILED(hr = SetFeedbackLine(line.line))) return hr;
  const unsigned char kind = G2D_KIND_LINE;
  // The one-element vectors live only until this call ends, so DisplayElements must not keep their
  // pointers.
  return m_feedback.DisplayElements(m_pView, 1, &line, &kind, 1, std::vector<int>{1}.data(),
                                    std::vector<int>{0}.data(), std::vector<COLORREF>{0}.data());
}

// The horizontal and vertical lines through the range centre; the one snapped to is drawn
// heavier.
HRESULT KalMirrorCmd::DrawCandidates(double) {
  tagGCurve2d curves[2] = {};
  int status = 0, failed = 0;
  const tagGPosition2d across{1.0, 0.0}, up{0.0, 1.0};
  G2dLineFromPointDirection(&curves[0].line, &m_rangeCentre, &across, -m_dHalfWidth, m_dHalfWidth, &status);
  // Collected after each call, because the second call writes to the same status.
  failed |= status;
  G2dLineFromPointDirection(&curves[1].line, &m_rangeCentre, &up, -m_dHalfHeight, m_dHalfHeight, &status);
  failed |= status;
  if (failed) return E_FAIL;
  const unsigned char kinds[2] = {G2D_KIND_LINE, G2D_KIND_LINE};
  const bool horizontal = m_nAxisSnap == kHorizontalAxis, vertical = m_nAxisSnap == kVerticalAxis;
  const int styles[2] = {horizontal ? 0 : 1, vertical ? 0 : 1};
  const int weights[2] = {horizontal ? 1 : 0, vertical ? 1 : 0};
  const COLORREF colours[2] = {0, 0};
  return m_feedback.DisplayElements(m_pView, 1, curves, kinds, 2, styles, weights, colours);
}

// ---- Input -------------------------------------------------------------------------------------

void KalMirrorCmd::SnapToAxis() {
  // The previous axis is kept for comparison: sliding along the same axis gives the same mirror
  // and must not count as a change.
  const int before = m_nAxisSnap;
  // The vertical axis is tried first and so wins near the centre, where both would fit. With the
  // centre at (5,4), a zone of 0.3 and a half height of 15, the point (5.2,10) is 0.2 and 6 away
  // and snaps to (5,10).
  if (std::fabs(m_first.x - m_rangeCentre.x) <= m_dZoneLength &&
      std::fabs(m_first.y - m_rangeCentre.y) <= m_dHalfHeight) {
    if (before != kVerticalAxis) m_bChanged = true;
    m_nAxisSnap = kVerticalAxis;
    m_first.x = m_second.x = m_rangeCentre.x;
    // One unit further along the axis is enough, as only the direction counts; here m_second
    // becomes (5,11).
    m_second.y = m_first.y + 1.0;
  } else if (std::fabs(m_first.y - m_rangeCentre.y) <= m_dZoneLength &&
             std::fabs(m_first.x - m_rangeCentre.x) <= m_dHalfWidth) {
    if (before != kHorizontalAxis) m_bChanged = true;
    m_nAxisSnap = kHorizontalAxis;
    m_first.y = m_second.y = m_rangeCentre.y;
    m_second.x = m_first.x + 1.0;
  } else {
    // Leaving an axis is a change, and so is the first pass after a reset, when the candidates
    // have not been drawn yet.
    if (before != kNoSnap || !m_bCandidatesDrawn) m_bChanged = m_bCandidatesDrawn = true;
    m_nAxisSnap = kNoSnap;
  }
}

void KalMirrorCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!TakePointer(point)) return;
  if (CurrentStep() != Step::kLine && CurrentStep() != Step::kSecondPoint) HideDraftingMachine();
  ManipulateTarget::OnMouseMove(flags, point);
  tagGPosition2d model{};
  if (!InputPoint(point, &model)) return;
  // Must come before LocateLine, which looks at what was sensed; 0 stands for the first point and
  // 1 for the second.
  if (CurrentStep() == Step::kLine || CurrentStep() == Step::kSecondPoint) SnapPoint(point, &model, CurrentStep() == Step::kLine ? 0 : 1);
  if (CurrentStep() == Step::kLine) {
    const bool wasLocated = m_bLineLocated;
    if (LocateLine(point) == S_OK) {
      m_bChanged = true;
    } else {
      // Losing a located line is itself a change. This is assigned before SnapToAxis, which may
      // still set the flag but never clears it.
      m_bChanged = wasLocated;
      m_first = model;
      SnapToAxis();
    }
  } else if (CurrentStep() == Step::kSecondPoint) {
    m_bChanged = true;
    m_second = model;
  }
  UpdateDynamics();
  // The move has been handled, so later questions from the base find nothing new until the next
  // input.
  m_bChanged = false;
}

void KalMirrorCmd::OnLButtonUp(UINT flags, CPoint point) {
  ManipulateTarget::OnLButtonUp(flags, point);
  tagGPosition2d model{};
  if (!InputPoint(point, &model)) return;
  if (CurrentStep() == Step::kLine || CurrentStep() == Step::kSecondPoint) SnapPoint(point, &model, CurrentStep() == Step::kLine ? 0 : 1);
  bool refused = false;
  if (CurrentStep() == Step::kLine) {
    // A picked line or a snapped axis is already a whole mirror line, so a single click commits
    // it. The snap is the one left by the last pointer move; a click does not work it out again.
    if (LocateLine(point) == S_OK || m_nAxisSnap != kNoSnap) m_bCommitPending = true;
    else m_first = model;
  } else if (CurrentStep() == Step::kSecondPoint) {
    m_second = model;
    // Two equal points give no direction, so the click is refused with a beep and nothing is
    // committed.
    refused = NumPoints2dEqual(m_second, m_first) != 0;
    if (refused) MessageBeep(static_cast<UINT>(-1));
    else m_bCommitPending = true;
  }
  m_bChanged = true;
  if (FAILED(UpdateDynamics())) return;
  // The line is complete without a second point, so that step is passed over. Otherwise NextState
  // would go from the line step to the second point and wait for a click that is not needed.
  if (CurrentStep() == Step::kLine && (m_bLineLocated || m_nAxisSnap != kNoSnap)) GoTo(Step::kSecondPoint);
  if (refused) {
    GoTo(Step::kLine);  // the first point is given again
  } else {
    NextState();
  }
  UpdatePrompt();
}

void KalMirrorCmd::ValueTyped(UINT fieldId, double angle) {
  // An angle needs a first point to turn about, so it is taken only at the second point step.
  if (fieldId != IDC_MIRROR_ANGLE || CurrentStep() != Step::kSecondPoint) return;
  m_dAngle = angle;
  m_bAngleTyped = true;
  // Places the second point one unit from the first at the typed angle, in radians: from (3,2),
  // half of pi gives (3,3). The points are therefore distinct, and the entry commits without a
  // click.
  m_second = {m_first.x + std::cos(angle), m_first.y + std::sin(angle)};
  m_bCommitPending = m_bChanged = true;
  if (FAILED(UpdateDynamics())) return;
  NextState();
  UpdatePrompt();
}

// ---- The commit --------------------------------------------------------------------------------

HRESULT KalMirrorCmd::Commit() {
  ClearSensing();
  const HRESULT hr = CommitThenGoOn();
  // In copy mode the command goes on, so the display is brought up to date for the next mirror
  // line; a failed commit is returned as it is.
  return FAILED(hr) || !m_bCopyMode ? hr : UpdateDynamics();
}
