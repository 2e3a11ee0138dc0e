/*
 * Runs a popup with a list box of undo steps and turns the user's answer into a marked run of
 * steps from the top. Create builds the popup and its list; DisplayList places and shows it, takes
 * one answer from the host, hides it again and appends an "undoList" event with the outcome. The
 * rows themselves are the only record of what is marked, so counts are read back from the list
 * box.
 */
#include "control/undolist.h"

#include <algorithm>
#include <string>

#include "win/host.h"
#include "win/windows.h"

namespace {

constexpr wchar_t kUndoListClass[] = L"VexUndoList";
constexpr int kLineHeight = 16;
constexpr int kListWidth = 200;

void RegisterUndoListClass() {
  WNDCLASS windowClass = {};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = kUndoListClass;
  RegisterClass(&windowClass);  // fails harmlessly when the class exists
}

// The user marks the first `marked` steps (at least one, at most all).
void MarkFirst(HWND list, int marked) {
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  SendMessage(list, LB_SETSEL, FALSE, -1);
  // The message takes an inclusive first and last row: marked 3 of 5 selects rows 0 to 2, marked 9
  // selects 0 to 4. An empty list is skipped because clamp needs its upper bound to be at least 1.
  if (count > 0) SendMessage(list, LB_SELITEMRANGEEX, 0, std::clamp(marked, 1, count) - 1);
}

// The listed names, one a line.
std::wstring Names(HWND list) {
  std::wstring names;
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // One extra character leaves room for the terminator that LB_GETTEXT writes; it is trimmed off
    // below.
    std::wstring name(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name.data()));
    name.resize(name.size() - 1);
    names += (i ? L"\n" : L"") + name;
  }
  return names;
}

}  // namespace

BOOL CUndoList::Create(CWnd* parent, int mode, int lines) {
  if (m_hWnd) return FALSE;
  RegisterUndoListClass();
  m_mode = mode;
  // Zero or negative line counts become one line, 16 high.
  m_lines = std::max(lines, 1);
  const int height = m_lines * kLineHeight;
  m_hWnd = CreateWindowEx(0, kUndoListClass, L"", WS_POPUP, 0, 0, kListWidth, height,
                          parent ? parent->GetSafeHwnd() : nullptr, nullptr, nullptr, nullptr);
  if (!m_hWnd) return FALSE;
  m_hList = CreateWindowEx(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL | LBS_EXTENDEDSEL, 0, 0,
                           kListWidth, height, m_hWnd, nullptr, nullptr, nullptr);
  // Without its list the popup is useless, so it goes too; that clears m_hWnd and makes the return
  // value FALSE.
  if (!m_hList) DestroyWindow();
  return m_hWnd != nullptr;
}

int CUndoList::DisplayList(int x, int y, int height) {
  if (!m_hWnd) return 0;
  SetWindowPos(m_hWnd, nullptr, x, y + height, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(m_hWnd, SW_SHOW);
  // Must be read before the answer changes the marks.
  const UINT markedWhenShown = static_cast<UINT>(SendMessage(m_hList, LB_GETSELCOUNT, 0, 0));
  const std::optional<win::UserAnswer> answer = win::Host::Current().User().Take(win::UserAnswer::Kind::UndoList);
  const bool confirmed = answer && answer->id > 0;
  if (confirmed) MarkFirst(m_hList, answer->id);
  else SendMessage(m_hList, LB_SETSEL, FALSE, -1);
  ShowWindow(m_hWnd, SW_HIDE);
  win::Event event;
  event.type = "undoList";
  event.answer = confirmed ? static_cast<int>(SendMessage(m_hList, LB_GETSELCOUNT, 0, 0)) : 0;
  event.textId = static_cast<long>(SendMessage(m_hList, LB_GETCOUNT, 0, 0));
  event.flags = markedWhenShown;
  event.caption = Names(m_hList);
  event.x = x;
  event.y = y + height;
  win::Host::Current().Events().Append(std::move(event));
  return confirmed ? 1 : 0;
}

void CUndoList::DestroyWindow() {
  m_hList = nullptr;
  // The members are cleared before the system call, so a nested call finds nothing left to
  // destroy.
  if (HWND window = m_hWnd) {
    m_hWnd = nullptr;
    ::DestroyWindow(window);
  }
}
