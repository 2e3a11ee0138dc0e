// The slots of an index, found by their keys without a node of memory for each: a drawing of
// a million members would otherwise take a million allocations when its view is made, and
// give them back one by one when it closes.
//
// Slots lie in blocks that double in size, numbered in the order they were made, so a slot
// keeps its address while it lives and a block's unused end is never touched. A key is looked
// up in one table of slot numbers (open addressing, linear probing, at most three quarters
// full); each cell also holds the upper half of its key's hash, which gives the cell's home
// and turns most mismatches away without reading the slot. An erased key's cell is filled by
// shifting back the cells after it, so the table never holds markers of erased keys; its
// slot's number is kept for the next slot made.
//
// Slot is plain data with a member entry.key; a null key marks a slot not in use, so keys
// are never null.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace drawcore {

template <typename Slot>
class SlotTable {
 public:
  using Key = decltype(std::declval<Slot>().entry.key);
  static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);

  SlotTable() = default;
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;
  ~SlotTable() { FreeBlocks(); }

  size_t Size() const { return count_; }
  bool Contains(Key key) const { return Find(key) != nullptr; }
  Slot* Find(Key key) const {
    if (count_ == 0) return nullptr;
    const uint32_t hash = UpperHalf(HashOf(key));
    for (size_t at = HomeOf(hash); cells_[at].slot != 0; at = (at + 1) & Mask()) {
      if (cells_[at].hash != hash) continue;
      Slot& slot = At(cells_[at].slot - 1);
      if (slot.entry.key == key) return &slot;
    }
    return nullptr;
  }

  // The slot of value's key, made from value when the key has none; whether it was made.
  std::pair<Slot*, bool> Insert(const Slot& value) {
    if (Slot* found = Find(value.entry.key)) return {found, false};
    Reserve(count_ + 1);
    const uint32_t number = Make(value);
    Place({number + 1, UpperHalf(HashOf(value.entry.key))});
    ++count_;
    return {&At(number), true};
  }

  // Takes slot's key out; the slot is not used again until another is made in its place.
  void Erase(Slot& slot) {
    const uint32_t hash = UpperHalf(HashOf(slot.entry.key));
    size_t hole = HomeOf(hash);
    while (cells_[hole].slot == 0 || cells_[hole].hash != hash || &At(cells_[hole].slot - 1) != &slot)
      hole = (hole + 1) & Mask();
    freeNumbers_.push_back(cells_[hole].slot - 1);
    slot.entry.key = nullptr;
    --count_;
    // A cell after the hole moves into it when its home is not between the hole and it.
    for (size_t next = (hole + 1) & Mask(); cells_[next].slot != 0; next = (next + 1) & Mask()) {
      if (((next - HomeOf(cells_[next].hash)) & Mask()) < ((next - hole) & Mask())) continue;
      cells_[hole] = cells_[next];
      hole = next;
    }
    cells_[hole] = {};
  }

  // Empty; the blocks and the table keep their memory for the slots made next.
  void Clear() {
    if (made_ == 0) return;
    std::fill(cells_.begin(), cells_.end(), Cell{});
    made_ = 0;
    count_ = 0;
    freeNumbers_.clear();
  }

  // Room in the table for count keys without growing.
  void Reserve(size_t count) {
    if (4 * count <= 3 * cells_.size()) return;
    size_t size = 16;
    while (4 * count > 3 * size) size *= 2;
    std::vector<Cell> old(size);
    old.swap(cells_);
    bits_ = static_cast<unsigned>(std::countr_zero(size));
    for (const Cell& cell : old)
      if (cell.slot != 0) Place(cell);
  }

  // A slot made from value, its key not yet looked up (a key given again is found by
  // IndexAppended): only between Clear and IndexAppended, to fill an empty table in one go.
  Slot& Append(const Slot& value) { return At(Make(value)); }
  // Puts the keys of the appended slots into the table; a key appended again keeps its first
  // slot, given the later value, and the later slot is let go. Whether a key came again.
  bool IndexAppended() {
    Reserve(made_);
    // The cells a few keys ahead are asked from memory while one is placed: their cache
    // misses overlap.
    constexpr uint32_t kAhead = 16;
    bool repeated = false;
    for (uint32_t number = 0; number < made_; ++number) {
      if (number + kAhead < made_) __builtin_prefetch(&cells_[HomeOf(UpperHalf(HashOf(At(number + kAhead).entry.key)))]);
      Slot& slot = At(number);
      if (Slot* first = PlaceUnlessThere(number)) {
        *first = slot;
        slot.entry.key = nullptr;
        freeNumbers_.push_back(number);
        repeated = true;
      }
    }
    return repeated;
  }

  // The slots ever made since Clear, in use or not (null key), by number.
  size_t Made() const { return made_; }
  Slot& At(size_t number) const {
    const size_t at = number + kFirstBlock;
    const auto block = static_cast<size_t>(std::bit_width(at)) - 1 - kFirstBlockBits;
    return blocks_[block][at - (kFirstBlock << block)];
  }
  // visit(slot) for each slot in use, by number.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t block = 0, first = 0; first < made_; first += kFirstBlock << block, ++block) {
      const size_t count = std::min(kFirstBlock << block, made_ - first);
      for (size_t i = 0; i < count; ++i)
        if (blocks_[block][i].entry.key) visit(blocks_[block][i]);
    }
  }

 private:
  struct Cell {
    uint32_t slot = 0;  // its number + 1; 0 for an empty cell
    uint32_t hash = 0;  // the upper half of the key's hash
  };
  static constexpr size_t kFirstBlockBits = 8;
  static constexpr size_t kFirstBlock = size_t{1} << kFirstBlockBits;

  static uint64_t HashOf(Key key) { return reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull; }
  static uint32_t UpperHalf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
  size_t Mask() const { return cells_.size() - 1; }
  size_t HomeOf(uint32_t upperHalf) const { return upperHalf >> (32 - bits_); }

  void Place(const Cell& cell) {
    size_t at = HomeOf(cell.hash);
    while (cells_[at].slot != 0) at = (at + 1) & Mask();
    cells_[at] = cell;
  }

  // Puts the slot numbered number in the table unless its key has a slot there already, which
  // it answers.
  Slot* PlaceUnlessThere(uint32_t number) {
    const Key key = At(number).entry.key;
    const uint32_t hash = UpperHalf(HashOf(key));
    size_t at = HomeOf(hash);
    for (; cells_[at].slot != 0; at = (at + 1) & Mask()) {
      if (cells_[at].hash != hash) continue;
      Slot& slot = At(cells_[at].slot - 1);
      if (slot.entry.key == key) return &slot;
    }
    cells_[at] = {number + 1, hash};
    ++count_;
    return nullptr;
  }

  // A slot holding value: the number of one let go, or the next.
  uint32_t Make(const Slot& value) {
    uint32_t number;
    if (!freeNumbers_.empty()) {
      number = freeNumbers_.back();
      freeNumbers_.pop_back();
    } else {
      number = static_cast<uint32_t>(made_++);
      const size_t block = static_cast<size_t>(std::bit_width(number + kFirstBlock)) - 1 - kFirstBlockBits;
      if (block == blocks_.size()) blocks_.push_back(std::allocator<Slot>().allocate(kFirstBlock << block));
    }
    std::construct_at(&At(number), value);
    return number;
  }

  void FreeBlocks() {
    for (size_t block = 0; block < blocks_.size(); ++block)
      std::allocator<Slot>().deallocate(blocks_[block], kFirstBlock << block);
    blocks_.clear();
  }

  std::vector<Slot*> blocks_;  // block b holds kFirstBlock << b slots
  size_t made_ = 0;
  size_t count_ = 0;
  std::vector<uint32_t> freeNumbers_;
  std::vector<Cell> cells_;
  unsigned bits_ = 0;  // cells_.size() is 1 << bits_
};

}  // namespace drawcore
