// Memory blocks behind HGLOBAL handles (the clipboard's currency). Blocks belong to the
// process, not to a session, like the memory they stand for.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "win/types.h"

namespace win::detail {

struct GlobalBlock {
  std::vector<BYTE> bytes;
  std::size_t size = 0;  // as requested (bytes holds at least one byte so that locks are never null)
  int locks = 0;
  bool ownedByClipboard = false;
};

class GlobalHeap {
 public:
  static GlobalHeap& Instance();
  HGLOBAL Alloc(UINT flags, std::size_t bytes);
  // Null for a handle that is not a live block.
  GlobalBlock* Find(HGLOBAL handle);
  bool Free(HGLOBAL handle);

 private:
  std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> blocks_;
};

}  // namespace win::detail
