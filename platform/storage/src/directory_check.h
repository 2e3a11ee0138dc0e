// A compound file's directory read on its own, entry by entry, before libgsf reads the file:
// libgsf takes a damaged entry (a name length that is odd, missing or too long, a name
// without its terminating NUL, a kind that is no storage or stream, a stream marked as a
// storage) as it finds it, so that the file would open with streams renamed, missing or
// added. What the check finds sound is what may be read; the rest is named for the user.
//
// The check walks the directory with a list of its own, never by recursion, and keeps each
// element as its name and the storage holding it. libgsf reads the directory recursively, one
// call per entry down each sibling and child link, and sorts each storage's elements as it
// adds them: so the check refuses a directory of more elements or deeper nesting than the
// bounds below, and streams that claim more bytes than the file has, before libgsf sees it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/storage.h"

namespace storage::detail {

// Elements a directory may hold (storages and streams, the root not counted); entries a path
// of sibling and child links from the root may pass through (the depth of libgsf's recursion;
// its writer links a storage's elements as one chain of siblings); storages a path may pass
// through below the root. The writer keeps within them too.
inline constexpr size_t kMaxElements = 65536;
inline constexpr size_t kMaxLinkDepth = 8192;
inline constexpr size_t kMaxNesting = 64;

struct SoundElement {
  bool storage = false;
  size_t parent = 0;  // the index of the storage holding it
  std::wstring name;
};

struct SoundDirectory {
  // The root (index 0), then every sound element. An element is sound when it and every
  // storage above it are.
  std::vector<SoundElement> elements;
  // Each sound element's index by its storage's index and its name key (NameKey).
  std::map<std::pair<size_t, std::wstring>, size_t> byKey;
  // The damaged elements, each as far as its name reads.
  std::vector<UnreadElement> damaged;
  // Where in the file the damaged elements' entries are.
  std::vector<size_t> damagedEntries;

  static constexpr size_t kNone = static_cast<size_t>(-1);
  // The sound element named name (any case) in the storage of index parent; kNone if none.
  size_t Find(size_t parent, const std::wstring& name) const;
  // Its names from the root, "/" between them.
  std::wstring PathOf(size_t index) const;
};

// S_OK with what is sound and what is damaged; STG_E_DOCFILECORRUPT, with *fault saying why,
// when the directory itself does not read (its chain, its links, or a root entry that is
// none), is past the bounds above, or its streams claim more than the file holds. The header
// must have been checked against the file's size.
HRESULT CheckDirectory(std::string_view file, SoundDirectory* out, std::wstring* fault);

// The file with each damaged entry made an empty stream that no sound element can be
// mistaken for (its name holds a "/"), its links kept: libgsf then reads every sound element
// as the check found it, and refuses none of them for a damaged neighbour.
std::string WithDamagedEntriesEmptied(std::string_view file, const SoundDirectory& directory);

}  // namespace storage::detail
