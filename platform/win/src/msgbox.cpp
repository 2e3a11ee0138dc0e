// Message boxes answered by the scripted user, and beeps, both recorded in the event log.
#include <vector>

#include "text.h"
#include "win/api.h"
#include "win/host.h"

namespace {
// The buttons of a box, left to right.
std::vector<int> ButtonsOf(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// What a box answers when nobody is there to press a button: Cancel when it has one
// (as closing the box would), else its default button (the first when that is out of range).
int DefaultAnswer(UINT flags) {
  const std::vector<int> buttons = ButtonsOf(flags);
  for (int button : buttons)
    if (button == IDCANCEL) return IDCANCEL;
  const size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}
}  // namespace

BOOL MessageBeep(UINT type) {
  win::Event beep;
  beep.type = "beep";
  beep.flags = type;
  win::Host::Current().Events().Append(std::move(beep));
  return TRUE;
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
  return win::MessageBoxWithId(owner, 0, text, caption, flags);
}

namespace win {

int MessageBoxWithId(HWND owner, long textId, LPCWSTR text, LPCWSTR caption, UINT flags) {
  Host& host = Host::Current();
  const auto scripted = host.User().Take(UserAnswer::Kind::MessageBox);
  Event box;
  box.type = "messageBox";
  box.text = detail::View(text);
  box.caption = caption ? std::wstring(caption) : std::wstring(L"Error");
  box.textId = textId;
  box.flags = flags;
  box.answer = scripted ? scripted->id : DefaultAnswer(flags);
  host.Events().Append(box);
  return box.answer;
}

}  // namespace win
