/*
 * Holds untyped pointers in a doubly linked list, where a POSITION stands for a node. Insertions
 * all end in Link and removals all end in RemoveAt, so these two alone keep head_, tail_ and
 * count_ in step. The list deletes its nodes but not what the entries point to.
 */
#include "afx/ptrlist.h"

#include <cassert>

// A null prev makes the node the new head and a null next the new tail, so on an empty list both
// ends come to name the same node.
CPtrList::Node* CPtrList::Link(Node* prev, Node* next, void* entry) {
  Node* node = new Node{prev, next, entry};
  (prev ? prev->next : head_) = node;
  (next ? next->prev : tail_) = node;
  ++count_;
  return node;
}

void*& CPtrList::GetHead() {
  assert(head_);
  return head_->entry;
}

void*& CPtrList::GetTail() {
  assert(tail_);
  return tail_->entry;
}

POSITION CPtrList::AddHead(void* entry) { return Position(Link(nullptr, head_, entry)); }
POSITION CPtrList::AddTail(void* entry) { return Position(Link(tail_, nullptr, entry)); }

void* CPtrList::RemoveHead() {
  void* entry = GetHead();
  RemoveAt(Position(head_));
  return entry;
}

void* CPtrList::RemoveTail() {
  void* entry = GetTail();
  RemoveAt(Position(tail_));
  return entry;
}

void CPtrList::RemoveAll() {
  while (head_) RemoveAt(Position(head_));
}

// Moves position on before returning, so the caller may remove the node just visited and carry on.
// After the tail, position is null. The returned reference lies inside the node and dies with it.
void*& CPtrList::GetNext(POSITION& position) {
  Node* node = NodeAt(position);
  position = Position(node->next);
  return node->entry;
}

void*& CPtrList::GetPrev(POSITION& position) {
  Node* node = NodeAt(position);
  position = Position(node->prev);
  return node->entry;
}

void*& CPtrList::GetAt(POSITION position) { return NodeAt(position)->entry; }

// The neighbours, or the list ends where there is no neighbour, are joined before the delete.
// Removing the only node leaves head_ and tail_ both null.
void CPtrList::RemoveAt(POSITION position) {
  Node* node = NodeAt(position);
  (node->prev ? node->prev->next : head_) = node->next;
  (node->next ? node->next->prev : tail_) = node->prev;
  delete node;
  --count_;
}

POSITION CPtrList::InsertBefore(POSITION position, void* entry) {
  if (!position) return AddHead(entry);
  Node* node = NodeAt(position);
  return Position(Link(node->prev, node, entry));
}

POSITION CPtrList::InsertAfter(POSITION position, void* entry) {
  if (!position) return AddTail(entry);
  Node* node = NodeAt(position);
  return Position(Link(node, node->next, entry));
}

// The search starts behind after, so passing the last hit back in finds the next duplicate.
POSITION CPtrList::Find(void* entry, POSITION after) const {
  for (Node* node = after ? NodeAt(after)->next : head_; node; node = node->next)
    if (node->entry == entry) return Position(node);
  return nullptr;
}

POSITION CPtrList::FindIndex(LONG_PTR index) const {
  if (index < 0 || index >= count_) return nullptr;
  Node* node = head_;
  while (index-- > 0) node = node->next;
  return Position(node);
}
