// The map from each copy that DuplicateGraphics made to the graphic it was copied from (its
// source). The caller creates it (17 buckets, blocks of 10 associations), hands it to
// DuplicateGraphics and empties it with FreeCopyMap; destroying it empties it as well.
// The map holds one reference on every copy and every source.
//
//   GraphicCopyMap copies;
//   DuplicateGraphics(selection, dx, dy, &copies);
//   IUnknown* source = copies.Lookup(copy);   // no reference
//   FreeCopyMap(&copies);
//
// A hash map without a virtual table: a copy's hash is its pointer shifted right by 4, its
// bucket the hash modulo the bucket count; associations come from blocks of a VexPlex chain.
#pragma once

#include <cstdint>

#include "basekit/plex.h"
#include "com/unknown.h"

struct GraphicCopyMap {
  struct Association {
    Association* next;  // in the bucket
    UINT hash;
    IUnknown* key;    // the copy
    IUnknown* value;  // its source
  };

  Association** buckets = nullptr;  // allocated at the first insertion, all null
  UINT bucketCount = 17;
  LONG count = 0;
  Association* freeList = nullptr;
  VexPlex* blocks = nullptr;
  LONG blockSize = 10;

  GraphicCopyMap() = default;
  GraphicCopyMap(const GraphicCopyMap&) = delete;
  GraphicCopyMap& operator=(const GraphicCopyMap&) = delete;
  ~GraphicCopyMap() { RemoveAll(); }

  static UINT HashOf(IUnknown* key) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4); }

  // The source recorded for copy (no reference), or null.
  IUnknown* Lookup(IUnknown* copy) const;
  // Records copy -> source, with a reference on each. A copy already there gets the new
  // source; the source it had is released. E_OUTOFMEMORY when memory runs out.
  HRESULT SetAt(IUnknown* copy, IUnknown* source);
  // visit(copy, source) for every pair, bucket by bucket.
  template <class Visit>
  void ForEach(Visit visit) const {
    if (!buckets) return;
    for (UINT b = 0; b < bucketCount; ++b)
      for (Association* a = buckets[b]; a; a = a->next) visit(a->key, a->value);
  }
  // Releases every copy and source and frees the memory; bucket count and block size stay,
  // so the map can be filled again.
  void RemoveAll();

 private:
  Association* Find(IUnknown* copy, UINT hash) const;
  Association* NewAssociation();
};
