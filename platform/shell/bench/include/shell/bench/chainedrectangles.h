// A session's drawing of N chained rectangles, as a user builds them: four lines connected
// at their corners, two held horizontal and two vertical, width and height driven by length
// dimensions, and each rectangle's first corner kept level with and at a distance (the pitch)
// from the one before. By default rectangle i's first corner is at (15 i, 0), its size 10 by
// 5; with jitter its corners start a little off their places, so that the first solve has
// work to do. Benchmarks and the tests of a drag through such a chain build it alike.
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
  // Every connection, relationship and dimension was made.
  bool built = true;
};

// Where the chain's first rectangle stands, and the size and pitch of each.
struct ChainLayout {
  double left = 0.0;
  double bottom = 0.0;
  double pitch = ChainedRectangles::kPitch;
  double width = ChainedRectangles::kWidth;
  double height = ChainedRectangles::kHeight;
};

inline ChainedRectangles AddChainedRectangles(drawcore::Document* document, int count, bool jitter,
                                              const ChainLayout& layout = {}) {
  unsigned seed = 12345;
  auto off = [&seed, jitter] {
    seed = seed * 1103515245u + 12345u;
    return jitter ? (static_cast<double>((seed >> 8) % 1000) / 1000.0 - 0.5) * 0.6 : 0.0;
  };
  ChainedRectangles chain;
  auto made = [&chain](HRESULT hr) { chain.built = chain.built && hr == S_OK; };
  chain.rectangles.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = layout.left + i * layout.pitch, y = layout.bottom;
    const double right = x + layout.width, top = y + layout.height;
    tagGPosition2d corner[4] = {{x, y}, {right, y}, {right, top}, {x, top}};
    for (auto& c : corner) c.x += off(), c.y += off();
    std::array<drawcore::Line*, 4> l{};
    for (int k = 0; k < 4; ++k) l[k] = drawcore::bench::AddLine(document, corner[k], corner[(k + 1) % 4]);
    for (int k = 0; k < 4; ++k)
      made(RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0));
    for (int k = 0; k < 4; ++k)
      made(solvekit::CreateRelationship(
          {k % 2 ? solvekit::RelKind::Vertical : solvekit::RelKind::Horizontal, {{l[k]->Identity(), -1}}}, nullptr));
    for (int k = 0; k < 2; ++k) {
      auto* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, l[k]->Identity());
      made(document->AddMember(document->Root(), dimension));
      dimension->SetValue(k == 0 ? layout.width : layout.height);
      dimension->Release();
    }
    if (!chain.rectangles.empty()) {
      IUnknown* before = chain.rectangles.back()[0]->Identity();
      made(solvekit::CreateRelationship({solvekit::RelKind::HorizontalPoints, {{before, 0}, {l[0]->Identity(), 0}}},
                                        nullptr));
      made(solvekit::CreateRelationship({solvekit::RelKind::Length, {{before, 0}, {l[0]->Identity(), 0}}, layout.pitch},
                                        nullptr));
    }
    chain.rectangles.push_back(l);
  }
  return chain;
}

}  // namespace shell::bench
