// What the variable table keeps module-wide: the one table window of the process, the bar
// it floats in, the hooks' busy flag, the permanent command's cookie, the floating frame's
// caption, and the module's resource library.
#pragma once

#include <string>

#include "com/unknown.h"
#include "win/types.h"

class CVarTableDlg;

struct VarTableModuleState {
  CVarTableDlg* table = nullptr;  // null while no table exists
  HWND bar = nullptr;             // the floating bar's window; null while none exists
  int hookBusy = 0;               // 1 while a document hook runs
  LONG commandCookie = 0;         // the installed permanent command; 0 when none
  bool hasCaption = false;
  std::string frameCaption;       // last composed caption of the floating frame
};

VarTableModuleState& VtblState();
// The module's resource library "formula.DRX" (null when it did not attach); the caller that
// loads a text or creates a dialog makes it current first.
HINSTANCE VtblResources();
// A text of the module's resource library ("" when missing).
std::wstring VtblText(UINT id);
// Whether an object of the table is a graphic (a dimension) rather than a variable.
bool VtblIsGraphicObject(IUnknown* object);

// The document hooks (the module's exports) that other parts of the module call.
int VariableTableTransitionImpl(IUnknown* oldDocument, IUnknown* newDocument, int mode);
int VexDLLDocTransitionImpl(IUnknown* oldDocument, IUnknown* newDocument);

