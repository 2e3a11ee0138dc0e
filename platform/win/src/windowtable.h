// The windows and window classes of a session, and the relations between windows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "window.h"

namespace win::detail {

class WindowTable {
 public:
  WindowTable();

  // 0 with the last error set when the class exists or the description is incomplete.
  ATOM RegisterClass(const WNDCLASS& wc);
  bool UnregisterClass(LPCWSTR nameOrAtom, HINSTANCE instance);
  // The class registered by this instance, else a built-in class, else any of that name.
  std::shared_ptr<const WindowClass> FindClass(LPCWSTR nameOrAtom, HINSTANCE instance) const;

  // Null for null, stale and made-up handles.
  Window* Find(HWND hwnd) const;
  Window& Add(std::unique_ptr<Window> window);
  void Remove(HWND hwnd);

  // Adds the window to its siblings: after the other children of parent, or in front of
  // the other top-level windows.
  void Link(Window& window, HWND parent);
  void Unlink(Window& window);
  std::vector<HWND>& Siblings(const Window& window);
  const std::vector<HWND>& TopLevel() const { return topLevel_; }
  // The windows owned by hwnd (top-level windows whose owner it is).
  std::vector<HWND> OwnedBy(HWND hwnd) const;
  bool IsAncestor(HWND ancestor, HWND hwnd) const;

  HWND focus{};
  HWND capture{};
  HCURSOR cursor{};

 private:
  std::multimap<std::wstring, std::shared_ptr<WindowClass>> classes_;  // by folded name
  ATOM nextAtom_ = 0xC000;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows_;
  std::vector<HWND> topLevel_;
  // Handles never repeat within the process, so a handle kept from an ended session can
  // never name a window of a later one.
  static inline std::uintptr_t nextHandle_ = 0x10010;
};

}  // namespace win::detail
