// One element of a storage tree: a storage with its children, or a stream with its bytes.
// Copies share stream bytes until one of them writes (so a transaction's copy is cheap).
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "element_name.h"
#include "large_bytes.h"

namespace storage::detail {

using Bytes = LargeBytes;

struct Node {
  bool storage = true;
  std::wstring name;
  CLSID clsid{};
  DWORD stateBits = 0;
  FILETIME created{};
  FILETIME modified{};
  FILETIME accessed{};
  std::shared_ptr<Bytes> bytes;  // streams: their own bytes, null while read in place
  // A stream read in place: its bytes are a run of the file it was read from, which owner
  // keeps (shared with the other streams read from it) until the stream is written.
  std::span<const BYTE> inPlace;
  std::shared_ptr<const void> inPlaceOwner;
  std::map<std::wstring, std::shared_ptr<Node>, NameOrder> children;  // storages, by NameKey

  static std::shared_ptr<Node> NewStorage(std::wstring name);
  static std::shared_ptr<Node> NewStream(std::wstring name);

  // The same tree, sharing stream bytes.
  std::shared_ptr<Node> Clone() const;
  // The bytes, copied first when another tree shares them or they are read in place.
  Bytes& MutableBytes();
  const BYTE* Data() const { return bytes ? bytes->data() : inPlace.data(); }
  // What holds the bytes (their own, or the file they were read in place from): a write
  // leaves it as it is.
  std::shared_ptr<const void> SharedBlock() const;
  std::shared_ptr<Node> Child(std::wstring_view name) const;
  ULONGLONG Size() const { return bytes ? bytes->size() : inPlace.size(); }
  // Fills what Stat tells of this element (the name in task memory unless flags say none).
  HRESULT FillStat(STATSTG* stat, DWORD flags, DWORD mode) const;
};

// A copy of name in task memory (null when memory runs out).
LPOLESTR TaskString(const std::wstring& name);

}  // namespace storage::detail
