// The pens and brushes a session made and the shapes drawn on each window since its last redraw.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace win::detail {

class GdiRecord {
 public:
  HPEN AddPen(const GdiPen& pen);
  // A pen made here or a stock pen; null for another handle.
  const GdiPen* Pen(HGDIOBJ object) const;
  bool DeletePen(HGDIOBJ object);
  // The stock pens and brushes' handles (null for other stock ids).
  static HGDIOBJ StockPenOrBrush(int id);

  HBRUSH AddBrush(COLORREF colour);
  bool DeleteBrush(HGDIOBJ object);
  // A stock brush or one made here.
  bool IsBrush(HGDIOBJ object) const;
  // "white" (also for null: a context's first brush), "null", or a solid brush's colour name.
  std::string BrushName(HGDIOBJ object) const;
  // A colour as shapes name their fills: "white" or "#rrggbb"; and back (false for "null").
  static std::string ColourName(COLORREF colour);
  static bool NamedColour(const std::string& name, COLORREF* colour);
  // The colour a brush fills with; false for the null brush and for what is no brush.
  bool BrushColour(HGDIOBJ object, COLORREF* colour) const;

  void Draw(HWND window, const GdiShape& shape);
  void Forget(HWND window) { shapes_.erase(window); }
  std::vector<GdiShape> Shapes(HWND window) const;

 private:
  std::map<std::uintptr_t, GdiPen> pens_;
  std::uintptr_t nextPen_ = 0x50000;
  std::map<std::uintptr_t, COLORREF> brushes_;
  std::uintptr_t nextBrush_ = 0x58000;
  std::map<HWND, std::vector<GdiShape>> shapes_;
};

}  // namespace win::detail
