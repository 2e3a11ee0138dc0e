// Storages carried in global memory blocks as compound file images.
#include <cstring>
#include <string_view>

#include "com/ref.h"
#include "compound_file.h"
#include "storage/storage.h"
#include "storage_object.h"

using storage::detail::StorageObject;

namespace {

// The block's bytes while it is locked.
class LockedBytes {
 public:
  explicit LockedBytes(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  ~LockedBytes() {
    if (data_) GlobalUnlock(block_);
  }
  LockedBytes(const LockedBytes&) = delete;
  LockedBytes& operator=(const LockedBytes&) = delete;
  bool Valid() const { return data_ != nullptr; }
  // Only for a Valid() block, and the view must not outlive this object, which holds the lock.
  std::string_view View() const { return {static_cast<const char*>(data_), GlobalSize(block_)}; }

 private:
  HGLOBAL block_;
  void* data_;
};

// The new block belongs to the caller; null when it can't be allocated.
HGLOBAL BlockOf(std::string_view bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace

HRESULT StgOpenStorageOnHGlobal(HGLOBAL block, DWORD mode, IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  // The image must already exist, so flags that create or convert are refused, as is 3 in the
  // access bits, which is none of read, write or read-write.
  if ((mode & (STGM_CREATE | STGM_CONVERT)) || (mode & 0x3) == 0x3) return STG_E_INVALIDFLAG;
  const LockedBytes bytes(block);
  if (!bytes.Valid()) return STG_E_INVALIDHANDLE;
  std::shared_ptr<storage::detail::Node> tree;
  // No owner is passed, so the tree does not read in place from the block, which is unlocked on
  // return. Without a list for unread elements, a damaged directory fails the call.
  if (HRESULT hr = storage::detail::ReadCompoundFile(bytes.View(), &tree); FAILED(hr)) return hr;
  StorageObject* storage = StorageObject::CreateRoot(std::move(tree), mode, {});
  if (!storage) return STG_E_INSUFFICIENTMEMORY;
  *out = storage;
  return S_OK;
}

HRESULT StgSaveStorageToHGlobal(IStorage* storage, HGLOBAL* out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (!storage) return STG_E_INVALIDPOINTER;
  com::Ref<IStorage> copy;
  HRESULT hr = StgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, copy.put());
  // The source may be any implementation of IStorage, so it is copied through its interface into a
  // storage made here, whose tree the cast below can reach.
  if (SUCCEEDED(hr)) hr = storage->CopyTo(0, nullptr, nullptr, copy.get());
  if (FAILED(hr)) return hr;
  const auto* own = static_cast<const StorageObject*>(copy.get());
  // *out is filled only by the sink, so it stays null when writing fails before that. On success
  // the caller owns the block.
  return storage::detail::WriteCompoundFile(own->Tree(), [&](std::string_view bytes) {
    *out = BlockOf(bytes);
    return *out ? S_OK : STG_E_INSUFFICIENTMEMORY;
  });
}

// Looks at the signature alone, so true does not promise that the block opens.
bool StgIsStorageHGlobal(HGLOBAL block) {
  const LockedBytes bytes(block);
  return bytes.Valid() && storage::detail::HasCompoundSignature(bytes.View());
}
