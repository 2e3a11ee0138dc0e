// Memory for the bytes of files and streams. A block of a megabyte or more is mapped on its
// own in huge pages where the system gives them: each fresh 4 KB page costs a fault, and a
// drawing's file of 150 MB is 37,000 of them. Bytes come uninitialised (a resize leaves
// what it adds unwritten): whoever grows a buffer writes what it adds.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "win/types.h"

namespace storage::detail {

// count bytes, or std::bad_alloc; given back with the same count.
void* TakeLargeBytes(std::size_t count);
void GiveBackLargeBytes(void* bytes, std::size_t count) noexcept;

template <class T>
struct LargeBytesAllocator {
  using value_type = T;
  LargeBytesAllocator() = default;
  template <class U>
  LargeBytesAllocator(const LargeBytesAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeLargeBytes(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveBackLargeBytes(p, n * sizeof(T)); }
  // Default-initialised: a resize writes nothing into what it adds.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const LargeBytesAllocator<U>&) const noexcept {
    return true;
  }
};

using LargeBytes = std::vector<BYTE, LargeBytesAllocator<BYTE>>;

}  // namespace storage::detail
