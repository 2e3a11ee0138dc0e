/*
 * Runs the display control sheet as a modal dialog and wraps its changes in one undo step of the
 * active view's document. WakeUp prepares the texts and the start page, then RunInUndoStep opens
 * the step, shows the sheet and closes the step. After a Cancel it compares the undo counts from
 * before and after to decide whether there is a step to roll back.
 */
#include "dcmsgtrg.h"

#include <string>

#include "afx/cstring.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "dcviews.h"
#include "dispctlsht.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_side_interfaces.h"
#include "prefkeeper/prefsdispctl.h"
#include "resfile/utf8.h"
#include "visibilityids.h"

IMPLEMENT_KAL_COMMAND(DCMsgTrg, KalMsgTarget, CLSID_DCMsgTrg, kDisplayControlProgId)

namespace {
// What DoModal answers for a sheet that its host closed: the page it showed is not kept.
constexpr INT_PTR kClosedByHost = 3;

bool g_rolledBack = false;
}  // namespace

bool DCRolledBack() { return g_rolledBack; }

DCMsgTrg::~DCMsgTrg() = default;

// A failure of the base class is reported, but the sheet still opens.
HRESULT DCMsgTrg::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) REPORT(hr);
  CmdResourceScope current;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  CString caption, undoText;
  caption.LoadString(resources, IDS_DC_CAPTION);
  undoText.LoadString(resources, IDS_DC_UNDO);
  int page = 0;
  // Without a remembered page the sheet starts on the first one.
  if (FAILED(KalPrefsDisplayControl().GetLastActivePage(&page))) page = 0;
  CDispControlSheet sheet(caption, static_cast<UINT>(page), resources);
  com::Ref<IVexApplicationService> app;
  // Without the application service there is no document to open a step on, so the sheet runs
  // without one.
  if (FAILED(EngGetApplication(IID_IVexApplicationService, app.put_void()))) {
    RunSheet(sheet);
    return S_OK;
  }
  return RunInUndoStep(sheet, app.get(), resfile::WideToUtf8Lossy(undoText.Str()));
}

HRESULT DCMsgTrg::RunInUndoStep(CDispControlSheet& sheet, IVexApplicationService* app, const std::string& undoText) {
  com::Ref<IVexSelectSetHost> host;
  com::Ref<IVexPersistManager> manager;
  LONG before = 0;
  HRESULT hr = app->GetActiveView(IID_IVexSelectSetHost, host.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = EngGetObjectDocument(host.get(), manager.put()))) return REPORT(hr);
  if (FAILED(hr = EngGetUndoCount(manager.get(), &before))) return REPORT(hr);
  // Not RunAsUndoStep: the step is the active view's document's, and a cancel rolls the closed step back.
  if (FAILED(hr = EngBeginUndoStep(manager.get(), undoText.c_str(), 0, &m_lUndoStep))) return REPORT(hr);
  m_bUndoStepOpen = true;
  const INT_PTR result = RunSheet(sheet);
  // Failures here and in Calculate are only reported, so that the open step is closed in every
  // case.
  if (FAILED(hr = EngPrepareUndoStepEnd(manager.get(), 0, 0))) REPORT(hr);
  if (FAILED(hr = Calculate())) REPORT(hr);
  // The engine counts closed steps: the count after is read once this step has closed.
  hr = EngEndUndoStep(manager.get(), m_lUndoStep, 0);
  m_bUndoStepOpen = false;
  if (FAILED(hr)) return REPORT(hr);
  LONG after = 0;
  if (FAILED(hr = EngGetUndoCount(manager.get(), &after))) return REPORT(hr);
  // The count shows whether the sheet left a step behind. From 4 to 5 a Cancel rolls one step
  // back; from 4 to 4 nothing was recorded, and a rollback would take away the user's step before
  // it.
  if (result != IDCANCEL || before >= after) return S_OK;
  g_rolledBack = true;
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  if (FAILED(hr = EngRollbackSteps(manager.get(), 1, &range, &fuzz))) return REPORT(hr);
  return RedrawDocumentViews(manager.get());
}

// A page that can not be saved is only reported, since the caller needs the sheet's result to tell
// a Cancel from an OK.
INT_PTR DCMsgTrg::RunSheet(CDispControlSheet& sheet) {
  const INT_PTR result = sheet.DoModal();
  if (result != kClosedByHost) {
    HRESULT hr = KalPrefsDisplayControl().SetLastActivePage(sheet.LastActivePage());
    if (FAILED(hr)) REPORT(hr);
  }
  return result;
}
