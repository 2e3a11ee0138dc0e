// A picture value set that drops down under a button of its owner (a ribbon or a page) and
// shows the chosen picture on that button: the balloon shape picker. The owner hears a
// choice as WM_COMMAND (value set id, CBN_SELCHANGE) and reads the current selection.
#pragma once

#include "control/vexlumovalueset.h"
#include "control/vexvaluesetdropdown.h"

class KalButtonValueSet : public VexLumoValueSet {
  DECLARE_DYNAMIC(KalButtonValueSet)

 public:
  // The names come in four tables: large colour, large monochrome, small colour, small
  // monochrome; the control library's button settings choose one. Answers 1, or 0 when a
  // window cannot be made.
  int Setup(CWnd* owner, HINSTANCE resources, UINT valueSetId, UINT buttonId, int current, int count, int columns,
            const wchar_t* const* largeColour, const wchar_t* const* largeMono, const wchar_t* const* smallColour,
            const wchar_t* const* smallMono);
  void ShowSelection();
  void ShowPicture(int index);
  void OpenDropDown();
  BOOL DestroyWindow() override;
  const wchar_t* const* Names() const { return m_names; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  VexValueSetDropdown m_dropdown;
  const wchar_t* const* m_names = nullptr;
  CWnd* m_owner = nullptr;
  UINT m_buttonId = 0;
  HINSTANCE m_resources = nullptr;
};
