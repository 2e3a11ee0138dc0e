#include "drawcore/member_order.h"

#include <algorithm>
#include <utility>

#include "drawcore/element.h"

namespace drawcore {

// The members are gone by now, and their nodes with them.
MemberOrder::~MemberOrder() = default;

size_t MemberOrder::SizeOf(const Node* node) { return node ? node->size : 0; }

void MemberOrder::Update(Node* node) {
  node->size = 1 + SizeOf(node->left) + SizeOf(node->right);
  if (node->left) node->left->parent = node;
  if (node->right) node->right->parent = node;
}

// front takes the first count nodes of tree, back the rest.
void MemberOrder::Split(Node* tree, size_t count, Node*& front, Node*& back) {
  if (!tree) {
    front = back = nullptr;
    return;
  }
  if (SizeOf(tree->left) < count) {
    Split(tree->right, count - SizeOf(tree->left) - 1, tree->right, back);
    front = tree;
  } else {
    Split(tree->left, count, front, tree->left);
    back = tree;
  }
  Update(tree);
}

MemberOrder::Node* MemberOrder::Merge(Node* front, Node* back) {
  if (!front || !back) return front ? front : back;
  if (front->priority > back->priority) {
    front->right = Merge(front->right, back);
    Update(front);
    return front;
  }
  back->left = Merge(front, back->left);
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
void MemberOrder::Append(Node* node) {
  if (edge_.empty())
    for (Node* at = root_; at; at = at->right) edge_.push_back(at);
  Node* below = nullptr;
  while (!edge_.empty() && edge_.back()->priority <= node->priority) {
    below = edge_.back();
    edge_.pop_back();
    Update(below);  // leaves the edge: nothing joins it below any more
  }
  node->left = below;
  if (below) below->parent = node;
  node->parent = edge_.empty() ? nullptr : edge_.back();
  if (node->parent) node->parent->right = node;
  else root_ = node;
  edge_.push_back(node);
}

void MemberOrder::Settle() const {
  for (auto at = edge_.rbegin(); at != edge_.rend(); ++at) Update(*at);
  edge_.clear();
}

Element* MemberOrder::At(size_t index) const {
  Settle();
  const Node* node = root_;
  while (node) {
    const size_t left = SizeOf(node->left);
    if (index == left) return node->member;
    if (index < left) {
      node = node->left;
    } else {
      index -= left + 1;
      node = node->right;
    }
  }
  return nullptr;
}

long MemberOrder::IndexOf(const Element* member) const {
  const Node* node = member ? &member->orderNode_ : nullptr;
  if (!node || !node->member) return -1;
  Settle();
  size_t index = SizeOf(node->left);
  for (; node->parent; node = node->parent)
    if (node == node->parent->right) index += SizeOf(node->parent->left) + 1;
  // The walk ends at the root of the order the member is in, which may be another one.
  return node == root_ ? static_cast<long>(index) : -1;
}

void MemberOrder::Insert(Element* member, size_t index) {
  index = std::min(index, count_);
  if (index == count_ && !inOrderStale_) inOrder_.push_back(member);
  else inOrderStale_ = true;
  Node* node = &member->orderNode_;
  *node = Node{member, NextPriority()};
  ++count_;
  if (index + 1 == count_) return Append(node);  // a drawing read or drawn in order
  Settle();
  Node *front = nullptr, *back = nullptr;
  Split(root_, index, front, back);
  root_ = Merge(Merge(front, node), back);
  root_->parent = nullptr;
}

Element* MemberOrder::Erase(size_t index) {
  if (index + 1 == Size() && !inOrderStale_) inOrder_.pop_back();
  else inOrderStale_ = true;
  Settle();
  --count_;
  Node *front = nullptr, *back = nullptr, *erased = nullptr;
  Split(root_, index, front, back);
  Split(back, 1, erased, back);
  root_ = Merge(front, back);
  if (root_) root_->parent = nullptr;
  Element* member = erased->member;
  *erased = Node();
  return member;
}

void MemberOrder::Clear() { TakeAll(); }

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
    if (i + kAhead < members.size()) __builtin_prefetch(&members[i + kAhead]->orderNode_, 1);
    members[i]->orderNode_ = Node();
  }
  return members;
}

const std::vector<Element*>& MemberOrder::InOrder() const {
  if (!inOrderStale_) return inOrder_;
  inOrder_.clear();
  inOrder_.reserve(count_);
  std::vector<const Node*> path;
  for (const Node* node = root_; node || !path.empty();) {
    for (; node; node = node->left) path.push_back(node);
    node = path.back();
    path.pop_back();
    inOrder_.push_back(node->member);
    node = node->right;
  }
  inOrderStale_ = false;
  return inOrder_;
}

}  // namespace drawcore
