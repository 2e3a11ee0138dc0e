/*
 * Allocates a block header and its elements as one piece of memory, linked in at the head of a
 * chain.
 */
#include "basekit/plex.h"

#include <limits>
#include <new>

namespace {
constexpr std::align_val_t kPlexAlignment{alignof(VexPlex)};
}

VexPlex* VexPlex::Create(VexPlex*& head, std::size_t count, std::size_t elementSize) {
  // Dividing first keeps the size sum below from overflowing.
  if (elementSize != 0 && count > (std::numeric_limits<std::size_t>::max() - sizeof(VexPlex)) / elementSize) return nullptr;
  void* memory = ::operator new(sizeof(VexPlex) + count * elementSize, kPlexAlignment, std::nothrow);
  if (!memory) return nullptr;
  auto* block = static_cast<VexPlex*>(memory);
  block->pNext = head;
  head = block;
  return block;
}

void VexPlex::FreeDataChain() {
  for (VexPlex* block = this; block;) {
    // Read before the block is deleted.
    VexPlex* next = block->pNext;
    ::operator delete(block, kPlexAlignment);
    block = next;
  }
}
