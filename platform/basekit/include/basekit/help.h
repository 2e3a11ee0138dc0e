// Help of the application and the system it runs on. Headless, help shown is recorded in
// the session's event log as Event{"help", text = help file (empty: the application's),
// textId = topic id, flags = help command, answer = help mode, caption = the control id of the
// window the help is about, empty for none}.
#pragma once

#include "win/types.h"

// Shows help: command (1 a topic, 17 a pop-up topic about window, ...) with topic id,
// about window (may be null), in help mode; helpFile null is the application's help.
// E_INVALIDARG for command 0.
HRESULT ULocalizedHelp(LPCWSTR helpFile, UINT command, DWORD topicId, HWND window, LONG helpMode);

// The kind of operating system the session reports (2 until a session sets another).
int VexGetOperatingSystemVersionType();
void VexSetOperatingSystemVersionType(int type);
