/*
 * Shows the about box modally while the application's own resource library is current. A failure
 * to reach the application is reported and returned before any dialog opens.
 */
#include "kalabout.h"

#include "aboutdlg.h"
#include "afx/modstate.h"
#include "appcmds.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(KalAboutDlgCmd, VexMsgTarget, CLSID_KalAboutDlgCmd, kKalAboutDlgCmdProgId)

KalAboutDlgCmd::~KalAboutDlgCmd() = default;

HRESULT KalAboutDlgCmd::Run() {
  CKalAboutDlg dialog;
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void());
  if (FAILED(hr)) return Report(hr);
  HINSTANCE applicationResources = nullptr;
  // A failed call counts as no library: the handle is null again and the box is still tried.
  if (FAILED(info->GetResourceInstance(&applicationResources))) applicationResources = nullptr;
  CmdResourceScope current(applicationResources);
  dialog.DoModal();
  return hr;
}
