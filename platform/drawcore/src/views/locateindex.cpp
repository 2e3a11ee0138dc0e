#include "drawcore/views/locateindex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace drawcore {
namespace {

// Room for 2^32 members added at either end after a building of the index, whatever its size.
constexpr double kSpacing = 1 << 20;
constexpr double kLimit = 0x1p52;
constexpr int kLevels = 52;
constexpr double kDensity = 1.5;

Element* ElementOf(SpatialIndex::Key key) { return const_cast<Element*>(static_cast<const Element*>(key)); }

// Asks for the member a few places after i (its first cache lines, where an element keeps its
// geometry), for a pass that reads the ranges of members that have left the cache: their
// cache misses then overlap.
void AskAhead(const std::vector<Element*>& members, size_t i) {
  constexpr size_t kAhead = 4, kBytes = 512, kLine = 64;
  if (i + kAhead < members.size())
    for (size_t at = 0; at < kBytes; at += kLine) __builtin_prefetch(reinterpret_cast<const char*>(members[i + kAhead]) + at);
}

}  // namespace

LocateIndex::LocateIndex(Document* document, MemberList& members) : document_(document), members_(members) {
  document_->AddListener(this);
  Rebuild();
}

LocateIndex::~LocateIndex() { Detach(); }

void LocateIndex::Detach() {
  if (document_) document_->RemoveListener(this);
  document_ = nullptr;
  index_.Clear();
  staleHolders_.clear();
  moved_.clear();
  refreshing_.clear();
}

std::vector<Element*> LocateIndex::AtPoint(double x, double y, double tolerance) const {
  RefreshMoved();
  return Visible(index_.AtPoint(x, y, tolerance));
}

std::vector<Element*> LocateIndex::InFence(const Extent2d& fence, SpatialIndex::Fence mode) const {
  RefreshMoved();
  return Visible(index_.InFence(fence, mode));
}

// Whether a member is indexed is asked here, of all of them in one go, rather than as each
// changes: between the changes of a write-back the index's table has left the cache. A
// member whose range was empty joins the index now.
void LocateIndex::RefreshMoved() const {
  if (moved_.empty()) return;
  refreshing_.swap(moved_);  // indexing a member may rebuild the index, which forgets moved_
  std::vector<SpatialIndex::Key> unindexed;
  index_.SetRanges(refreshing_, &unindexed);
  refreshing_.clear();
  for (SpatialIndex::Key key : unindexed)
    if (!index_.Contains(key)) Index(ElementOf(key));
}

void LocateIndex::ElementAdded(MemberList& list, Element* element) {
  if (&list == &members_) return Index(element);
  RefreshIndexedHolder(list);
}

void LocateIndex::ElementRemoved(MemberList& list, Element* element) {
  if (&list == &members_) {
    staleHolders_.erase(element);
    if (!moved_.empty()) std::erase_if(moved_, [element](const auto& move) { return move.first == element; });
    return index_.Erase(element);
  }
  RefreshIndexedHolder(list);
}

void LocateIndex::ElementChanged(Element* element, const Extent2d& before) {
  if (element->Owner() != &members_) {
    if (element->Owner()) RefreshIndexedHolder(*element->Owner());
    return;
  }
  Refresh(element);
}

// A member whose range was empty is not in the index yet.
void LocateIndex::Refresh(Element* member) {
  if (document_ && document_->InMemberEdits()) {
    moved_.emplace_back(member, member->Range());
  } else if (index_.Contains(member)) {
    index_.SetRange(member, member->Range());
  } else {
    Index(member);
  }
}

void LocateIndex::OrderChanged(MemberList& list) {
  if (&list == &members_) Rebuild();
}

// A group's range is its members': a change in a nested member list moves the range of the
// indexed member that holds it, however deep.
// A holder's range reads all its members: during a run of member edits it is read once, at
// the end, rather than after each member.
void LocateIndex::RefreshIndexedHolder(MemberList& list) {
  Element* holder = Element::From(list.Self());
  while (holder && holder->Owner() && holder->Owner() != &members_) holder = Element::From(holder->Owner()->Self());
  if (!holder || holder->Owner() != &members_) return;
  if (document_ && document_->InMemberEdits()) staleHolders_.insert(holder);
  else Refresh(holder);
}

void LocateIndex::MemberEditsEnded() {
  for (Element* holder : std::exchange(staleHolders_, {}))
    if (holder->Owner() == &members_) Refresh(holder);
  RefreshMoved();
}

// The moved member takes an order number between its new neighbours'; the others keep theirs.
void LocateIndex::MemberMoved(MemberList& list, Element* member) {
  if (&list == &members_ && index_.Contains(member)) Index(member);
}

