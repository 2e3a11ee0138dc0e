// Where elements take their memory. A drawing of a million lines is some 200 MB of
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

// Room for bytes more of elements about to be made one after the other (a drawing being
// read): what the heap keeps free counts, the rest is mapped now and its pages are faulted in
// on another thread while the elements are made, so that they find their memory ready. A
// room smaller than kSmallestRoom is left to the elements. The faulting in goes on until
// StopMakingRoom, which the maker calls when it is done.
inline constexpr std::size_t kSmallestRoom = std::size_t{1} << 22;
void MakeRoom(std::size_t bytes);
// Ends the faulting in of the room (the thread has stopped when it returns).
void StopMakingRoom() noexcept;

// The heap's bytes: held by elements, kept free for them, and mapped (the room made among
// them).
struct Usage {
  std::size_t held = 0;
  std::size_t free = 0;
  std::size_t mapped = 0;
};
Usage Used();

}  // namespace drawcore::element_heap
