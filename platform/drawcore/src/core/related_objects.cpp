// The engine's standard related objects (drawcore/related_interfaces.h).
#include <algorithm>
#include <new>
#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/related_interfaces.h"

namespace drawcore {
namespace {

// A list of objects related to an owner, each held by a reference and kept once by its COM
// identity. It acts as an extra interface of the owner: queries it does not answer itself go
// there.
class RelatedObjects final : public com::Counted<IVexRelatedObjects> {
 public:
  RelatedObjects(IUnknown* owner, bool holdOwner) : owner_(owner), holdOwner_(holdOwner) {
    if (holdOwner_) owner_->AddRef();
  }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IVexRelatedObjects) {
      *out = static_cast<IVexRelatedObjects*>(this);
      AddRef();
      return S_OK;
    }
    // IID_IUnknown also ends up here, so the list shares the owner's identity, and the reference
    // given is one on the owner.
    return owner_->QueryInterface(iid, out);
  }

  HRESULT Relate(IUnknown* object) override {
    com::Ref<IUnknown> identity = IdentityOf(object);
    if (!identity) return E_INVALIDARG;
    // Relating an object twice succeeds but keeps one entry, so a single Unrelate removes it.
    if (Find(identity.get()) == related_.end()) related_.push_back(std::move(identity));
    return S_OK;
  }
  HRESULT Unrelate(IUnknown* object) override {
    com::Ref<IUnknown> identity = IdentityOf(object);
    if (!identity) return E_INVALIDARG;
    auto it = Find(identity.get());
    if (it == related_.end()) return S_FALSE;
    com::Ref<IUnknown> leaving = std::move(*it);  // released after the list is whole again
    related_.erase(it);
    return S_OK;
  }
  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(related_.size());
    return S_OK;
  }
  HRESULT Enumerate(IEnumUnknown** out) override {
    if (!out) return E_POINTER;
    std::vector<IUnknown*> items;
    for (const com::Ref<IUnknown>& object : related_) items.push_back(object.get());
    *out = com::UnknownEnum::Create(items);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetRelated(IUnknown** out, REFIID kind) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The first object, in the order they were related, that supports the interface wins; the
    // query itself supplies the caller's reference.
    for (const com::Ref<IUnknown>& object : related_)
      if (SUCCEEDED(object->QueryInterface(kind, reinterpret_cast<void**>(out)))) return S_OK;
    return S_FALSE;
  }
  HRESULT Clear() override {
    // The references are moved out first, so that an object whose last release calls back into
    // this list finds it already empty.
    std::vector<com::Ref<IUnknown>> leaving = std::move(related_);
    related_.clear();
    return S_OK;
  }

 private:
  ~RelatedObjects() {
    // The related objects go while the owner is still held, since releasing it may destroy it.
    related_.clear();
    if (holdOwner_) owner_->Release();
  }
  // COM promises the same pointer for each IID_IUnknown query on an object, which makes identities
  // comparable; null input gives a null identity.
  static com::Ref<IUnknown> IdentityOf(IUnknown* object) {
    com::Ref<IUnknown> identity;
    if (object) object->QueryInterface(IID_IUnknown, identity.put_void());
    return identity;
  }
  std::vector<com::Ref<IUnknown>>::iterator Find(IUnknown* identity) {
    return std::find_if(related_.begin(), related_.end(),
                        [identity](const com::Ref<IUnknown>& object) { return object.get() == identity; });
  }

  // A plain pointer, because it is counted only when holdOwner_ is set; otherwise the owner must
  // outlive the list.
  IUnknown* owner_;
  bool holdOwner_;
  std::vector<com::Ref<IUnknown>> related_;
};

}  // namespace
}  // namespace drawcore

HRESULT EngCreateRelatedObjects(IUnknown* owner, LONG flags, IVexRelatedObjects** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!owner) return E_INVALIDARG;
  // With kVexRelatedOwnerKeepsList set the list takes no reference on its owner, since an owner
  // that keeps the list would otherwise form a cycle and neither would be freed.
  auto* related = new (std::nothrow) drawcore::RelatedObjects(owner, (flags & kVexRelatedOwnerKeepsList) == 0);
  if (!related) return E_OUTOFMEMORY;
  *out = related;
  return S_OK;
}
