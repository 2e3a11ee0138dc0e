/*
 * Turns clicked points and typed distances into a shift from m_from to m_to. Mouse moves and
 * clicks pass through TakeInputPoint, which stores the model point for the current step; in the to
 * step that point is then rounded and held at the locked distances before the preview or the
 * commit is asked for. GetTransform reads just the two points, so each limit on the move has to be
 * written into m_to first. Copy mode decides which distances and locks outlive a commit.
 */
#include "kalmovecm.h"

#include <cmath>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "moverids.h"
#include "prefkeeper/prefschange.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"

IMPLEMENT_VEX_COMMAND(KalMoveCmd, ManipulateTarget, CLSID_KalMoveCmd, kMoveProgId)

BEGIN_MESSAGE_MAP(KalMoveCmd, ManipulateTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

KalMoveCmd::KalMoveCmd() = default;

KalMoveCmd::~KalMoveCmd() = default;

// ---- Life cycle --------------------------------------------------------------------------------

HRESULT KalMoveCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // The drafting machine stays hidden while the command waits for elements and the from point.
  HRESULT hr = InitManipulation(kMove, true, document, view, arguments, IDD_MOVE_RIBBON,
                                {{IDC_MOVE_STEP, UOM_TYPE_LENGTH},
                                 {IDC_MOVE_DX, UOM_TYPE_LENGTH},
                                 {IDC_MOVE_DY, UOM_TYPE_LENGTH}});
  if (FAILED(hr)) return hr;
  static constexpr UINT kPromptIds[] = {IDS_PROMPT_GATHER, IDS_PROMPT_MOVE_FROM, IDS_PROMPT_MOVE_TO};
  // The prompts stand in the order of the Step values, because UpdatePrompt uses the step as the
  // index.
  if (FAILED(hr = LoadPrompts(3, kPromptIds, m_prompts))) return REPORT(hr);
  // The from point and the step are cleared here because ResetInput, which also runs after each
  // successful commit, leaves both as they are.
  m_from = {0.0, 0.0};
  m_dStep = 0.0;
  ResetInput();
  return S_OK;
}

void KalMoveCmd::ResetInput() {
  RestartSteps(Step::kFrom);
  // In copy mode the distances and locks outlive the reset, so a locked dx of 25 holds for the
  // next copy too.
  if (!m_bCopyMode) {
    m_dX = m_dY = 0.0;
    m_bStepActive = m_bXLocked = m_bYLocked = false;
  }
  if (m_pValueRibbon) {
    m_pValueRibbon->SetDoubleValue(IDC_MOVE_STEP, m_dStep, 0);
    m_pValueRibbon->SetDoubleValue(IDC_MOVE_DX, m_dX, 0);
    m_pValueRibbon->SetDoubleValue(IDC_MOVE_DY, m_dY, 0);
    m_pValueRibbon->SetCurrentFocus();
  }
  m_bCommitPending = false;
  ClearSensing();
}

HRESULT KalMoveCmd::WakeUp(LONG flags) {
  // Until the ribbon is built the base is not called, yet the caller sees success. Sleep keeps the
  // same rule, so the two stay matched.
  if (!m_pValueRibbon || !m_pValueRibbon->IsBuilt()) return S_OK;
  return ManipulateTarget::WakeUp(flags);
}

HRESULT KalMoveCmd::Sleep(LONG flags) {
  if (!m_pValueRibbon || !m_pValueRibbon->IsBuilt()) return S_OK;
  return ManipulateTarget::Sleep(flags);
}

// ---- The base's questions ----------------------------------------------------------------------

HRESULT KalMoveCmd::NextState() {
  switch (CurrentStep()) {
    case Step::kGather: LeaveGathering(Step::kFrom, FirstStepMachine::kHidden); return S_OK;
    case Step::kFrom:
      GoTo(Step::kTo);
      OfferDraftingMachine();  // for the to point
      return S_OK;
    case Step::kTo: return S_OK;
    default: return E_FAIL;
  }
}

