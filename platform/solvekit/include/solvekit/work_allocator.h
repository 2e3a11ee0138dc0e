// A standard allocator over the solver's work heap (work_heap.h), and the vector that uses
// it for the solver's working buffers.
#pragma once

#include <cstddef>
#include <vector>

#include "solvekit/work_heap.h"

namespace solvekit {

template <typename T>
struct WorkAllocator {
  using value_type = T;

  WorkAllocator() = default;
  template <typename U>
  WorkAllocator(const WorkAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(WorkHeap::Shared().Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { WorkHeap::Shared().Free(p, n * sizeof(T)); }

  friend bool operator==(WorkAllocator, WorkAllocator) noexcept { return true; }
};

template <typename T>
using WorkVector = std::vector<T, WorkAllocator<T>>;

}  // namespace solvekit
