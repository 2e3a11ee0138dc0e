#include "drawcore/views/spatialindex.h"

#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "views_linearlocate.h"

namespace drawcore {
namespace {

using testing::Box;
using testing::LinearLocate;
using Entry = SpatialIndex::Entry;
using Fence = SpatialIndex::Fence;

SpatialIndex::Key KeyOf(int n) { return reinterpret_cast<SpatialIndex::Key>(static_cast<std::uintptr_t>(n + 1)); }

// A drawing of small and long thin ranges (lines along the axes are ranges of zero height).
std::vector<Entry> RandomDrawing(std::mt19937& random, int count) {
  std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 5.0);
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    const double x = at(random), y = at(random);
    const double w = (i % 7 == 0) ? 0.0 : size(random), h = (i % 5 == 0) ? 0.0 : size(random);
    entries.push_back({KeyOf(i), Box(x, y, x + w, y + h), static_cast<double>(i)});
  }
  return entries;
}

void ExpectAgreement(const SpatialIndex& index, const std::vector<Entry>& entries, std::mt19937& random) {
  const LinearLocate linear(entries);
  std::uniform_real_distribution<double> at(-5.0, 105.0), tolerance(0.0, 2.0), size(0.0, 30.0);
  for (int probe = 0; probe < 200; ++probe) {
    const double x = at(random), y = at(random), tol = tolerance(random);
    ASSERT_EQ(index.AtPoint(x, y, tol), linear.AtPoint(x, y, tol)) << "point " << x << ", " << y;
    const Extent2d fence = Box(x, y, x + size(random), y + size(random));
    ASSERT_EQ(index.InFence(fence, Fence::Inside), linear.InFence(fence, Fence::Inside));
    ASSERT_EQ(index.InFence(fence, Fence::Overlap), linear.InFence(fence, Fence::Overlap));
  }
}

TEST(DrawcoreSpatialIndex, AgreesWithALinearScanOnRandomDrawings) {
  std::mt19937 random(20240601);
  std::vector<Entry> entries = RandomDrawing(random, 3000);
  SpatialIndex index;
  index.Assign(entries);
  ExpectAgreement(index, entries, random);

  // Moves, deletions, reordering and insertions one by one.
  std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
  std::uniform_real_distribution<double> shift(-10.0, 10.0);
  for (int change = 0; change < 500; ++change) {
    Entry& e = entries[pick(random)];
    const double dx = shift(random), dy = shift(random);
    e.range = Box(e.range.minX + dx, e.range.minY + dy, e.range.maxX + dx, e.range.maxY + dy);
    index.SetRange(e.key, e.range);
  }
  for (int removal = 0; removal < 300; ++removal) {
    const size_t at = pick(random) % entries.size();
    index.Erase(entries[at].key);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
  }
  for (int raise = 0; raise < 100; ++raise) {
    Entry& e = entries[pick(random) % entries.size()];
    e.order = 5000.0 + raise;
    index.SetOrder(e.key, e.order);
  }
  std::vector<Entry> more = RandomDrawing(random, 3300);
  for (size_t i = 3000; i < more.size(); ++i) {
    more[i].order += 10000.0;
    index.Insert(more[i]);
    entries.push_back(more[i]);
  }
  EXPECT_EQ(index.Size(), entries.size());
  ExpectAgreement(index, entries, random);
}

// An index grown one entry at a time keeps all but an eighth packed, also when a tenth is
// deleted and put back (as a deletion and its undo do); deleting most of it packs what is
// left. Every stage answers as a scan does.
TEST(DrawcoreSpatialIndex, GrownOneByOneThinnedAndRegrownItStaysMostlyPackedAndExact) {
  std::mt19937 random(977);
  std::vector<Entry> entries = RandomDrawing(random, 20000);
  SpatialIndex index;
  std::vector<Entry> indexed;
  for (const Entry& entry : entries) {
    index.Insert(entry);
    indexed.push_back(entry);
    if (indexed.size() == 1500 || indexed.size() == 9000) ExpectAgreement(index, indexed, random);
  }
  EXPECT_GT(index.Unpacked(), 0u);
  EXPECT_LE(index.Unpacked(), index.Size() / 8);
  ExpectAgreement(index, indexed, random);

  for (size_t i = 0; i < indexed.size(); i += 10) index.Erase(indexed[i].key);
  EXPECT_EQ(index.Size(), 18000u);
  for (size_t i = 0; i < indexed.size(); i += 10) index.Insert(indexed[i]);
  EXPECT_EQ(index.Size(), 20000u);
  EXPECT_LE(index.Unpacked(), index.Size() / 8);
  ExpectAgreement(index, indexed, random);

  // Most of it deleted: what stays is packed again.
  std::vector<Entry> kept;
  for (size_t i = 0; i < indexed.size(); ++i) {
    if (i % 5 == 0) {
      kept.push_back(indexed[i]);
    } else {
      index.Erase(indexed[i].key);
    }
  }
  EXPECT_EQ(index.Size(), kept.size());
  EXPECT_EQ(index.Unpacked(), 0u);
  ExpectAgreement(index, kept, random);

  index.Assign(kept);
  EXPECT_EQ(index.Unpacked(), 0u);
  ExpectAgreement(index, kept, random);
}

