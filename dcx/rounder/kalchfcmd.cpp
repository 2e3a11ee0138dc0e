/*
 * Places a chamfer line across the corner of two picked lines, or of two lines crossed by a
 * stroke. The picks yield a default angle, CreateElement makes a dynamic line, UpdateGraphics
 * refits it as the steering point moves, and CommitToDataBase builds it into the view's container
 * and records the undo step. The angle and the two setbacks each carry a locked flag, and the
 * combination of locks selects the builder, both when creating and when updating. The steering
 * point m_steer is handed to each builder beside the two lines. Ribbon fields are brought up to
 * date at idle time from the chamfer actually built.
 */
#include "kalchfcmd.h"

#include <cmath>
#include <cstdlib>

#include "afx/resource_search.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "control/kalmessagebox.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/eng.h"
#include "geomspt/kalcrnsweep.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "solvekit/relationship_kinds.h"
#include "rounderids.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

constexpr double kChamferHalfTurn = 3.14159265358979323846;
// Device pixels. ResetValues converts them to a model length, which is then the radius of the
// angle arc in ShowChamfer.
constexpr double kAngleMarkPixels = 14.0;

// The angle of the line run from start to end, or from end to start.
bool ChamferOrientedAngle(const G2dLine& line, bool startToEnd, double* angle) {
  tagGPosition2d start{}, end{};
  G2dLine oriented{};
  int status = 0;
  G2dLineEndPoints(&line, &start, &end, &status);
  if (status == G2D_OK) G2dLineFromPoints(&oriented, startToEnd ? &start : &end, startToEnd ? &end : &start, &status);
  if (status == G2D_OK) G2dLineAngle(&oriented, angle, &status);
  return status == G2D_OK;
}

// Does nothing once *status holds an error, so several calls can be chained and checked once at
// the end. The 0.0 returned after a failure is not a usable parameter.
double ChamferParamOf(const G2dLine& line, const tagGPosition2d& point, int* status) {
  double t = 0.0;
  if (*status == G2D_OK) G2dLineParamOfPoint(&line, &point, &t, status);
  return t;
}

}  // namespace

IMPLEMENT_VEX_COMMAND(KalChamferCmd, KalRoundTarget, CLSID_KalChamferCmd, kChamferProgId)

BEGIN_MESSAGE_MAP(KalChamferCmd, KalRoundTarget)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

KalChamferCmd::KalChamferCmd() { CmdInit(); }

KalChamferCmd::~KalChamferCmd() {
  ConstraintCleanup();
  DeleteMarks();
}

// ---- Start and end -------------------------------------------------------------------------

HRESULT KalChamferCmd::SetUp() {
  LoadMarks();
  VexRibbon* ribbon = BuildValueRibbon(IDD_CHAMFER_RIBBON);
  if (!ribbon) return E_FAIL;
  HRESULT hr = ribbon->AddEditField(IDC_CHAMFER_ANGLE, UOM_TYPE_ANGLE);
  if (SUCCEEDED(hr)) hr = ribbon->AddEditField(IDC_CHAMFER_SETBACK_A, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = ribbon->AddEditField(IDC_CHAMFER_SETBACK_B, UOM_TYPE_LENGTH);
  if (FAILED(hr)) return REPORT(hr);
  // Marked as not typed, the three values are released by the next ResetValues instead of being
  // carried over.
  m_angle.typed = m_setbackA.typed = m_setbackB.typed = false;
  return S_OK;
}

// The marks are loaded at each wake-up and deleted at each sleep, so they are live whenever
// the chamfer is drawn.
void KalChamferCmd::LoadMarks() {
  const char* names[2]{"IDB_CHAMFA", "IDB_CHAMFB"};
  const wchar_t* wideNames[2]{L"IDB_CHAMFA", L"IDB_CHAMFB"};
  for (int i = 0; i < 2; ++i) {
    Mark& mark = m_marks[i];
    // A bitmap already held is kept, so calling this twice without DeleteMarks in between does not
    // load a second handle over the first.
    if (!mark.bitmap) mark.bitmap = LoadBitmapA(AfxFindResourceHandle(wideNames[i], RT_BITMAP), names[i]);
    BITMAP size{};
    if (!mark.bitmap || GetObjectA(mark.bitmap, sizeof size, &size) <= 0) continue;
    double h = 0.0, w = 0.0;
    DCToModel(static_cast<double>(size.bmHeight) / 2, &h);
    DCToModel(static_cast<double>(size.bmWidth) / 2, &w);
    // One and a half times the half diagonal, which leaves a gap between the mark and the
    // chamfer's end. A bitmap measuring 3 by 4 model units from centre to edge gets 1.5 * 5 = 7.5.
    mark.radius = 1.5 * std::sqrt(w * w + h * h);
  }
}

void KalChamferCmd::DeleteMarks() {
  // The display list was given these bitmap handles, so it is emptied before they are deleted.
  m_markDisplay.ClearElements(m_pView, 1);
  for (Mark& mark : m_marks) {
    if (mark.bitmap) DeleteObject(mark.bitmap);
    mark.bitmap = nullptr;
  }
}

void KalChamferCmd::Resume() {
  // The marks must be back before the redraw, because ShowChamfer passes their handles and radii
  // on.
  LoadMarks();
  if (m_pLine && m_bValid) ShowChamfer(1);
}

void KalChamferCmd::Suspend(LONG) {
  ShowChamfer(0);
  DeleteMarks();
}

void KalChamferCmd::ResetValues() {
  m_bRecreate = m_bCommitRequested = m_bPickListClick = m_bOneShot = false;
  DCToModel(kAngleMarkPixels, &m_dAngleMarkRadius);
  // Typed values survive into the next chamfer. FromStroke locks its setbacks without setting
  // typed, so they are released here unless the user had typed in that field before.
  for (Value* v : {&m_angle, &m_setbackA, &m_setbackB})
    if (!v->typed) v->Release();
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_ANGLE, m_angle.value, m_angle.locked, 1);
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_SETBACK_A, m_setbackA.value, m_setbackA.locked, 0);
    m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_SETBACK_B, m_setbackB.value, m_setbackB.locked, 0);
  }
}

