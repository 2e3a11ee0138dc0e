/*
 * Copies the select set into a turned grid and previews the result while its values change. Typed
 * values, the option dialog and the fit points all write the same counts, spacings and angle, and
 * Cells turns these into offsets for both the preview and the final copies, so the two agree. Fit
 * mode goes through the states in order: the first click fixes the reference point, the second the
 * opposite one, and then the state returns to kNone with fit cleared. Until fit is cleared,
 * CommitPattern copies nothing.
 */
#include "recmatrixcmd.h"

#include <cmath>
#include <numbers>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "patternerids.h"
#include "planar/lines.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(RecMatrixCmd, KalMatrix, CLSID_RecMatrixCmd, kRecMatrixProgId)

BEGIN_MESSAGE_MAP(RecMatrixCmd, KalMatrix)
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_COMMAND(IDC_RECPATTERN_OPTIONS, OnOptions)
  ON_COMMAND(IDC_RECPATTERN_FINISH, OnFinish)
END_MESSAGE_MAP()

namespace {

// Leaves a gap of half the selection's size between neighbours: a range 10 wide gets a spacing of
// 15.
constexpr double kSpacingFactor = 1.5;
constexpr double kPi = std::numbers::pi;

// Turns an offset about the origin, so its length stays and its direction follows the grid's
// angle.
tagGPosition2d Turned(double x, double y, double angle) {
  return NumPoint2dTransformed({x, y}, NumMatrix2dRotation(angle));
}

}  // namespace

// The class is named because a constructor cannot reach an override in a derived class.
RecMatrixCmd::RecMatrixCmd() { RecMatrixCmd::CmdInit(); }

RecMatrixCmd::~RecMatrixCmd() = default;

HRESULT RecMatrixCmd::CmdInit() {
  HRESULT hr = SetPatternTexts(IDS_RECPATTERN_EMPTY, IDS_UNDO_RECPATTERN);
  if (FAILED(hr)) return hr;
  m_state = static_cast<int>(Input::kNone);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  const UINT staggerIds[] = {IDS_STAGGER_NONE, IDS_STAGGER_ROWS, IDS_STAGGER_COLUMNS};
  for (int kind = 0; kind < 3; ++kind) {
    GUserText text;
    // A text that fails to load is left as it was and does not stop the command.
    if (SUCCEEDED(LoadPrompts(1, &staggerIds[kind], &text))) m_staggerTexts[kind] = CString(text.c_str());
  }
  return S_OK;
}

HRESULT RecMatrixCmd::CreateRibbon() {
  return BuildValueRibbon(IDD_RECPATTERN_RIBBON, {{IDC_RECPATTERN_COLUMNS, VexRibbon::kNumber},
                                                 {IDC_RECPATTERN_ROWS, VexRibbon::kNumber},
                                                 {IDC_RECPATTERN_XSPACING, UOM_TYPE_LENGTH},
                                                 {IDC_RECPATTERN_YSPACING, UOM_TYPE_LENGTH},
                                                 {IDC_RECPATTERN_ANGLE, UOM_TYPE_ANGLE}});
}

HRESULT RecMatrixCmd::UpdateRibbon() {
  if (!m_pValueRibbon) return REPORT(E_FAIL);
  // Spacings and reference point start afresh from the selection's range, so a call here discards
  // typed or fitted spacings. The counts and the angle are kept.
  m_xSpacing = kSpacingFactor * m_width;
  m_ySpacing = kSpacingFactor * m_height;
  m_reference = m_centre;
  ShowValue(IDC_RECPATTERN_COLUMNS, m_columns);
  ShowValue(IDC_RECPATTERN_ROWS, m_rows);
  ShowValue(IDC_RECPATTERN_XSPACING, m_xSpacing);
  ShowValue(IDC_RECPATTERN_YSPACING, m_ySpacing);
  ShowValue(IDC_RECPATTERN_ANGLE, m_angle);
  m_pValueRibbon->SetCurrentFocus();
  return S_OK;
}

void RecMatrixCmd::EnableSpacings(bool enable) {
  if (!m_pValueRibbon) return;
  for (UINT id : {IDC_RECPATTERN_XSPACING, IDC_RECPATTERN_YSPACING})
    if (CWnd* field = m_pValueRibbon->GetDlgItem(id)) field->EnableWindow(enable);
}

void RecMatrixCmd::SetState(Input state) {
  m_state = static_cast<int>(state);
  // Indexed by the state, so the order has to follow the Input enumerators; kNone has no prompt
  // and passes 0.
  static constexpr UINT kPrompts[] = {IDS_RECPATTERN_FIRST_POINT, IDS_RECPATTERN_SECOND_POINT, 0};
  ShowPrompt(kPrompts[m_state]);
}

