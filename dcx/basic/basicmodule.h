// What the macro module keeps module-wide: the engine's main window, the engine's broadcast
// messages the site hears, and the class of the mouse service the session names.
#pragma once

#include "win/types.h"

#include <string>

HWND BasicMainWindow();
// Text id of the module's resource library (empty when missing).
std::wstring BasicText(UINT id);
void SetBasicMainWindow(HWND window);

// The registered ids of the broadcast messages the site handles.
struct BasicTransitions {
  UINT documentTransition = 0;
  UINT environmentTransition = 0;
  UINT viewSetTransition = 0;
  UINT activeEnvironmentTransition = 0;
};
const BasicTransitions& BasicTransitionMessages();
// Registers every broadcast message of the engine by name (at load).
void RegisterBasicMessages();

// The class id named by the default value of the settings key "PrefSets\VBCmd\MouseService"
// (HKEY_LOCAL_MACHINE), read once per session; GUID_NULL when none is named.
HRESULT BasicMouseServiceClass(CLSID* service);
// Opens "Software\Norvel\Applications\<application>\<path>" under root.
LONG OpenBasicSettingsKey(HKEY root, const wchar_t* path, DWORD access, HKEY* key);
