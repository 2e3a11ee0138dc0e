/*
 * Works out a signed turn in radians from a start direction to an arm direction, both measured at
 * the centre, and hands it over as a matrix. Pointer events store a model point for the current
 * step, and one of ShowPosition, ShowRotation or ShowDirection derives m_dStartAngle, m_dArmAngle
 * and m_dRotation from it and fills the ribbon. Typed values set the same angles directly and may
 * change the step. GetTransform uses the difference of arm and start, so these two must be up to
 * date before a preview or commit, while the folded angles in the ribbon are for display.
 */
#include "kalrotate.h"

#include <cmath>
#include <numbers>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "control/vexunitcombobox.h"
#include "drawcore/geometry_interfaces.h"
#include "moverids.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalRotateCmd, ManipulateTarget, CLSID_KalRotateCmd, kRotateProgId)

BEGIN_MESSAGE_MAP(KalRotateCmd, ManipulateTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  // A step chosen from the step list is taken as a typed one.
  ON_MESSAGE(VexUnitComboChanged, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Half the width of the centre's cross and the radius of its circle, in device pixels, so the mark
// keeps its size on screen at any zoom.
constexpr int kRotateFeedbackPixels = 10;
// The angles the step list offers, in degrees.
constexpr double kStepListDegrees[] = {15, 30, 45, 60, 90};

// The absolute direction of v, measured from (1, 0).
double DirectionOf(const tagGPosition2d& v) { return NumVector2dAngle(tagGPosition2d{1.0, 0.0}, v); }

tagGPosition2d Minus(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x - b.x, a.y - b.y}; }

// A sweep shown as its size within one turn, the shorter way round.
double FoldedSweep(double rotation) {
  // Sign and whole turns are dropped first: -350 degrees becomes 350 and then, being over a half
  // turn, 10. The result lies between 0 and a half turn.
  const double size = std::fmod(std::fabs(rotation), kTwoPi);
  return size > std::numbers::pi ? kTwoPi - size : size;
}

}  // namespace

KalRotateCmd::KalRotateCmd() = default;

KalRotateCmd::~KalRotateCmd() {
  ReleaseFeedbackElement();
}

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalRotateCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitManipulation(kRotate, true, document, view, arguments, IDD_ROTATE_RIBBON,
                                {{IDC_ROTATE_ANGLE, UOM_TYPE_ANGLE},
                                 {IDC_ROTATE_POSITION, UOM_TYPE_ANGLE},
                                 {IDC_ROTATE_STEP, UOM_TYPE_ANGLE}});
  if (FAILED(hr)) return hr;
  static constexpr UINT kPromptIds[] = {IDS_PROMPT_GATHER, IDS_PROMPT_ROTATE_CENTRE, IDS_PROMPT_ROTATE_POSITION,
                                        IDS_PROMPT_ROTATE_POINT, IDS_PROMPT_ROTATE_DIRECTION};
  // Five prompts in the order of the Step values, which UpdatePrompt relies on when it indexes
  // them.
  if (FAILED(hr = LoadPrompts(5, kPromptIds, m_prompts))) return REPORT(hr);
  // ResetInput keeps the step and the centre flag, so a fresh command clears both itself.
  m_dStep = 0.0;
  ResetInput();
  m_bCentreDefined = false;
  return S_OK;
}

// Drops the angles, locks, sensing and feedback element and goes back to the centre step. The part
// that needs no ribbon comes first, so the state is reset even when there is none.
void KalRotateCmd::ResetInput() {
  RestartSteps(Step::kCentre);
  m_dStartAngle = m_dArmAngle = m_dRotation = 0.0;
  m_bRotationLocked = m_bPositionLocked = m_bStepActive = false;
  m_bDynamicsRunning = m_bCommitPending = false;
  ClearSensing();
  ReleaseFeedbackElement();
  if (!m_pValueRibbon) return;
  // The angles mean nothing without a centre; NextState enables the fields once the centre is
  // given.
  EnableAngleFields(false);
  // Filling the list writes each angle into the combo's own text, so it has to come before the
  // step's value is set below, or the last listed angle would stay in the field.
  FillStepList();
  m_pValueRibbon->SetDoubleLockValue(IDC_ROTATE_ANGLE, m_dRotation, m_bRotationLocked, 0);
  m_pValueRibbon->SetDoubleLockValue(IDC_ROTATE_POSITION, m_dArmAngle, m_bPositionLocked, 0);
  m_pValueRibbon->SetDoubleLockValue(IDC_ROTATE_STEP, m_dStep, m_bStepActive, 1);
}

