// What the shell hands its extensions: dropped files as a CF_HDROP block (a DROPFILES header
// followed by the wide file names, each ended by a zero, the list ended by one more zero), and
// the messages and records of the pages it adds to its property sheets (window messages and
// dialog words here; the page objects themselves are the class library's, afx/shellext.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

using HDROP = HGLOBAL;

// The header of a CF_HDROP block: where the names start, the drop point, wide names.
struct DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

// A new movable block holding the names in CF_HDROP form (the caller frees it, or hands it to
// the clipboard); null when there is no memory.
HDROP MakeDropFiles(const std::vector<std::wstring>& files);
// index 0xFFFFFFFF: the number of names. Otherwise the index-th name's length (without its
// zero), copied into buffer when one is given (cut to size - 1 characters and ended by a
// zero); 0 for an index beyond the list or a block that is no drop.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size);

// A notification's header (WM_NOTIFY's lParam).
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// A property sheet's notification to a page (WM_NOTIFY, idFrom 0, hwndFrom the sheet).
struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};
constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr UINT PSN_APPLY = PSN_FIRST - 2;
constexpr UINT PSN_RESET = PSN_FIRST - 3;
constexpr UINT PSN_HELP = PSN_FIRST - 5;
// A page's answer to PSN_APPLY (in its DWLP_MSGRESULT word): taken, or refused (the sheet
// stays open on the page).
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;

// The words a dialog window keeps for its procedure (GetWindowLongPtr, SetWindowLongPtr):
// the message result a procedure that answered TRUE leaves, and the procedure's own word.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(void*));
constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int DWL_USER = DWLP_USER;

// A dialog procedure: TRUE when it handled the message (then DWLP_MSGRESULT holds the result
// where the message has one), FALSE to let the dialog's own handling have it.
using DLGPROC = std::intptr_t (*)(HWND, UINT, WPARAM, LPARAM);
