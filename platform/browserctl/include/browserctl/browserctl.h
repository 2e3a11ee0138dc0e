// The browser control that bars and dialogs host by class id (afx/olecontrolsite.h): a
// stand-in that renders no page. Navigating to a folder records the location and lists the
// symbol files in it (compound files of the drawing document class whose "DocVersion2" says
// kind 1), by name in the order of their names; any other location is recorded with an empty
// listing. Each navigation keeps a history for going back and forward and raises the events
// kBrowserTitleChange (the location's last name) and kBrowserNavigateComplete (the location),
// each with one BSTR argument, on the container's sink.
//
// Members by name (GetIDsOfNames, any locale) or by the dispatch ids below:
//   Navigate(url, flags, target frame, post data, headers)  the optional arguments may be absent
//   GoBack(), GoForward()   E_FAIL (DISP_E_EXCEPTION with the text) without history that way
//   Refresh()               lists the location again;  Stop()  nothing to stop
//   LocationName            the location as navigated to (read only)
//   Listing                 the listed file names, one a line (read only; the stand-in's own)
//   Height, Width           the control's size in pixels (read and write)
#pragma once

#include "com/dispatch.h"
#include "win/types.h"

VEX_DEFINE_GUID(CLSID_WebBrowser, 0xEAB22AC3, 0x30C1, 0x11CF, 0xA7, 0xEB, 0x00, 0x00, 0xC0, 0x5B, 0xAE, 0x0B);

inline constexpr DISPID kBrowserGoBack = 100;
inline constexpr DISPID kBrowserGoForward = 101;
inline constexpr DISPID kBrowserNavigate = 104;
inline constexpr DISPID kBrowserStop = 106;
inline constexpr DISPID kBrowserRefresh = -550;
inline constexpr DISPID kBrowserWidth = 206;
inline constexpr DISPID kBrowserHeight = 207;
inline constexpr DISPID kBrowserLocationName = 210;
inline constexpr DISPID kBrowserListing = 1000;
// Events.
inline constexpr DISPID kBrowserTitleChange = 101;
inline constexpr DISPID kBrowserNavigateComplete = 201;

namespace browserctl {
// Enters the control into the process's class table (done by every session).
void RegisterBrowserControl();
}  // namespace browserctl
