/*
 * Edits the text and selection stored in a Window, without sending any notifications itself.
 * Typing, deleting, cutting and pasting first adjust or check the selection and then go through
 * ReplaceSelection, which applies the limit and letter case and leaves a caret. The code relies on
 * selStart <= selEnd <= text length. The read-only style is tested by the callers of
 * ReplaceSelection, not inside it.
 */
#include "edittext.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>

#include "win/api.h"

namespace win::detail {

namespace {
constexpr wchar_t kBackspace = L'\b';

// Turns the selection into a caret, held to the end of the text, so callers may pass an offset one
// too far.
void Collapse(Window& field, DWORD at) { field.selStart = field.selEnd = std::min<DWORD>(at, field.text.size()); }

// The view points into the field's own text and is stale once that text is edited.
std::wstring_view Selected(const Window& field) {
  return std::wstring_view(field.text).substr(field.selStart, field.selEnd - field.selStart);
}

std::wstring Adjusted(const Window& field, std::wstring_view text) {
  std::wstring out(text);
  if (field.style & ES_UPPERCASE) std::transform(out.begin(), out.end(), out.begin(), ::towupper);
  if (field.style & ES_LOWERCASE) std::transform(out.begin(), out.end(), out.begin(), ::towlower);
  return out;
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(block));
    const size_t count = GlobalSize(block) / sizeof(wchar_t);
    // Stops at the first null or, if there is none, at the end of the block. The text is copied
    // out while the block is locked; the block stays the clipboard's and is not freed here.
    text.assign(chars, std::find(chars, chars + count, L'\0'));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void PutOnClipboard(HWND owner, std::wstring_view text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* chars = static_cast<wchar_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = L'\0';
  GlobalUnlock(block);
  // On success the clipboard owns the block; it is freed here just when it was refused.
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  CloseClipboard();
}
}  // namespace

void SetSelection(Window& field, int start, int end) {
  const int length = static_cast<int>(field.text.size());
  if (start == -1) {
    Collapse(field, field.selEnd);
    return;
  }
  // A negative or too large end means the end of the text, and reversed ends are swapped below. In
  // a text of 5, (4, 2) selects 2 to 4 and (9, -1) puts the caret at 5.
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, length);
  if (start > end) std::swap(start, end);
  field.selStart = static_cast<DWORD>(start);
  field.selEnd = static_cast<DWORD>(end);
}

bool ReplaceSelection(Window& field, std::wstring_view text) {
  // Selected characters make room for new ones. With a limit of 10 and 9 characters, 2 of them
  // selected, 7 are kept and 3 fit, so a paste of 5 inserts its first 3.
  const size_t kept = field.text.size() - (field.selEnd - field.selStart);
  const size_t room = field.textLimit > kept ? field.textLimit - kept : 0;
  const std::wstring inserted = Adjusted(field, text.substr(0, std::min(room, text.size())));
  // With nothing to insert and nothing selected the text stays as it is, and false spares the
  // parent a change notification.
  if (inserted.empty() && field.selStart == field.selEnd) return false;
  field.text.replace(field.selStart, field.selEnd - field.selStart, inserted);
  Collapse(field, field.selStart + static_cast<DWORD>(inserted.size()));
  return true;
}

bool TypeCharacter(Window& field, wchar_t c, bool& overLimit) {
  overLimit = false;
  if (field.style & ES_READONLY) return false;
  if (c == kBackspace) {
    // With just a caret, the character before it is selected and then removed as a selection; at
    // offset 0 nothing is selected and the result is false.
    if (field.selStart == field.selEnd && field.selStart > 0) --field.selStart;
    return ReplaceSelection(field, L"");
  }
  const bool multiline = (field.style & ES_MULTILINE) != 0;
  if (c == L'\r' && multiline) return ReplaceSelection(field, L"\r\n");
  // Other control characters, such as those typed with Ctrl, are no text.
  if (c < L' ') return false;
  if ((field.style & ES_NUMBER) && !std::iswdigit(c)) return false;
  // Tested here as well as in ReplaceSelection, because the caller must learn that the character
  // was refused. A selected character counts as free space.
  if (field.text.size() - (field.selEnd - field.selStart) >= field.textLimit) {
    overLimit = true;
    return false;
  }
  return ReplaceSelection(field, std::wstring_view(&c, 1));
}

bool EditKey(Window& field, int vk) {
  const DWORD length = static_cast<DWORD>(field.text.size());
  switch (vk) {
    case VK_DELETE:
      if (field.style & ES_READONLY) return false;
      if (field.selStart == field.selEnd && field.selEnd < length) ++field.selEnd;
      return ReplaceSelection(field, L"");
    // Left and Right drop an existing selection at its near edge before they move: with 1 to 3
    // selected, Left gives 1 and Right gives 3. Caret moves return false because the text is
    // unchanged.
    case VK_LEFT: Collapse(field, field.selStart == field.selEnd && field.selStart > 0 ? field.selStart - 1 : field.selStart); return false;
    case VK_RIGHT: Collapse(field, field.selStart == field.selEnd ? field.selEnd + 1 : field.selEnd); return false;
    case VK_HOME: Collapse(field, 0); return false;
    case VK_END: Collapse(field, length); return false;
    default: return false;
  }
}

bool ClipboardCommand(Window& field, UINT message) {
  const bool editable = !(field.style & ES_READONLY);
  switch (message) {
    case WM_COPY:
      if (field.selStart != field.selEnd && !(field.style & ES_PASSWORD)) PutOnClipboard(field.handle, Selected(field));
      return false;
    case WM_CUT:
      // A password field gives its text to neither cut nor copy, though clearing and pasting still
      // work.
      if (!editable || field.selStart == field.selEnd || (field.style & ES_PASSWORD)) return false;
      // Copied before the deletion, since Selected is a view of the text about to change.
      PutOnClipboard(field.handle, Selected(field));
      return ReplaceSelection(field, L"");
    case WM_CLEAR: return editable && ReplaceSelection(field, L"");
    case WM_PASTE: return editable && ReplaceSelection(field, ClipboardText());
    default: return false;
  }
}

}  // namespace win::detail
