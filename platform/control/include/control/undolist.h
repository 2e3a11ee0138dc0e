// The drop-down list of undo or redo steps shown under the toolbar button pressed last: a
// headless popup window under the main frame holding a list box of step names in which the
// user marks the first steps, from the top. The scripted user answers DisplayList (a
// win::UserAnswer of kind UndoList): the number of steps marked, or 0 for a dismissal; with
// no answer queued the list is dismissed.
//
//   CUndoList list;
//   if (!list.Create(EngGetMainFrame(), 1, 6)) ...;        // mode 1 undo, 0 redo
//   SendMessage(list.ListBox(), LB_ADDSTRING, 0, (LPARAM)L"Move");
//   if (list.DisplayList(rect.left, rect.bottom, rect.bottom - rect.top) == 1)
//     steps = SendMessage(list.ListBox(), LB_GETSELCOUNT, 0, 0);
//   list.DestroyWindow();
#pragma once

#include "afx/wnd.h"

class CUndoList {
 public:
  CUndoList() = default;
  CUndoList(const CUndoList&) = delete;
  CUndoList& operator=(const CUndoList&) = delete;
  ~CUndoList() { DestroyWindow(); }

  // Makes the hidden list window under parent (null: no parent) for mode (1 undo steps, 0
  // redo steps; kept for the look only); lines is the number of lines shown at once.
  // Nonzero on success; 0 when a list exists already or the window can not be made.
  BOOL Create(CWnd* parent, int mode, int lines);
  // Shows the list with its top-left corner at (x, y + height) in screen pixels and asks
  // the user: 1 when the user confirmed the marked steps (the list box holds them marked),
  // 0 when the list was dismissed (nothing marked). The list is hidden again either way.
  // Recorded as an "undoList" event: answer the steps marked, textId the steps listed,
  // flags those marked when it opened, caption the names one a line, x and y where.
  int DisplayList(int x, int y, int height);
  HWND ListBox() const { return m_hList; }
  HWND Window() const { return m_hWnd; }
  int Mode() const { return m_mode; }
  void DestroyWindow();

 private:
  HWND m_hWnd = nullptr;
  HWND m_hList = nullptr;
  int m_mode = 0;
  int m_lines = 0;
};
