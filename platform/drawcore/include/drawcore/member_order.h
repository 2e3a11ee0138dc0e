// The drawing order of a member list as a balanced tree that counts its nodes, so that
// the position of a member, the member at a position, and an insert or erase anywhere in
// the order each cost O(log N) however long the list. A member is in one order at most,
// once, so its node is part of the member itself: its place is found without a walk of the
// list or a table, and joining or leaving an order takes no memory of its own.
//
// In order (backmost first) the members also come as a vector, made again only after an
// edit other than at the front end of the drawing (adding or removing the front-most
// member keeps it as it is).
//
// Members added one after another at the end (a drawing read from its file) are linked in
// down the tree's right edge, kept as a stack, in constant time each on average: the sizes
// of the nodes on that edge are counted only when something else asks for the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drawcore {

class Element;

// A member's place in its order: a node of a randomised search tree ordered by position,
// whose priorities keep it balanced with high probability and whose sizes give positions.
// The tree links members themselves (each member holds its node), so a node needs no
// pointer back to its member. priority is 0 while the member is in no order (an order never
// hands out 0).
struct MemberOrderNode {
  uint32_t priority = 0;
  uint32_t size = 1;
  Element* left = nullptr;
  Element* right = nullptr;
  Element* parent = nullptr;
};

class MemberOrder {
 public:
  MemberOrder() = default;
  MemberOrder(const MemberOrder&) = delete;
  MemberOrder& operator=(const MemberOrder&) = delete;
  ~MemberOrder();

  size_t Size() const;
  Element* At(size_t index) const;
  long IndexOf(const Element* member) const;  // -1 when it is not a member of this order
  void Insert(Element* member, size_t index);  // index past the end: at the end
  Element* Erase(size_t index);                // the member that was there
  const std::vector<Element*>& InOrder() const;
  void Clear();
  // Room for count more members appended at the end (a drawing about to be read).
  void Reserve(size_t count);
  // Clear, answering the members that were in order.
  std::vector<Element*> TakeAll();

 private:
  using Node = MemberOrderNode;
  static Node& NodeOf(Element* member);
  static const Node& NodeOf(const Element* member);
  static size_t SizeOf(const Element* member);
  static void Update(Element* member);
  static void Split(Element* tree, size_t count, Element*& front, Element*& back);
  static Element* Merge(Element* front, Element* back);
  uint32_t NextPriority();
  // Appends member below the right edge (edge_ made from the tree first when empty).
  void Append(Element* member);
  // Counts the sizes of the nodes on the right edge and forgets it: the tree is whole again.
  void Settle() const;

  Element* root_ = nullptr;
  size_t count_ = 0;
  // While members are appended: the tree's right edge, root first, the sizes of its nodes
  // not yet counted (every node off it has its size).
  mutable std::vector<Element*> edge_;
  uint32_t seed_ = 2463534242u;
  mutable std::vector<Element*> inOrder_;
  mutable bool inOrderStale_ = false;
};

}  // namespace drawcore
