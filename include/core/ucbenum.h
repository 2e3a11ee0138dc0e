// A COM enumerator whose elements come from a fetch callback of its creator, so that it
// can walk anything: a single object, an engine list, a collection of automation objects.
// Instantiated per enumerator interface and element type:
//   CallbackEnumerator<IEnumUnknown, IUnknown*>, CallbackEnumerator<IEnumVARIANT, VARIANT>.
//
// The fetch callback produces the element at *cursor into *out (with a reference, for
// pointers) and advances the cursor, answering 0; with a null out it only advances; any
// other answer (1 at the end) stops the enumeration.
//
//   int FetchOwnerOnce(IUnknown** out, void*, ULONG* cursor, IUnknown* owner) {
//     if (*cursor > 0) return 1;
//     if (out) { *out = owner; owner->AddRef(); }
//     ++*cursor;
//     return 0;
//   }
//   IEnumUnknown* items = nullptr;
//   HRESULT hr = CallbackEnumerator<IEnumUnknown, IUnknown*>::Create(
//       IID_IEnumUnknown, graphic, nullptr, FetchOwnerOnce, nullptr, nullptr, nullptr, &items);
//
// With a cache and an owner, the last Release parks the enumerator in the owner's cache
// (reset, its owner reference given back) instead of destroying it; a full cache, or none,
// destroys it at once. Reference counts are plain: one enumerator belongs to one thread.
#pragma once

#include <new>

#include "com/unknown.h"
#include "core/uenumbase.h"
#include "core/uenumcache.h"

template <class IEnum, class Item>
class CallbackEnumerator final : public EnumeratorBase<IEnum, Item, CallbackEnumerator<IEnum, Item>>,
                                 private EnumeratorCache::Parked {
  using Base = EnumeratorBase<IEnum, Item, CallbackEnumerator<IEnum, Item>>;
  friend Base;

 public:
  using Fetch = int (*)(Item* out, void* userData, ULONG* cursor, IUnknown* owner);
  // Lets the creator deep-copy its data for a clone: the clone's user data and cursor, and
  // the source's owner field. A negative answer abandons the clone.
  using CloneData = HRESULT (*)(void** userData, ULONG* cursor, IUnknown** sourceOwner);
  using Cleanup = void (*)(void* userData, IUnknown* owner);

  // A new enumerator answering iid (and IUnknown), handed out in *out with one reference.
  // owner (may be null) is held with a reference; cleanup (may be null) runs once when the
  // enumerator is destroyed. E_OUTOFMEMORY (out cleared) when it cannot be allocated.
  static HRESULT Create(REFIID iid, IUnknown* owner, void* userData, Fetch fetch, CloneData clone, Cleanup cleanup,
                        EnumeratorCache* cache, IEnum** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!fetch) return E_INVALIDARG;
    auto* enumerator = new (std::nothrow) CallbackEnumerator(iid, owner, userData, fetch, clone, cleanup, cache);
    if (!enumerator) return E_OUTOFMEMORY;
    enumerator->AddRef();
    *out = enumerator;
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = --refs_;
    if (left != 0) return static_cast<ULONG>(left);
    if (cache_ && owner_ && cache_->Park(this, owner_)) {
      this->Reset();
      // The owner may go with this reference and clear its cache, destroying this
      // enumerator: nothing of it is touched afterwards.
      IUnknown* owner = owner_;
      owner_ = nullptr;
      owner->Release();
    } else {
      Destroy();
    }
    return 0;
  }

  // A clone at the same cursor, with the same owner, data, callbacks and cache.
  HRESULT STDMETHODCALLTYPE Clone(IEnum** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* clone = new (std::nothrow) CallbackEnumerator(iid_, owner_, userData_, fetch_, clone_, cleanup_, cache_);
    if (!clone) return E_OUTOFMEMORY;
    clone->cursor_ = cursor_;
    HRESULT hr = clone_ ? clone_(&clone->userData_, &clone->cursor_, &owner_) : S_OK;
    if (FAILED(hr)) {
      clone->Destroy();
      return hr;
    }
    clone->AddRef();
    *out = clone;
    return hr;
  }

 private:
  using Base::cursor_;
  using Base::iid_;
  using Base::refs_;

  CallbackEnumerator(REFIID iid, IUnknown* owner, void* userData, Fetch fetch, CloneData clone, Cleanup cleanup,
                     EnumeratorCache* cache)
      : Base(iid), owner_(owner), userData_(userData), fetch_(fetch), clone_(clone), cleanup_(cleanup), cache_(cache) {
    if (owner_) owner_->AddRef();
  }
  ~CallbackEnumerator() = default;

  int Produce(Item* out) { return fetch_(out, userData_, &cursor_, owner_); }

  void Destroy() {
    if (cleanup_) cleanup_(userData_, owner_);
    if (owner_) owner_->Release();
    delete this;
  }
  void DestroyParked() override { Destroy(); }

  IUnknown* owner_;
  void* userData_;
  Fetch fetch_;
  CloneData clone_;
  Cleanup cleanup_;
  EnumeratorCache* cache_;
};
