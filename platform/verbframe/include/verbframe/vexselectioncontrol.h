// The pick list ("selection control") of overlapping elements: a headless list-box window,
// one entry per candidate in locate order ("line 4": the element's kind and id), opened by
// VexHoverLocate2d over a view. When the user points at an entry it posts
// VexSelectionControlMove (wParam the entry, from 0) to the view's window; when the user
// clicks one, VexSelectionControlClick (wParam the entry, lParam the key flags MK_SHIFT /
// MK_CONTROL held). At most one list is open at a time (Current); a script's `pick N` acts
// on it.
#pragma once

#include <memory>
#include <vector>

#include "com/unknown.h"
#include "win/types.h"

class VexSelectionControl {
 public:
  // Opens the list over the view's window with the candidates (each given with one
  // reference, which the list keeps); Current answers it from now on.
  static std::unique_ptr<VexSelectionControl> Open(HWND view, std::vector<IUnknown*> candidates);
  // The list opened last, while it is open; null when none is.
  static VexSelectionControl* Current();
  ~VexSelectionControl();
  VexSelectionControl(const VexSelectionControl&) = delete;
  VexSelectionControl& operator=(const VexSelectionControl&) = delete;

  int Count() const { return static_cast<int>(candidates_.size()); }
  // The candidate of entry (no reference); null out of range.
  IUnknown* Candidate(int entry) const;
  HWND Window() const { return window_; }

  // What the user does with entry (from 0): FALSE out of range.
  BOOL PointAt(int entry) const;
  BOOL Click(int entry, UINT keyFlags) const;

 private:
  VexSelectionControl(HWND view, std::vector<IUnknown*> candidates);

  HWND view_;
  HWND window_ = nullptr;
  std::vector<IUnknown*> candidates_;  // counted
};
