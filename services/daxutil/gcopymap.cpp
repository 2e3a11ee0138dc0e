/*
 * Maps copies to their sources in a chained hash table that holds a COM reference on both. Keys
 * match by pointer value. Associations are carved from VexPlex blocks through a free list, so
 * their memory is given back all together in RemoveAll.
 */
#include "daxutil/gcopymap.h"

#include <new>

// The result is borrowed, and null means either no entry or a null source.
IUnknown* GraphicCopyMap::Lookup(IUnknown* copy) const {
  Association* association = Find(copy, HashOf(copy));
  return association ? association->value : nullptr;
}

HRESULT GraphicCopyMap::SetAt(IUnknown* copy, IUnknown* source) {
  UINT hash = HashOf(copy);
  if (Association* existing = Find(copy, hash)) {
    // AddRef comes before Release so that storing the same source again cannot destroy it in
    // between.
    if (source) source->AddRef();
    if (existing->value) existing->value->Release();
    existing->value = source;
    return S_OK;
  }
  if (!buckets) {
    buckets = new (std::nothrow) Association*[bucketCount]();
    if (!buckets) return E_OUTOFMEMORY;
  }
  Association* association = NewAssociation();
  if (!association) return E_OUTOFMEMORY;
  *association = {buckets[hash % bucketCount], hash, copy, source};
  buckets[hash % bucketCount] = association;
  ++count;
  if (copy) copy->AddRef();
  if (source) source->AddRef();
  return S_OK;
}

void GraphicCopyMap::RemoveAll() {
  // References are released first, while the associations holding them still exist; the blocks go
  // last.
  ForEach([](IUnknown* copy, IUnknown* source) {
    if (copy) copy->Release();
    if (source) source->Release();
  });
  delete[] buckets;
  buckets = nullptr;
  count = 0;
  freeList = nullptr;
  if (blocks) blocks->FreeDataChain();
  blocks = nullptr;
}

GraphicCopyMap::Association* GraphicCopyMap::Find(IUnknown* copy, UINT hash) const {
  if (!buckets) return nullptr;
  for (Association* a = buckets[hash % bucketCount]; a; a = a->next)
    if (a->hash == hash && a->key == copy) return a;
  return nullptr;
}

GraphicCopyMap::Association* GraphicCopyMap::NewAssociation() {
  if (!freeList) {
    VexPlex* block = VexPlex::Create(blocks, static_cast<std::size_t>(blockSize), sizeof(Association));
    if (!block) return nullptr;
    auto* first = static_cast<Association*>(block->data());
    // Filling from the top down makes first[0] the next one handed out.
    for (LONG i = blockSize - 1; i >= 0; --i) {
      first[i].next = freeList;
      freeList = &first[i];
    }
  }
  Association* association = freeList;
  freeList = freeList->next;
  return association;
}
