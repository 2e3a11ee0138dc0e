// The session that the headless platform runs in: the virtual clock, the input state, the
// event log of side effects, the scripted user and the folders of registry and modules.
// One host is current per process; the shell and every test install a fresh one.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/types.h"

namespace win {

// Something the platform did outside the drawing, kept for tests and the dump.
struct Event {
  std::string type;      // "beep", "messageBox", "dialog", "error", "process", "shellExecute", "help", ...
  std::wstring text;     // message box text, process command line, error text, ...
  std::wstring caption;  // message box caption
  long textId = 0;       // resource id of the text when the caller knows it (0 = none)
  UINT flags = 0;        // MB_* flags of a message box, beep type of a beep
  int answer = 0;        // what the (scripted) user answered
  HRESULT hr = S_OK;     // error records: the result reported
  std::string source;    // error records: source path
  int line = 0;          // error records: source line
  // Process starts that give start-up information: its position, flags and show flag.
  long x = 0;
  long y = 0;
  UINT startFlags = 0;
  UINT show = 0;
  bool inheritHandles = false;  // process starts: the parent's handles are inherited
};

class EventLog {
 public:
  void Append(Event event) { events_.push_back(std::move(event)); }
  const std::vector<Event>& Events() const { return events_; }
  std::vector<Event> OfType(const std::string& type) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

// One action of the scripted user inside a property sheet, in the order given.
struct SheetStep {
  enum class Action {
    Page,    // id: the page (from 0) made active
    Type,    // id: the control; text typed into it and entered (Return)
    Choose,  // id: the combo box or list box; text the entry's text, or "#N" its index
    Tick,    // id: the check box or radio button; text "1" ticks, "0" clears
    Press,   // id: the button, on the active page or the sheet
    Key,     // id: the virtual key (VK_ESCAPE, VK_F1, ...) pressed and released
    Help,    // id: the control of the active page a help request (WM_HELP) is about
    Menu,    // id: the control of the active page right-clicked (WM_CONTEXTMENU)
    Grid,    // id: the grid control of the active page; row clicked, or with a column: text typed into the cell
    Look     // id: the control of the active page (else the sheet) whose state is recorded, as the user sees it;
             // id 0: the whole sheet, Event{"sheetPages"} and one Event{"sheetPageControl"} per control of the active page
  };
  // What a grid step does: Click (a row, or with a column and text: types it into the
  // cell, a drag with rowTo, a double click with twice), or one of the cell gestures.
  enum class GridGesture { Click, Check, Type, Choose, Expand };
  Action action = Action::Press;
  int id = 0;
  std::wstring text{};
  int row = 0;
  int column = -1;   // a grid step: -1 clicks the row
  int rowTo = -1;    // a grid step: the last row of a drag that starts on row (-1: no drag)
  bool twice = false;  // a grid step: the row is double-clicked
  GridGesture gesture = GridGesture::Click;
};

// One queued answer of the scripted user.
struct UserAnswer {
  enum class Kind { MessageBox, Dialog, Sheet, UndoList, FileDialog, Macro };
  Kind kind = Kind::MessageBox;
  // message box: the button answered (IDOK, IDYES, ...); dialog: the dialog's resource id;
  // undo list: the number of steps marked from the top (0: the list dismissed)
  int id = 0;
  std::vector<std::pair<int, std::wstring>> controls;  // dialog: control id -> text to set before the button
  int button = IDCANCEL;                               // dialog: the button pressed
  std::vector<SheetStep> steps;                        // sheet, dialog: what the user does in it (a dialog: before the button)
  std::wstring text{};                                 // macro: the macro's name (empty: the choice cancelled)
  std::wstring path{};                                 // file dialog: the path chosen (button IDOK)
};

// Answers modal questions in the order the script queued them.
class ScriptedUser {
 public:
  void Queue(UserAnswer answer) { answers_.push_back(std::move(answer)); }
  // The next answer when it is of this kind; nullopt when none is queued (the caller then
  // takes the default). An answer of another kind stays queued.
  std::optional<UserAnswer> Take(UserAnswer::Kind kind);
  size_t Pending() const { return answers_.size(); }
  void Clear() { answers_.clear(); }

