/*
 * Lays copies of a selection around a centre, with optional rings along each radius. Pointer moves
 * store candidate points and clicks advance the state from centre, through an optional picked
 * sweep end, to the finished pattern; typed values and the options dialog change the same members
 * and redraw. Sweep and sweep end describe one thing: ComputeSweepEnd derives the point from the
 * angle, and AppendSweep derives the angle from the point while it is being picked. Cells supplies
 * both the preview and the commit, so the two place their copies alike.
 */
#include "cirmatrixcmd.h"

#include <cmath>
#include <numbers>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kaltempelement.h"
#include "daxutil/UHELPERS.h"
#include "patternerids.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(CirMatrixCmd, KalMatrix, CLSID_CirMatrixCmd, kCirMatrixProgId)

BEGIN_MESSAGE_MAP(CirMatrixCmd, KalMatrix)
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_COMMAND(IDC_CIRPATTERN_OPTIONS, OnOptions)
  ON_COMMAND(IDC_CIRPATTERN_FINISH, OnFinish)
END_MESSAGE_MAP()

namespace {

// Compared with == throughout, so a sweep counts as a full turn just when it holds this very
// double; AppendSweep assigns the constant itself when a picked end closes the circle.
constexpr double kFullTurn = 6.283185307179586;

G2dLine LineBetween(const tagGPosition2d& from, const tagGPosition2d& to, int* status) {
  G2dLine line{};
  G2dLineFromPoints(&line, &from, &to, status);
  return line;
}

tagGCurve2d AsCurve(const G2dLine& line) {
  tagGCurve2d curve{};
  curve.line = line;
  return curve;
}

}  // namespace

CirMatrixCmd::CirMatrixCmd() { CirMatrixCmd::CmdInit(); }

CirMatrixCmd::~CirMatrixCmd() { DeleteSweepArc(); }

HRESULT CirMatrixCmd::CmdInit() {
  return SetPatternTexts(IDS_CIRPATTERN_EMPTY, IDS_UNDO_CIRPATTERN);
}

HRESULT CirMatrixCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMatrix::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  // Input starts at the centre rather than the origin, because SetupPattern supplies the origin
  // from the selection.
  SetState(Input::kCentre);
  return S_OK;
}

HRESULT CirMatrixCmd::Sleep(LONG flags) {
  // A sleep that is not final keeps the arc, so it is still there as a snapping target afterwards;
  // the destructor deletes it as well.
  if (flags & kVexFinalSleep) DeleteSweepArc();
  return KalMatrix::Sleep(flags);
}

void CirMatrixCmd::DeleteSweepArc() { DeleteAndClear(m_pSweepArc); }

HRESULT CirMatrixCmd::SetupPattern() {
  HRESULT hr = KalMatrix::SetupPattern();
  // m_centre is read after the base class's setup and becomes the reference point that is carried
  // round. It is not the centre of rotation, which is m_patternCentre.
  m_origin = m_centre;
  m_bOriginSet = true;
  return hr;
}

HRESULT CirMatrixCmd::FitToPoints() { return S_OK; }

HRESULT CirMatrixCmd::CreateRibbon() {
  return BuildValueRibbon(IDD_CIRPATTERN_RIBBON, {{IDC_CIRPATTERN_SWEEP, UOM_TYPE_ANGLE},
                                                 {IDC_CIRPATTERN_SPACING, UOM_TYPE_LENGTH},
                                                 {IDC_CIRPATTERN_COUNT, VexRibbon::kNumber},
                                                 {IDC_CIRPATTERN_RINGS, VexRibbon::kNumber}});
}

HRESULT CirMatrixCmd::UpdateRibbon() {
  if (!m_pValueRibbon) return REPORT(E_FAIL);
  // The ring spacing is taken from m_width at each refresh of the ribbon, so a typed spacing lasts
  // until the next call.
  m_ringSpacing = m_width;
  ShowValue(IDC_CIRPATTERN_SWEEP, m_sweep);
  ShowValue(IDC_CIRPATTERN_COUNT, m_copies);
  ShowValue(IDC_CIRPATTERN_RINGS, m_rings);
  ShowValue(IDC_CIRPATTERN_SPACING, m_ringSpacing);
  m_pValueRibbon->SetCurrentFocus();
  EnableRings();
  return S_OK;
}

