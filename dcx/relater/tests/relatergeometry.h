// Readers of the geometry a relationship holds, on dump entries of lines.
#pragma once

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/sessiontest.h"

namespace relater_testing {

inline double LineLength(const nlohmann::json& line) {
  auto [x0, y0] = shell::testing::Start(line);
  auto [x1, y1] = shell::testing::End(line);
  return std::hypot(x1 - x0, y1 - y0);
}

// The signed distance of (x, y) from the carrier of line, positive on its left.
inline double OffCarrier(const nlohmann::json& line, double x, double y) {
  auto [x0, y0] = shell::testing::Start(line);
  auto [x1, y1] = shell::testing::End(line);
  return ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
}
inline double OffCarrier(const nlohmann::json& line, std::pair<double, double> point) {
  return OffCarrier(line, point.first, point.second);
}

}  // namespace relater_testing
