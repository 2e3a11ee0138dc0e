// What the application's one-shot commands share.
#include <string>

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "appcmds.h"
#include "appverbsids.h"
#include "win/api.h"

// The text id also identifies the box to MessageBoxWithId. The box has no owner window, so
// MB_TASKMODAL does the blocking.
void AppCommandMessage(UINT text) {
  HINSTANCE resources = nullptr;
  CmdFrameGetResourceHandle(&resources);
  CString caption, message;
  caption.LoadString(resources, IDS_MESSAGE_CAPTION);
  message.LoadString(resources, text);
  win::MessageBoxWithId(nullptr, static_cast<long>(text), message, caption, MB_OK | MB_TASKMODAL);
}