void KalRotateCmd::EnableAngleFields(bool enable) {
  for (UINT field : {IDC_ROTATE_ANGLE, IDC_ROTATE_POSITION})
    if (CWnd* control = m_pValueRibbon->GetDlgItem(static_cast<int>(field))) control->EnableWindow(enable);
}

// The step list offers the usual angles, each as the combo shows it.
void KalRotateCmd::FillStepList() {
  VexUnitComboBox step(UOM_TYPE_ANGLE);
  // The local object borrows the ribbon's existing combo for the length of this method.
  if (!step.SubclassDlgItem(IDC_ROTATE_STEP, m_pValueRibbon.get())) return;
  step.ResetContent();
  for (double degrees : kStepListDegrees) {
    double radians = 0.0;
    // SetValue followed by reading the text back gives each entry the combo's own format and unit.
    // An angle that fails to convert or to be set is left out of the list.
    if (!ConvertUnitToDbu(UOM_TYPE_ANGLE, degrees, &radians, UOM_DEGREE) || FAILED(step.SetValue(radians))) continue;
    wchar_t text[VexUnitComboBox::kMaxText + 1] = {};
    step.GetWindowText(text, VexUnitComboBox::kMaxText + 1);
    step.AddString(text);
  }
  // The combo must be released before the local object is destroyed, since an MFC window object
  // takes the window it is still attached to down with it.
  step.UnsubclassWindow();
}

// ---- The base's questions ----------------------------------------------------------------------

HRESULT KalRotateCmd::NextState() {
  switch (CurrentStep()) {
    case Step::kGather:
      LeaveGathering(Step::kCentre, FirstStepMachine::kOffered);
      return S_OK;
    case Step::kCentre:
      if (m_bPositionLocked) {
        GoTo(Step::kPoint);
        m_bPositionLocked = false;
      } else {
        GoTo(Step::kPosition);
        // Both points start on the centre, so the arm has no length until the pointer moves.
        m_position = m_rotationPoint = m_centre;
      }
      if (m_pValueRibbon) {
        EnableAngleFields(true);
        m_pValueRibbon->SetDoubleLockValue(IDC_ROTATE_ANGLE, m_dRotation, m_bRotationLocked, 1);
      }
      return S_OK;
    case Step::kPosition:
      // A rotation typed before the start direction was fixed leaves just the sense of the turn to
      // be chosen. Without one, the next point gives the angle.
      if (m_bRotationLocked) {
        GoTo(Step::kDirection);
        m_direction = m_centre;
      } else {
        GoTo(Step::kPoint);
      }
      return S_OK;
    case Step::kDirection:
      ClearSensing();
      return S_OK;
    default:
      return S_OK;
  }
}

HRESULT KalRotateCmd::UpdatePrompt() {
  // Guards the index into the five prompts.
  if (m_bAsleep || CurrentStep() > Step::kDirection) return S_OK;
  return SetPrompt(m_prompts[static_cast<int>(CurrentStep())]);
}

// A transform needs both a start direction and an end, so the position step has feedback but no
// transform.
int KalRotateCmd::IsReadyToTransform() { return CurrentStep() == Step::kPoint || CurrentStep() == Step::kDirection; }

int KalRotateCmd::HasFeedback() { return CurrentStep() >= Step::kPosition && CurrentStep() <= Step::kDirection; }

HRESULT KalRotateCmd::GetTransform(Transform3d* out) {
  if (!out) return E_POINTER;
  // The difference is used unfolded and signed: start 30 and arm 90 degrees turn by 60, while
  // start 170 and arm -170 turn by -340, which lands in the same place as 20.
  const double delta = m_dArmAngle - m_dStartAngle;
  m_dTurnAngle = std::fabs(delta);
  *out = NumMatrix3dFrom2d(m_bCentreDefined ? NumMatrix2dRotationAbout(delta, m_centre) : NumMatrix2dRotation(delta));
  return S_OK;
}

