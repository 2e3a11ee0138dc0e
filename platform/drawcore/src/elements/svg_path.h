// Builds the SVG shape of an element in model coordinates (y up): path data from moves,
// lines, elliptical arcs and closes, written as one unfilled <path> with the stroke
// attributes the element's symbology gives.
#pragma once

#include <string>

#include "drawcore/extent.h"
#include "numerics/numerics.h"

namespace drawcore {

// What a picture covers, taken from the drawing itself: while one lives on the thread, every
// point a path passes through and every point a shape adds grows its extent.
class SvgExtentRecorder {
 public:
  SvgExtentRecorder();
  ~SvgExtentRecorder();
  SvgExtentRecorder(const SvgExtentRecorder&) = delete;
  SvgExtentRecorder& operator=(const SvgExtentRecorder&) = delete;
  // Nothing happens when no recorder lives.
  static void Add(const tagGPosition2d& point);
  const Extent2d& Extent() const { return extent_; }

 private:
  Extent2d extent_;
  SvgExtentRecorder* outer_;
};

class SvgPath {
 public:
  // Shortest text that reads back as the same double.
  static std::string Number(double value);

  SvgPath& MoveTo(const tagGPosition2d& p);
  SvgPath& LineTo(const tagGPosition2d& p);
  // An elliptical arc to p (radii, x-axis rotation in radians); counterClockwise as seen
  // with y up, large when it turns more than half way.
  SvgPath& ArcTo(double rx, double ry, double rotation, bool large, bool counterClockwise, const tagGPosition2d& p);
  SvgPath& Close();
  bool Empty() const { return data_.empty(); }
  // <path d="..." fill="none" strokeAttributes/>; round caps make a zero-length path a dot.
  std::string Element(const std::string& strokeAttributes, bool roundCaps = false) const;

 private:
  SvgPath& Add(char command, std::initializer_list<double> values);
  std::string data_;
};

}  // namespace drawcore
