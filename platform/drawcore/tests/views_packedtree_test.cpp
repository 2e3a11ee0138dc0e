#include "drawcore/views/packedtree.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "views_linearlocate.h"

namespace drawcore {
namespace {

using testing::Box;

PackedTree::Key PackedKeyOf(size_t n) { return reinterpret_cast<PackedTree::Key>(static_cast<std::uintptr_t>(n + 1)); }

// Ranges of every shape on a square of 100, lines along the axes and points among them.
std::vector<PackedTree::Item> PackedRandomItems(std::mt19937& random, size_t count) {
  std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 8.0);
  std::vector<PackedTree::Item> items;
  for (size_t i = 0; i < count; ++i) {
    const double x = at(random), y = at(random);
    const double w = (i % 7 == 0) ? 0.0 : size(random), h = (i % 5 == 0) ? 0.0 : size(random);
    items.push_back({Box(x, y, x + w, y + h), PackedKeyOf(i), static_cast<double>(i), nullptr});
  }
  return items;
}

using PackedHits = std::map<PackedTree::Key, double>;

PackedHits PackedSearch(const PackedTree& tree, const Extent2d& fence) {
  PackedHits hits;
  tree.Search(fence, PackedTree::Within::Overlapping, [&](const Extent2d& range) { return range.Overlaps(fence); },
              [&](PackedTree::Key key, double order) { EXPECT_TRUE(hits.emplace(key, order).second); });
  return hits;
}

PackedHits PackedSearchInside(const PackedTree& tree, const Extent2d& fence) {
  PackedHits hits;
  const auto inside = [&](const Extent2d& r) {
    return r.minX >= fence.minX && r.maxX <= fence.maxX && r.minY >= fence.minY && r.maxY <= fence.maxY;
  };
  tree.Search(fence, PackedTree::Within::Inside, inside,
              [&](PackedTree::Key key, double order) { EXPECT_TRUE(hits.emplace(key, order).second); });
  return hits;
}

PackedHits PackedScan(const std::vector<PackedTree::Item>& items, const Extent2d& fence) {
  PackedHits hits;
  for (const auto& item : items)
    if (item.key && item.range.Overlaps(fence)) hits.emplace(item.key, item.order);
  return hits;
}

// Sizes around the node size and its powers, where the levels' last nodes are partial, and
// one large enough that the halves of the tree are ordered side by side.
TEST(DrawcorePackedTree, FindsWhatAScanFindsAtEverySize) {
  std::mt19937 random(4711);
  std::uniform_real_distribution<double> at(-10.0, 110.0), size(0.0, 25.0);
  for (size_t count : {0u, 1u, 2u, 16u, 17u, 255u, 256u, 257u, 4097u, 70001u}) {
    std::vector<PackedTree::Item> items = PackedRandomItems(random, count);
    PackedTree tree;
    std::vector<PackedTree::Item> built = items;
    tree.Build(built, [](void*, size_t) {});
    ASSERT_EQ(tree.Size(), count);
    for (int probe = 0; probe < 100; ++probe) {
      const double x = at(random), y = at(random);
      const Extent2d fence = Box(x, y, x + size(random), y + size(random));
      ASSERT_EQ(PackedSearch(tree, fence), PackedScan(items, fence)) << count << " items, fence at " << x << ", " << y;
    }
    // The whole plane holds every item once.
    EXPECT_EQ(PackedSearch(tree, Box(-1e9, -1e9, 1e9, 1e9)).size(), count);
  }
}

// The build tells each item's position; withdrawing or reordering by it acts on that item only.
TEST(DrawcorePackedTree, WithdrawnItemsAreNeverFoundAndReorderedOnesAnswerTheirNewOrder) {
  std::mt19937 random(815);
  std::vector<PackedTree::Item> items = PackedRandomItems(random, 3000);
  std::vector<size_t> positions(items.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) items[i].tag = &positions[i];
  PackedTree tree;
  std::vector<PackedTree::Item> built = items;
  tree.Build(built, [](void* tag, size_t at) { *static_cast<size_t*>(tag) = at; });
  std::vector<size_t> sorted = positions;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i) << "positions are not a permutation";

  for (size_t i = 0; i < items.size(); i += 3) {
    tree.Withdraw(positions[i]);
    items[i].key = nullptr;
  }
  tree.Withdraw(positions[0]);  // twice counts once
  EXPECT_EQ(tree.Withdrawn(), 1000u);
  for (size_t i = 1; i < items.size(); i += 3) {
    items[i].order = -items[i].order;
    tree.SetOrder(positions[i], items[i].order);
  }
  std::uniform_real_distribution<double> at(-10.0, 110.0), size(0.0, 25.0);
  for (int probe = 0; probe < 200; ++probe) {
    const double x = at(random), y = at(random);
    const Extent2d fence = Box(x, y, x + size(random), y + size(random));
    ASSERT_EQ(PackedSearch(tree, fence), PackedScan(items, fence));
  }
  EXPECT_EQ(tree.Size(), 3000u);
}