// ---- The angles --------------------------------------------------------------------------------

void KalRotateCmd::ShowAngle(UINT field, double angle) {
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleValue(field, angle, 0);
}

void KalRotateCmd::ShowPosition() {
  m_dStartAngle = DirectionOf(Minus(m_position, m_centre));
  // The ribbon shows directions from 0 up to a full turn, so -90 degrees reads as 270.
  // m_dStartAngle itself keeps its sign.
  ShowAngle(IDC_ROTATE_POSITION, m_dStartAngle < 0 ? m_dStartAngle + kTwoPi : m_dStartAngle);
  if (m_pValueRibbon) m_pValueRibbon->SetCurrentFocus();
}

void KalRotateCmd::ShowRotation() {
  // The start angle must be set already, as the rotation is counted from it. With start 170 and
  // arm -170 degrees the rotation is -340; the ribbon then shows a rotation of 20 and a position
  // of 190.
  m_dArmAngle = DirectionOf(Minus(m_rotationPoint, m_centre));
  m_dRotation = m_dArmAngle - m_dStartAngle;
  ShowAngle(IDC_ROTATE_ANGLE, FoldedSweep(m_dRotation));
  ShowAngle(IDC_ROTATE_POSITION, m_dArmAngle < 0 ? m_dArmAngle + kTwoPi : m_dArmAngle);
  if (m_pValueRibbon) m_pValueRibbon->SetCurrentFocus();
}

// A typed rotation turns toward the side of the start direction the pointer lies on.
void KalRotateCmd::ShowDirection() {
  const tagGPosition2d start{std::cos(m_dStartAngle), std::sin(m_dStartAngle)};
  // The signed angle from the start direction to the pointer gives the side. With a start of 90
  // degrees, a typed 60 and the pointer at 0, the side is -90, so the rotation becomes -60 and the
  // arm 30. A side of zero counts as positive.
  const double side = NumVector2dAngle(start, Minus(m_direction, m_centre));
  // The size is taken afresh each time because m_dRotation may still be negative from the last
  // pointer position.
  m_dRotation = side < 0 ? -std::fabs(m_dRotation) : std::fabs(m_dRotation);
  m_dArmAngle = m_dStartAngle + m_dRotation;
  ShowAngle(IDC_ROTATE_ANGLE, FoldedSweep(m_dRotation));
  // Start plus rotation can pass a full turn or fall below zero, so it is brought into one turn
  // for display while m_dArmAngle stays as computed.
  double shown = std::fmod(m_dArmAngle, kTwoPi);
  if (shown <= 0) shown += kTwoPi;
  ShowAngle(IDC_ROTATE_POSITION, shown);
  if (m_pValueRibbon) m_pValueRibbon->SetCurrentFocus();
}

// The rotation point turns to the nearest whole number of steps from the start direction,
// keeping its distance from the centre.
void KalRotateCmd::RoundRotationToStep() {
  const tagGPosition2d arm = Minus(m_rotationPoint, m_centre);
  const double radius = NumVector2dLength(arm);
  const double sweep = NumVector2dAngle(tagGPosition2d{std::cos(m_dStartAngle), std::sin(m_dStartAngle)}, arm);
  // Rounds the count of steps, halves away from the start. With start 30, step 45 and the pointer
  // at 100 degrees, the sweep of 70 is 1.56 steps, which becomes 2, and the arm goes to 120. The
  // step must not be zero.
  const double steps = std::trunc(std::fabs(sweep / m_dStep) + 0.5);
  const double rounded = (sweep <= 0 ? -1.0 : 1.0) * steps * std::fabs(m_dStep) + m_dStartAngle;
  m_rotationPoint = {m_centre.x + radius * std::cos(rounded), m_centre.y + radius * std::sin(rounded)};
}

// ---- Input -------------------------------------------------------------------------------------

// The centre is sensed with the first holder, the position and rotation points with the
// second; a rotation rounded to a step or only given its sense takes the pointer as it is.
void KalRotateCmd::SnapInputPoint(CPoint point, tagGPosition2d* model) {
  // Snapping would pull the point onto nearby geometry, which serves no purpose when just its side
  // counts or when rounding is about to move it.
  if (CurrentStep() == Step::kGather || CurrentStep() == Step::kDirection || m_bStepActive) return;
  SnapPoint(point, model, CurrentStep() == Step::kCentre ? 0 : 1);
}

void KalRotateCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!TakePointer(point)) return;
  if (CurrentStep() != Step::kCentre) HideDraftingMachine();
  ManipulateTarget::OnMouseMove(flags, point);
  tagGPosition2d model{};
  // Runs before the snap and is given the centre and its flag by address, so the step code below
  // works with whatever centre it leaves.
  if (!TrackPivot(point, &model, &m_centre, &m_bCentreDefined)) return;
  SnapInputPoint(point, &model);
  switch (CurrentStep()) {
    case Step::kCentre:
      m_centre = model;
      m_bCentreDefined = true;
      break;
    case Step::kPosition:
      // The rotation point follows along, so the arm's two ends agree until the point step moves
      // them apart.
      m_position = m_rotationPoint = model;
      ShowPosition();
      break;
    case Step::kPoint:
      m_rotationPoint = model;
      // This point was taken with the flag from the move before and may have been snapped. When
      // rounding is on, what was sensed is cleared, since the arm no longer goes to that spot.
      m_bStepActive = m_dStep != 0.0;
      if (m_bStepActive) {
        m_sensing.Clear();
        m_sensing.ClearBitmap();
        RoundRotationToStep();
      }
      // Reads the rotation point, so the rounding has to be finished by now.
      ShowRotation();
      break;
    case Step::kDirection:
      // The rotation point follows the pointer too, because DrawFeedback takes the length of the
      // swept arm from it.
      m_direction = m_rotationPoint = model;
      ShowDirection();
      break;
    default:
      break;
  }
  UpdateDynamics();
}

void KalRotateCmd::OnLButtonUp(UINT flags, CPoint point) {
  ManipulateTarget::OnLButtonUp(flags, point);
  tagGPosition2d model{};
  if (!InputPoint(point, &model)) return;
  SnapInputPoint(point, &model);
  switch (CurrentStep()) {
    case Step::kCentre:
      m_centre = model;
      m_bCentreDefined = true;
      break;
    case Step::kPosition:
      m_position = model;
      ShowPosition();
      break;
    case Step::kPoint:
      m_rotationPoint = model;
      // The click is rounded just like the moves, so the committed angle matches the one
      // previewed.
      if (m_bStepActive) RoundRotationToStep();
      ShowRotation();
      // Set before AfterClick so that the call finds the commit already asked for. The centre and
      // position clicks leave it alone.
      m_bCommitPending = true;
      break;
    case Step::kDirection:
      m_direction = model;
      ShowDirection();
      m_bCommitPending = true;
      break;
    default:
      break;
  }
  AfterClick();
}

void KalRotateCmd::ValueTyped(UINT fieldId, double value) {
  // True once the centre is given, the earliest moment at which a typed angle can be used.
  const bool pointsGiven = CurrentStep() >= Step::kPosition && CurrentStep() <= Step::kDirection;
  switch (fieldId) {
    case IDC_ROTATE_ANGLE:
      if (value == 0.0 || !pointsGiven) return;
      // The size alone is kept; ShowDirection gives it a sign from the pointer, so -40 is stored
      // and shown as 40.
      m_dRotation = std::fabs(value);
      m_bRotationLocked = true;
      m_bPositionLocked = false;
      if (value < 0) m_pValueRibbon->SetDoubleValue(IDC_ROTATE_ANGLE, m_dRotation, 0);
      m_dArmAngle = m_dStartAngle + m_dRotation;
      // The start direction is already fixed here, so the command switches to asking for the side.
      // In the position step it stays put, and NextState takes the locked rotation into account
      // after the click.
      if (CurrentStep() == Step::kPoint) {
        GoTo(Step::kDirection);
        m_direction = m_rotationPoint;
        ClearSensing();
      }
      UpdatePrompt();
      break;
    case IDC_ROTATE_POSITION:
      if (!pointsGiven) return;
      m_dArmAngle = value;
      // A negative entry is shown one turn higher, -90 as 270, while m_dArmAngle keeps the typed
      // value, which is the same direction.
      if (value < 0) m_pValueRibbon->SetDoubleValue(IDC_ROTATE_POSITION, value + kTwoPi, 0);
      m_bPositionLocked = true;
      // In the position step a typed rotation and a typed start work together. Later the typed
      // position is the end of the turn and takes the place of a locked rotation.
      if (CurrentStep() != Step::kPosition) m_bRotationLocked = false;
      if (!m_bRotationLocked) m_dRotation = m_dArmAngle - m_dStartAngle;
      if (CurrentStep() == Step::kPosition) {
        TakeTypedStart();
      } else {
        // A typed end direction completes the turn without a click: start 30 and a typed 120
        // degrees give 90.
        m_dRotation = m_dArmAngle - m_dStartAngle;
        m_bCommitPending = true;
      }
      break;
    case IDC_ROTATE_STEP:
      // The next pointer move in the point step turns a nonzero value into active rounding.
      m_dStep = value;
      return;
    default:
      return;
  }
  UpdateDynamics();
  UpdatePrompt();
}

// A position angle typed for the start direction: the position point turns onto it (at its
// distance from the centre, or one unit), so steps are counted from the typed direction.
void KalRotateCmd::TakeTypedStart() {
  // The typed angle arrives in m_dArmAngle but means the start here.
  m_dStartAngle = m_dArmAngle;
  double radius = NumVector2dLength(Minus(m_position, m_centre));
  // Without a length the position point would fall on the centre and carry no direction.
  if (radius == 0.0) radius = 1.0;
  m_position = {m_centre.x + radius * std::cos(m_dStartAngle), m_centre.y + radius * std::sin(m_dStartAngle)};
  if (m_bRotationLocked) {
    GoTo(Step::kDirection);
    m_direction = m_centre;
    // With a locked rotation of 45 and a typed start of 30 degrees the arm stands at 75 until the
    // pointer picks a side.
    m_dArmAngle = m_dStartAngle + m_dRotation;
    ClearSensing();
  } else {
    GoTo(Step::kPoint);
    m_dRotation = 0.0;
  }
  UpdatePrompt();
}

LRESULT KalRotateCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  // UnlockTyped is given each field's value and flag by address. When it returns false the message
  // ends here, with no step change or redraw.
  if (!m_pValueRibbon || !UnlockTyped(fieldId,
                                      {{IDC_ROTATE_ANGLE, &m_dRotation, &m_bRotationLocked},
                                       {IDC_ROTATE_POSITION, &m_dArmAngle, &m_bPositionLocked}},
                                      {IDC_ROTATE_STEP, &m_dStep, &m_bStepActive}))
    return 0;
  // Without its rotation a turn given only its sense takes the rotation point again.
  if (fieldId == IDC_ROTATE_ANGLE && CurrentStep() == Step::kDirection) {
    GoTo(Step::kPoint);
    UpdatePrompt();
  }
  UpdateDynamics();
  return 0;
}

// ---- Feedback ----------------------------------------------------------------------------------

double KalRotateCmd::ArmLength() const {
  HWND window = nullptr;
  RECT client{};
  double length = 0.0;
  // Width plus height is more than the window's diagonal, 1400 against 1000 pixels for 800 by 600,
  // so the arm reaches past the edge from a centre anywhere in the window. If the view can't be
  // measured, a fixed model length is used.
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window)) && window && GetClientRect(window, &client) &&
      SUCCEEDED(DCToModel(static_cast<double>(client.right + client.bottom), &length)))
    return length;
  return 100.0;
}