void CirMatrixCmd::EnableRings() {
  if (!m_pValueRibbon) return;
  for (UINT id : {IDC_CIRPATTERN_RINGS, IDC_CIRPATTERN_SPACING})
    if (CWnd* field = m_pValueRibbon->GetDlgItem(id)) field->EnableWindow(m_options.ringMode != 0);
}

void CirMatrixCmd::SetState(Input state) {
  m_state = static_cast<int>(state);
  // Indexed by the state's number, so the order must follow the Input enumerators.
  static constexpr UINT kPrompts[] = {IDS_CIRPATTERN_ORIGIN, IDS_CIRPATTERN_CENTRE, IDS_CIRPATTERN_SWEEP_END, 0};
  ShowPrompt(kPrompts[m_state]);
}

HRESULT CirMatrixCmd::OnIdle(LONG count) {
  HRESULT hr = KalMatrix::OnIdle(count);
  if (FAILED(hr)) return hr;
  if (State() == Input::kSweepEnd) ShowValue(IDC_CIRPATTERN_SWEEP, m_sweep);
  // Showing the sensing sets this flag; the focus then goes back to the ribbon once, so that
  // typing still reaches its fields.
  if (m_bSensingShown && m_pValueRibbon) {
    m_pValueRibbon->SetCurrentFocus();
    m_bSensingShown = false;
  }
  return 1;
}

// ---- Cells ---------------------------------------------------------------------------------------

HRESULT CirMatrixCmd::ComputeSweepEnd() {
  // A zero sweep has no direction to end in, so the end is marked as missing, and CanMakeCells
  // then refuses to make copies.
  if (m_sweep == 0.0) {
    m_bEndSet = false;
    return S_OK;
  }
  if (m_sweep == kFullTurn) {
    // The end is copied from the origin instead of being calculated, so no rounding can open a gap
    // between the two.
    m_sweepEnd = m_origin;
    m_bEndSet = true;
    return S_OK;
  }
  int status = 0;
  // The radius to the origin is turned by the sweep at unchanged length: centre (0, 0), origin
  // (10, 0) and a quarter turn give the end (0, 10). Each step runs only while status is zero, so
  // the first failure skips the rest.
  const G2dLine radius = LineBetween(m_patternCentre, m_origin, &status);
  double angle = 0.0, length = 0.0;
  if (!status) G2dLineAngle(&radius, &angle, &status);
  if (!status) G2dLineLength(&radius, &length, &status);
  G2dLine swept{};
  if (!status) G2dLineFromPointAngleLength(&swept, &m_patternCentre, angle + m_sweep, length, &status);
  if (!status) G2dLineEndPoint(&swept, 1, &m_sweepEnd, &status);
  if (status) return REPORT(E_FAIL);
  m_bEndSet = true;
  return S_OK;
}

bool CirMatrixCmd::CanMakeCells() const {
  // One position and one ring would be the selection itself. While the end is being picked just
  // the sweep is shown, and a centre lying on the origin or on the end leaves no radius to work
  // with.
  if (m_copies <= 1 && m_rings <= 1) return false;
  if (!m_bOriginSet || !m_bCentreSet || !m_bEndSet || State() == Input::kSweepEnd) return false;
  return !NumPoints2dEqual(m_patternCentre, m_origin) && !NumPoints2dEqual(m_patternCentre, m_sweepEnd);
}