// Grown one entry at a time with edits between the insertions, the index packs its latest
// entries into a few smaller trees beside the large one; moves, deletions and new orders
// reach entries in every tree, and every stage answers as a scan does.
TEST(DrawcoreSpatialIndex, EditedWhileGrowingItsSmallerPackedTreesStayFewAndExact) {
  std::mt19937 random(4242);
  std::vector<Entry> entries = RandomDrawing(random, 12000);
  SpatialIndex index;
  std::vector<Entry> indexed;
  std::uniform_real_distribution<double> shift(-3.0, 3.0);
  size_t mostTrees = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    index.Insert(entries[i]);
    indexed.push_back(entries[i]);
    if (i % 7 == 3) {  // a move of an earlier entry, whichever tree holds it
      Entry& moved = indexed[random() % indexed.size()];
      const double dx = shift(random), dy = shift(random);
      moved.range = Box(moved.range.minX + dx, moved.range.minY + dy, moved.range.maxX + dx, moved.range.maxY + dy);
      index.SetRange(moved.key, moved.range);
    }
    if (i % 11 == 5) {
      const size_t at = random() % indexed.size();
      index.Erase(indexed[at].key);
      indexed.erase(indexed.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (i % 13 == 7) {
      Entry& raised = indexed[random() % indexed.size()];
      raised.order += 50000.0;
      index.SetOrder(raised.key, raised.order);
    }
    mostTrees = std::max(mostTrees, index.PackedTrees());
    if (i == 2500 || i == 7000 || i + 1 == entries.size()) {
      ASSERT_EQ(index.Size(), indexed.size());
      ExpectAgreement(index, indexed, random);
    }
  }
  EXPECT_GT(mostTrees, 1u) << "the latest entries are packed apart from the large tree";
  EXPECT_LE(mostTrees, 4u) << "each smaller tree is under an eighth of the one before it";
  EXPECT_LE(index.Unpacked(), 256u);

  index.Assign(indexed);
  EXPECT_EQ(index.PackedTrees(), 1u);
  ExpectAgreement(index, indexed, random);
}

TEST(DrawcoreSpatialIndex, BordersCountAndAnswersComeTopMostFirst) {
  SpatialIndex index;
  index.Insert({KeyOf(1), Box(0, 0, 10, 10), 1.0});
  index.Insert({KeyOf(2), Box(10, 0, 20, 0), 3.0});  // a horizontal line
  index.Insert({KeyOf(3), Box(5, 5, 6, 6), 2.0});

  EXPECT_EQ(index.AtPoint(10, 0, 0.0), (std::vector{KeyOf(2), KeyOf(1)}));
  EXPECT_EQ(index.AtPoint(5.5, 5.5, 0.0), (std::vector{KeyOf(3), KeyOf(1)}));
  EXPECT_EQ(index.AtPoint(15, 0.5, 0.5), (std::vector{KeyOf(2)}));
  EXPECT_TRUE(index.AtPoint(15, 0.6, 0.5).empty());

  EXPECT_EQ(index.InFence(Box(0, 0, 10, 10), Fence::Inside), (std::vector{KeyOf(3), KeyOf(1)}));
  EXPECT_EQ(index.InFence(Box(4, -1, 12, 7), Fence::Overlap), (std::vector{KeyOf(2), KeyOf(3), KeyOf(1)}));
  EXPECT_EQ(index.InFence(Box(4, -1, 12, 7), Fence::Inside), (std::vector{KeyOf(3)}));
}

// Ranges set together, many at a time (packed at once) or a few (one by one), with keys
// unknown, repeated, unchanged and emptied among them: the index answers as a scan does.
TEST(DrawcoreSpatialIndex, RangesSetTogetherAnswerAsWhenSetOneByOne) {
  std::mt19937 random(5150);
  std::vector<Entry> entries = RandomDrawing(random, 6000);
  SpatialIndex index;
  index.Assign(entries);
  std::uniform_real_distribution<double> shift(-10.0, 10.0);
  std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
  for (const size_t moved : {4000u, 300u, 40u, 1500u}) {
    std::vector<std::pair<SpatialIndex::Key, Extent2d>> ranges;
    for (size_t n = 0; n < moved; ++n) {
      Entry& e = entries[pick(random)];
      const double dx = shift(random), dy = shift(random);
      if (n % 3 != 0) e.range = Box(e.range.minX + dx, e.range.minY + dy, e.range.maxX + dx, e.range.maxY + dy);
      ranges.emplace_back(e.key, e.range);
    }
    ranges.emplace_back(KeyOf(100000), Box(0, 0, 1, 1));  // not indexed: stays out
    index.SetRanges(ranges);
    ASSERT_EQ(index.Size(), entries.size());
    ExpectAgreement(index, entries, random);
  }
  std::vector<std::pair<SpatialIndex::Key, Extent2d>> emptied;
  for (size_t i = 0; i < 600; ++i) emptied.emplace_back(entries[i].key, i % 2 ? Extent2d{} : entries[i].range);
  index.SetRanges(emptied);
  std::vector<Entry> kept;
  for (size_t i = 0; i < entries.size(); ++i)
    if (i >= 600 || i % 2 == 0) kept.push_back(entries[i]);
  EXPECT_EQ(index.Size(), kept.size());
  ExpectAgreement(index, kept, random);
}

// The steps of a drag: most of a drawing moved a little, together, step after step (in
// place in the packed trees), with some of it withdrawn, some inserted one by one since and
// at last a step that scatters what it moves (packed again): the index answers as a scan
// does, and reports the keys it does not hold.
TEST(DrawcoreSpatialIndex, DragStepsMovingMostOfADrawingAnswerAsAScan) {
  std::mt19937 random(9204);
  std::vector<Entry> entries = RandomDrawing(random, 5000);
  SpatialIndex index;
  index.Assign(entries);
  for (size_t i = 0; i < 200; ++i) index.Erase(entries[i * 7].key);
  std::vector<Entry> kept;
  for (size_t i = 0; i < entries.size(); ++i)
    if (i % 7 != 0 || i / 7 >= 200) kept.push_back(entries[i]);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  const auto dragStep = [&](double dx, double dy, size_t from) {
    std::vector<std::pair<SpatialIndex::Key, Extent2d>> ranges;
    for (size_t i = from; i < kept.size(); ++i) {
      Entry& e = kept[i];
      const double x = dx + jitter(random), y = dy + jitter(random);
      e.range = Box(e.range.minX + x, e.range.minY + y, e.range.maxX + x, e.range.maxY + y);
      ranges.emplace_back(e.key, e.range);
    }
    ranges.emplace_back(KeyOf(100000), Box(0, 0, 1, 1));
    ranges.emplace_back(KeyOf(100001), Extent2d{});
    std::vector<SpatialIndex::Key> unindexed;
    index.SetRanges(ranges, &unindexed);
    EXPECT_EQ(unindexed, std::vector{KeyOf(100000)});
  };
  for (int step = 0; step < 12; ++step) {
    dragStep(step % 2 ? -0.4 : 0.4, 0.4, 1000);
    ASSERT_EQ(index.Size(), kept.size());
    if (step % 4 == 3) ExpectAgreement(index, kept, random);
  }
  EXPECT_EQ(index.PackedTrees(), 1u);
  EXPECT_EQ(index.Unpacked(), 0u);

  std::vector<Entry> more = RandomDrawing(random, 5100);
  for (size_t i = 5000; i < more.size(); ++i) {
    more[i].order += 10000.0;
    index.Insert(more[i]);
    kept.push_back(more[i]);
  }
  dragStep(0.4, -0.4, 0);  // with entries of the recent tree among the moved
  ExpectAgreement(index, kept, random);

  std::vector<std::pair<SpatialIndex::Key, Extent2d>> scattered;
  std::uniform_real_distribution<double> anywhere(0.0, 100.0);
  for (size_t i = 0; i < kept.size(); i += 2) {
    const double x = anywhere(random), y = anywhere(random);
    kept[i].range = Box(x, y, x + 1.0, y + 1.0);
    scattered.emplace_back(kept[i].key, kept[i].range);
  }
  index.SetRanges(scattered);
  ASSERT_EQ(index.Size(), kept.size());
  ExpectAgreement(index, kept, random);
}

// A drag over a drawing kept in two packed trees (one packed whole, one packed from the
// members inserted since), each moved key given twice in a step: every step moves in place,
// each key ending at its last range.
TEST(DrawcoreSpatialIndex, DragStepsOverTwoPackedTreesTakeEachKeysLastRange) {
  std::mt19937 random(4471);
  std::vector<Entry> entries = RandomDrawing(random, 3256);
  SpatialIndex index;
  index.Assign({entries.begin(), entries.begin() + 3000});
  for (size_t i = 3000; i < entries.size(); ++i) index.Insert(entries[i]);
  ASSERT_EQ(index.PackedTrees(), 2u);
  ASSERT_EQ(index.Unpacked(), 0u);
  const auto shifted = [](const Extent2d& e, double by) {
    return Box(e.minX + by, e.minY + by, e.maxX + by, e.maxY + by);
  };
  for (int step = 0; step < 4; ++step) {
    std::vector<std::pair<SpatialIndex::Key, Extent2d>> ranges;
    for (size_t i = step; i < entries.size(); i += 2) ranges.emplace_back(entries[i].key, shifted(entries[i].range, 1.5));
    for (size_t i = step; i < entries.size(); i += 2) {
      entries[i].range = shifted(entries[i].range, 0.3);
      ranges.emplace_back(entries[i].key, entries[i].range);
    }
    index.SetRanges(ranges);
    ASSERT_EQ(index.PackedTrees(), 2u);
    ASSERT_EQ(index.Unpacked(), 0u);
    ExpectAgreement(index, entries, random);
  }
}

// Drag steps that move the same keys each time, with members leaving and joining the index
// between them (one erased and inserted again, one not indexed at first and inserted later,
// one erased for good): every step moves exactly the keys indexed then, as a scan finds them.
TEST(DrawcoreSpatialIndex, DragStepsOfTheSameKeysFollowMembersLeavingAndJoining) {
  std::mt19937 random(7713);
  std::vector<Entry> entries = RandomDrawing(random, 2000);
  SpatialIndex index;
  index.Assign(entries);
  entries.push_back({KeyOf(5000), Box(50, 50, 51, 51), 5000.0});  // not indexed yet
  std::set<SpatialIndex::Key> out{entries.back().key};
  const auto indexed = [&] {
    std::vector<Entry> in;
    for (const Entry& e : entries)
      if (!out.count(e.key)) in.push_back(e);
    return in;
  };
  const auto dragStep = [&](double by) {
    std::vector<std::pair<SpatialIndex::Key, Extent2d>> ranges;
    for (Entry& e : entries) {
      e.range = Box(e.range.minX + by, e.range.minY + by, e.range.maxX + by, e.range.maxY + by);
      ranges.emplace_back(e.key, e.range);
    }
    std::vector<SpatialIndex::Key> unindexed;
    index.SetRanges(ranges, &unindexed);
    return unindexed;
  };
  EXPECT_EQ(dragStep(0.5), std::vector{entries.back().key});
  ExpectAgreement(index, indexed(), random);

  index.Erase(entries[10].key);
  index.Insert(entries[10]);
  index.Insert(entries.back());
  out.clear();
  EXPECT_TRUE(dragStep(-0.3).empty());
  EXPECT_EQ(index.Find(entries[10].key)->range, entries[10].range);
  EXPECT_EQ(index.Find(entries.back().key)->range, entries.back().range);
  ExpectAgreement(index, indexed(), random);

  index.Erase(entries[20].key);
  out.insert(entries[20].key);
  EXPECT_EQ(dragStep(0.2), std::vector{entries[20].key});
  EXPECT_EQ(index.Size(), indexed().size());
  ExpectAgreement(index, indexed(), random);
}

// A key given twice to Assign keeps its last entry and is indexed once; the index then takes
// deletions and insertions of other keys as ever.
TEST(DrawcoreSpatialIndex, KeysAssignedTwiceKeepTheirLastEntry) {
  std::mt19937 random(31);
  std::vector<Entry> entries = RandomDrawing(random, 3000);
  const std::vector<Entry> later = RandomDrawing(random, 3000);  // the same keys elsewhere
  std::vector<Entry> given = entries;
  for (size_t i = 0; i < entries.size(); i += 3) {
    given.push_back(later[i]);
    entries[i] = later[i];
  }
  SpatialIndex index;
  index.Assign(given);
  EXPECT_EQ(index.Size(), entries.size());
  ExpectAgreement(index, entries, random);

  std::vector<Entry> kept;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i % 4 == 1) index.Erase(entries[i].key);
    else kept.push_back(entries[i]);
  }
  for (const Entry& entry : RandomDrawing(random, 3500))
    if (!index.Contains(entry.key)) {
      index.Insert(entry);
      kept.push_back(entry);
    }
  EXPECT_EQ(index.Size(), kept.size());
  ExpectAgreement(index, kept, random);
}

TEST(DrawcoreSpatialIndex, EmptyRangesAndUnknownKeysAreLeftOut) {
  SpatialIndex index;
  index.Insert({KeyOf(1), Extent2d{}, 1.0});
  EXPECT_FALSE(index.Contains(KeyOf(1)));
  index.SetRange(KeyOf(1), Box(0, 0, 1, 1));  // not indexed: stays out
  index.Erase(KeyOf(7));
  EXPECT_EQ(index.Size(), 0u);

  index.Insert({KeyOf(2), Box(0, 0, 1, 1), 1.0});
  index.SetRange(KeyOf(2), Extent2d{});  // its geometry went away
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_TRUE(index.AtPoint(0.5, 0.5, 1.0).empty());
}

}  // namespace
}  // namespace drawcore
