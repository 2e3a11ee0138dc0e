// The pens a session made and the shapes drawn on each window since its last redraw.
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
  // The stock pens and brushes' handles (null for other stock ids) and a brush's name.
  static HGDIOBJ StockPenOrBrush(int id);
  // The name of a stock brush or one made here; null for another handle.
  const char* BrushName(HGDIOBJ object) const;
  HBRUSH AddBrush(COLORREF colour);
  bool DeleteBrush(HGDIOBJ object);

  void Draw(HWND window, const GdiShape& shape);
  void Forget(HWND window) { shapes_.erase(window); }
  std::vector<GdiShape> Shapes(HWND window) const;

 private:
  std::map<std::uintptr_t, GdiPen> pens_;
  std::map<std::uintptr_t, std::string> brushes_;
  std::uintptr_t nextPen_ = 0x50000;
  std::map<HWND, std::vector<GdiShape>> shapes_;
};

}  // namespace win::detail
