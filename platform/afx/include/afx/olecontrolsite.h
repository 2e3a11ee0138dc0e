// ActiveX controls in dialogs: a dialog template control whose window class is a braced
// class id is created by that class id, in a site window of the dialog that holds the control
// object. The site hands the control an event sink (when the control is an IVexEventSource)
// that runs the dialog's event sink map; a window object bound to the site (DDX_Control, a
// generated wrapper) calls the control's members through CWnd::InvokeHelper.
#pragma once

#include "com/unknown.h"
#include "win/types.h"

LPCWSTR AfxControlSiteClassName();

// The control of clsid in a new site window (child id, style and place as given); null when
// the object cannot be made or answers no IDispatch.
HWND AfxCreateControlSite(REFCLSID clsid, int id, DWORD style, int x, int y, int cx, int cy, HWND parent);
// The control object of a site window (no reference added); null for any other window.
IUnknown* AfxGetControlUnknown(HWND window);