// The centre's mark (a cross in a small circle), the arm of the start direction and, once a
// rotation is given, the swept arm to the rotation point.
HRESULT KalRotateCmd::DrawFeedback() {
  if (!m_bCentreDefined) return S_OK;
  double h = 0.0;
  HRESULT hr = DCToModel(static_cast<double>(kRotateFeedbackPixels), &h);
  if (FAILED(hr)) return hr;
  // The first three entries are the centre's mark, and the styles further down count on that
  // order. Arms are appended after them.
  std::vector<tagGCurve2d> curves(3);
  std::vector<unsigned char> kinds = {G2D_KIND_LINE, G2D_KIND_LINE, G2D_KIND_ELLIPSE};
  int status = 0, failed = 0;
  const tagGPosition2d left{m_centre.x - h, m_centre.y}, right{m_centre.x + h, m_centre.y};
  const tagGPosition2d below{m_centre.x, m_centre.y - h}, above{m_centre.x, m_centre.y + h};
  G2dLineFromPoints(&curves[0].line, &left, &right, &status);
  failed |= status;
  G2dLineFromPoints(&curves[1].line, &below, &above, &status);
  failed |= status;
  G2dEllipseFromCenterAxes(&m_centre, h, h, 0.0, &curves[2].ellipse, &status);
  failed |= status;
  tagGCurve2d arm{};
  // In the position step the arm ends at the pointer; afterwards the start direction is fixed and
  // drawn as a long ray.
  if (CurrentStep() == Step::kPosition) G2dLineFromPoints(&arm.line, &m_centre, &m_position, &status);
  else G2dLineFromPointAngleLength(&arm.line, &m_centre, m_dStartAngle, ArmLength(), &status);
  failed |= status;
  curves.push_back(arm);
  kinds.push_back(G2D_KIND_LINE);
  tagGPosition2d armEnd = m_position;
  const double reach = NumVector2dLength(Minus(m_rotationPoint, m_centre));
  // No swept arm is drawn without a turn or when the rotation point lies on the centre, as it
  // would have no length.
  if (m_dRotation != 0.0 && CurrentStep() != Step::kPosition && reach > 0.0) {
    tagGCurve2d swept{};
    G2dLineFromPointAngleLength(&swept.line, &m_centre, m_dStartAngle + m_dRotation, reach, &status);
    failed |= status;
    curves.push_back(swept);
    kinds.push_back(G2D_KIND_LINE);
    armEnd = m_rotationPoint;
  }
  if (failed) return E_FAIL;
  // The last curve is the swept arm if there is one, otherwise the start arm, and armEnd was
  // chosen to match.
  if (FAILED(hr = UpdateArmElement(curves.back(), armEnd))) return hr;
  const int count = static_cast<int>(curves.size());
  std::vector<int> styles(count, 1), weights(count, 0);
  std::vector<COLORREF> colours(count, 0);
  styles[0] = styles[1] = styles[2] = 0;
  return m_feedback.DisplayElements(m_pView, 1, curves.data(), kinds.data(), count, styles.data(), weights.data(),
                                    colours.data());
}

// The arm on the free feedback element, its far end at the point the arm reaches.
HRESULT KalRotateCmd::UpdateArmElement(const tagGCurve2d& arm, const tagGPosition2d& end) {
  HRESULT hr = SetFeedbackLine(arm.line);
  if (FAILED(hr)) return hr;
  tagGPosition2d start{}, far{};
  int status = 0;
  G2dLineEndPoints(&arm.line, &start, &far, &status);
  // The end is moved just when the line's far end is not the centre, so the arm stays attached
  // there. The start ray, drawn far past the view, thus ends at the position point on this
  // element.
  if (status == 0 && !NumPoints2dEqual(far, m_centre)) hr = m_pFeedbackLine->SetEndPoint(end.x, end.y);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- The commit --------------------------------------------------------------------------------

HRESULT KalRotateCmd::Commit() {
  const HRESULT hr = CommitThenGoOn();
  if (FAILED(hr) || !m_bCopyMode) return hr;
  m_position = m_rotationPoint;  // the next copy starts at the last arm
  // Unlocked, the start angle can be read back from the last rotation point.
  if (!m_bRotationLocked && !m_bPositionLocked) {
    ShowPosition();
  } else {
    // With a typed angle the pointer need not lie on the arm, so the start is taken from the arm
    // angle itself. After a typed 30 degrees from 0, the next copy starts at 30, and a pointer at
    // 75 turns it by 45.
    m_dStartAngle = m_dArmAngle;
    GoTo(Step::kPoint);
    m_bRotationLocked = m_bPositionLocked = false;
  }
  // A zero rotation also keeps DrawFeedback from drawing a swept arm until the next one is given.
  m_dRotation = 0.0;
  ShowAngle(IDC_ROTATE_ANGLE, 0.0);
  return UpdateDynamics();
}
