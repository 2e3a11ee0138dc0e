// A compound file's directory read on its own, entry by entry, before libgsf reads the file:
// libgsf takes a damaged entry (a name length that is odd, missing or too long, a name
// without its terminating NUL, a kind that is no storage or stream, a stream marked as a
// storage) as it finds it, so that the file would open with streams renamed, missing or
// added. What the check finds sound is what may be read; the rest is named for the user.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "storage/storage.h"

namespace storage::detail {

struct SoundElement {
  bool storage = false;
  std::wstring path;  // its names from the root, "/" between them
};

struct SoundDirectory {
  // Every sound element by its path of name keys (NameKey, "/" between them). An element is
  // sound when it and every storage above it are.
  std::map<std::wstring, SoundElement> elements;
  // The damaged elements, each as far as its name reads.
  std::vector<UnreadElement> damaged;
  // Where in the file the damaged elements' entries are.
  std::vector<size_t> damagedEntries;
};

// S_OK with what is sound and what is damaged; STG_E_DOCFILECORRUPT when the directory
// itself does not read (its chain, its links, or a root entry that is none). The header must
// have been checked against the file's size.
HRESULT CheckDirectory(std::string_view file, SoundDirectory* out);

// The file with each damaged entry made an empty stream that no sound element can be
// mistaken for (its name holds a "/"), its links kept: libgsf then reads every sound element
// as the check found it, and refuses none of them for a damaged neighbour.
std::string WithDamagedEntriesEmptied(std::string_view file, const SoundDirectory& directory);

}  // namespace storage::detail