HRESULT KalMoveCmd::UpdatePrompt() {
  // The step indexes m_prompts, which has three entries, so a value past kTo must not get through.
  if (m_bAsleep || CurrentStep() > Step::kTo) return S_OK;
  return SetPrompt(m_prompts[static_cast<int>(CurrentStep())]);
}

int KalMoveCmd::IsReadyToTransform() { return CurrentStep() == Step::kTo; }

HRESULT KalMoveCmd::GetTransform(Transform3d* out) {
  // The shift is the plain difference of the points: from (2, 3) to (5, 1) gives (3, -2).
  if (!out) return E_POINTER;
  *out = NumMatrix3dFrom2d(NumMatrix2dTranslation(tagGPosition2d{m_to.x - m_from.x, m_to.y - m_from.y}));
  return S_OK;
}

// ---- Distances and the step --------------------------------------------------------------------

double KalMoveCmd::HoldAxis(double from, double pointer, double distance, bool locked) {
  // The distance carries no sign; the pointer chooses the side. With from 10 and distance 4, a
  // pointer at 7 gives 6, and one at 10 or beyond gives 14.
  if (!locked) return pointer;
  return pointer < from ? from - distance : from + distance;
}

namespace {

// While the drafting machine is shown it places the point: the distances only show it.
bool DraftingMachineShown() {
  // If the show state can't be read, the machine counts as hidden and the typed distances stay in
  // force.
  int shown = 0;
  return SUCCEEDED(KalPrefsPrecision().GetShowState(&shown)) && shown;
}

}  // namespace

void KalMoveCmd::ShowMoveDistances() {
  const bool machine = DraftingMachineShown();
  if (!machine) {
    m_to.x = HoldAxis(m_from.x, m_to.x, m_dX, m_bXLocked);
    m_to.y = HoldAxis(m_from.y, m_to.y, m_dY, m_bYLocked);
  }
  // A locked field shows the stored distance itself, not one worked out again from the points, so
  // the typed value is not altered by floating-point error.
  const double shownX = m_bXLocked && !machine ? m_dX : std::fabs(m_to.x - m_from.x);
  const double shownY = m_bYLocked && !machine ? m_dY : std::fabs(m_to.y - m_from.y);
  // While the machine is shown, m_dX and m_dY keep their values, so locked distances apply again
  // once it is hidden.
  if (!machine) m_dX = shownX, m_dY = shownY;
  if (!m_pValueRibbon) return;
  for (UINT field : {IDC_MOVE_DX, IDC_MOVE_DY})
    if (CWnd* control = m_pValueRibbon->GetDlgItem(static_cast<int>(field))) control->EnableWindow(!machine);
  m_pValueRibbon->SetDoubleValue(IDC_MOVE_DX, shownX, 0);
  m_pValueRibbon->SetDoubleValue(IDC_MOVE_DY, shownY, 0);
  m_pValueRibbon->SetCurrentFocus();
}

// Rounds the distance, not the coordinate, so results lie whole steps away from the from point.
// From 10 to 17.4 with step 5 is 1.48 steps, which rounds to 1 and gives 15. Halves go away from
// the from point. The step must be positive.
double KalMoveCmd::RoundAxis(double from, double to, double step) {
  const double d = to - from;
  const double n = static_cast<double>(static_cast<int>(std::fabs(d) / step + 0.5));
  return from + (d < 0 ? -n * step : n * step);
}

void KalMoveCmd::RoundMoveToStep() {
  // A step of zero means no rounding, and leaving here also keeps RoundAxis from dividing by zero.
  if (m_dStep == 0.0 || DraftingMachineShown()) return;
  // A locked axis is skipped, since ShowMoveDistances sets it from the typed distance anyway.
  if (!m_bXLocked) m_to.x = RoundAxis(m_from.x, m_to.x, m_dStep);
  if (!m_bYLocked) m_to.y = RoundAxis(m_from.y, m_to.y, m_dStep);
}

// ---- Input -------------------------------------------------------------------------------------