HRESULT RecMatrixCmd::OnIdle(LONG count) {
  HRESULT hr = KalMatrix::OnIdle(count);
  if (FAILED(hr)) return hr;
  if (m_options.fit) {
    // Fitting changes the spacings with the pointer, so the fields are brought up to date here.
    ShowValue(IDC_RECPATTERN_XSPACING, m_xSpacing);
    ShowValue(IDC_RECPATTERN_YSPACING, m_ySpacing);
  }
  if (m_bSensingShown && m_pValueRibbon) {
    m_pValueRibbon->SetCurrentFocus();
    m_bSensingShown = false;
  }
  return 1;
}

// ---- Cells ---------------------------------------------------------------------------------------

void RecMatrixCmd::UseHalfSpacingStagger() {
  // Overwrites the stored offset from the current spacing, so it has to run again after each
  // spacing change: an X spacing of 30 with staggered rows gives 15. The option dialog then shows
  // this value too. Without a stagger the offset is left alone.
  if (!m_options.half) return;
  if (m_options.stagger == 1) m_options.offset = m_xSpacing / 2;
  if (m_options.stagger == 2) m_options.offset = m_ySpacing / 2;
}

// Every cell but the selection's own, row by row; a staggered odd row (column) moves by the
// offset along the grid's X (Y) direction and may lose its last copy.
std::vector<RecMatrixCmd::Cell> RecMatrixCmd::Cells() {
  UseHalfSpacingStagger();
  std::vector<Cell> cells;
  for (unsigned i = 0; i < m_rows; ++i) {
    for (unsigned j = 0; j < m_columns; ++j) {
      // The selection itself fills the first cell; a copy there would lie on top of it.
      if (i == 0 && j == 0) continue;
      double x = j * m_xSpacing, y = i * m_ySpacing;
      if (m_options.stagger == 1 && i % 2 == 1) {
        // With 3 columns, 2 rows and keepLast off, the second row keeps 2 copies, so 4 cells come
        // out instead of 5.
        if (j == m_columns - 1 && !m_options.keepLast) continue;
        x += m_options.offset;
      }
      if (m_options.stagger == 2 && j % 2 == 1) {
        if (i == m_rows - 1 && !m_options.keepLast) continue;
        y += m_options.offset;
      }
      // Turned after the stagger is added, so that the offset too runs along the grid's own axes.
      const tagGPosition2d d = Turned(x, y, m_angle);
      cells.push_back({d.x, d.y});
    }
  }
  return cells;
}

HRESULT RecMatrixCmd::CommitPattern() {
  // While fit is on the second point has not been clicked, so the spacings are not settled;
  // finishing then succeeds without copies.
  if (m_options.fit || (m_rows == 1 && m_columns == 1)) return S_OK;
  const std::vector<Cell> cells = Cells();
  std::vector<double> dx, dy;
  for (const Cell& cell : cells) {
    dx.push_back(cell.dx);
    dy.push_back(cell.dy);
  }
  // Possible even in a grid of several cells: one column of 2 rows, staggered by rows with
  // keepLast off, loses its one copy.
  if (cells.empty()) return S_OK;
  return CopyPattern(static_cast<int>(cells.size()), dx.data(), dy.data(), nullptr);
}

HRESULT RecMatrixCmd::ShowPattern() {
  UseHalfSpacingStagger();
  return RedrawPattern();
}

HRESULT RecMatrixCmd::BuildPatternDynamics() {
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  if (m_rows == 1 && m_columns == 1) return ShowCurves(curves, kinds);
  for (const Cell& cell : Cells()) {
    tagGCurve2d box{};
    // The box is moved but not turned: the grid's angle changes where the copies go, not how they
    // stand.
    if (FAILED(MovedBox(NumMatrix2dTranslation({cell.dx, cell.dy}), &box))) return E_FAIL;
    curves.push_back(box);
    // Kinds and curves run in parallel; each curve needs its kind at the same index.
    kinds.push_back(G2D_KIND_RECT);
  }
  if (FAILED(AppendOutline(curves, kinds))) return REPORT(E_FAIL);
  return ShowCurves(curves, kinds);
}