// ---- Picks -----------------------------------------------------------------------------------

// Only plain lines of a document, not the first pick again.
HRESULT KalChamferCmd::ReadPick(IUnknown* element, KalFilletCurve* curve) {
  com::Ref<IVexPersistManager> document;
  if (EngGetObjectDocument(element, document.put()) != S_OK || !document) return E_FAIL;
  CLSID type{};
  auto info = COM_QUERY_AS(IVexClassInfo, element);
  if (!info || FAILED(info->GetClassId(&type)) || type != CLSID_Line2d) return E_FAIL;
  if (!COM_QUERY_AS(IVexLineElement, element) || !COM_QUERY_AS(IVexLineGeometry, element)) return E_NOINTERFACE;
  // The curve is read after all checks have passed, so a refused element leaves it as it was.
  return curve->Read(element);
}

HRESULT KalChamferCmd::Corner(tagGPosition2d* corner) const {
  int count = 0, coincident = 0, status = 0;
  double ta = 0.0, tb = 0.0;
  G2dLineLineIntersect(&m_picks[0].curve.Record().line, &m_picks[1].curve.Record().line, 1, &count, corner, &ta,
                       &tb, &coincident, &status);
  // Parallel lines have no single crossing and coincident ones have no definite corner. Both give
  // E_FAIL, and callers must not use the point then.
  return status == G2D_OK && count == 1 && !coincident ? S_OK : E_FAIL;
}

// The corner's opening on the pointer's side: each line is run toward the corner from the
// side where the pointer's parallel to the other line meets it.
HRESULT KalChamferCmd::CornerAngleAtCursor(const tagGPosition2d& point, double* angle) const {
  if (!angle) return E_INVALIDARG;
  tagGPosition2d corner{};
  if (FAILED(Corner(&corner))) return E_FAIL;
  const double tolerance = NumZeroTolerance();
  const G2dLine* lines[2]{&m_picks[0].curve.Record().line, &m_picks[1].curve.Record().line};
  double angles[2]{};
  for (int i = 0; i < 2; ++i) {
    const G2dLine& line = *lines[i];
    tagGPosition2d direction{}, q{};
    G2dLine parallel{};
    int status = 0, count = 0, coincident = 0;
    double ta = 0.0, tb = 0.0, t0 = 0.0, t1 = 0.0;
    // A parallel to the other line through the pointer meets this line at q, and the side of the
    // corner on which q lies is the pointer's side along this line. With lines on the x and y axes
    // and the pointer at (3, 2), q is (3, 0) on the first and (0, 2) on the second.
    G2dLineDirection(lines[1 - i], &direction, &status);
    if (status == G2D_OK) G2dLineFromPointDirection(&parallel, &point, &direction, 0.0, 1.0, &status);
    if (status == G2D_OK) G2dLineLineIntersect(&line, &parallel, 1, &count, &q, &ta, &tb, &coincident, &status);
    if (status != G2D_OK) return REPORT(E_FAIL);
    if (count != 1) return E_FAIL;
    G2dLineParamRange(&line, &t0, &t1, &status);
    const double tc = ChamferParamOf(line, corner, &status), tq = ChamferParamOf(line, q, &status);
    if (status != G2D_OK) return REPORT(E_FAIL);
    // Start to end leads toward the corner when the corner lies past the start and q comes before
    // it. In the other cases, including q on the corner within tolerance, the line is run from its
    // end.
    const bool startToEnd = tc > t0 && std::abs(tc - t0) > tolerance && tq <= tc && std::abs(tq - tc) >= tolerance;
    if (!ChamferOrientedAngle(line, startToEnd, &angles[i])) return REPORT(E_FAIL);
  }
  // The difference of two directions can exceed half a turn. It is folded back into 0 to pi, so
  // 5.5 radians becomes about 0.78.
  double m = std::fmod(std::abs(angles[0] - angles[1]), 2 * kChamferHalfTurn);
  if (m > kChamferHalfTurn) m = 2 * kChamferHalfTurn - m;
  *angle = m;
  return S_OK;
}

