// A session's drawing of N chained rectangles, as a user builds them: four lines connected
// at their corners, two held horizontal and two vertical, width and height driven by length
// dimensions, and each rectangle's first corner kept level with and at a distance from the
// one before. Rectangle i's first corner is at (15 i, 0), its size 10 by 5; with jitter its
// corners start a little off their places, so that the first solve has work to do.
#pragma once

#include <array>
#include <vector>

#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "solvekit/solvekit.h"

namespace shell::bench {

struct ChainedRectangles {
  static constexpr double kWidth = 10.0;
  static constexpr double kHeight = 5.0;
  static constexpr double kPitch = 15.0;
  // Per rectangle its lines, bottom, right, top and left, each drawn from its first corner on.
  std::vector<std::array<drawcore::Line*, 4>> rectangles;
};

inline ChainedRectangles AddChainedRectangles(drawcore::Document* document, int count, bool jitter) {
  unsigned seed = 12345;
  auto off = [&seed, jitter] {
    seed = seed * 1103515245u + 12345u;
    return jitter ? (static_cast<double>((seed >> 8) % 1000) / 1000.0 - 0.5) * 0.6 : 0.0;
  };
  using R = ChainedRectangles;
  ChainedRectangles chain;
  chain.rectangles.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = i * R::kPitch;
    tagGPosition2d corner[4] = {{x, 0}, {x + R::kWidth, 0}, {x + R::kWidth, R::kHeight}, {x, R::kHeight}};
    for (auto& c : corner) c.x += off(), c.y += off();
    std::array<drawcore::Line*, 4> l{};
    for (int k = 0; k < 4; ++k) l[k] = drawcore::bench::AddLine(document, corner[k], corner[(k + 1) % 4]);
    for (int k = 0; k < 4; ++k) RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0);
    for (int k = 0; k < 4; ++k)
      solvekit::CreateRelationship(
          {k % 2 ? solvekit::RelKind::Vertical : solvekit::RelKind::Horizontal, {{l[k]->Identity(), -1}}}, nullptr);
    for (int k = 0; k < 2; ++k) {
      auto* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, l[k]->Identity());
      document->AddMember(document->Root(), dimension);
      dimension->SetValue(k == 0 ? R::kWidth : R::kHeight);
      dimension->Release();
    }
    if (!chain.rectangles.empty()) {
      drawcore::Line* before = chain.rectangles.back()[0];
      solvekit::CreateRelationship({solvekit::RelKind::HorizontalPoints, {{before->Identity(), 0}, {l[0]->Identity(), 0}}},
                                   nullptr);
      solvekit::CreateRelationship(
          {solvekit::RelKind::Length, {{before->Identity(), 0}, {l[0]->Identity(), 0}}, R::kPitch}, nullptr);
    }
    chain.rectangles.push_back(l);
  }
  return chain;
}

}  // namespace shell::bench