// Each position along the sweep (the selection's own excluded) and, with rings, the copies
// along each position's radius, the selection's own position included.
std::vector<CirMatrixCmd::Cell> CirMatrixCmd::Cells() const {
  std::vector<Cell> cells;
  // A full turn is divided by the number of copies, since a last copy at 360 degrees would cover
  // the first: 6 copies stand 60 degrees apart. A partial sweep has a copy at both ends: 4 copies
  // over 90 degrees stand at 0, 30, 60 and 90. The test for more than one copy avoids dividing by
  // zero.
  const double step = m_sweep == kFullTurn ? m_sweep / m_copies : m_copies > 1 ? m_sweep / (m_copies - 1) : 0.0;
  const double sign = m_options.ringMode == 1 ? -1.0 : 1.0;
  const double u0 = std::atan2(m_origin.y - m_patternCentre.y, m_origin.x - m_patternCentre.x);
  const double r = std::hypot(m_origin.x - m_patternCentre.x, m_origin.y - m_patternCentre.y);
  for (unsigned i = 0; i < m_copies; ++i) {
    const double u = u0 + i * step;
    // Cells hold shifts from the origin, not positions: with centre (0, 0), origin (10, 0) and u
    // at 90 degrees, the shift is (-10, 10) and the turn 90 degrees.
    const double mx = m_patternCentre.x + r * std::cos(u) - m_origin.x;
    const double my = m_patternCentre.y + r * std::sin(u) - m_origin.y;
    if (i > 0) cells.push_back({mx, my, u - u0});
    if (m_options.ringMode == 0 || m_rings <= 1) continue;
    // Ring 0 is the position already handled above, so j starts at 1. Continuing that example
    // outward with spacing 2, ring 1 has the shift (-10, 12). With 4 copies and 3 rings there are
    // 3 + 4 * 2 = 11 cells.
    for (unsigned j = 1; j < m_rings; ++j) {
      const double out = sign * j * m_ringSpacing;
      cells.push_back({mx + out * std::cos(u), my + out * std::sin(u), u - u0});
    }
  }
  return cells;
}

HRESULT CirMatrixCmd::CommitPattern() {
  if (!CanMakeCells()) return S_OK;
  const std::vector<Cell> cells = Cells();
  if (cells.empty()) return S_OK;
  // CopyPattern takes three parallel arrays, so entry n of each must belong to the same cell.
  std::vector<double> dx, dy, angle;
  for (const Cell& cell : cells) {
    dx.push_back(cell.dx);
    dy.push_back(cell.dy);
    angle.push_back(cell.angle);
  }
  // The copies turn about the selection's reference point, as the preview shows them.
  return CopyPattern(static_cast<int>(cells.size()), dx.data(), dy.data(), angle.data(), &m_origin);
}

HRESULT CirMatrixCmd::ShowPattern() {
  switch (State()) {
    case Input::kOrigin: return S_OK;
    case Input::kCentre:
      // While the centre is being picked the end depends on where the centre now lies, so it is
      // derived again before each redraw.
      if (!m_bOriginSet || !m_bCentreSet) return S_OK;
      if (HRESULT hr = ComputeSweepEnd(); FAILED(hr)) return hr;
      return RedrawPattern();
    default: return RedrawPattern();
  }
}

HRESULT CirMatrixCmd::BuildPatternDynamics() {
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  // Without both points, empty lists are passed on, so no sweep or boxes are put in the preview.
  if (State() == Input::kOrigin || !m_bOriginSet || !m_bCentreSet) return ShowCurves(curves, kinds);
  if (FAILED(AppendSweep(curves, kinds))) return REPORT(E_FAIL);
  if (CanMakeCells()) {
    for (const Cell& cell : Cells()) {
      // The box turns about m_origin and shifts by the cell's offset, with the same pivot that
      // CommitPattern hands to CopyPattern.
      const tagGMatrix2d m = NumMatrix2dMultiply(NumMatrix2dRotationAbout(cell.angle, m_origin),
                                                 NumMatrix2dTranslation({cell.dx, cell.dy}));
      tagGCurve2d box{};
      if (FAILED(MovedBox(m, &box))) return E_FAIL;
      curves.push_back(box);
      kinds.push_back(G2D_KIND_RECT);
    }
  }
  return ShowCurves(curves, kinds);
}

