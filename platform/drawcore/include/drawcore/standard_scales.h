// The standard drawing scales a sheet offers, in their list order: a sheet's scale option
// n (1 or more) is line n - 1. Each line is a paper length and a model length in its unit
// (millimetres or inches) and the resource string that names it.
#pragma once

#include <span>

#include "win/types.h"

namespace drawcore {

struct StandardScale {
  double paper;
  double model;
  UINT text;   // string id of the resource library
  int group;   // 4 metric (millimetres), 3 ratios and 5 architectural (inches)
  int Unit() const;  // the unit code of the lengths: 61 for group 4, else 64
};

std::span<const StandardScale> StandardScales();
// The line's lengths in database units; false (untouched) for an index outside the list.
bool StandardScaleLengths(int line, double* paper, double* model);

}  // namespace drawcore