// The angle of the chamfer that cuts the corner symmetrically, its sign telling on which
// side of the first line the picks hold the chamfer.
double KalChamferCmd::DefaultChamferAngle() const {
  const double tolerance = NumZeroTolerance();
  tagGPosition2d corner{};
  // Failures up to the point where the angle is known return the zero tolerance in place of an
  // angle.
  if (FAILED(Corner(&corner))) return tolerance;
  double angles[2]{}, cornerParams[2]{};
  for (int i = 0; i < 2; ++i) {
    const G2dLine& line = m_picks[i].curve.Record().line;
    tagGPosition2d start{}, end{};
    int status = 0;
    G2dLineEndPoints(&line, &start, &end, &status);
    const double ts = ChamferParamOf(line, start, &status), te = ChamferParamOf(line, end, &status);
    const double tc = cornerParams[i] = ChamferParamOf(line, corner, &status);
    if (status != G2D_OK) return tolerance;
    // Here the line's own extent decides, not the pointer. A corner at or past the end means start
    // to end. A corner before the start, or strictly inside the line, means end to start.
    const bool startToEnd = tc > ts && std::abs(tc - ts) > tolerance && (tc >= te || std::abs(tc - te) <= tolerance);
    if (!ChamferOrientedAngle(line, startToEnd, &angles[i])) return tolerance;
  }
  // The mean of both directions plus a quarter turn is the direction cutting both lines equally.
  // Directions of 0 and 90 degrees give u = 135, and remainder folds 135 - 0 into the range -90 to
  // 90, giving v = -45.
  const double u = (angles[0] + angles[1] + kChamferHalfTurn) * 0.5;
  double v = std::remainder(u - angles[0], kChamferHalfTurn);

  const G2dLine& first = m_picks[0].curve.Record().line;
  const G2dLine& second = m_picks[1].curve.Record().line;
  int status = 0, count = 0, coincident = 0;
  tagGPosition2d q{}, x{};
  G2dLine across{};
  double ta = 0.0, tb = 0.0;
  // Tests the direction against the picks: a line along u through the first pick should meet the
  // second line on the same side of the corner as the second pick.
  G2dLinePointAtParam(&first, ChamferParamOf(first, m_picks[0].located.model, &status), &q, &status);
  const tagGPosition2d direction = NumVector2dMake(std::cos(u), std::sin(u));
  if (status == G2D_OK) G2dLineFromPointDirection(&across, &q, &direction, 0.0, 1.0, &status);
  if (status == G2D_OK) G2dLineLineIntersect(&across, &second, 1, &count, &x, &ta, &tb, &coincident, &status);
  // If the test line has no single crossing with the second line, the angle stands as computed.
  if (status != G2D_OK || count != 1) return v;
  const double tx = ChamferParamOf(second, x, &status), tp = ChamferParamOf(second, m_picks[1].located.model, &status);
  const double tc2 = cornerParams[1];
  // Opposite sides of the corner mean the picks hold the neighbouring opening, whose symmetric cut
  // is perpendicular to this one. The quarter turn goes toward the other sign, so -45 becomes 45
  // and the result stays within -90 to 90 degrees.
  if (status == G2D_OK && ((tp < tc2 && tx > tc2) || (tp >= tc2 && tx < tc2)))
    v = v >= 0.0 ? v - kChamferHalfTurn / 2 : v + kChamferHalfTurn / 2;
  return v;
}

void KalChamferCmd::PicksCompleted() {
  // With both setbacks already set, the last click becomes the steering point. A typed angle is
  // left alone below, since the default would overwrite the user's number.
  if (m_setbackA.value != 0.0 && m_setbackB.value != 0.0) m_steer = m_lastClickModel;
  if (!m_angle.typed) {
    m_angle.value = DefaultChamferAngle();
    ShowValue(m_angle, 0);
  }
}

HRESULT KalChamferCmd::FollowPointer() {
  if (m_angle.typed) return S_OK;
  double opening = 0.0;
  HRESULT hr = CornerAngleAtCursor(m_steer, &opening);
  if (FAILED(hr)) return hr;
  // A symmetric chamfer closes an isosceles triangle with the corner, so each base angle is half
  // of what the opening leaves of 180 degrees. An opening of 90 gives 45, and one of 60 gives 60.
  const double angle = (kChamferHalfTurn - opening) * 0.5;
  // Changes within tolerance are skipped, which spares the ribbon a rewrite when the pointer moves
  // without changing sides.
  if (std::abs(angle - m_angle.value) > NumZeroTolerance()) {
    m_angle.value = angle;
    ShowValue(m_angle, 0);
  }
  return S_OK;
}