// The sweep: the circle through the origin for a full turn, else the arc from the origin to
// the end of the sweep with its two radii.
HRESULT CirMatrixCmd::AppendSweep(std::vector<tagGCurve2d>& curves, std::vector<unsigned char>& kinds) {
  int status = 0;
  const double radius = std::hypot(m_origin.x - m_patternCentre.x, m_origin.y - m_patternCentre.y);
  const bool picking = State() == Input::kSweepEnd;
  // While picking, the angle is not known yet, so a full turn is recognised by the end lying on
  // the origin; otherwise the stored sweep decides.
  const bool full = picking ? m_bEndSet && NumPoints2dEqual(m_sweepEnd, m_origin) : m_sweep == kFullTurn;
  if (full || !m_bEndSet) {
    if (!full) return S_OK;
    tagGCurve2d circle{};
    // The axes are full lengths, hence twice the radius.
    G2dEllipseFromCenterAxes(&m_patternCentre, 2 * radius, 2 * radius, 0.0, &circle.ellipse, &status);
    if (status) return E_FAIL;
    curves.push_back(circle);
    kinds.push_back(G2D_KIND_ELLIPSE);
    if (picking) m_sweep = kFullTurn;
  } else {
    tagGCurve2d arc{};
    G2dArcFromCenterStartEnd(&m_patternCentre, &m_origin, &m_sweepEnd, &arc.arc, &status);
    // Centre, start and end do not tell which way round the arc runs, so a negative typed sweep
    // has its sense set here. While picking, the arc keeps the sense it was built with.
    if (!status && !picking && m_sweep < 0) G2dArcSetSense(&arc.arc, 0, &status);
    tagGPosition2d start{}, end{};
    if (!status) G2dArcEndPoints(&arc.arc, &start, &end, &status);
    // Picking runs the other way: the arc through the picked end gives the sweep, which Cells uses
    // once the pattern is set.
    if (!status && picking) {
      double sweep = 0.0;
      G2dArcSweepAngle(&arc.arc, &sweep, &status);
      m_sweep = sweep;
    }
    if (status) return E_FAIL;
    curves.push_back(arc);
    kinds.push_back(G2D_KIND_ARC);
    for (const tagGPosition2d& at : {start, end}) {
      const G2dLine line = LineBetween(m_patternCentre, at, &status);
      if (status) return E_FAIL;
      curves.push_back(AsCurve(line));
      kinds.push_back(G2D_KIND_LINE);
    }
  }
  if (picking) ShowValue(IDC_CIRPATTERN_SWEEP, m_sweep);
  return S_OK;
}

// ---- Pointer -------------------------------------------------------------------------------------

void CirMatrixCmd::OnMouseMove(UINT flags, CPoint point) {
  if (State() == Input::kSet) return;
  m_bInMouseMove = true;
  tagGPosition2d at{};
  if (TakePointerMove(point, &at, 2)) {
    switch (State()) {
      case Input::kOrigin:
        m_origin = at;
        m_bOriginSet = true;
        break;
      case Input::kCentre:
        // A centre too near the origin would leave no usable radius, so the move is passed over
        // and the previous centre, if there was one, stays.
        if (NearPoints(at, m_origin)) break;
        m_patternCentre = at;
        m_bCentreSet = true;
        ShowPattern();
        break;
      case Input::kSweepEnd:
        // An end near the origin or the centre is passed over in the same way, and the last
        // accepted end stays.
        if (NearPoints(at, m_origin) || NearPoints(at, m_patternCentre)) break;
        m_sweepEnd = at;
        m_bEndSet = true;
        RefreshPattern();
        break;
      case Input::kSet: break;
    }
    ShowSensing(1);
  }
  m_bInMouseMove = false;
}

// The click's own coordinates are not read: it accepts the points the latest moves stored and
// advances the state. The state is written directly along the way, and the closing SetState puts
// up the matching prompt.
void CirMatrixCmd::OnLButtonUp(UINT flags, CPoint point) {
  switch (State()) {
    case Input::kOrigin: m_state = static_cast<int>(Input::kCentre); break;
    case Input::kCentre:
      if (!m_bCentreSet) break;  // a centre on the origin is not taken: the pointer moves away first
      if (m_options.sweepPicked) {
        m_state = static_cast<int>(Input::kSweepEnd);
      } else {
        ComputeSweepEnd();
        m_state = static_cast<int>(Input::kSet);
      }
      break;
    case Input::kSweepEnd:
      m_state = static_cast<int>(Input::kSet);
      // Once accepted, the picked sweep is treated like a typed one, so the dialog opens next time
      // with the typed choice ticked.
      m_options.sweepPicked = 0;
      break;
    case Input::kSet: break;
  }
  if (State() == Input::kSet) {
    // Redrawn after the state has become kSet, because CanMakeCells refuses cells while the end is
    // still being picked.
    RefreshPattern();
    m_sensing.Clear();
    DrawDynamicLists();
  }
  SetState(State());
}