// Centres that share their coordinates by the thousand (a grid of lines, a heap of ranges
// around one point, coordinates beyond the floats' range) are tiled and found as a scan
// finds them.
TEST(DrawcorePackedTree, DrawingsOfRepeatedCoordinatesAreFoundAsAScanFindsThem) {
  // Fences are drawn at random over a span, along each axis.
  struct Span {
    double from, to, size;
  };
  struct Case {
    const char* what;
    std::function<Extent2d(size_t)> rangeOf;
    Span alongX, alongY;
  };
  const Case cases[] = {
      {"a grid of lines",
       [](size_t i) {
         const double x = 2.0 * static_cast<double>(i % 300), y = 2.0 * static_cast<double>(i / 300);
         return Box(x, y, x + 1.5, y);
       },
       {-5.0, 605.0, 6.0}, {-5.0, 205.0, 6.0}},
      {"ranges around one point",
       [](size_t i) {
         const double r = static_cast<double>(i % 97) + 0.5;
         return Box(50.0 - r, 50.0 - r, 50.0 + r, 50.0 + r);
       },
       {-60.0, 160.0, 40.0}, {-60.0, 160.0, 40.0}},
      {"beyond the floats",
       [](size_t i) {
         const double x = (i % 2 ? 1e300 : -1e300) + static_cast<double>(i % 5) * 1e290;
         const double y = static_cast<double>(i % 3);
         return Box(x, y, x, y);
       },
       {-1.5e300, 1.5e300, 1e300}, {-1.0, 3.0, 1.5}},
  };
  std::mt19937 random(2024);
  const auto drawn = [&random](const Span& span) {
    const double from = std::uniform_real_distribution<double>(span.from, span.to)(random);
    return std::pair(from, from + std::uniform_real_distribution<double>(0.0, span.size)(random));
  };
  for (const Case& c : cases) {
    std::vector<PackedTree::Item> items;
    for (size_t i = 0; i < 30000; ++i) items.push_back({c.rangeOf(i), PackedKeyOf(i), static_cast<double>(i), nullptr});
    PackedTree tree;
    tree.Build(items, [](void*, size_t) {});
    for (int probe = 0; probe < 100; ++probe) {
      const auto [minX, maxX] = drawn(c.alongX);
      const auto [minY, maxY] = drawn(c.alongY);
      const Extent2d fence = Box(minX, minY, maxX, maxY);
      ASSERT_EQ(PackedSearch(tree, fence), PackedScan(items, fence)) << c.what << ", fence at " << minX << ", " << minY;
    }
    EXPECT_EQ(PackedSearch(tree, Box(-1e308, -1e308, 1e308, 1e308)).size(), items.size()) << c.what;
  }
}

// A square grid of points is tiled into square leaves: sixteen neighbours, four by four.
TEST(DrawcorePackedTree, AGridOfPointsIsTiledIntoSquaresOfFourByFour) {
  std::vector<PackedTree::Item> items;
  std::vector<PackedTree::Move> stay;
  for (size_t i = 0; i < 256 * 256; ++i) {
    const double x = static_cast<double>(i % 256), y = static_cast<double>(i / 256);
    items.push_back({Box(x, y, x, y), PackedKeyOf(i), static_cast<double>(i), nullptr});
  }
  PackedTree tree;
  tree.Build(items, [](void*, size_t) {});
  for (size_t at = 0; at < items.size(); ++at) stay.push_back({at, Box(-1.0, -1.0, -1.0, -1.0)});
  const double leaves = static_cast<double>(items.size() / PackedTree::kNodeSize);
  EXPECT_DOUBLE_EQ(tree.LeafSpread(stay).first / leaves, 6.0) << "a leaf's box is 3 by 3";
}

// A point or a degenerate range on a node's border is found, and only it: the walk reads
// rounded boxes, but every entry it passes on is tested on its exact range. Points closer
// together than a float's step at their place (1.0 near 1e7) round to one box and are still
// told apart.
TEST(DrawcorePackedTree, RangesOnTheBorderOfTheTreeAreFound) {
  for (const double step : {0.1, 1e-4}) {
    std::vector<PackedTree::Item> items;
    for (size_t i = 0; i < 40; ++i) {
      const double x = (step < 0.01 ? 1e7 : 1e6) + step * static_cast<double>(i);
      items.push_back({Box(x, 0.3, x, 0.3), PackedKeyOf(i), static_cast<double>(i), nullptr});
    }
    PackedTree tree;
    std::vector<PackedTree::Item> built = items;
    tree.Build(built, [](void*, size_t) {});
    for (const auto& item : items) {
      const PackedHits hits = PackedSearch(tree, item.range);
      ASSERT_EQ(hits.size(), 1u) << "step " << step;
      EXPECT_EQ(hits.begin()->first, item.key);
      EXPECT_EQ(PackedSearchInside(tree, item.range), hits);
      const double x = item.range.minX;
      const Extent2d around = Box(x - step / 2, 0.0, x + step / 2, 1.0);
      EXPECT_EQ(PackedSearch(tree, around), hits);
      EXPECT_EQ(PackedSearchInside(tree, around), hits);
    }
  }
}

}  // namespace
}  // namespace drawcore