// The grid's outline from its reference point: four sides, or one line for a single row or
// column.
HRESULT RecMatrixCmd::AppendOutline(std::vector<tagGCurve2d>& curves, std::vector<unsigned char>& kinds) const {
  // A count of n has n - 1 gaps: 3 columns at 15 span 30. Subtracting 1.0 makes it a
  // floating-point calculation.
  const double along = (m_columns - 1.0) * m_xSpacing, across = (m_rows - 1.0) * m_ySpacing;
  int status = 0;
  auto add = [&](const G2dLine& line) {
    tagGCurve2d curve{};
    curve.line = line;
    curves.push_back(curve);
    kinds.push_back(G2D_KIND_LINE);
  };
  G2dLine first{}, second{}, third{}, fourth{};
  if (m_columns == 1 || m_rows == 1) {
    const bool column = m_columns == 1;
    // A column runs a quarter turn on from the grid's angle, a row along it.
    G2dLineFromPointAngleLength(&first, &m_reference, m_angle + (column ? kPi / 2 : 0.0), column ? across : along,
                                &status);
    if (status) return E_FAIL;
    add(first);
    return S_OK;
  }
  // The first side runs along the rows and the second along the columns, both from the reference
  // point. The third starts at the second's far end, parallel to the first, and the fourth joins
  // the far ends of the third and first. Each step needs the one before, so the first bad status
  // skips the rest.
  G2dLineFromPointAngleLength(&first, &m_reference, m_angle, along, &status);
  if (!status) G2dLineFromPointAngleLength(&second, &m_reference, m_angle + kPi / 2, across, &status);
  tagGPosition2d secondEnd{}, firstEnd{}, thirdEnd{};
  if (!status) G2dLineEndPoint(&second, 1, &secondEnd, &status);
  if (!status) G2dLineFromPointAngleLength(&third, &secondEnd, m_angle, along, &status);
  if (!status) G2dLineEndPoint(&third, 1, &thirdEnd, &status);
  if (!status) G2dLineEndPoint(&first, 1, &firstEnd, &status);
  if (!status) G2dLineFromPoints(&fourth, &thirdEnd, &firstEnd, &status);
  // Tested before any side is added, so a failure leaves the caller's lists without a partial
  // outline.
  if (status) return E_FAIL;
  for (const G2dLine& line : {first, second, third, fourth}) add(line);
  return S_OK;
}

// ---- Typed values --------------------------------------------------------------------------------

LRESULT RecMatrixCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  const UINT field = static_cast<UINT>(fieldId);
  double value = 0.0;
  if (!ReadTypedValue(field, &value)) return 1;
  switch (field) {
    case IDC_RECPATTERN_COLUMNS:
      return TakeCount(field, value, &m_columns, &m_xSpacing, IDC_RECPATTERN_XSPACING);
    case IDC_RECPATTERN_ROWS: return TakeCount(field, value, &m_rows, &m_ySpacing, IDC_RECPATTERN_YSPACING);
    case IDC_RECPATTERN_XSPACING: return TakeSpacing(field, value, &m_xSpacing);
    case IDC_RECPATTERN_YSPACING: return TakeSpacing(field, value, &m_ySpacing);
    case IDC_RECPATTERN_ANGLE:
      // An angle equal to the present one within tolerance needs no new pattern.
      if (Near(value, m_angle)) return 1;
      m_angle = value;
      return SUCCEEDED(RefreshPattern()) ? 1 : 0;
  }
  return 1;
}

// A count of at least 1, its integer part taken; in fit mode the spacing follows, so that the
// fitted length is kept.
LRESULT RecMatrixCmd::TakeCount(UINT field, double value, unsigned* count, double* spacing, UINT spacingField) {
  // Written as a negation so that a NaN is refused too. The field goes back to the present count.
  if (!(value >= 1.0)) {
    ValueRefused(field, *count, true);
    return 0;
  }
  const unsigned typed = static_cast<unsigned>(std::floor(value));
  // Shown before the comparison, so a typed 4.9 turns into 4 in the field even when the count is 4
  // already.
  ShowValue(field, typed);
  if (typed == *count) return 1;
  if (m_options.fit) {
    *spacing = *count * *spacing / typed;
    ShowValue(spacingField, *spacing);
  }
  *count = typed;
  return SUCCEEDED(RefreshPattern()) ? 1 : 0;
}

LRESULT RecMatrixCmd::TakeSpacing(UINT field, double value, double* spacing) {
  if (Near(value, *spacing)) return 1;
  // A spacing of about zero would stack the copies. The magnitude is tested, so a negative spacing
  // is accepted and sends the copies the other way.
  if (std::abs(value) < m_tolerance) {
    ValueRefused(field, *spacing, true);
    return 0;
  }
  *spacing = value;
  return SUCCEEDED(RefreshPattern()) ? 1 : 0;
}

