// The benchmark's drawing: N rectangles of four lines connected at their corners, two
// lines horizontal and two vertical, width and height held by distances; chained, each
// rectangle's first corner is also kept level with and at a distance from the one before.
// Corners start off their places so that every solve has work to do.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace solvekit::bench {

struct RectangleScene {
  static constexpr double kWidth = 10.0;
  static constexpr double kHeight = 5.0;
  static constexpr double kPitch = 15.0;

  int count = 0;
  bool chained = false;
  // Per rectangle, its four lines as (x0, y0, x1, y1), corners slightly off.
  std::vector<std::array<std::array<double, 4>, 4>> lines;

  RectangleScene(int n, bool chain) : count(n), chained(chain) {
    unsigned seed = 12345;
    auto jitter = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (static_cast<double>((seed >> 8) % 1000) / 1000.0 - 0.5) * 0.6;
    };
    for (int i = 0; i < n; ++i) {
      const double x = i * kPitch, y = chain ? 0.0 : 0.0;
      std::array<std::array<double, 2>, 4> corner = {{{x, y}, {x + kWidth, y}, {x + kWidth, y + kHeight}, {x, y + kHeight}}};
      for (auto& c : corner) {
        c[0] += jitter();
        c[1] += jitter();
      }
      std::array<std::array<double, 4>, 4> rect;
      for (int k = 0; k < 4; ++k) {
        const auto& a = corner[k];
        const auto& b = corner[(k + 1) % 4];
        rect[k] = {a[0], a[1], b[0], b[1]};
      }
      lines.push_back(rect);
    }
  }
};

}  // namespace solvekit::bench
