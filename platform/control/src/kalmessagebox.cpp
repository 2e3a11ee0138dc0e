/*
 * Shows a message box whose text and caption come from string resources, using the running
 * application's name as the fallback caption.
 */
#include "control/kalmessagebox.h"

#include "basekit/errors.h"
#include "basekit/usertext.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "win/api.h"

namespace {

GUserText ApplicationName() {
  IVexApplicationService* app = nullptr;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(&app)))) return {};
  wchar_t name[260] = {};
  HRESULT hr = app->GetApplicationName(name, 260);
  app->Release();
  return SUCCEEDED(hr) ? GUserText(name) : GUserText();
}

}  // namespace

int KalMessageBox::DisplayMessage(HINSTANCE resources, UINT messageId, UINT captionId, UINT flags) {
  GUserText message;
  HRESULT hr = message.LoadStringResource(resources, messageId);
  if (FAILED(hr)) {
    // Without a message text no box appears: the error is reported and the caller gets 0, which is
    // no button's id.
    HRerr(hr, nullptr, __FILE__, __LINE__);
    return 0;
  }
  GUserText caption;
  // A caption that cannot be loaded also falls back to the application name, so it never stops the
  // message.
  if (captionId == kApplicationCaption)
    caption = ApplicationName();
  else if (captionId != 0 && FAILED(caption.LoadStringResource(resources, captionId)))
    caption = ApplicationName();
  return win::MessageBoxWithId(nullptr, static_cast<long>(messageId), message.c_str(), caption.c_str(),
                               flags);
}
