// The class library's list of untyped pointers: a doubly linked list walked by positions.
// A position stays valid until its entry is removed. The block size (how many entries the
// list allocates at once) is kept for the caller; entries are allocated one by one.
//
//   CPtrList list(10);
//   list.AddTail(record);
//   for (POSITION at = list.GetHeadPosition(); at;) { void* entry = list.GetNext(at); ... }
#pragma once

#include "afx/object.h"
#include "win/types.h"

struct __POSITION {};
using POSITION = __POSITION*;

class CPtrList : public CObject {
 public:
  explicit CPtrList(LONG_PTR blockSize = 10) : blockSize_(blockSize) {}
  ~CPtrList() override { RemoveAll(); }

  LONG_PTR GetCount() const { return count_; }
  LONG_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }
  LONG_PTR GetBlockSize() const { return blockSize_; }

  void*& GetHead();
  void*& GetTail();
  POSITION AddHead(void* entry);
  POSITION AddTail(void* entry);
  void* RemoveHead();
  void* RemoveTail();
  void RemoveAll();

  POSITION GetHeadPosition() const { return Position(head_); }
  POSITION GetTailPosition() const { return Position(tail_); }
  // The entry at position, which moves on to the next (null after the last).
  void*& GetNext(POSITION& position);
  void*& GetPrev(POSITION& position);
  void*& GetAt(POSITION position);
  void SetAt(POSITION position, void* entry) { GetAt(position) = entry; }
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, void* entry);
  POSITION InsertAfter(POSITION position, void* entry);
  // The position of the first entry equal to `entry` after `after` (null: from the head).
  POSITION Find(void* entry, POSITION after = nullptr) const;
  // The position of the entry at a zero-based index; null when out of range.
  POSITION FindIndex(LONG_PTR index) const;

 private:
  struct Node {
    Node* prev;
    Node* next;
    void* entry;
  };
  static POSITION Position(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* NodeAt(POSITION position) { return reinterpret_cast<Node*>(position); }
  Node* Link(Node* prev, Node* next, void* entry);

  LONG_PTR blockSize_;
  LONG_PTR count_ = 0;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
};
