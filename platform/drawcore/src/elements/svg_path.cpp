/*
 * Builds SVG path text and reports the points it draws to the extent recorder of the current
 * thread. The move, line and arc calls all go through the private Add, which records the end point
 * and appends the command, and Element wraps the collected text in a path tag. Recorders nest
 * through outer_, so they must end in the reverse order of their creation, on the thread that made
 * them.
 */
#include "svg_path.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace drawcore {

std::string SvgPath::Number(double value) {
  // SVG numbers have no form for infinity or NaN.
  if (!std::isfinite(value)) return "0";
  if (value == 0.0) return "0";  // also -0
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

namespace {
thread_local SvgExtentRecorder* t_recorder = nullptr;
}  // namespace

SvgExtentRecorder::SvgExtentRecorder() : outer_(t_recorder) { t_recorder = this; }

// Points added while an inner recorder lived went to that one alone.
SvgExtentRecorder::~SvgExtentRecorder() { t_recorder = outer_; }

void SvgExtentRecorder::Add(const tagGPosition2d& point) {
  if (t_recorder) t_recorder->extent_.Add(point.x, point.y);
}

SvgPath& SvgPath::Add(char command, std::initializer_list<double> values) {
  // The end point comes last in M, L and A alike, so an arc's radii, rotation and flags are
  // skipped.
  if (values.size() >= 2) SvgExtentRecorder::Add({*(values.end() - 2), *(values.end() - 1)});
  if (!data_.empty()) data_ += ' ';
  data_ += command;
  for (double value : values) {
    data_ += ' ';
    data_ += Number(value);
  }
  return *this;
}

SvgPath& SvgPath::MoveTo(const tagGPosition2d& p) { return Add('M', {p.x, p.y}); }

SvgPath& SvgPath::LineTo(const tagGPosition2d& p) { return Add('L', {p.x, p.y}); }

SvgPath& SvgPath::ArcTo(double rx, double ry, double rotation, bool large, bool counterClockwise,
                        const tagGPosition2d& p) {
  // With y up, SVG's positive-angle direction (sweep flag 1) is counter-clockwise.
  double degrees = rotation * 180.0 / std::numbers::pi;
  return Add('A', {rx, ry, degrees, large ? 1.0 : 0.0, counterClockwise ? 1.0 : 0.0, p.x, p.y});
}

SvgPath& SvgPath::Close() {
  if (!data_.empty()) data_ += " Z";
  return *this;
}

std::string SvgPath::Element(const std::string& strokeAttributes, bool roundCaps) const {
  std::string text = "<path d=\"" + data_ + "\" fill=\"none\"";
  if (roundCaps) text += " stroke-linecap=\"round\"";
  if (!strokeAttributes.empty()) text += " " + strokeAttributes;
  return text + "/>";
}

}  // namespace drawcore
