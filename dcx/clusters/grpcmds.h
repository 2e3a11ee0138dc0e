// What the graphic group and drawing order commands share: element arrays that live on the
// stack up to 300 elements and on the heap beyond, the group and owner tests, the
// selection read into an array, and the step that takes elements out of their owners (and
// puts them back when the container they were meant for refuses them).
#pragma once

#include <memory>
#include <new>

#include "drawcore/document_interfaces.h"

// Up to kStackCount items inside the object, more in one heap block.
template <class T, LONG kStackCount = 300>
class StackOrHeapArray {
 public:
  // Room for count items (E_OUTOFMEMORY when the heap has none); the items start zeroed.
  HRESULT Reserve(LONG count) {
    m_items = m_stack;
    if (count > kStackCount) {
      m_heap.reset(new (std::nothrow) T[count]());
      if (!m_heap) return E_OUTOFMEMORY;
      m_items = m_heap.get();
    }
    m_capacity = count;
    return S_OK;
  }
  T* Data() { return m_items; }
  T& operator[](LONG index) { return m_items[index]; }
  LONG Capacity() const { return m_capacity; }
  bool OnHeap() const { return m_heap != nullptr; }

 private:
  T m_stack[kStackCount] = {};
  std::unique_ptr<T[]> m_heap;
  T* m_items = m_stack;
  LONG m_capacity = 0;
};

// Element pointers, each held with a reference while in the array.
class ElementArray {
 public:
  ElementArray() = default;
  ElementArray(const ElementArray&) = delete;
  ElementArray& operator=(const ElementArray&) = delete;
  ~ElementArray() { Clear(); }

  HRESULT Reserve(LONG count) { return m_items.Reserve(count); }
  // Takes a reference; no room left gives E_UNEXPECTED.
  HRESULT Append(IUnknown* element);
  IUnknown** Data() { return m_items.Data(); }
  IUnknown* operator[](LONG index) { return m_items[index]; }
  LONG Count() const { return m_count; }
  void Reverse();
  void Clear();

 private:
  StackOrHeapArray<IUnknown*> m_items;
  LONG m_count = 0;
};

// The owner of an element as a container (null when it has none); the query's result.
HRESULT GetOwnerContainer(IUnknown* element, IVexGraphicContainer** owner);
// An element that holds members of its own (a container whose container test answers S_OK).
bool IsGroupElement(IUnknown* element);
// The selection's count elements read into the array (reserved here); E_UNEXPECTED when the
// select set holds another number.
HRESULT ReadSelection(IVexSelectSet* selectSet, LONG count, ElementArray& elements);
// Whether two objects are one (compared as IUnknown).
bool SameObject(IUnknown* a, IUnknown* b);
// The element leaves its owner from (announced by the caller) for the container to
// (announced here); when to refuses it, it goes back to from. Each failure is reported; the
// first one is answered.
HRESULT MoveToContainer(IUnknown* element, IVexGraphicContainer* from, IVexGraphicContainer* to);

// Elements taken out of their owners, remembered with the owner each left, so that a
// failed move puts them back rather than leave them outside every container.
class TakenOut {
 public:
  HRESULT Reserve(LONG count);
  // Each element with an owner: the owner announced (EngNotifyModifyContainer), then the
  // element removed from it. The first failure is answered (what was taken stays taken).
  HRESULT TakeOut(LONG count, IUnknown** elements);
  // Every element taken out goes back to the front of the owner it left.
  void PutBack();

 private:
  ElementArray m_elements;
  ElementArray m_owners;
};
