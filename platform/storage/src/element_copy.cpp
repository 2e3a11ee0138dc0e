/*
 * Copies a tree of nodes into a target storage by calls on its interface. CopyElement writes a
 * stream directly, and for a storage opens or makes its counterpart and has CopyContents fill it,
 * which calls CopyElement again for each child. The first failure ends the copy, and nothing here
 * undoes what was already written.
 */
#include "element_copy.h"

#include <algorithm>

#include "com/ref.h"

namespace storage::detail {
namespace {

constexpr DWORD kWriteExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

HRESULT WriteAll(IStream* stream, const Node& element) {
  const auto size = static_cast<size_t>(element.Size());
  for (size_t done = 0; done < size;) {
    // Pieces of at most 1 GiB fit the ULONG that Write takes; a short write goes on from where it
    // stopped.
    const ULONG n = static_cast<ULONG>(std::min<size_t>(size - done, 1u << 30));
    ULONG written = 0;
    if (HRESULT hr = stream->Write(element.Data() + done, n, &written); FAILED(hr)) return hr;
    done += written;
  }
  return S_OK;
}

HRESULT CopyStream(const Node& element, IStorage* target, LPCOLESTR name, SameName same) {
  com::Ref<IStream> stream;
  const DWORD create = same == SameName::Merge ? STGM_CREATE : STGM_FAILIFTHERE;
  if (HRESULT hr = target->CreateStream(name, kWriteExclusive | create, 0, 0, stream.put()); FAILED(hr)) return hr;
  return WriteAll(stream.get(), element);
}

// The target's storage of that name to merge into, or a new one.
HRESULT StorageToFill(IStorage* target, LPCOLESTR name, SameName same, IStorage** out) {
  if (same == SameName::Merge) {
    HRESULT hr = target->OpenStorage(name, nullptr, kWriteExclusive, nullptr, 0, out);
    // Only a missing element leads to a new storage; success and other failures go back as they
    // are.
    if (hr != STG_E_FILENOTFOUND) return hr;
    return target->CreateStorage(name, kWriteExclusive | STGM_CREATE, 0, 0, out);
  }
  return target->CreateStorage(name, kWriteExclusive | STGM_FAILIFTHERE, 0, 0, out);
}

// The name list ends with a null pointer, and names match by key, whatever their case.
bool Excluded(const Node& element, DWORD excludeCount, const IID* excludeIids, SNB exclude) {
  for (DWORD i = 0; excludeIids && i < excludeCount; ++i) {
    if (excludeIids[i] == IID_IStorage && element.storage) return true;
    if (excludeIids[i] == IID_IStream && !element.storage) return true;
  }
  const std::wstring key = NameKey(element.name);
  for (SNB name = exclude; name && *name; ++name) {
    if (NameKey(*name) == key) return true;
  }
  return false;
}

}  // namespace

HRESULT CopyElement(const Node& element, IStorage* target, LPCOLESTR name, SameName same) {
  if (!element.storage) return CopyStream(element, target, name, same);
  com::Ref<IStorage> copy;
  if (HRESULT hr = StorageToFill(target, name, same, copy.put()); FAILED(hr)) return hr;
  // No exclusions are passed down, so they hold for the top level alone. Below it SameName::Merge
  // is used even when the top was Refuse, as a storage newly made has nothing to clash with.
  if (HRESULT hr = CopyContents(element, 0, nullptr, nullptr, copy.get()); FAILED(hr)) return hr;
  if (HRESULT hr = copy->SetStateBits(element.stateBits, 0xFFFFFFFF); FAILED(hr)) return hr;
  // Commits the nested copy once its contents and state bits are in; committing the target is left
  // to the caller.
  return copy->Commit(STGC_DEFAULT);
}

HRESULT CopyContents(const Node& from, DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target) {
  for (const auto& [key, child] : from.children) {
    if (Excluded(*child, excludeCount, excludeIids, exclude)) continue;
    if (HRESULT hr = CopyElement(*child, target, child->name.c_str(), SameName::Merge); FAILED(hr)) return hr;
  }
  return target->SetClass(from.clsid);
}

}  // namespace storage::detail
