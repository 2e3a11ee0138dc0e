// The elements of one solve as sketch entities: each element's parameters (drawcore's
// Parametric) become an entity of the matching kind, and a key point that a command
// stands in for (type 0x8000) becomes a point of its own, moved back through the element's
// key points, which hand it to the command.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/elements/parametric.h"
#include "pointer_index.h"
#include "solvekit/sketch.h"
#include "solvekit/solvekit.h"

namespace solvekit {

// The element a relationship member stands for: the element itself, or for a side of a
// rectangle its rectangle (null once the rectangle is gone); null for any other object.
drawcore::Element* MemberElement(IUnknown* member);
// The side index (0-3) of a member that is a side of a rectangle; -1 for any other member.
int MemberSide(IUnknown* member);

// The distance from (x, y) to element's curve: the nearest of its curves, or of its key
// points where the point lies past an open curve's end; false when it has neither.
bool ElementGap(drawcore::Element* element, double x, double y, double* gap);

// Calls visit(i) for i in [0, count), in order, until it answers false (false then). At every
// step of a drag of thousands of elements what a walk reads of each has left the cache since
// the step before, and a walk that asks for each only when it reaches it waits for each in
// turn: before visit(i) it asks for (prefetches) the memory ahead(i + kWalkAhead) names, a
// range of Fetch, while visit works on the places before.
struct Fetch {
  const void* at = nullptr;
  size_t bytes = 0;
};
inline constexpr size_t kWalkAhead = 4;
template <typename Ahead, typename Visit>
bool WalkAhead(size_t count, Ahead ahead, Visit visit) {
  constexpr size_t kLine = 64;
  for (size_t i = 0; i < count; ++i) {
    if (i + kWalkAhead < count)
      for (const Fetch& fetch : ahead(i + kWalkAhead))
        for (size_t at = 0; at < fetch.bytes; at += kLine) __builtin_prefetch(static_cast<const char*>(fetch.at) + at);
    if (!visit(i)) return false;
  }
  return true;
}

class ElementEntities {
 public:
  explicit ElementEntities(Sketch& sketch) : sketch_(sketch) {}

  // Room for about that many elements.
  void Reserve(size_t elements);
  // The entity of element (of its rectangle for a side); -1 when the solver cannot move it.
  EntityId Of(IUnknown* element);
  // Asks for (prefetches) what Of and PointOf read first of a member object: the object and
  // where its look-up starts.
  void AskAhead(IUnknown* object) const {
    __builtin_prefetch(object);
    if (const void* slot = objects_.FirstSlot(object)) __builtin_prefetch(slot);
  }
  // The sketch point a member stands for; false when it has none. A side's key points are
  // its rectangle's (its two corners and its middle).
  bool PointOf(const RelationshipMember& member, PointRef* point);
  // The line a side of a rectangle stands for where a relationship takes a whole line: a
  // line entity whose ends are held on the rectangle's corners by two equations of its own,
  // so that the rectangle moves as one; -1 for any other member.
  EntityId SideLine(IUnknown* side);
  // Forgets the side lines whose equations were dropped (from equation count on).
  void ForgetSideLinesFrom(int equationCount);
  // A point entity locked at p.
  EntityId FixedPoint(const tagGPosition2d& p);
  // Locks, kept to be made again when the sketch is refreshed: the whole entity, or the
  // parameters a key point is made of (Sketch::LockKeyPoint).
  void Lock(EntityId entity);
  bool LockKeyPoint(PointRef point);

  // Whether building the sketch read the geometry's values, not only its kinds, its layout
  // and the points a command gives (those are asked again): a point fixed where it stands,
  // a curve parameter started at the nearest place, a member chosen by distance, a curve's
  // shape taken as it was. Such a sketch holds the geometry of its building: never refreshed.
  bool ReadGeometry() const { return readGeometry_; }
  void MarkReadGeometry() { readGeometry_ = true; }
  // Takes every element's parameters again, as a new sketch of the same elements would;
  // false when the sketch read the geometry or an element's layout changed (its parameter
  // or key point count): the sketch must then be built anew.
  bool Refresh();
  // Makes the locks again, after the caller set the elements' tiers anew.
  void RestoreLocks();

  // The per-element data a solve's passes read lie in contiguous arrays, not behind each
  // element: a drag of thousands of elements walks them at every step.
  struct Bound {
    drawcore::Element* element;
    drawcore::Parametric* parametric;
    EntityId entity;
    uint32_t first;  // drawcore's parameters as read: originals_[first, first + count)
    uint32_t count;
    // Whether the element is outside any document; that changes only with the store's structure.
    bool free;
  };
  const std::vector<Bound>& Elements() const { return bound_; }
  std::span<const double> Original(const Bound& bound) const { return {originals_.data() + bound.first, bound.count}; }
  // Puts the solved values back: elements through their parameters, command points through
  // the element's key points. Only what changed is written.
  void WriteBack();
  // drawcore's parameters of an entity as the sketch now has them.
  void ParametersOf(const Bound& bound, std::vector<double>& values) const;
  // Walks Elements() (WalkAhead), asking ahead for each element's first cache lines, where an
  // element keeps what a solve reads and writes, and for what own(b) names (an array of Fetch).
  template <typename Visit>
  bool Walk(Visit visit) const {
    return Walk([](size_t) { return std::array<Fetch, 0>{}; }, visit);
  }
  template <typename Own, typename Visit>
  bool Walk(Own own, Visit visit) const {
    constexpr size_t kElementBytes = 512;
    return WalkAhead(
        bound_.size(),
        [&](size_t b) {
          const auto owned = own(b);
          std::array<Fetch, std::tuple_size_v<decltype(owned)> + 1> all{Fetch{bound_[b].element, kElementBytes}};
          std::copy(owned.begin(), owned.end(), all.begin() + 1);
          return all;
        },
        visit);
  }

 private:
  struct CommandPoint {
    drawcore::Element* element;
    LONG keyPoint;
    EntityId entity;
    double x, y;
  };
  // A key point of an element with a command's callback, asked whether the command stands in for it.
  struct Probe {
    drawcore::Element* element;
    IUnknown* object;
    LONG keyPoint;
    bool command;
  };
  struct SideLineEntity {
    IUnknown* side;
    EntityId line;
    PointRef start, end;  // the rectangle's corners
    int firstEquation;
  };
  EntityId Bind(IUnknown* object);
  void RefreshSideLines();
  bool RefreshCommandPoints();
  void SetParams(const Bound& bound);

  Sketch& sketch_;
  PointerIndex objects_;  // member object -> entity, as Of answered them
  std::vector<Bound> bound_;
  std::vector<double> originals_;
  PointerIndex index_;    // element -> its place in bound_
  std::vector<CommandPoint> commandPoints_;
  std::vector<Probe> probes_;
  std::vector<SideLineEntity> sideLines_;
  std::vector<EntityId> lockedEntities_;
  std::vector<PointRef> lockedPoints_;
  bool readGeometry_ = false;
};

}  // namespace solvekit
