#include "kalprlcmd.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/geometry_interfaces.h"
#include "relaterids.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalPrlCmd, ConstraintTarget, CLSID_KalPrlCmd, kPrlProgId)

BEGIN_MESSAGE_MAP(KalPrlCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

KalPrlCmd::KalPrlCmd() {
  LoadCommandPrompts({IDS_PROMPT_FIRST_LINE, IDS_PROMPT_SECOND_LINE, IDS_CANNOT_ADD});
  ResetPicks();
  CmdFrameLockModule();
}

KalPrlCmd::~KalPrlCmd() {
  ResetPicks();
  CmdFrameUnlockModule();
}

void KalPrlCmd::ResetPicks() {
  ReleaseAndClear(m_pElementA);
  ReleaseAndClear(m_pElementB);
  m_bAPicked = m_bBPicked = 0;
}

HRESULT KalPrlCmd::WakeUp(LONG flags) {
  HRESULT hr = ConstraintTarget::WakeUp(flags);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = SetupLocate(Filter))) return hr;
  if (FAILED(hr = m_locator.SetInterface(IID_IVexLine2d))) return REPORT(hr);
  ShowPrompt(m_bAPicked ? 1 : 0);
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_PARALLEL, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT KalPrlCmd::Sleep(LONG flags) {
  HRESULT hr = ConstraintTarget::Sleep(flags);
  EndUndoRecording(1);
  return hr;
}

HRESULT KalPrlCmd::ClearPicks() {
  ReleaseAndClear(m_pElementA);
  ReleaseAndClear(m_pElementB);
  return ConstraintTarget::ClearPicks();
}

int KalPrlCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalPrlCmd*>(command);
  return self && !Holds(candidate, {self->m_pElementA, self->m_pElementB});
}

HRESULT KalPrlCmd::ElementPicked() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  if (m_pPickedGraphic && !m_bAPicked) {
    m_pElementA = TakePickedElement();
    ShowPicked(m_pElementA, false);
    m_bAPicked = 1;
  } else if (m_pPickedGraphic && !m_bBPicked) {
    m_pElementB = TakePickedElement();
    ShowPicked(m_pElementB, true);
    m_bBPicked = 1;
  }
  DrawDynamicLists();
  ApplyIfReady();
  ReleaseAndClear(m_pPickedGraphic);
  return S_OK;
}

void KalPrlCmd::ApplyIfReady() {
  if (m_bAPicked && m_bBPicked)
    CommitRelationship(
        IDS_UNDO_PARALLEL,
        [this](IUnknown* container, IUnknown** made) { return RelAddParallel(m_pElementA, m_pElementB, container, made, 0); },
        [this] { ResetPicks(); });
  ShowPrompt(m_bAPicked ? 1 : 0);
}

void KalPrlCmd::OnMouseMove(UINT flags, CPoint point) {
  ConstraintTarget::OnMouseMove(flags, point);
  ApplyIfReady();
}

void KalPrlCmd::OnRButtonUp(UINT flags, CPoint point) {
  if (m_bPickListOpen) return;
  ConstraintTarget::OnRButtonUp(flags, point);
  ResetPicks();
  ApplyIfReady();
  RestartUndoGroup(IDS_UNDO_PARALLEL);
}
