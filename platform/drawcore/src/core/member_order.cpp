#include "drawcore/member_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "drawcore/element.h"

namespace drawcore {

// The members are gone by now, and their nodes with them.
MemberOrder::~MemberOrder() = default;

MemberOrder::Node& MemberOrder::NodeOf(Element* member) { return member->orderNode_; }

const MemberOrder::Node& MemberOrder::NodeOf(const Element* member) { return member->orderNode_; }

size_t MemberOrder::SizeOf(const Element* member) { return member ? NodeOf(member).size : 0; }

void MemberOrder::Update(Element* member) {
  Node& node = NodeOf(member);
  node.size = static_cast<uint32_t>(1 + SizeOf(node.left) + SizeOf(node.right));
  if (node.left) NodeOf(node.left).parent = member;
  if (node.right) NodeOf(node.right).parent = member;
}

// front takes the first count members of tree, back the rest.
void MemberOrder::Split(Element* tree, size_t count, Element*& front, Element*& back) {
  if (!tree) {
    front = back = nullptr;
    return;
  }
  Node& node = NodeOf(tree);
  if (SizeOf(node.left) < count) {
    Split(node.right, count - SizeOf(node.left) - 1, node.right, back);
    front = tree;
  } else {
    Split(node.left, count, front, node.left);
    back = tree;
  }
  Update(tree);
}

Element* MemberOrder::Merge(Element* front, Element* back) {
  if (!front || !back) return front ? front : back;
  if (NodeOf(front).priority > NodeOf(back).priority) {
    NodeOf(front).right = Merge(NodeOf(front).right, back);
    Update(front);
    return front;
  }
  NodeOf(back).left = Merge(front, NodeOf(back).left);
  Update(back);
  return back;
}

uint32_t MemberOrder::NextPriority() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return seed_;
}

size_t MemberOrder::Size() const { return count_; }

// The standard linking of a node at the end of a randomised tree: it takes the place of the
// right edge's nodes of no higher priority, which become its left subtree (the tree Merge
// would make, without walking down from the root each time).
void MemberOrder::Append(Element* member) {
  if (edge_.empty())
    for (Element* at = root_; at; at = NodeOf(at).right) edge_.push_back(at);
  Node& node = NodeOf(member);
  Element* below = nullptr;
  while (!edge_.empty() && NodeOf(edge_.back()).priority <= node.priority) {
    below = edge_.back();
    edge_.pop_back();
    Update(below);  // leaves the edge: nothing joins it below any more
  }
  node.left = below;
  if (below) NodeOf(below).parent = member;
  node.parent = edge_.empty() ? nullptr : edge_.back();
  if (node.parent) NodeOf(node.parent).right = member;
  else root_ = member;
  edge_.push_back(member);
}

void MemberOrder::Settle() const {
  for (auto at = edge_.rbegin(); at != edge_.rend(); ++at) Update(*at);
  edge_.clear();
}

Element* MemberOrder::At(size_t index) const {
  Settle();
  Element* member = root_;
  while (member) {
    const Node& node = NodeOf(member);
    const size_t left = SizeOf(node.left);
    if (index == left) return member;
    if (index < left) {
      member = node.left;
    } else {
      index -= left + 1;
      member = node.right;
    }
  }
  return nullptr;
}

long MemberOrder::IndexOf(const Element* member) const {
  if (!member || NodeOf(member).priority == 0) return -1;
  Settle();
  size_t index = SizeOf(NodeOf(member).left);
  const Element* at = member;
  for (const Element* parent = NodeOf(at).parent; parent; at = parent, parent = NodeOf(at).parent)
    if (at == NodeOf(parent).right) index += SizeOf(NodeOf(parent).left) + 1;
  // The walk ends at the root of the order the member is in, which may be another one.
  return at == root_ ? static_cast<long>(index) : -1;
}

void MemberOrder::Insert(Element* member, size_t index) {
  index = std::min(index, count_);
  if (index == count_ && !inOrderStale_) inOrder_.push_back(member);
  else inOrderStale_ = true;
  NodeOf(member) = Node{NextPriority()};
  ++count_;
  if (index + 1 == count_) return Append(member);  // a drawing read or drawn in order
  Settle();
  Element *front = nullptr, *back = nullptr;
  Split(root_, index, front, back);
  root_ = Merge(Merge(front, member), back);
  NodeOf(root_).parent = nullptr;
}

Element* MemberOrder::Erase(size_t index) {
  if (index + 1 == Size() && !inOrderStale_) inOrder_.pop_back();
  else inOrderStale_ = true;
  Settle();
  --count_;
  Element *front = nullptr, *back = nullptr, *erased = nullptr;
  Split(root_, index, front, back);
  Split(back, 1, erased, back);
  root_ = Merge(front, back);
  if (root_) NodeOf(root_).parent = nullptr;
  NodeOf(erased) = Node();
  return erased;
}

void MemberOrder::Clear() { TakeAll(); }

void MemberOrder::Reserve(size_t count) {
  if (!inOrderStale_) inOrder_.reserve(count_ + count);
}

// The nodes are made free from the list in order rather than by a walk of the tree: the
// members a few places ahead are asked from memory meanwhile, so their cache misses overlap.
std::vector<Element*> MemberOrder::TakeAll() {
  InOrder();
  std::vector<Element*> members = std::exchange(inOrder_, {});
  root_ = nullptr;
  count_ = 0;
  edge_.clear();
  inOrderStale_ = false;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + kAhead < members.size()) __builtin_prefetch(&NodeOf(members[i + kAhead]), 1);
    NodeOf(members[i]) = Node();
  }
  return members;
}

const std::vector<Element*>& MemberOrder::InOrder() const {
  if (!inOrderStale_) return inOrder_;
  inOrder_.clear();
  inOrder_.reserve(count_);
  std::vector<Element*> path;
  for (Element* member = root_; member || !path.empty();) {
    for (; member; member = NodeOf(member).left) path.push_back(member);
    member = path.back();
    path.pop_back();
    inOrder_.push_back(member);
    member = NodeOf(member).right;
  }
  inOrderStale_ = false;
  return inOrder_;
}

}  // namespace drawcore
