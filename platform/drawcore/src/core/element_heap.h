// Where elements take their memory. A drawing of a million lines is half a gigabyte of
// elements, and each fresh 4 KB page of the ordinary heap costs a fault of its own; the
// element heap takes its memory in large mappings asked for in huge pages and hands it out
// by size (16-byte classes up to kLargestPooled), keeping what a gone element gave back for
// the next of its size. It lives as long as the process and keeps what it mapped.
#pragma once

#include <cstddef>

namespace drawcore::element_heap {

inline constexpr std::size_t kLargestPooled = 2048;

// bytes for an element, or std::bad_alloc; given back with the same size.
void* Take(std::size_t bytes);
void GiveBack(void* memory, std::size_t bytes) noexcept;

}  // namespace drawcore::element_heap
