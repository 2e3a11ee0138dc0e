// Editing the text of a field (edit controls and the edit part of combo boxes): the
// selection, typing, deleting and the clipboard.
#pragma once

#include <string_view>

#include "window.h"

namespace win::detail {

// EM_SETSEL: start -1 removes the selection, end -1 means the end of the text.
void SetSelection(Window& field, int start, int end);
// Replaces the selection, keeping within the text limit; true when the text changed.
bool ReplaceSelection(Window& field, std::wstring_view text);
// A typed character (WM_CHAR): true when the text changed; overLimit when it did not fit.
bool TypeCharacter(Window& field, wchar_t c, bool& overLimit);
// Delete, Left, Right, Home and End; true when the text changed.
bool EditKey(Window& field, int vk);
// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR with the clipboard's CF_UNICODETEXT.
bool ClipboardCommand(Window& field, UINT message);

}  // namespace win::detail
