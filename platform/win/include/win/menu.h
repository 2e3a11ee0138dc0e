// Pop-up menus loaded from resource libraries or made entry by entry. Nothing is drawn:
// TrackPopupMenu records a "popupMenu" event (textId: the id of the menu resource, 0 for a
// made one; text: the entries shown, one a line; caption: the grayed entries among them, one
// a line; x, y: the screen point; flags: the TPM_* flags; answer: the command chosen, 0 none)
// and the scripted user's next menu answer chooses. With none queued, or with a command that
// is no entry of the menu or a grayed one, nothing is chosen. A choice reaches the owner window as
// WM_COMMAND before the call returns, unless TPM_RETURNCMD asks for it as the result.
#pragma once

#include <optional>

#include "win/types.h"

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr LONG ERROR_INVALID_MENU_HANDLE = 1401;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_SEPARATOR = 0x0800;

// name: MAKEINTRESOURCE(id); null for a library without that menu.
HMENU LoadMenu(HINSTANCE instance, LPCWSTR name);
// The pop-up at position (from 0); destroyed with its menu. Null when that entry is no pop-up.
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
BOOL DestroyMenu(HMENU menu);
// An empty pop-up menu; entries are appended to it (MF_GRAYED or MF_DISABLED: shown, not
// chosen; MF_SEPARATOR: a line).
HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* exclude);

namespace win {

// The scripted user's choices for the next pop-up menus, in order; 0 dismisses the menu.
// A session starts with none (ClearMenuAnswers).
void QueueMenuAnswer(int command);
std::optional<int> TakeMenuAnswer();
void ClearMenuAnswers();

}  // namespace win
