/*
 * Shows message boxes titled with the application's name, for a given text or for a string from a
 * command's resources.
 */
#include "verbframe/vexappmessage.h"

#include "basekit/usertext.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "win/api.h"

HRESULT VexShowAppMessage(long textId, const wchar_t* text, UINT icon) {
  wchar_t title[260] = L"";
  com::Ref<IVexApplicationService> application;
  // A failure here costs only the title; the message itself is still shown.
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())))
    application->GetApplicationName(title, 260);
  win::MessageBoxWithId(nullptr, textId, text, title, MB_TASKMODAL | icon);
  return S_OK;
}

HRESULT VexShowCommandMessage(VexMsgTarget& command, UINT textId, UINT icon) {
  HINSTANCE resources = nullptr;
  GUserText text;
  // Without a resource handle the text stays unloaded and the box is shown regardless.
  if (command.GetResourceHandle(&resources)) text.LoadStringResource(resources, textId);
  return VexShowAppMessage(static_cast<long>(textId), text.c_str(), icon);
}