void KalChamferCmd::ShowValue(const Value& v, bool focus) {
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(v.field, v.value, v.locked, focus);
}

// ---- Strokes ---------------------------------------------------------------------------------

HRESULT KalChamferCmd::FromStroke() {
  tagGPosition2d crossings[2]{}, corner{};
  // A stroke that does not yield two lines is no error. The command simply stays as it was.
  if (!PickStrokedPair(IID_IVexLine2d, crossings)) return S_OK;
  if (FAILED(Corner(&corner))) return ElementCleanup();
  // Each setback is the distance from the corner to the point where the stroke crossed that line,
  // so the chamfer runs along the stroke.
  m_setbackA.value = NumDistance2d(crossings[0], corner);
  m_setbackB.value = NumDistance2d(crossings[1], corner);
  m_setbackA.locked = m_setbackB.locked = true;
  // Nine tenths of the way from the first crossing to the second, a point on the future chamfer
  // and so inside the opening that was stroked.
  m_steer = NumPointBetween(0.9, crossings[0], crossings[1]);
  // The one-shot flag stops CreateElement from replacing this steering point with the second pick.
  // The commit request lets ReadyForCommit agree without another click.
  m_bOneShot = m_bCommitRequested = true;
  return Transition();
}

// ---- Ribbon values ---------------------------------------------------------------------------

bool KalChamferCmd::IsSetbackTooLong(double value) const {
  // Without a second line there is no corner to measure from, so the value is accepted for now.
  if (!m_picks[1].Held()) return false;
  const G2dLine* lines[2]{&m_picks[0].curve.Record().line, &m_picks[1].curve.Record().line};
  int count = 0, coincident = 0, status = 0;
  double tc[2]{};
  tagGPosition2d corner{};
  G2dLineLineIntersect(lines[0], lines[1], 1, &count, &corner, &tc[0], &tc[1], &coincident, &status);
  if (count != 1 || coincident) return true;
  const double tolerance = NumZeroTolerance();
  bool longer = true;
  for (int i = 0; i < 2; ++i) {
    double t0 = 0.0, t1 = 0.0;
    G2dLineParamRange(lines[i], &t0, &t1, &status);
    if (status != G2D_OK) return false;
    // The reach is the distance from the corner to the line's far end. On a line from 0 to 10, a
    // corner at 12 gives 12, one at -2 gives 12, and one at 4 gives the longer side, 6.
    const double reach = tc[i] <= t0 ? t1 - tc[i] : tc[i] >= t1 ? tc[i] - t0 : std::max(tc[i] - t0, t1 - tc[i]);
    // The value is refused when it exceeds the reach on both lines. With reaches of 12 and 6, a
    // setback of 8 passes and 13 does not.
    longer = longer && value > std::abs(reach - tolerance);
  }
  return longer;
}

LRESULT KalChamferCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon) return E_FAIL;
  Value* v = fieldId == IDC_CHAMFER_ANGLE ? &m_angle : fieldId == IDC_CHAMFER_SETBACK_A ? &m_setbackA
             : fieldId == IDC_CHAMFER_SETBACK_B                                      ? &m_setbackB
                                                                                     : nullptr;
  double value = 0.0;
  if (!v || FAILED(m_pValueRibbon->GetDoubleValue(v->field, &value))) return 0;
  // The sign is dropped and the positive number written back, so that the field shows what is
  // really used.
  if (value < 0.0) {
    value = -value;
    m_pValueRibbon->SetDoubleValue(v->field, value, 0);
  }
  // The outcome is not passed on. A refused value has already been dealt with inside, and the
  // message is answered with 0 either way.
  ValueEntered(*v, value);
  UpdatePrompt();
  return 0;
}