// Order numbers are whole numbers (exact in a double), kSpacing apart where the index was
// built or grew at either end of the drawing. A member put between two others takes the number
// halfway between theirs; when none is left, a small neighbourhood is renumbered: the smallest
// aligned block of 2^level numbers around the place holding no more than kDensity^level
// members (kDensity < 2, so larger blocks may be fuller). Its members are spread evenly over
// it, which leaves room in every smaller block; so inserting k members at one place renumbers
// O(k log n) members in all, and the index is never built again for it.
void LocateIndex::Rebuild() const {
  moved_.clear();
  const std::vector<Element*>& members = members_.Members();
  index_.Assign(members.size(), [&members](size_t i) {
    AskAhead(members, i);
    return SpatialIndex::Entry{members[i], members[i]->Range(), static_cast<double>(i) * kSpacing};
  });
}

void LocateIndex::Index(Element* element) const {
  const long position = members_.IndexOf(element);
  if (position < 0) return;
  const Neighbours around = NeighboursOf(position);
  if (std::optional<double> order = OrderBetween(around)) return index_.Insert({element, element->Range(), *order});
  if (around.behind < 0 || around.front < 0) return Rebuild();  // past the outermost number at one end
  Renumber(element, around);
}

LocateIndex::Neighbours LocateIndex::NeighboursOf(long position) const {
  Neighbours around;
  for (long i = position - 1; i >= 0 && around.behind < 0; --i)
    if (index_.Contains(members_.At(static_cast<size_t>(i)))) around.behind = i;
  for (long i = position + 1; i < static_cast<long>(members_.Size()) && around.front < 0; ++i)
    if (index_.Contains(members_.At(static_cast<size_t>(i)))) around.front = i;
  return around;
}

double LocateIndex::OrderOf(long position) const { return index_.Find(members_.At(static_cast<size_t>(position)))->order; }

std::optional<double> LocateIndex::OrderBetween(const Neighbours& around) const {
  if (around.behind < 0 && around.front < 0) return 0.0;
  if (around.front < 0) {
    const double order = OrderOf(around.behind) + kSpacing;
    return order < kLimit ? std::optional(order) : std::nullopt;
  }
  if (around.behind < 0) {
    const double order = OrderOf(around.front) - kSpacing;
    return order > -kLimit ? std::optional(order) : std::nullopt;
  }
  const double behind = OrderOf(around.behind), front = OrderOf(around.front);
  const double middle = std::floor(behind + (front - behind) / 2);
  if (!(middle > behind && middle < front)) return std::nullopt;
  return middle;
}

void LocateIndex::Renumber(Element* element, const Neighbours& around) const {
  const double anchor = OrderOf(around.behind);
  std::vector<Element*> behind, front;  // behind: nearest first
  long behindAt = around.behind, frontAt = around.front;
  for (int level = 1; level <= kLevels; ++level) {
    const double width = std::ldexp(1.0, level);
    const double low = std::floor(anchor / width) * width;
    Gather(behind, behindAt, -1, low, low + width);
    Gather(front, frontAt, 1, low, low + width);
    const size_t count = behind.size() + 1 + front.size();
    if (static_cast<double>(count) > std::pow(kDensity, level)) continue;
    std::vector<Element*> block(behind.rbegin(), behind.rend());
    block.push_back(element);
    block.insert(block.end(), front.begin(), front.end());
    const auto span = static_cast<int64_t>(width), step = span / static_cast<int64_t>(count);
    const int64_t first = static_cast<int64_t>(low) + (span - step * static_cast<int64_t>(count) + step) / 2;
    for (size_t i = 0; i < block.size(); ++i) {
      const auto order = static_cast<double>(first + step * static_cast<int64_t>(i));
      if (block[i] == element) {
        index_.Insert({element, element->Range(), order});
      } else {
        index_.SetOrder(block[i], order);
      }
    }
    return;
  }
  Rebuild();
}

void LocateIndex::Gather(std::vector<Element*>& members, long& position, long step, double low, double high) const {
  for (; position >= 0 && position < static_cast<long>(members_.Size()); position += step) {
    Element* member = members_.At(static_cast<size_t>(position));
    const SpatialIndex::Entry* entry = index_.Find(member);
    if (!entry) continue;
    if (entry->order < low || entry->order >= high) return;
    members.push_back(member);
  }
}

std::vector<Element*> LocateIndex::Visible(const std::vector<SpatialIndex::Key>& keys) const {
  std::vector<Element*> elements;
  elements.reserve(keys.size());
  for (SpatialIndex::Key key : keys) {
    Element* element = ElementOf(key);
    if (!element->IsHidden()) elements.push_back(element);
  }
  return elements;
}

}  // namespace drawcore