 private:
  std::deque<UserAnswer> answers_;
};

// Keyboard and mouse state owned by the session.
struct InputState {
  bool keyDown[256] = {};  // indexed by virtual-key code (VK_LBUTTON, VK_SHIFT, ...)
  bool keyToggled[256] = {};
  POINT cursor = {0, 0};   // screen coordinates
  int screenWidth = 1920;
  int screenHeight = 1080;
  int pixelsPerInchX = 96;  // the screen's, as GetDeviceCaps answers LOGPIXELSX and LOGPIXELSY
  int pixelsPerInchY = 96;
  // The default printer (the profile's "windows"/"device" value names it); an empty name:
  // none. Its paper in inches.
  std::wstring printerName;
  double printerWidthInches = 0.0;
  double printerHeightInches = 0.0;
  bool swapButtons = false;
  UINT doubleClickTime = 500;  // milliseconds
  int doubleClickCx = 4;       // pixels
  int doubleClickCy = 4;
  int dragCx = 4;
  int dragCy = 4;
  // A key that goes down while a loop polls it: after GetAsyncKeyState(vk) has answered
  // `up` readsUp more times, the key is down (and stays so, as keyDown). vk 0: none.
  struct KeyGoingDown {
    int vk = 0;
    int readsUp = 0;
  } keyGoingDown;
};

struct HostOptions {
  std::filesystem::path registryFolder;  // where the registry file lives; empty = registry in memory only
  std::filesystem::path modulesFolder;   // where modules and resource libraries are looked up
  // The program's own file as GetModuleFileName of the executable answers it; empty: the
  // running executable. A session names another to stand for an installation elsewhere.
  std::filesystem::path programPath = {};
};

class Host {
 public:
  static Host& Current();
  // Replaces the current host by a fresh one: clock at 0, empty input, log and answers,
  // all windows, timers, clipboard and loaded modules gone, registry read from the folder.
  static void Reset(const HostOptions& options);
  // Counts the Resets: state kept outside the host (a library's installed timer) that was
  // made under another generation belongs to a session that is gone.
  static unsigned long long Generation();

  DWORD Now() const { return now_; }
  // Moves the virtual clock forward by ms, firing due timers in order of their due time,
  // each with the clock set to that time; posted messages are pumped after each timer.
  void Advance(DWORD ms);

  InputState& Input() { return input_; }
  EventLog& Events() { return events_; }
  ScriptedUser& User() { return user_; }
  const HostOptions& Options() const { return options_; }
  // The decimal point the C library's localeconv() answers in this session (any text, such
  // as ","), without a locale of that kind installed; empty: the C library's own.
  void SetDecimalPoint(std::string point) { decimalPoint_ = std::move(point); }
  const std::string& DecimalPoint() const { return decimalPoint_; }
  // The current host's decimal point when a host exists and one was set; else null.
  static const char* DecimalPointOverride();
  // The next `count` process starts fail as for a program that is not there.
  void FailProcessStarts(int count) { processStartErrors_.assign(count > 0 ? count : 0, ERROR_FILE_NOT_FOUND); }
  // The next process start fails with the system error `error` (after those queued before).
  void FailNextProcessStart(DWORD error) { processStartErrors_.push_back(error); }
  // The system error the next process start fails with; 0 when it succeeds.
  DWORD TakeProcessStartError() {
    if (processStartErrors_.empty()) return 0;
    DWORD error = processStartErrors_.front();
    processStartErrors_.pop_front();
    return error;
  }
  bool TakeProcessStartFailure() { return TakeProcessStartError() != 0; }
  // The scripted outcomes of the next shell executions (what ShellExecute answers: 31 no
  // program associated, 0 out of memory, above 32 opened), in order; without one they succeed.
  void QueueShellExecuteAnswer(int answer) { shellExecuteAnswers_.push_back(answer); }
  std::optional<int> TakeShellExecuteAnswer() {
    if (shellExecuteAnswers_.empty()) return std::nullopt;
    const int front = shellExecuteAnswers_.front();
    shellExecuteAnswers_.pop_front();
    return front;
  }

 private:
  friend struct HostAccess;
  DWORD now_ = 0;
  InputState input_;
  EventLog events_;
  ScriptedUser user_;
  HostOptions options_;
  std::string decimalPoint_;
  std::deque<DWORD> processStartErrors_;
  std::deque<int> shellExecuteAnswers_;
};

// What the clipboard holds, read without opening it (for the session's dump): per format, in
// the order they were set, its number and the bytes of its block.
struct ClipboardEntry {
  UINT format = 0;
  std::vector<unsigned char> bytes;
};
std::vector<ClipboardEntry> ClipboardContents();

}  // namespace win
