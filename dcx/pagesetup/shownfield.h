// A value field of a page whose value is taken back only when its text changed since the page
// showed it: the text shown is rounded to the display precision, the value behind it is not,
// so leaving a page never changes a value the user did not type.
#pragma once

#include "afx/cstring.h"
#include "control/vexunitedit.h"

class ShownField {
 public:
  void Show(VexUnitEdit& edit, double value) {
    edit.SetValue(value);
    edit.GetWindowText(shown_);
  }
  // The value as typed, or value untouched when the text is still the one shown (or no value).
  void Read(const VexUnitEdit& edit, double* value) const {
    CString now;
    edit.GetWindowText(now);
    if (now != shown_) edit.GetValue(value);
  }

 private:
  CString shown_;
};
