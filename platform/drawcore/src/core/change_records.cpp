// The enumerator of change records the engine hands a change client
// (drawcore/change_interfaces.h).
#include <algorithm>
#include <new>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/change_interfaces.h"
#include "drawcore/document_interfaces.h"

namespace drawcore {
namespace {

// One snapshot serves two interfaces: the enumerator walks records_ through cursor_, while the
// change service searches flags_ and never touches the cursor. The object owns a reference on each
// non-null object in records_, but takes none on the objects in flags_, which it keeps as bare
// pointers.
class ChangeRecords final : public com::Counted<IEnumVexChangeRecords, IVexChangeService> {
 public:
  ChangeRecords(std::vector<VexChangeRecord> records, std::vector<ChangeFlagsEntry> flags)
      : records_(std::move(records)), flags_(std::move(flags)) {
    // Copying the vector copied only raw pointers, so each object needs its own reference here;
    // the destructor gives back exactly these.
    for (VexChangeRecord& record : records_)
      if (record.object) record.object->AddRef();
  }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Both bases derive from IUnknown, so the cast picks one. IUnknown must lead to the same
    // pointer on every query, because COM callers compare it as the object's identity.
    if (iid == IID_IUnknown || iid == IID_IEnumVexChangeRecords) *out = static_cast<IEnumVexChangeRecords*>(this);
    else if (iid == IID_IVexChangeService) *out = static_cast<IVexChangeService*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  HRESULT Next(ULONG count, VexChangeRecord* records, ULONG* fetched) override {
    // Without fetched a caller can't learn of a short result, so it may be null only when count is
    // 0 or 1.
    if (!records || (count > 1 && !fetched)) return E_POINTER;
    ULONG done = 0;
    // With 3 records, the cursor at 1 and count 5, this copies 2, leaves the cursor at 3 and the
    // method answers S_FALSE.
    for (; done < count && cursor_ < records_.size(); ++done, ++cursor_) {
      records[done] = records_[cursor_];
      // The caller gets its own reference and must release it.
      if (records[done].object) records[done].object->AddRef();
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // The cursor never passes the end, so this can't wrap. With 5 records, the cursor at 3 and
    // count 4, left is 2, the cursor stops at 5 and the answer is S_FALSE.
    const size_t left = records_.size() - cursor_;
    cursor_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    cursor_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVexChangeRecords** out) override {
    if (!out) return E_POINTER;
    // The constructor takes copies of both vectors and adds references for the clone, so the two
    // enumerators live independently.
    auto* clone = new (std::nothrow) ChangeRecords(records_, flags_);
    if (!clone) return E_OUTOFMEMORY;
    clone->cursor_ = cursor_;
    *out = clone;
    return S_OK;
  }

  HRESULT EnumChangedMembers(IUnknown* container, LONG flags, IEnumUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    com::Ref<IVexGraphicContainer> members;
    if (!container || FAILED(container->QueryInterface(IID_IVexGraphicContainer, members.put_void())))
      return E_INVALIDARG;
    std::vector<IUnknown*> changed;
    // An entry must carry all the requested bits: asking for 6 rejects an entry with 2, and asking
    // for 0 accepts every entry. An object with several matching entries is listed once, and the
    // container is asked last.
    for (const ChangeFlagsEntry& entry : flags_)
      if ((entry.flags & flags) == flags && std::find(changed.begin(), changed.end(), entry.object) == changed.end() &&
          members->Contains(entry.object) == S_OK)
        changed.push_back(entry.object);
    *out = com::UnknownEnum::Create(changed);
    if (!*out) return E_OUTOFMEMORY;
    // An empty result still hands out an enumerator along with S_FALSE, so the caller has to
    // release it in both cases.
    return changed.empty() ? S_FALSE : S_OK;
  }

  HRESULT GetChangeFlags(IUnknown* object, REFIID kind, LONG* flags) override {
    if (!flags) return E_POINTER;
    *flags = 0;
    // A null object or another kind is no error: it simply has no flags.
    if (!object || kind != IID_VexChangeKindMembers) return S_OK;
    // Entries are matched by pointer, so the object is first reduced to its IUnknown identity. An
    // entry is found only if it was stored under that same pointer.
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return S_OK;
    // One object may have several entries; their bits are merged, so entries 1 and 4 give 5.
    for (const ChangeFlagsEntry& entry : flags_)
      if (entry.object == identity) *flags |= entry.flags;
    identity->Release();
    return S_OK;
  }

 private:
  ~ChangeRecords() {
    for (VexChangeRecord& record : records_)
      if (record.object) record.object->Release();
  }

  std::vector<VexChangeRecord> records_;
  std::vector<ChangeFlagsEntry> flags_;
  size_t cursor_ = 0;
};

}  // namespace

// Both arrays are copied, so the caller keeps its own and may free them afterwards.
IEnumVexChangeRecords* CreateChangeRecords(const VexChangeRecord* records, size_t count,
                                           const ChangeFlagsEntry* flags, size_t flagCount) {
  return new (std::nothrow) ChangeRecords(std::vector<VexChangeRecord>(records, records + count),
                                          std::vector<ChangeFlagsEntry>(flags, flags + flagCount));
}

}  // namespace drawcore

// Saves a class id, or on loading checks that the stream holds the expected one. Load is tested
// first, so it wins if both flags are set; with neither the stream is left alone.
HRESULT EngPersistClassId(VexPersistRecord* record, REFCLSID clsid) {
  if (!record) return E_POINTER;
  if (!record->stream) return E_INVALIDARG;
  if (record->flags & kVexPersistLoad) {
    CLSID stored{};
    ULONG read = 0;
    HRESULT hr = record->stream->Read(&stored, sizeof stored, &read);
    if (FAILED(hr)) return hr;
    // A short read can still come back as success, so the byte count is checked before the id is
    // compared.
    return read == sizeof stored && stored == clsid ? S_OK : E_FAIL;
  }
  if (record->flags & kVexPersistSave) return record->stream->Write(&clsid, sizeof clsid, nullptr);
  return S_OK;
}