// A third locked value releases one of the other two: a typed angle releases B, a typed
// setback the other setback.
HRESULT KalChamferCmd::ValueEntered(Value& v, double value) {
  const Value previous = v;
  // Zero means no value: the field is released and the chamfer is not rebuilt at this point.
  if (value == 0.0) {
    v.Release();
    return S_OK;
  }
  // The value is recognised by its address, so callers must pass the member itself and not a copy.
  const bool angle = &v == &m_angle;
  // An angle must stay below a quarter turn: 89 degrees passes, 90 is refused. A setback is
  // measured against the picked lines instead.
  if (angle ? value >= kChamferHalfTurn / 2 : IsSetbackTooLong(value)) {
    MessageBeep(static_cast<UINT>(-1));
    if (!angle) {
      HINSTANCE resources = nullptr;
      GetResourceHandle(&resources);
      KalMessageBox::DisplayMessage(resources, IDS_CHAMFER_DOES_NOT_FIT, IDS_CHAMFER_CAPTION, 0);
    }
    v = previous;
    // The field still shows the refused number. The kept one is written over it and the field
    // takes the focus for another try.
    ShowValue(v, 1);
    return S_FALSE;
  }
  v.value = value;
  v.locked = v.typed = true;
  Value& other = angle ? m_setbackA : &v == &m_setbackA ? m_setbackB : m_setbackA;
  Value& third = angle ? m_setbackB : m_angle;
  // Two locked values define the chamfer, so a third would contradict them. With A and B locked,
  // typing an angle frees B. With the angle and B locked, typing A also frees B. The freed value
  // keeps its number until OnIdle measures the new one.
  if (angle ? m_setbackA.locked && m_setbackB.locked : other.locked && third.locked) {
    Value& released = angle ? m_setbackB : other;
    released.locked = released.typed = false;
  }
  // Comes after the release, so the builder is chosen from the final set of locks.
  return Transition();
}

LRESULT KalChamferCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (fieldId == IDC_CHAMFER_ANGLE) {
    m_angle.locked = m_angle.typed = false;
    double opening = 0.0;
    // Stays 0 until both lines are held. From then on the unlocked angle is the symmetric one for
    // the opening at the steering point.
    m_angle.value = 0.0;
    if (m_picks[1].Held()) {
      if (FAILED(CornerAngleAtCursor(m_steer, &opening))) return E_FAIL;
      m_angle.value = (kChamferHalfTurn - opening) * 0.5;
    }
    if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_CHAMFER_ANGLE, m_angle.value, 0, 1);
  } else if (fieldId == IDC_CHAMFER_SETBACK_A || fieldId == IDC_CHAMFER_SETBACK_B) {
    Value& v = fieldId == IDC_CHAMFER_SETBACK_A ? m_setbackA : m_setbackB;
    v.Release();
    if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(v.field, 0.0, 0, 1);
  } else {
    return 0;
  }
  Transition();
  return 0;
}

// ---- Dynamics --------------------------------------------------------------------------------

HRESULT KalChamferCmd::CreateElement() {
  ConstraintCleanup();
  // A fresh pair of picks is steered by the second pick. After a failed attempt, or with a stroke,
  // the steering point already set must survive.
  if (!(m_bRecreate || m_bOneShot)) m_steer = m_picks[1].located.model;
  IUnknown* first = m_picks[0].located.element;
  IUnknown* second = m_picks[1].located.element;
  MakeSensingCopy(first, 0);
  MakeSensingCopy(second, 1);
  IUnknown* element = nullptr;
  HRESULT hr = E_FAIL;
  const double x = m_steer.x, y = m_steer.y;
  // Two setbacks are tested first, so those from a stroke win over an angle locked earlier. One
  // lone setback has no case here: the line starts from the angle, and Build refits it to that
  // setback when UpdateGraphics runs below.
  if (m_setbackA.locked && m_setbackB.locked)
    hr = PixCreateChamferAB(nullptr, first, second, x, y, m_setbackA.value, m_setbackB.value, 0, &element);
  else if (m_angle.locked && m_setbackA.locked)
    hr = PixCreateChamferAngleA(nullptr, first, second, x, y, m_angle.value, m_setbackA.value, 0, &element);
  else if (m_angle.locked && m_setbackB.locked)
    hr = PixCreateChamferAngleB(nullptr, first, second, x, y, m_angle.value, m_setbackB.value, 0, &element);
  else
    hr = PixCreateChamferAngle(nullptr, first, second, x, y, m_angle.value, 0, &element);
  if (!element) {
    // Remembered so that the next attempt keeps the current steering point. A plain E_FAIL is
    // answered with 1, a success code, and goes unreported, while other results are reported.
    m_bRecreate = true;
    m_bValid = false;
    return hr == E_FAIL ? 1 : REPORT(hr);
  }
  // The member takes over the reference the builder returned. ReleaseAndClear gives it back in
  // ConstraintCleanup or after the commit.
  m_pDynElement = element;
  if (FAILED(hr = element->QueryInterface(IID_IVexLineGeometry, m_pLine.put_void())))
    return REPORT(hr);
  m_bRecreate = false;
  m_bValid = true;
  JoinViewContainer(element);
  return UpdateGraphics();
}

