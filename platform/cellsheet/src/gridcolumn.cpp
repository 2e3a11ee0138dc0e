/*
 * Supplies the ready-made entry lists of the picker columns and the basic storage of a grid
 * column. Each picker constructor fills entries_ from a generator that pairs a display text with a
 * numeric value. VexGridColumn itself keeps cell texts by row in pending_ and pictures by index in
 * pictures_.
 */
#include <cstdio>

#include "cellsheet/gridwindow.h"
#include "win/types.h"

namespace {

// Gives red, green and blue in decimal, so RGB(255, 128, 0) becomes "255,128,0". The longest text,
// "255,255,255", needs 11 characters and a terminator, which fits in 16.
std::wstring GridColourText(COLORREF colour) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%u,%u,%u", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

// The palette a colour column offers.
std::vector<VexGridEntry> GridPalette() {
  static const COLORREF colours[] = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),   RGB(0, 255, 0),
                                     RGB(0, 0, 255),   RGB(255, 255, 0),   RGB(0, 255, 255), RGB(255, 0, 255),
                                     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(0, 0, 128),   RGB(128, 128, 0),
                                     RGB(0, 128, 128), RGB(128, 0, 128),   RGB(128, 128, 128), RGB(192, 192, 192)};
  std::vector<VexGridEntry> entries;
  for (COLORREF colour : colours) entries.push_back({GridColourText(colour), static_cast<double>(colour)});
  return entries;
}

// The dash style generator: the document's dash styles by name, with entry 1 the style an
// element has of its own (written as no name).
std::vector<VexGridEntry> GridDashStyles() {
  static const wchar_t* names[] = {L"Solid",  L"Default", L"Dash",    L"Dot",    L"Dash Dot", L"Dash Dot Dot",
                                   L"Long Dash", L"Center", L"Phantom", L"Hidden", L"Border"};
  std::vector<VexGridEntry> entries;
  // The size is taken before the push, so the value equals the entry's index: Solid is 0, Default
  // 1 and Border 10. Reordering the names changes these values.
  for (const wchar_t* name : names) entries.push_back({name, static_cast<double>(entries.size())});
  return entries;
}

// The weight generator: line weights in millimetres.
std::vector<VexGridEntry> GridWeights() {
  static const double weights[] = {0.0, 0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
  std::vector<VexGridEntry> entries;
  for (double weight : weights) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%.2f", weight);
    entries.push_back({text, weight});
  }
  return entries;
}

}  // namespace

VexGridCellKind VexGridColumn::Kind() const {
  return definition_.type == cellsheet::kGridColumnCheck ? VexGridCellKind::Check : VexGridCellKind::Text;
}

void VexGridColumn::SetCellString(LONG row, const wchar_t* text) {
  if (row < 0) return;
  // Rows may arrive in any order: writing row 5 into an empty list first grows it to six entries.
  if (pending_.size() <= static_cast<size_t>(row)) pending_.resize(static_cast<size_t>(row) + 1);
  pending_[static_cast<size_t>(row)] = text ? text : L"";
}

LONG VexGridColumn::AddPicture(HBITMAP picture) {
  pictures_.push_back(picture);
  return static_cast<LONG>(pictures_.size() - 1);
}

VexGridColorPickerColumn::VexGridColorPickerColumn() { entries_ = GridPalette(); }

VexGridLineStyleColumn::VexGridLineStyleColumn() { entries_ = GridDashStyles(); }

VexGridLineWeightColumn::VexGridLineWeightColumn() { entries_ = GridWeights(); }
