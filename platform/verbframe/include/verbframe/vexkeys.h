// Whether a key or mouse button is held. VexKeyHeld reads the keyboard as it stands now
// (GetAsyncKeyState); VexKeyHeldAtMessage as it stood when the message being handled was
// sent (GetKeyState). Each call reads the key once.
#pragma once

#include "win/api.h"

inline bool VexKeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

inline bool VexKeyHeldAtMessage(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
