/*
 * Runs the layer groups dialog from start to finish within WakeUp. RunDialog notes the undo count,
 * opens a step, shows the dialog, recalculates and closes the step. The count taken before and
 * after then decides whether a cancelled dialog left anything to roll back.
 */
#include "kallgrpcmd.h"

#include "afx/cstring.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"
#include "tiergroupsexp.h"

IMPLEMENT_KAL_COMMAND(KalLayerGroupsCmd, KalMsgTarget, CLSID_KalLayerGroupsCmd, kLayerGroupsProgId)

KalLayerGroupsCmd::~KalLayerGroupsCmd() = default;

HRESULT KalLayerGroupsCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  hr = resources ? RunDialog(resources) : REPORT(E_FAIL);
  EndCommand();
  return hr;
}

HRESULT KalLayerGroupsCmd::RunDialog(HINSTANCE resources) {
  IVexPersistManager* manager = PersistManager();
  if (!manager || !m_pDocument) return REPORT(E_UNEXPECTED);
  LONG before = 0;
  EngGetUndoCount(manager, &before);
  CString name;
  name.LoadString(resources, kUndoText);
  // Not RunAsUndoStep: the dialog runs even when no step opens, and a cancel rolls the closed step back.
  LONG step = 0;
  HRESULT hr = EngBeginUndoStep(manager, name.Str().c_str(), 1, &step);
  if (FAILED(hr)) REPORT(hr);
  const bool editable = EngIsReadOnly(manager) == 0;
  const int result = InvokeGroupsDialog(resources, m_pDocument, m_pView, editable ? TRUE : FALSE);
  if (FAILED(hr = Calculate())) REPORT(hr);
  // A step of 0 means none was opened, so there is nothing to close or roll back.
  if (!step) return S_OK;
  EngPrepareUndoStepEnd(manager, 0, 0);
  if (FAILED(hr = EngEndUndoStep(manager, step, 0))) return REPORT(hr);
  if (result == 1) return S_OK;
  LONG after = 0;
  EngGetUndoCount(manager, &after);
  // With 4 steps before and 5 after, one is rolled back; with 4 and 4, a rollback would take an
  // earlier step.
  if (after <= before) return S_OK;
  tagGBox range;
  tagVexFUZZDEFN fuzz;
  if (FAILED(hr = EngRollbackSteps(manager, 1, &range, &fuzz))) return REPORT(hr);
  return S_OK;
}
