// The frame the interactive navigation commands (zoom, area zoom, pan) share: the working
// view they draw in and change, the window-procedure filter and the cursor that follows the
// view, prompts in the application's status area, the press and its moves for telling a click
// from a drag, the rubber line, "Continuous" and the command's end.
#pragma once

#include "cmdframe/kalcommand.h"
#include "com/ref.h"
#include "verbframe/vexmsgtarget.h"

class ViewNavCmd : public VexMsgTarget {
  DECLARE_DYNAMIC(ViewNavCmd)

 public:
  ViewNavCmd() = default;
  ~ViewNavCmd() override;

  // The command's arguments are read once the command is set up; a null document E_POINTER.
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;

  // Non-client and activation messages never reach the commands; a focus from another view
  // makes that view the working one; the rest goes through the message map.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  // The command's cursor shows while the working view is the current one.
  HRESULT SetView(IUnknown* view) override;
  // The feedback goes, the status prompt is blanked and the working view left and released.
  HRESULT Sleep(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;  // 3 and 5

  static constexpr size_t kPromptSize = 1000;
  // A move more than this many seconds after the press may start a drag.
  static constexpr double kDragDelay = 0.2;
  static constexpr LONG kMovesBeforeDrag = 2;

 protected:
  // The command's cursor: a resource id of the module's library or a system cursor id.
  virtual UINT CursorId() const = 0;
  // Removes what the command shows in the working view (its rubber line or band).
  virtual void EraseFeedback() = 0;
  virtual HRESULT Fail(HRESULT hr, int line) = 0;
  // The pointer in the view, each command's own.
  virtual void OnLButtonDown(UINT flags, CPoint point) = 0;
  virtual void OnMouseMove(UINT flags, CPoint point) = 0;
  virtual void OnLButtonUp(UINT flags, CPoint point) = 0;
  // A right click ends the command; so does Escape, the feedback erased first.
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // The arguments: "Continuous" keeps the command for the next navigation.
  virtual void ReadArguments(LPCOLESTR arguments) { m_bContinuous = IsArgument(arguments, L"Continuous"); }

  bool IsWorkingView(IUnknown* view) const;
  // The argument compared byte for byte.
  static bool IsArgument(LPCOLESTR arguments, const wchar_t* word);
  // The feedback goes, and the view (the current one unless given) becomes the working view.
  void TakeView(IUnknown* view);
  void TakeCurrentView() { TakeView(m_pView); }
  HRESULT ShowCursor();
  // The text in the application's status area (and as the command's prompt).
  void ShowPrompt(const char* text);
  // Loads a string of the module's resource library; empty without the library.
  void LoadPrompt(UINT id, char* text);
  // The prompts of the command's steps, in order (a third id of 0: none).
  void LoadPrompts(UINT first, UINT second, UINT third = 0);
  // Starts in the current view: the working view, the focus in its window.
  HRESULT EnterView();
  // Wakes in the current view with the command's cursor and the prompt.
  HRESULT WakeInView(const char* prompt);
  void LeaveView();
  void FocusWindowOf(IUnknown* view);
  static double Now();
  bool DragDelayPassed() const { return Now() - m_dPressTime > kDragDelay; }
  // The button goes down: the press is timed and no drag runs yet.
  void Press();
  // A move with the button down: the first kMovesBeforeDrag moves only count; after them a
  // drag may start once the drag delay has passed.
  bool DragMayStart();
  // Draws the rubber line (R2_NOT: drawn again, it is gone) on the working view's window.
  HRESULT DrawRubberLine(POINT from, POINT to);
  // The rubber line from `from` to `to`, the one shown before erased first; and erased.
  HRESULT ShowRubberLine(POINT from, POINT to);
  void EraseRubberLine();
  // The command manager ends the command (its final Sleep follows at once).
  void EndCommand();

  com::Ref<IVexView> m_pWorkingView;
  bool m_bCursorShown = false;
  double m_dPressTime = 0.0;
  bool m_bButtonDown = false;
  bool m_bDragging = false;
  int m_nMoveCount = 0;
  bool m_bContinuous = false;
  char m_szPrompt1[kPromptSize] = {};
  char m_szPrompt2[kPromptSize] = {};
  char m_szPrompt3[kPromptSize] = {};

 private:
  bool m_bLineShown = false;
  POINT m_lineFrom{0, 0};
  POINT m_lineTo{0, 0};

  DECLARE_MESSAGE_MAP()
};

#define DECLARE_VIEW_COMMAND(Cmd, source)                                                \
  DECLARE_KAL_COMMAND_CLASS(Cmd, ViewNavCmd, source)                                     \
  Cmd();                                                                                 \
  ~Cmd() override;                                                                       \
                                                                                         \
 protected:                                                                              \
  HRESULT Fail(HRESULT hr, int line) override { return HRerr(hr, nullptr, kSource, line); } \
                                                                                         \
 public:
