#include "drawcore/views/spatialindex.h"

#include "drawcore/views/packedtree.h"
#include "slottable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

// Boost's geometry headers include one that Boost itself has deprecated; the notice is about
// Boost's insides, not this file.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace drawcore {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;

// What a hit needs lives in the tree itself: the search reads no other table.
struct Value {
  Box box;
  SpatialIndex::Key key;
  double order;
};

struct ValueBox {
  using result_type = const Box&;
  const Box& operator()(const Value& value) const { return value.box; }
};

struct SameValue {
  bool operator()(const Value& a, const Value& b) const { return a.key == b.key; }
};

using Rtree = bgi::rtree<Value, bgi::rstar<32>, ValueBox, SameValue>;

Box BoxOf(const Extent2d& e) { return Box(Point(e.minX, e.minY), Point(e.maxX, e.maxY)); }

Extent2d RangeOf(const Box& box) {
  return {box.min_corner().get<0>(), box.min_corner().get<1>(), box.max_corner().get<0>(),
          box.max_corner().get<1>()};
}

// The tree is searched with a box a little larger than asked, and every candidate is then
// tested exactly, so that rounding in the tree never drops a member at the border.
Box Grown(const Extent2d& e, double by) {
  const double slack = 1e-9 * (1.0 + std::max({std::abs(e.minX), std::abs(e.minY), std::abs(e.maxX),
                                                std::abs(e.maxY), by}));
  return Box(Point(e.minX - by - slack, e.minY - by - slack), Point(e.maxX + by + slack, e.maxY + by + slack));
}

// Orders hits by their order, the greatest first. A locate's answer is mostly a few dozen
// hits, which an insertion sort orders with fewer mispredicted branches than a general sort.
void TopMostFirst(std::vector<std::pair<double, SpatialIndex::Key>>& hits) {
  constexpr size_t kFewHits = 48;
  if (hits.size() > kFewHits) {
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return;
  }
  for (size_t i = 1; i < hits.size(); ++i) {
    const auto hit = hits[i];
    size_t j = i;
    for (; j > 0 && hits[j - 1].first < hit.first; --j) hits[j] = hits[j - 1];
    hits[j] = hit;
  }
}

// Tests of ranges in the index (never empty). They combine their comparisons with & rather
// than &&: all four comparisons cost less than one mispredicted branch.
bool Overlapping(const Extent2d& range, const Extent2d& fence) {
  return (range.maxX >= fence.minX) & (fence.maxX >= range.minX) & (range.maxY >= fence.minY) &
         (fence.maxY >= range.minY);
}

bool Holding(const Extent2d& range, double x, double y, double tolerance) {
  return (x >= range.minX - tolerance) & (x <= range.maxX + tolerance) & (y >= range.minY - tolerance) &
         (y <= range.maxY + tolerance);
}

bool Inside(const Extent2d& range, const Extent2d& fence) {
  return (range.minX >= fence.minX) & (range.maxX <= fence.maxX) & (range.minY >= fence.minY) &
         (range.maxY <= fence.maxY);
}

}  // namespace

// Entries live in packed trees, the fastest to search, and the latest few inserted one at a
// time in a small R*-tree beside them. The packed trees form a cascade, each under an eighth
// of the one before it: when the small tree reaches kRecentLimit entries, it is packed
// together with the smallest packed trees, as many as are no larger than eight times what is
// being packed. Each packing is then paid for by a share of the insertions since the
// earlier ones (an entry is packed again about eight times per tree it passes through, and
// there are log8(N / kRecentLimit) of them), so an insertion costs O(log N) on average
// however many come together, and a search meets only a few small trees besides the large
// one. An entry deleted from a packed tree is only withdrawn from it; when half the packed
// entries are withdrawn, everything is packed into one tree again, so deleting k elements
// costs O(k) and the trees never hold more dead entries than live ones.
// The R*-tree is kept small: an insertion into it and a search of it cost more as it grows
// than the small packed trees its packings leave behind.
constexpr size_t kRecentLimit = 256;
constexpr size_t kCascadeRatio = 8;
constexpr size_t kFewestToRepack = 1024;
constexpr size_t kInRecentTree = static_cast<size_t>(-1);
// Moves in place are laid out on a table of the packed places when there is at least one
// move for this many places.
constexpr size_t kMovesPerPlaceForTable = 8;

class SpatialIndex::Tree {
 public:
  struct Slot {
    Entry entry;
    size_t tree;      // kInRecentTree when in the recent tree
    size_t packedAt;  // the position in packed[tree]
  };
  static PackedTree::Item ItemOf(Slot& slot) { return {slot.entry.range, slot.entry.key, slot.entry.order, &slot}; }

  // What a build of the tree at position at tells each slot it placed.
  static auto Placed(size_t at) {
    return [at](void* tag, size_t position) {
      Slot& slot = *static_cast<Slot*>(tag);
      slot.tree = at;
      slot.packedAt = position;
    };
  }
  std::vector<PackedTree> packed;  // the largest first
  Rtree recent;
  SlotTable<Slot> slots;  // for edits by key; searches never read it
  // A packing's list of entries, kept from one packing to the next: a drawing's worth of
  // fresh memory costs more to touch than to fill.
  std::vector<PackedTree::Item> packing;
  // The last of the moves at each packed place (MovesByPlace), kept likewise from one drag
  // step to the next, as are a batch's moves (SetRanges) and each packed tree's share of them:
  // at every step of a drag of thousands of members, lists that size freed and taken again
  // would have the C++ heap give their pages back and fault fresh ones in.
  std::vector<size_t> lastMoveAt;
  std::vector<std::pair<Slot*, Extent2d>> moving;
  std::vector<std::vector<PackedTree::Move>> movesByTree;
  // The keys of the last batch of moves and their slots (null for a key not indexed then),
  // while no key joined or left the index since: a drag moves the same members at every
  // step, and their slots are then taken without a look-up each.
  std::vector<Key> batchKeys;
  std::vector<Slot*> batchSlots;

  void ForgetBatch() {
    batchKeys.clear();
    batchSlots.clear();
  }

  // The slot of each key of ranges (null where not indexed), into batchSlots.
  void FindBatch(const std::vector<std::pair<Key, Extent2d>>& ranges) {
    const bool same = batchKeys.size() == ranges.size() &&
                      std::equal(ranges.begin(), ranges.end(), batchKeys.begin(),
                                 [](const auto& range, Key key) { return range.first == key; });
    if (same) return;
    batchKeys.resize(ranges.size());
    batchSlots.resize(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
      batchKeys[i] = ranges[i].first;
      batchSlots[i] = slots.Find(ranges[i].first);
    }
  }

  void Pack() {
    packing.clear();
    packing.reserve(slots.Size());
    slots.ForEach([this](Slot& slot) { packing.push_back(ItemOf(slot)); });
    recent.clear();
    Lay(0);
  }

  // Everything packed into one tree, straight from the slots as they were made (a key given
  // twice keeps its last entry). The index is empty before.
  void Assign(size_t count, const std::function<Entry(size_t)>& entryAt) {
    ForgetBatch();
    for (size_t i = 0; i < count; ++i) {
      const Entry entry = entryAt(i);
      if (!entry.range.Empty()) slots.Append(Slot{entry, kInRecentTree, 0});
    }
    if (slots.IndexAppended()) return Pack();
    packed.resize(1);
    packed[0].Build(slots.Made(), [this](size_t number) { return ItemOf(slots.At(number)); }, Placed(0));
  }

  void Add(const Entry& entry) {
    ForgetBatch();
    slots.Insert(Slot{entry, kInRecentTree, 0});
    recent.insert(ValueOf(entry));
    if (recent.size() >= kRecentLimit) PackRecent();
  }

  void Remove(Slot& slot) {
    Leave(slot);
    ForgetBatch();
    slots.Erase(slot);
    RepackWhenThinned();
  }

  // A new range for an entry, as Remove and Add of it would give, keeping its slot: the
  // moved entry goes to the recent tree (or into the packing everything when its leaving
  // thinned the packed trees by half).
  void Replace(Slot& slot, const Extent2d& range) {
    Leave(slot);
    slot.entry.range = range;
    slot.tree = kInRecentTree;
    if (RepackWhenThinned()) return;
    recent.insert(ValueOf(slot.entry));
    if (recent.size() >= kRecentLimit) PackRecent();
  }

  // Ranges changed (not empty): in place when that keeps the trees tight (MoveInPlace);
  // otherwise each moved entry leaves its tree, and the moved entries are packed with the
  // recent tree's, as a packing of the recent tree would, or with everything when half the
  // packed entries are withdrawn then.
  void Move(const std::vector<std::pair<Slot*, Extent2d>>& moves) {
    if (MoveInPlace(moves)) return;
    packing.clear();
    for (const Value& value : recent) packing.push_back(ItemOf(*slots.Find(value.key)));
    recent.clear();
    for (const auto& [at, range] : moves) {
      Slot& slot = *at;
      if (slot.entry.range == range) continue;
      const bool inRecent = slot.tree == kInRecentTree;
      if (!inRecent) packed[slot.tree].Withdraw(slot.packedAt);
      slot.entry.range = range;
      slot.tree = kInRecentTree;
      if (!inRecent) packing.push_back({range, slot.entry.key, slot.entry.order, &slot});
    }
    for (PackedTree::Item& item : packing) item.range = static_cast<Slot*>(item.tag)->entry.range;
    if (RepackWhenThinned()) return;
    size_t kept = packed.size();
    while (kept > 0 && packing.size() * kCascadeRatio >= packed[kept - 1].Live()) packed[--kept].Gather(packing);
    Lay(kept);
  }

  // The moved entries keep their places in the packed trees, given their new ranges there,
  // when all of them are packed and the leaves they touch end no looser than twice what they
  // were when built: a drag moves much of a drawing a little at each step, and packing it
  // anew at each costs more than a search gains. False, with nothing changed, otherwise.
  bool MoveInPlace(const std::vector<std::pair<Slot*, Extent2d>>& moves) {
    for (const auto& move : moves)
      if (move.first->tree == kInRecentTree) return false;
    const std::vector<std::vector<PackedTree::Move>>& byTree = MovesByPlace(moves);
    double built = 0.0, moved = 0.0;
    for (size_t t = 0; t < packed.size(); ++t) {
      if (byTree[t].empty()) continue;
      const auto [before, after] = packed[t].LeafSpread(byTree[t]);
      built += before;
      moved += after;
    }
    if (!(moved <= 2.0 * built)) return false;
    for (size_t t = 0; t < packed.size(); ++t)
      if (!byTree[t].empty()) packed[t].MoveEntries(byTree[t]);
    for (const auto& [slot, range] : moves) slot->entry.range = range;
    return true;
  }

  // Each packed tree's moves by place, a slot given twice taking its last range, leaving out
  // those that keep their range. When the moves cover a good part of the places (a drag of
  // much of a drawing), they are laid out on a table of the places, in time linear in both;
  // a few among many places are sorted.
  const std::vector<std::vector<PackedTree::Move>>& MovesByPlace(const std::vector<std::pair<Slot*, Extent2d>>& moves) {
    std::vector<std::vector<PackedTree::Move>>& byTree = movesByTree;
    byTree.resize(packed.size());
    for (std::vector<PackedTree::Move>& tree : byTree) tree.clear();
    std::vector<size_t> firstPlace(packed.size() + 1, 0);  // of each tree in one numbering of all
    for (size_t t = 0; t < packed.size(); ++t) firstPlace[t + 1] = firstPlace[t] + packed[t].Size();
    const auto take = [&](const std::pair<Slot*, Extent2d>& move) {
      const auto& [slot, range] = move;
      if (!(slot->entry.range == range)) byTree[slot->tree].push_back({slot->packedAt, range});
    };
    if (moves.size() * kMovesPerPlaceForTable < firstPlace.back()) {
      std::vector<const std::pair<Slot*, Extent2d>*> placed;
      placed.reserve(moves.size());
      for (const auto& move : moves) placed.push_back(&move);
      const auto place = [&](const auto* move) { return firstPlace[move->first->tree] + move->first->packedAt; };
      std::stable_sort(placed.begin(), placed.end(), [&](const auto* a, const auto* b) { return place(a) < place(b); });
      for (size_t i = 0; i < placed.size(); ++i)
        if (i + 1 == placed.size() || placed[i + 1]->first != placed[i]->first) take(*placed[i]);
      return byTree;
    }
    // Each slot is read once, in the order of the moves: the table answers the rest.
    constexpr size_t kNoMove = static_cast<size_t>(-1);
    lastMoveAt.assign(firstPlace.back(), kNoMove);
    for (size_t m = 0; m < moves.size(); ++m) {
      const auto& [slot, range] = moves[m];
      lastMoveAt[firstPlace[slot->tree] + slot->packedAt] = slot->entry.range == range ? kNoMove : m;
    }
    for (size_t t = 0; t < packed.size(); ++t)
      for (size_t place = firstPlace[t]; place < firstPlace[t + 1]; ++place)
        if (const size_t m = lastMoveAt[place]; m != kNoMove) byTree[t].push_back({place - firstPlace[t], moves[m].second});
    return byTree;
  }

  void Reorder(Slot& slot, double order) {
    if (slot.tree == kInRecentTree) {
      recent.remove(ValueOf(slot.entry));
      slot.entry.order = order;
      recent.insert(ValueOf(slot.entry));
    } else {
      slot.entry.order = order;
      packed[slot.tree].SetOrder(slot.packedAt, order);
    }
  }

  // Members whose range passes accept, which fails outside region; near asks the recent tree
  // for candidates.
  template <typename Accept, typename Near>
  std::vector<Key> Query(const Extent2d& region, PackedTree::Within within, Accept accept, Near near) const {
    // The hits of a query are gathered in a buffer kept from one query to the next, so a
    // query allocates only its answer.
    thread_local std::vector<std::pair<double, Key>> kept;
    std::vector<std::pair<double, Key>>& hits = kept;  // the thread's buffer looked up once, not per hit
    hits.clear();
    PackedTree::SearchAll(packed, region, within, accept, [&](Key key, double order) { hits.emplace_back(order, key); });
    if (!recent.empty()) {
      auto collect = boost::iterators::make_function_output_iterator([&](const Value& value) {
        if (accept(RangeOf(value.box))) hits.emplace_back(value.order, value.key);
      });
      recent.query(near, collect);
    }
    TopMostFirst(hits);
    std::vector<Key> keys(hits.size());
    std::transform(hits.begin(), hits.end(), keys.begin(), [](const auto& hit) { return hit.second; });
    return keys;
  }

 private:
  static Value ValueOf(const Entry& entry) { return {BoxOf(entry.range), entry.key, entry.order}; }

  // Takes the slot's entry out of the tree holding it.
  void Leave(const Slot& slot) {
    if (slot.tree == kInRecentTree) {
      recent.remove(ValueOf(slot.entry));
    } else {
      packed[slot.tree].Withdraw(slot.packedAt);
    }
  }

  // Packs everything into one tree when half the packed entries are withdrawn; whether it did.
  bool RepackWhenThinned() {
    size_t withdrawn = 0, positions = 0;
    for (const PackedTree& tree : packed) {
      withdrawn += tree.Withdrawn();
      positions += tree.Size();
    }
    if (withdrawn < kFewestToRepack || withdrawn * 2 < positions) return false;
    Pack();
    return true;
  }

  // Packs the recent tree with the smallest packed trees into one.
  void PackRecent() {
    packing.clear();
    for (const Value& value : recent) packing.push_back(ItemOf(*slots.Find(value.key)));
    recent.clear();
    size_t kept = packed.size();
    while (kept > 0 && packing.size() * kCascadeRatio >= packed[kept - 1].Live()) packed[--kept].Gather(packing);
    Lay(kept);
  }

