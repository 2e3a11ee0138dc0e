// Windows built from the dialog templates of resource libraries, and the scripted user's
// way of filling their controls.
#pragma once

#include <string>

#include "win/types.h"

namespace resfile {
struct Dialog;
}
class CWnd;

// Makes `window` the window of the template (its caption, size and the template style
// with `style` added) with one child control per template control: its id, kind (window
// class and type style), text and size. FALSE when a window could not be made.
BOOL AfxCreateFromTemplate(CWnd& window, const resfile::Dialog& dialog, HWND parent, DWORD style, UINT id);

// Puts a value into a control as a user would, with the notification the user's action
// sends: an edit or static control takes the text; a check box or radio button is
// checked by "1" (or "checked", "true") and cleared by "0" (or "", "unchecked", "false"),
// a checked radio button clearing the others of its group; a combo box or list box
// selects the entry of that exact text (a combo box with an edit field also takes any
// other text). FALSE when the value does not fit the control.
BOOL AfxEnterControlValue(HWND dialog, int id, const wchar_t* text);
// "#N": the entry at index N (from 0) of a combo box or list box, when the list holds it;
// -1 for any other text or an index beyond its entries.
LRESULT AfxEntryByIndex(HWND control, const wchar_t* text, bool combo);
// The scripted user found no entry to choose in control id: the script is told
// (win::RefuseUserStep) and the answer's further steps are not taken.
void AfxRefuseChoice(int id, const std::wstring& entry);
