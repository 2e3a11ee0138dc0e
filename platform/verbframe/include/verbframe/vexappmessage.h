// A task-modal message box under the application's name, as a drafting command tells the user
// why it could not do what was asked: the text given, or the command's own resource text.
// Neither answers anything but S_OK: the box is shown whatever the user clicks.
#pragma once

#include "verbframe/vexmsgtarget.h"
#include "win/types.h"

// icon: MB_ICONINFORMATION, MB_ICONWARNING, ...; the box is recorded under textId.
HRESULT VexShowAppMessage(long textId, const wchar_t* text, UINT icon);
// The text textId of the command's resource library (empty when it has none).
HRESULT VexShowCommandMessage(VexMsgTarget& command, UINT textId, UINT icon);