// ---- Typed values --------------------------------------------------------------------------------

LRESULT CirMatrixCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  const UINT field = static_cast<UINT>(fieldId);
  double value = 0.0;
  if (!ReadTypedValue(field, &value)) return 1;
  switch (field) {
    case IDC_CIRPATTERN_SWEEP:
      if (value == m_sweep) return 1;
      // A sweep may run either way up to one full turn, but not be zero. A refused value leaves
      // m_sweep as it was, and 0 is returned.
      if (value == 0.0 || value < -kFullTurn || value > kFullTurn) {
        ValueRefused(field, m_sweep, true);
        return 0;
      }
      m_sweep = value;
      // Typing an angle while the end is being picked ends the picking: the pattern counts as set,
      // and the end is derived from the typed value before the redraw.
      if (m_options.sweepPicked) {
        m_options.sweepPicked = 0;
        m_state = static_cast<int>(Input::kSet);
      }
      SetState(State());
      ComputeSweepEnd();
      return SUCCEEDED(RefreshPattern()) ? 1 : 0;
    case IDC_CIRPATTERN_COUNT: return TakeCount(field, value, &m_copies);
    case IDC_CIRPATTERN_RINGS: return TakeCount(field, value, &m_rings);
    case IDC_CIRPATTERN_SPACING:
      if (value == m_ringSpacing) return 1;
      m_ringSpacing = value;
      return SUCCEEDED(RefreshPattern()) ? 1 : 0;
  }
  return 1;
}

LRESULT CirMatrixCmd::TakeCount(UINT field, double value, unsigned* count) {
  // Fractions are dropped, so 3.7 with a count of 3 merely shows 3 again without a redraw. Testing
  // for at least 1 first keeps negative values and NaN away from the unsigned cast.
  if (value >= 1.0 && static_cast<unsigned>(std::floor(value)) == *count) {
    ShowValue(field, *count);
    return 1;
  }
  if (!(value >= 1.0)) {
    ValueRefused(field, *count, true);
    return 0;
  }
  *count = static_cast<unsigned>(std::floor(value));
  ShowValue(field, *count);
  return SUCCEEDED(RefreshPattern()) ? 1 : 0;
}

// ---- Ribbon buttons ------------------------------------------------------------------------------

void CirMatrixCmd::OnOptions() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  CirMatrixDlg dialog(resources, m_options, State() == Input::kSet);
  if (dialog.DoModal() != IDOK) return;
  // Compared before m_options is overwritten; afterwards the old choice would be lost.
  const bool changed = !(dialog.Options() == m_options);
  m_options = dialog.Options();
  EnableRings();
  if (m_options.ringMode == 0) {
    // With rings off the count goes back to 1, so a leftover number cannot make CanMakeCells
    // accept a single position.
    m_rings = 1;
    ShowValue(IDC_CIRPATTERN_RINGS, m_rings);
  }
  if (m_options.sweepPicked) {
    // Picking another origin first is not reached from here: the origin is set when the
    // command wakes, and the dialog offers sweep picking only once the centre is set too.
    SetState(m_bOriginSet && m_bCentreSet ? Input::kSweepEnd : Input::kOrigin);
    // The end must be derived first, since MakeSweepTarget builds its arc from it and returns
    // S_FALSE without one.
    ComputeSweepEnd();
    MakeSweepTarget();
  } else if (changed) {
    RefreshPattern();
  }
}

// The sweep arc as a free element the pointer snaps onto while the end of the sweep is picked.
HRESULT CirMatrixCmd::MakeSweepTarget() {
  if (!m_bEndSet || !m_bCentreSet) return S_FALSE;
  G2dArc arc{};
  int status = 0;
  G2dArcFromCenterStartEnd(&m_patternCentre, &m_origin, &m_sweepEnd, &arc, &status);
  if (status) return REPORT(E_FAIL);
  // The earlier arc is deleted before its pointer is filled again, so at most one target arc
  // exists.
  DeleteSweepArc();
  HRESULT hr = PixCreateArc(nullptr, &arc, 0, m_pSweepArc.put(), 1);
  if (FAILED(hr)) return REPORT(hr);
  return m_sensing.SetTarget(m_pSweepArc.get());
}

