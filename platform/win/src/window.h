// A window of the headless platform: its place in the tree, its procedure, data and text,
// the state of the built-in controls and the record of its painting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "itemlist.h"
#include "win/api.h"

namespace win::detail {

struct WindowClass {
  std::wstring name;
  WNDCLASS wc{};  // lpszClassName and lpszMenuName are not kept: see name and menuName
  std::wstring menuName;
  ATOM atom = 0;
  bool system = false;
};

struct Window {
  HWND handle{};
  std::shared_ptr<const WindowClass> windowClass;
  WNDPROC proc{};
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent{};                // child windows only
  HWND owner{};                 // top-level windows only
  std::vector<HWND> children;   // in z-order, topmost first
  LONG_PTR id = 0;
  HINSTANCE instance{};
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;      // cbWndExtra bytes
  RECT rect{};                  // parent's client coordinates; screen for top-level windows
  std::wstring text;
  HFONT font{};

  // Built-in controls.
  UINT check = BST_UNCHECKED;   // buttons
  bool pushed = false;
  ItemList items;               // combo boxes and list boxes
  int itemHeight = 16;          // list boxes: the height of an entry, in pixels
  DWORD selStart = 0;           // edits
  DWORD selEnd = 0;
  DWORD textLimit = 0x7FFFFFFE;
  bool droppedDown = false;
  int droppedWidth = 0;          // combo boxes: the list's width; 0 while the combo's own
  int rangeMin = 0;              // trackbars and up-down controls
  int rangeMax = 100;
  int position = 0;

  // Painting.
  bool invalid = false;
  RECT invalidRect{};
  int paints = 0;

  bool destroying = false;
};

// Procedures of the built-in control classes.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win::detail
