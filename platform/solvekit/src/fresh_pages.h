// Memory a process has never touched costs a page fault per page at its first write, and
// on a virtual machine such a fault costs more than filling the page. A large buffer that
// is about to be filled whole is mapped in one call instead: the first solve of a drawing
// writes most of its memory for the first time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "solvekit/work_allocator.h"

namespace solvekit {

// The huge page of x86-64 and of arm64 with small pages of 4 KB. Where huge pages are
// larger, or there are none, asking for them over such a range changes nothing.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Maps the pages of [data, data + bytes) for writing now, leaving pages already there as
// they are and every content unchanged. A buffer of a page or two is left to fault, as is
// everything where the system has no such call.
void MapForWriting(const void* data, std::size_t bytes);

// Asks for the huge pages wholly inside [data, data + bytes) to be given as such when
// first written: one fault then maps what would take hundreds of small ones.
void AskForHugePages(const void* data, std::size_t bytes);

// Room for count elements in v, to be filled over time: where it had to grow, its huge
// pages are asked for but nothing is mapped yet, so room never used costs no memory.
template <typename Vector>
void ReserveInHugePages(Vector& v, std::size_t count) {
  if (count <= v.capacity()) return;
  v.reserve(count);
  AskForHugePages(v.data(), count * sizeof(typename Vector::value_type));
}

// Whether v's memory is the work heap's, whose blocks need no mapping ahead: the small ones
// are cut from rooms mapped as they are cut, the large ones fault in huge pages.
template <typename Vector>
constexpr bool InWorkHeap() {
  using T = typename Vector::value_type;
  return std::is_same_v<typename Vector::allocator_type, WorkAllocator<T>>;
}

// Room for count elements in v, its new memory mapped when it had to grow (a block of the
// work heap needs no call).
template <typename Vector>
void ReserveMapped(Vector& v, std::size_t count) {
  if (count <= v.capacity()) return;
  v.reserve(count);
  if (!InWorkHeap<Vector>()) MapForWriting(v.data(), count * sizeof(typename Vector::value_type));
}

// A vector of count copies of value, its memory mapped in one call.
template <typename Vector>
Vector MappedVector(std::size_t count, const typename Vector::value_type& value) {
  Vector v;
  ReserveMapped(v, count);
  v.assign(count, value);
  return v;
}

// A vector of the values [first, last), its memory mapped in one call.
template <typename Vector, typename Iterator>
Vector MappedVector(Iterator first, Iterator last) {
  Vector v;
  ReserveMapped(v, static_cast<std::size_t>(std::distance(first, last)));
  v.assign(first, last);
  return v;
}

}  // namespace solvekit