// ---- Fit mode ------------------------------------------------------------------------------------

void RecMatrixCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!m_options.fit || State() == Input::kNone) return;
  m_bInMouseMove = true;
  tagGPosition2d at{};
  if (TakePointerMove(point, &at, 0)) {
    if (State() == Input::kFirstPoint) {
      // The reference follows the pointer until the first click, which therefore has no point of
      // its own to store.
      m_reference = at;
    } else if (!NearPoints(at, m_reference)) {
      m_secondPoint = at;
      FitToPoints();
      RefreshPattern();
    }
    ShowSensing(1);
  }
  m_bInMouseMove = false;
}

void RecMatrixCmd::OnLButtonUp(UINT flags, CPoint point) {
  m_sensing.RestoreBitmap();
  // Neither click reads its position: it fixes what the last pointer move stored.
  if (State() == Input::kFirstPoint) {
    SetState(Input::kSecondPoint);
  } else if (State() == Input::kSecondPoint) {
    SetState(Input::kNone);
    // Cleared before the refresh below, since the pattern counts as unfinished while fit is on.
    m_options.fit = 0;
    EnableSpacings(true);
    m_sensing.Clear();
    DrawDynamicLists();
    FitToPoints();
    RefreshPattern();
  }
}

HRESULT RecMatrixCmd::FitToPoints() {
  // A single cell has no gaps; going on would divide by zero.
  if (m_rows == 1 && m_columns == 1) return S_OK;
  const tagGPosition2d v{m_secondPoint.x - m_reference.x, m_secondPoint.y - m_reference.y};
  if (m_rows > 1 && m_columns > 1) {
    // The way to the second point is split along the grid's two axes and shared among the gaps. At
    // angle 0, a point 30 right and 20 up with 3 columns and 3 rows gives spacings of 15 and 10. A
    // point on the other side gives negative spacings, and the angle stays as it is.
    m_xSpacing = NumVector2dDot(v, {std::cos(m_angle), std::sin(m_angle)}) / (m_columns - 1.0);
    m_ySpacing = NumVector2dDot(v, {-std::sin(m_angle), std::cos(m_angle)}) / (m_rows - 1.0);
    ShowValue(IDC_RECPATTERN_XSPACING, m_xSpacing);
    ShowValue(IDC_RECPATTERN_YSPACING, m_ySpacing);
    return S_OK;
  }
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &m_reference, &m_secondPoint, &status);
  // Points that make no line leave the angle and spacings unchanged.
  if (status) return S_OK;
  double angle = 0.0, length = 0.0;
  G2dLineAngle(&line, &angle, &status);
  if (!status) G2dLineLength(&line, &length, &status);
  if (status) return REPORT(E_FAIL);
  if (angle < 0) angle += 2 * kPi;  // the grid's angle counts from 0 to a full turn
  m_angle = angle;
  ShowValue(IDC_RECPATTERN_ANGLE, m_angle);
  const double sign = angle > kPi && angle < 3 * kPi / 2 ? -1.0 : 1.0;
  if (m_rows == 1) {
    m_xSpacing = sign * length / (m_columns - 1.0);
    ShowValue(IDC_RECPATTERN_XSPACING, m_xSpacing);
  } else {
    m_ySpacing = sign * length / (m_rows - 1.0);
    ShowValue(IDC_RECPATTERN_YSPACING, m_ySpacing);
  }
  return S_OK;
}

// ---- Ribbon buttons ------------------------------------------------------------------------------

void RecMatrixCmd::OnOptions() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  RecMatrixDlg dialog(resources, m_options, m_staggerTexts);
  if (dialog.DoModal() != IDOK) return;
  // Compared before the next line overwrites the old options.
  const bool changed = !(dialog.Options() == m_options);
  m_options = dialog.Options();
  if (changed) {
    if (m_options.fit) {
      // The former preview no longer applies once new points are to be picked.
      m_dynamics.ClearElements(m_pView, 1);
      DrawDynamicLists();
    } else {
      // Fit was switched off before both points were clicked, so the half-fitted spacings are
      // replaced by those from the selection's range.
      if (State() != Input::kNone) UpdateRibbon();
      RefreshPattern();
    }
  }
  // Stands outside the test for changes: OK with fit still on starts the picking again from the
  // first point.
  if (m_options.fit) SetState(Input::kFirstPoint);
  else SetState(Input::kNone);
  // The spacing fields are locked while the picked points determine them.
  EnableSpacings(!m_options.fit);
}

