// Readers of the geometry a relationship holds, on dump entries of lines, and the check of
// the one relationship a commit left.
#pragma once

#include <cmath>
#include <utility>

#include <gtest/gtest.h>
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

// Whether relationships is exactly the one relationship expected, compared on the fields
// expected names (the others are left out).
inline ::testing::AssertionResult HoldsOnly(const nlohmann::json& relationships, const nlohmann::json& expected) {
  nlohmann::json seen = nlohmann::json::array();
  for (const auto& relationship : relationships) {
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : expected.items())
      if (relationship.contains(key)) fields[key] = relationship[key];
    seen.push_back(fields);
  }
  if (seen == nlohmann::json::array({expected})) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the relationships " << seen.dump() << ", not only " << expected.dump();
}

}  // namespace relater_testing