// Copies a picked line from its geometry record, then puts one temporary constraint on the copy
// alone and another between the copy and the picked line. The first step that fails ends the work
// and is reported.
HRESULT KalChamferCmd::MakeSensingCopy(IUnknown* line, int slot) {
  m_sensing.Clear();
  m_pSensingCopies[slot].reset();
  auto geometry = COM_QUERY_AS(IVexLineGeometry, line);
  G2dLine record{};
  HRESULT hr = geometry ? geometry->GetLine(&record) : E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = PixCreateLine(nullptr, &record, 0, m_pSensingCopies[slot].put(), 1);
  if (FAILED(hr)) return REPORT(hr);
  IUnknown* copy = m_pSensingCopies[slot].get();
  m_sensing.SetTarget(copy);
  if (FAILED(hr = m_sensing.AddTempConstraint(solvekit::kTempFixed, copy, -1))) return REPORT(hr);
  ULONG id = 0;
  hr = m_sensing.AddTempConstraint(solvekit::kTempSameCarrier, copy, -1, line, -1, &id);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalChamferCmd::DropSensingCopies() {
  // The constraints refer to the copies, so they go first. Each copy is then deleted through the
  // engine before its reference is dropped.
  m_sensing.Clear();
  for (com::Ref<IUnknown>& copy : m_pSensingCopies) {
    if (!copy) continue;
    EngDeleteObject(copy.get());
    copy.reset();
  }
}

// The update builder of the locked values.
HRESULT KalChamferCmd::Build(IUnknown* container, LONG mode) {
  IUnknown* first = m_picks[0].located.element;
  IUnknown* second = m_picks[1].located.element;
  const double x = m_steer.x, y = m_steer.y;
  IUnknown** element = &m_pDynElement;
  // The pairs must be tested before the single setbacks, which would otherwise catch them too.
  // Callers pass mode 0 for trial builds and mode 1 for the final one in CommitToDataBase, and a
  // null container while the chamfer is still dynamic.
  if (m_setbackA.locked && m_setbackB.locked)
    return PixUpdateChamferAB(container, first, second, x, y, m_setbackA.value, m_setbackB.value, 0, element, mode);
  if (m_angle.locked && m_setbackA.locked)
    return PixUpdateChamferAngleA(container, first, second, x, y, m_angle.value, m_setbackA.value, 0, element, mode);
  if (m_angle.locked && m_setbackB.locked)
    return PixUpdateChamferAngleB(container, first, second, x, y, m_angle.value, m_setbackB.value, 0, element, mode);
  if (m_setbackA.locked) return PixUpdateChamferA(container, first, second, x, y, m_setbackA.value, 0, element, mode);
  if (m_setbackB.locked) return PixUpdateChamferB(container, first, second, x, y, m_setbackB.value, 0, element, mode);
  return PixUpdateChamferAngle(container, first, second, x, y, m_angle.value, 0, element, mode);
}

HRESULT KalChamferCmd::UpdateGraphics() {
  m_bValid = false;
  G2dLine previous{}, line{};
  // Kept so that a position that fails the corner check can be undone.
  HRESULT hr = m_pLine->GetLine(&previous);
  if (FAILED(hr)) return REPORT(hr);
  // m_bValid is still false here, so DoFeedBack draws nothing new and drops any commit request.
  if (FAILED(Build(nullptr, 0))) return 1;
  m_pLine->GetLine(&line);
  int code = 0;
  m_bValid = IsValidCorner(&line, &m_picks[0].curve.Record().line, &m_picks[1].curve.Record().line, &code,
                           KalCornerBounds::Inclusive);
  // KAL_GEOMETRY_REJECTED is the ordinary answer for a chamfer that does not fit. Other non-zero
  // codes are real errors.
  if (code != 0 && code != KAL_GEOMETRY_REJECTED) return REPORT(E_FAIL);
  if (!m_bValid) {
    // The last position takes the place of the rejected one and counts as valid, so the chamfer
    // stays visible while the pointer is somewhere it cannot follow.
    m_pLine->SetLine(&previous);
    m_bValid = true;
  }
  return S_OK;
}

HRESULT KalChamferCmd::DoFeedBack() {
  if (m_bValid && m_pLine) ShowChamfer(1);
  else m_bCommitRequested = false;
  // The ribbon fields are left to OnIdle, which keeps measuring and rewriting them out of the
  // pointer's path.
  m_bIdleRefresh = true;
  return S_OK;
}

HRESULT KalChamferCmd::ChamferBisectorLine(const tagGPosition2d& corner, G2dLine* bisector) {
  tagGPosition2d ends[2]{};
  m_pLine->GetStartPoint(&ends[0].x, &ends[0].y);
  m_pLine->GetEndPoint(&ends[1].x, &ends[1].y);
  double angles[2]{};
  for (int i = 0; i < 2; ++i) {
    angles[i] = std::atan2(ends[i].y - corner.y, ends[i].x - corner.x);
    // atan2 answers within -pi to pi. Both angles are brought to 0 to 2 pi so that they can be
    // ordered.
    if (angles[i] < 0.0) angles[i] += 2 * kChamferHalfTurn;
  }
  double f = std::min(angles[0], angles[1]), e = std::max(angles[0], angles[1]);
  // A span over half a turn means the opening straddles the zero direction. For 10 and 350
  // degrees, f becomes 350 and e becomes 370, their mean is 360, and the step below turns that
  // into 0 instead of the opposite 180.
  if (e - f > kChamferHalfTurn) std::swap(f, e), e += 2 * kChamferHalfTurn;
  double g = (f + e) * 0.5;
  if (g > kChamferHalfTurn) g -= 2 * kChamferHalfTurn;
  double length = 100.0;
  RECT client{};
  HWND window = ViewWindow();
  if (window && GetClientRect(window, &client)) {
    tagGPosition2d far{}, origin{};
    // Width plus height is at least the view's diagonal, so the bisector is long enough to cross
    // the whole view. The fixed length of 100 serves when there is no window to measure.
    DCToModel(POINT{client.right + client.bottom, 0}, &far);
    DCToModel(POINT{0, 0}, &origin);
    length = far.x - origin.x;
  }
  int status = 0;
  G2dLineFromPointAngleLength(bisector, &corner, g, length, &status);
  return status == G2D_OK ? S_OK : E_FAIL;
}

void KalChamferCmd::PlaceChamferMarks(const tagGPosition2d& start, const tagGPosition2d& end) {
  const tagGPosition2d middle = NumPointBetween(0.5, start, end);
  const tagGPosition2d ends[2]{start, end};
  for (int i = 0; i < 2; ++i) {
    const double half = NumDistance2d(middle, ends[i]);
    // A chamfer of no length has no direction to push the marks in, and dividing by half would
    // fail. The mark keeps its earlier place.
    if (half < NumZeroTolerance()) continue;
    // A factor above 1 carries the point past the end by the mark's radius. With half = 10 and a
    // radius of 5 it is 1.5, which is 15 from the middle.
    const double reach = (half + m_marks[i].radius) / half;
    ModelToDC(NumPointBetween(reach, middle, ends[i]), &m_marks[i].at);
  }
}

HRESULT KalChamferCmd::ShowChamfer(int show) {
  // Hiding also covers having no line or no view, so clean-up code can call this without checking
  // first.
  if (!show || !m_pLine || !m_pView) {
    m_dynamics.ClearElements(m_pView, 1);
    m_markDisplay.ClearElements(m_pView, 1);
    return DrawDynamicLists();
  }
  tagGPosition2d corner{}, start{}, end{};
  tagGCurve2d curves[4]{};
  m_pLine->GetLine(&curves[0].line);
  // The slots are: 0 the chamfer, 1 the bisector, 2 the line from the chamfer's start to the
  // corner, and 3 the angle arc. The kinds and styles below follow the same order.
  if (FAILED(Corner(&corner)) || FAILED(ChamferBisectorLine(corner, &curves[1].line))) return E_FAIL;
  m_pLine->GetStartPoint(&start.x, &start.y);
  m_pLine->GetEndPoint(&end.x, &end.y);
  PlaceChamferMarks(start, end);
  int status = 0, count = 3;
  double toCorner = 0.0, length = 0.0;
  G2dLineFromPoints(&curves[2].line, &start, &corner, &status);
  if (status == G2D_OK) G2dLineLength(&curves[2].line, &toCorner, &status);
  if (status == G2D_OK) G2dLineLength(&curves[0].line, &length, &status);
  const double r = m_dAngleMarkRadius;
  // The arc is centred on the chamfer's start and needs both legs to be at least its radius long.
  // Otherwise count stays 3 and the arc is left out.
  if (status == G2D_OK && r <= toCorner && r <= length) {
    tagGPosition2d onChamfer{}, onCorner{};
    double sweep = 0.0;
    G2dLinePointAtParam(&curves[0].line, curves[0].line.t0 + r, &onChamfer, &status);
    if (status == G2D_OK) G2dLinePointAtParam(&curves[2].line, curves[2].line.t0 + r, &onCorner, &status);
    if (status == G2D_OK) G2dArcFromCenterStartEnd(&start, &onChamfer, &onCorner, &curves[3].arc, &status);
    if (status == G2D_OK) G2dArcSweepAngle(&curves[3].arc, &sweep, &status);
    // The arc has to show the inner angle. A sweep of 270 degrees means it went the long way
    // round, and swapping its ends gives 90.
    if (status == G2D_OK && sweep > kChamferHalfTurn)
      G2dArcFromCenterStartEnd(&start, &onCorner, &onChamfer, &curves[3].arc, &status);
    if (status == G2D_OK) count = 4;
  }
  const unsigned char kinds[4]{G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_ARC};
  const int styles[4]{0, 1, 1, 1}, weights[4]{0, 0, 0, 0};
  const COLORREF colours[4]{m_highlightColour, m_highlightColour, m_highlightColour, m_highlightColour};
  m_dynamics.DisplayElements(m_pView, 1, curves, kinds, count, styles, weights, colours);
  const HBITMAP bitmaps[2]{m_marks[0].bitmap, m_marks[1].bitmap};
  const POINT points[2]{m_marks[0].at, m_marks[1].at};
  const int justifications[2]{5, 5};
  const COLORREF markColours[4]{2, m_highlightColour, 2, m_highlightColour};
  m_markDisplay.DisplayBitmaps(m_pView, 1, bitmaps, points, 2, nullptr, nullptr, nullptr, justifications, nullptr,
                               markColours, nullptr);
  return DrawDynamicLists();
}

HRESULT KalChamferCmd::OnIdle(LONG count) {
  KalTrimMsgTarget::OnIdle(count);
  if (!m_bIdleRefresh || !m_pValueRibbon) return 1;
  IUnknown* first = m_picks[0].located.element;
  IUnknown* second = m_picks[1].located.element;
  if (m_pDynElement && m_bValid && first && second) {
    // Unlocked values are measured from the chamfer as built, while locked ones keep the user's
    // number. With the angle and A locked, B is the one field rewritten.
    if (!m_angle.locked && SUCCEEDED(PixGetChamferAngle(m_pDynElement, first, second, &m_angle.value)))
      m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_ANGLE, m_angle.value, 0);
    if (!m_setbackA.locked && SUCCEEDED(PixGetChamferSetbackA(m_pDynElement, first, second, &m_setbackA.value)))
      m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_SETBACK_A, m_setbackA.value, 0);
    if (!m_setbackB.locked && SUCCEEDED(PixGetChamferSetbackB(m_pDynElement, first, second, &m_setbackB.value)))
      m_pValueRibbon->SetDoubleValue(IDC_CHAMFER_SETBACK_B, m_setbackB.value, 0);
  }
  m_pValueRibbon->SetCurrentFocus();
  // Cleared so that further idle calls do no work until DoFeedBack asks again.
  m_bIdleRefresh = false;
  return 1;
}