  // Builds what is packing into the tree at position at, the last one. A tree built again
  // keeps its memory: a drawing's worth of fresh memory costs more to touch than to fill.
  void Lay(size_t at) {
    packed.resize(at + 1);
    packed[at].Build(packing, Placed(at));
  }
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::Assign(const std::vector<Entry>& entries) {
  Assign(entries.size(), [&entries](size_t i) { return entries[i]; });
}

void SpatialIndex::Assign(size_t count, const std::function<Entry(size_t)>& entryAt) {
  Clear();
  tree_->Assign(count, entryAt);
}

void SpatialIndex::Insert(const Entry& entry) {
  Erase(entry.key);
  if (!entry.range.Empty()) tree_->Add(entry);
}

void SpatialIndex::Erase(Key key) {
  if (Tree::Slot* found = tree_->slots.Find(key)) tree_->Remove(*found);
}

void SpatialIndex::SetRange(Key key, const Extent2d& range) {
  Tree::Slot* found = tree_->slots.Find(key);
  if (!found || found->entry.range == range) return;  // a change that keeps the range (a colour) costs nothing here
  if (range.Empty()) return tree_->Remove(*found);
  tree_->Replace(*found, range);
}

void SpatialIndex::SetRanges(const std::vector<std::pair<Key, Extent2d>>& ranges, std::vector<Key>* unindexed) {
  const auto notIndexed = [unindexed](Key key, const Extent2d& range) {
    if (unindexed && !range.Empty()) unindexed->push_back(key);
  };
  // A few are inserted as one would be; an empty range leaves the index.
  const bool few = ranges.size() < kRecentLimit;
  for (const auto& [key, range] : ranges) {
    if (!few && !range.Empty()) continue;
    if (Contains(key)) SetRange(key, range);
    else notIndexed(key, range);
  }
  if (few) return;
  std::vector<std::pair<Tree::Slot*, Extent2d>>& moves = tree_->moving;
  moves.clear();
  moves.reserve(ranges.size());
  tree_->FindBatch(ranges);
  for (size_t i = 0; i < ranges.size(); ++i) {
    const auto& [key, range] = ranges[i];
    if (range.Empty()) continue;
    if (Tree::Slot* slot = tree_->batchSlots[i]) moves.emplace_back(slot, range);
    else notIndexed(key, range);
  }
  tree_->Move(moves);
}

void SpatialIndex::SetOrder(Key key, double order) {
  if (Tree::Slot* found = tree_->slots.Find(key)) tree_->Reorder(*found, order);
}

void SpatialIndex::Clear() {
  tree_->ForgetBatch();
  tree_->packed.clear();
  tree_->recent.clear();
  tree_->slots.Clear();
}

size_t SpatialIndex::Size() const { return tree_->slots.Size(); }

size_t SpatialIndex::Unpacked() const { return tree_->recent.size(); }

size_t SpatialIndex::PackedTrees() const { return tree_->packed.size(); }

bool SpatialIndex::Contains(Key key) const { return tree_->slots.Contains(key); }

const SpatialIndex::Entry* SpatialIndex::Find(Key key) const {
  const Tree::Slot* found = tree_->slots.Find(key);
  return found ? &found->entry : nullptr;
}

std::vector<SpatialIndex::Key> SpatialIndex::AtPoint(double x, double y, double tolerance) const {
  Extent2d at;
  at.Add(x, y);
  const Extent2d near{at.minX - tolerance, at.minY - tolerance, at.maxX + tolerance, at.maxY + tolerance};
  const auto holds = [&](const Extent2d& range) { return Holding(range, x, y, tolerance); };
  return tree_->Query(near, PackedTree::Within::Overlapping, holds, bgi::intersects(Grown(at, tolerance)));
}

std::vector<SpatialIndex::Key> SpatialIndex::InFence(const Extent2d& fence, Fence mode) const {
  if (fence.Empty()) return {};
  if (mode == Fence::Inside) {
    return tree_->Query(fence, PackedTree::Within::Inside, [&](const Extent2d& range) { return Inside(range, fence); },
                        bgi::covered_by(Grown(fence, 0.0)));
  }
  const auto overlaps = [&](const Extent2d& range) { return Overlapping(range, fence); };
  return tree_->Query(fence, PackedTree::Within::Overlapping, overlaps, bgi::intersects(Grown(fence, 0.0)));
}

}  // namespace drawcore
