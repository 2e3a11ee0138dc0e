// The curves that show sensed relationships in a view, sized in pixels: a ring on a key
// point, a cross on an element, a saltire where two elements meet, a ring with its centre
// marked at a tangency, and a dashed line from the key point an input lines up with.
#pragma once

#include <vector>

#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexsmhelper2d.h"

class VexGlyphs {
 public:
  // The colour of sensing glyphs (green).
  static constexpr COLORREF kColour = 0x0000A000;

  // pixel: the length of one pixel in model units.
  explicit VexGlyphs(double pixel) : pixel_(pixel) {}

  void Add(const VexSensedGlyph& glyph);
  int Count() const { return static_cast<int>(curves_.size()); }
  HRESULT Show(VexDisplayGType2d& display, IUnknown* view) const;

 private:
  void Ring(const tagGPosition2d& centre, double pixels);
  void Segment(const tagGPosition2d& a, const tagGPosition2d& b, int style);
  void Marker(const tagGPosition2d& at);

  double pixel_;
  std::vector<tagGCurve2d> curves_;
  std::vector<unsigned char> kinds_;
  std::vector<int> styles_;
};