// The pointer's model point, snapped unless the step rounds it, becomes the from or the to
// point of the step; false when the command takes no input.
bool KalMoveCmd::TakeInputPoint(CPoint point) {
  tagGPosition2d model{};
  if (!InputPoint(point, &model)) return false;
  if (CurrentStep() == Step::kFrom || (CurrentStep() == Step::kTo && !m_bStepActive) || m_bKeyspotShown) SnapPoint(point, &model, 0);
  if (CurrentStep() == Step::kFrom) m_from = model;
  if (CurrentStep() == Step::kTo) m_to = model;
  return true;
}

void KalMoveCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!TakePointer(point)) return;
  if (CurrentStep() != Step::kTo) HideDraftingMachine();
  ManipulateTarget::OnMouseMove(flags, point);
  if (!TakeInputPoint(point)) return;
  if (CurrentStep() == Step::kTo) {
    // The flag is set after the point was taken, so it governs snapping from the next event on.
    m_bStepActive = m_dStep != 0.0;
    if (m_bStepActive) RoundMoveToStep();
    ShowMoveDistances();
  }
  UpdateDynamics();
}

void KalMoveCmd::OnLButtonUp(UINT flags, CPoint point) {
  ManipulateTarget::OnLButtonUp(flags, point);
  if (!TakeInputPoint(point)) return;
  if (CurrentStep() == Step::kTo) {
    // Rounding comes before the distances are shown, because ShowMoveDistances reads m_to and
    // stores what it finds.
    if (m_bStepActive) RoundMoveToStep();
    ShowMoveDistances();
    m_bCommitPending = true;
  }
  AfterClick();
}

void KalMoveCmd::ValueTyped(UINT fieldId, double value) {
  switch (fieldId) {
    case IDC_MOVE_DX:
      // The sign is dropped because HoldAxis takes the side from the pointer: -25 is stored and
      // shown as 25.
      m_dX = std::fabs(value);
      m_bXLocked = true;
      m_pValueRibbon->SetDoubleValue(IDC_MOVE_DX, m_dX, 0);
      break;
    case IDC_MOVE_DY:
      m_dY = std::fabs(value);
      m_bYLocked = true;
      m_pValueRibbon->SetDoubleValue(IDC_MOVE_DY, m_dY, 0);
      break;
    case IDC_MOVE_STEP:
      m_dStep = value;
      if (m_dStep != 0.0) {
        m_dStep = std::fabs(m_dStep);
        m_pValueRibbon->SetDoubleValue(IDC_MOVE_STEP, m_dStep, 0);
        m_bStepActive = true;
      }
      break;
    default:
      return;
  }
  // Before the to step there is no to point to hold, so a typed distance is just kept until the
  // pointer moves there.
  if ((m_bXLocked || m_bYLocked) && m_bSelectSetNotEmpty && CurrentStep() == Step::kTo) ShowMoveDistances();
  if (FAILED(FollowTypedValue())) REPORT(E_FAIL);
}

LRESULT KalMoveCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (!m_pValueRibbon || !UnlockTyped(fieldId, {{IDC_MOVE_DX, &m_dX, &m_bXLocked}, {IDC_MOVE_DY, &m_dY, &m_bYLocked}},
                                      {IDC_MOVE_STEP, &m_dStep, &m_bStepActive}))
    return 0;
  UpdateDynamics();
  m_pValueRibbon->SetCurrentFocus();
  return 0;
}

// ---- The commit --------------------------------------------------------------------------------

HRESULT KalMoveCmd::Commit() {
  HRESULT hr = ManipulateTarget::Commit();
  if (FAILED(hr)) return REPORT(hr);
  if (m_bCopyMode) {
    // Done after the base has committed, since GetTransform needs the old from point until then.
    // The next copy is measured from this one.
    m_from = m_to;
    // ResetInput keeps distances in copy mode, so the unlocked ones have to be zeroed here.
    if (!m_bXLocked) m_dX = 0.0;
    if (!m_bYLocked) m_dY = 0.0;
    if (m_pValueRibbon) {
      m_pValueRibbon->SetDoubleValue(IDC_MOVE_DX, m_dX, 0);
      m_pValueRibbon->SetDoubleValue(IDC_MOVE_DY, m_dY, 0);
    }
  }
  ResetInput();
  return S_OK;
}
