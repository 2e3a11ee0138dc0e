// VexPlex: a chain of memory blocks from which lists and maps take their nodes; the whole
// chain is freed at once.
#pragma once

#include <cstddef>

struct alignas(16) VexPlex {
  VexPlex* pNext;

  // The block's elements begin here, 16-byte aligned.
  void* data() { return this + 1; }

  // Allocates a block of count elements of elementSize bytes and puts it at the head of
  // the chain. Null (the chain unchanged) when the size overflows or memory runs out.
  static VexPlex* Create(VexPlex*& head, std::size_t count, std::size_t elementSize);
  // Frees this block and every block after it in the chain.
  void FreeDataChain();
};
