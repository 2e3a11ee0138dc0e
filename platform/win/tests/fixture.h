// A fresh session for each test, a temporary folder, and a window class that records the
// messages its windows receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "win/windows.h"

namespace wintest {

// One received message. time is the tick count on arrival; lParam is kept as a plain value, so
// whatever it pointed to may be gone when a test looks at it.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
};

// Every message a "Recorder" window receives, in order.
inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// What a recorder window answers to a message (0 when not listed).
inline std::vector<std::pair<UINT, LRESULT>>& Answers() {
  static std::vector<std::pair<UINT, LRESULT>> answers;
  return answers;
}

// The creation parameter of the last WM_CREATE (its CREATESTRUCT lives only during the call).
inline LPVOID& LastCreateParam() {
  static LPVOID param;
  return param;
}

// Logs the message before answering it. The first entry in Answers() with its number wins, and
// then the default procedure does not see the message.
inline LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Seen{hwnd, message, wParam, lParam, GetTickCount()});
  if (message == WM_CREATE) LastCreateParam() = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
  for (const auto& [number, answer] : Answers())
    if (number == message) return answer;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Returns copies, so the result stays valid when more messages arrive or the log is cleared.
inline std::vector<Seen> LogOf(UINT message) {
  std::vector<Seen> found;
  for (const Seen& seen : Log())
    if (seen.message == message) found.push_back(seen);
  return found;
}

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the unique name over the X characters, so it needs a string it can modify.
    std::string pattern = (std::filesystem::temp_directory_path() / "wintest-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // The error code form does not throw when removal fails, as a destructor must not.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession({}); }

  // A test may call this again for a session with other options. The log and answers are
  // process-wide and have to be emptied, and the class is registered after the reset, for the new
  // host.
  void StartSession(const win::HostOptions& options) {
    win::Host::Reset(options);
    Log().clear();
    Answers().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecorderProc;
    // Room for two pointer-sized values per window.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = L"Recorder";
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  win::Host& Host() { return win::Host::Current(); }

  HWND Recorder(HWND parent = nullptr, int id = 0, DWORD style = 0, RECT rect = {0, 0, 100, 50}) {
    // For a child window the menu argument carries the control id.
    if (parent) style |= WS_CHILD;
    return CreateWindowEx(0, L"Recorder", L"", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                          nullptr, nullptr);
  }

  HWND Control(const wchar_t* cls, HWND parent, int id, DWORD style, const wchar_t* text = L"") {
    return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent,
                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }

  // The length leaves out the terminator, so one more character is reserved and then trimmed by
  // the copied count.
  static std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
  }
};

}  // namespace wintest