// ---- Commit ----------------------------------------------------------------------------------

int KalChamferCmd::ReadyForCommit(int stage) { return stage && (m_bCommitRequested || m_bStrokeInProgress) ? 1 : 0; }

HRESULT KalChamferCmd::CommitToDataBase() {
  if (!m_pDynElement) {  // nothing in dynamics yet: a pick, not a placement
    m_bCommitRequested = false;
    return E_FAIL;
  }
  com::Ref<IUnknown> container;
  m_pView->GetContainer(IID_IUnknown, container.put_void());
  LONG doesNotFit = 0;
  // A trial build in the real container, followed by the fit check, comes before the final build.
  // A chamfer that does not fit is therefore turned away before anything is placed.
  HRESULT hr = Build(container.get(), 0);
  if (SUCCEEDED(hr)) hr = PixCheckChamfer(m_pDynElement, m_picks[0].located.element, m_picks[1].located.element,
                                          &doesNotFit);
  m_bValid = SUCCEEDED(hr) && !doesNotFit;
  if (m_bValid) {
    if (FAILED(hr = Build(container.get(), 1))) return REPORT(hr);
    MarkGraphicModified(m_pDynElement, IID_IVexGraphic);
    if (auto symbology = COM_QUERY_AS(IVexLinearSymbology, m_pDynElement)) symbology->ElementPlaced(0);
    Calculate();
    // The step is recorded after the element is marked as modified and the relationships are
    // recalculated.
    RecordUndoStep();
  } else if (hr != E_FAIL && FAILED(hr)) {
    return REPORT(hr);
  }
  ShowChamfer(0);
  // A rejected chamfer is deleted here. A placed one must not take this route, because
  // ConstraintCleanup deletes m_pDynElement, so below its reference is merely released and the
  // line stays.
  if (!m_bValid) ConstraintCleanup();
  // The message belongs to the value 1. Other non-zero answers also block the placement, but
  // silently.
  if (doesNotFit == 1) {
    MessageBeep(static_cast<UINT>(-1));
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    KalMessageBox::DisplayMessage(resources, IDS_CHAMFER_DOES_NOT_FIT, IDS_CHAMFER_CAPTION, 0);
  }
  ElementCleanup();
  m_pLine.reset();
  ReleaseAndClear(m_pDynElement);
  DropSensingCopies();
  m_bStrokeInProgress = false;
  return InitState();
}

// ---- Clean-up --------------------------------------------------------------------------------

HRESULT KalChamferCmd::ConstraintCleanup() {
  // The display and the sensing copies are cleared even when there is no dynamic element, so this
  // can be called at any stage, as the destructor and CreateElement do.
  ShowChamfer(0);
  DropSensingCopies();
  if (!m_pDynElement) return S_OK;
  // This is a second reference to the dynamic element and must go before the element is deleted.
  // Calculate then runs with the element gone.
  m_pLine.reset();
  EngDeleteObject(m_pDynElement);
  ReleaseAndClear(m_pDynElement);
  return Calculate();
}
