// The controls a property page shows, as the records of what the user saw read them: every
// child window with a dialog id, with its text and its window class.
#pragma once

#include <string>
#include <vector>

#include "afx/propertypage.h"

struct PageControl {
  HWND window;
  int id;
  std::wstring text;
  std::wstring windowClass;

  // Whether the control is of the window class named (the case of the name aside).
  bool Is(const wchar_t* className) const;
};

// The page's controls in their window order; none while the page has no window.
std::vector<PageControl> PageControls(const CPropertyPage& page);
