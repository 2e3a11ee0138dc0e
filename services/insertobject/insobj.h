// Asking the user for an OLE object and having the frame made: the insert-object dialog of
// the class library, then the creation library "embedrt.dll" (loaded for the one creation
// and freed), then the document's active line style on the frame's border.
#pragma once

#include "afx/oledlg.h"
#include "com/unknown.h"
#include "embedrt/embedrt.h"
#include "win/types.h"

// S_OK: *out holds the new frame as iid. 1: cancelled, nothing made, or a frame that asks to
// be abandoned (*out then holds it: the caller deletes it). E_INVALIDARG without a document
// or a view; any other failure is reported and answered.
HRESULT RunInsertObjectDialog(HWND owner, IUnknown* document, IUnknown* view, REFIID iid, void** out);

// The dialog's hook: the display-as-icon box (2104) and the change-icon button (2105) are
// kept from the dialog (TRUE); every other message goes on (FALSE).
BOOL InsertObjectDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The creation descriptor of the choice an insert-object request holds after OK: a new
// object of the chosen class, or the file (narrow, converted into wideFile, which holds
// kInsertRequestWideChars characters) linked or embedded.
constexpr int kInsertRequestWideChars = 520;
OleCreationDescriptor DescribeInsertRequest(const OLEUIINSERTOBJECT& request, const char* file, wchar_t* wideFile);
