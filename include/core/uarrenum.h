// A COM enumerator over a private array of elements that it owns and hands out in order.
// Instantiated per enumerator interface and element type:
//   ArrayEnumerator<IEnumUnknown, IUnknown*>, ArrayEnumerator<IEnumVARIANT, VARIANT>.
//
// The creator fills an array from AllocateArray (pointers with a reference each) and hands
// it over with three callbacks: fetch gives element [*cursor] (copied, with a reference)
// and advances while the cursor is below the count, answering 0, and answers 1 at the end;
// copy copies one element (a pointer: copies it and adds a reference); release releases
// one element and clears it.
//
// For an array of interface pointers the creator may give, in place of fetch, a callback
// that adds a reference to an element handed out (CreateHandingOut): the enumerator then
// hands the elements out itself, in order, and answers S_FALSE when fewer than asked remain.
//
//   IUnknown** array = ArrayEnumerator<IEnumUnknown, IUnknown*>::AllocateArray(1);
//   array[0] = graphic; graphic->AddRef();
//   IEnumUnknown* items = nullptr;
//   HRESULT hr = ArrayEnumerator<IEnumUnknown, IUnknown*>::Create(
//       IID_IEnumUnknown, nullptr, array, 1, Fetch, Copy, Release, &items);
#pragma once

#include <new>

#include "basekit/errors.h"
#include "com/unknown.h"
#include "core/uenumbase.h"

template <class IEnum, class Item>
class ArrayEnumerator final : public EnumeratorBase<IEnum, Item, ArrayEnumerator<IEnum, Item>> {
  using Base = EnumeratorBase<IEnum, Item, ArrayEnumerator<IEnum, Item>>;
  friend Base;

 public:
  using Fetch = int (*)(Item* out, Item* array, ULONG count, ULONG* cursor);
  using Copy = HRESULT (*)(Item* destination, Item* source);
  using ReleaseItem = void (*)(Item* item);
  using AddRefItem = void (*)(Item* item);

  // count value-initialised elements (null pointers, empty VARIANTs); null when memory
  // runs out.
  static Item* AllocateArray(ULONG count) { return new (std::nothrow) Item[count ? count : 1](); }
  static void FreeArray(Item* array) { delete[] array; }

  // A new enumerator answering iid (and IUnknown), handed out in *out with one reference.
  // It takes over array (from AllocateArray) and its count in every case: when it cannot
  // be allocated (E_OUTOFMEMORY, out cleared) the elements are released and the array freed.
  // owner (may be null) is held with a reference.
  static HRESULT Create(REFIID iid, IUnknown* owner, Item* array, ULONG count, Fetch fetch, Copy copy,
                        ReleaseItem release, IEnum** out) {
    return Make(iid, owner, array, count, fetch, nullptr, copy, release, out);
  }

  // The same, handing out array[*cursor] itself with addRef called on the copy it hands out.
  static HRESULT CreateHandingOut(REFIID iid, IUnknown* owner, Item* array, ULONG count, AddRefItem addRef,
                                  Copy copy, ReleaseItem release, IEnum** out) {
    return Make(iid, owner, array, count, nullptr, addRef, copy, release, out);
  }

  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = --refs_;
    if (left == 0) Destroy();
    return static_cast<ULONG>(left);
  }

  // A clone with its own copy of the array, at the same cursor. E_INVALIDARG for an empty
  // enumerator; a failing copy callback's result when an element does not copy.
  HRESULT STDMETHODCALLTYPE Clone(IEnum** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* clone = new (std::nothrow) ArrayEnumerator(iid_, owner_, fetch_, addRef_, copy_, release_);
    if (!clone) return E_OUTOFMEMORY;
    HRESULT hr = clone->CopyArrayOf(*this);
    if (FAILED(hr)) {
      clone->Destroy();
      return hr;
    }
    clone->cursor_ = cursor_;
    clone->AddRef();
    *out = clone;
    return S_OK;
  }

 private:
  using Base::cursor_;
  using Base::iid_;
  using Base::refs_;
  static constexpr const char* kSource = "include\\core\\uenum";

  ArrayEnumerator(REFIID iid, IUnknown* owner, Fetch fetch, AddRefItem addRef, Copy copy, ReleaseItem release)
      : Base(iid), owner_(owner), fetch_(fetch), addRef_(addRef), copy_(copy), release_(release) {
    if (owner_) owner_->AddRef();
  }
  ~ArrayEnumerator() = default;

  static HRESULT Make(REFIID iid, IUnknown* owner, Item* array, ULONG count, Fetch fetch, AddRefItem addRef,
                      Copy copy, ReleaseItem release, IEnum** out) {
    if (!out || !(fetch || addRef) || !copy) {
      ReleaseArray(array, count, release);
      if (out) *out = nullptr;
      return out ? E_INVALIDARG : E_POINTER;
    }
    *out = nullptr;
    auto* enumerator = new (std::nothrow) ArrayEnumerator(iid, owner, fetch, addRef, copy, release);
    if (!enumerator) {
      ReleaseArray(array, count, release);
      return E_OUTOFMEMORY;
    }
    enumerator->array_ = array;
    enumerator->count_ = count;
    enumerator->AddRef();
    *out = enumerator;
    return S_OK;
  }

  int Produce(Item* out) { return fetch_ ? fetch_(out, array_, count_, &cursor_) : HandOut(out); }

  int HandOut(Item* out) {
    if (cursor_ >= count_) return S_FALSE;
    if (out) {
      *out = array_[cursor_];
      addRef_(out);
    }
    ++cursor_;
    return 0;
  }

  static void ReleaseArray(Item* array, ULONG count, ReleaseItem release) {
    if (array && release)
      for (ULONG i = 0; i < count; ++i) release(&array[i]);
    FreeArray(array);
  }

  HRESULT CopyArrayOf(const ArrayEnumerator& source) {
    if (source.count_ == 0) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
    array_ = AllocateArray(source.count_);
    if (!array_) return HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
    // count_ follows the copies, so that a failure releases only what was copied.
    for (count_ = 0; count_ < source.count_; ++count_) {
      HRESULT hr = copy_(&array_[count_], &source.array_[count_]);
      if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    }
    return S_OK;
  }

  void Destroy() {
    ReleaseArray(array_, count_, release_);
    if (owner_) owner_->Release();
    delete this;
  }

  IUnknown* owner_;
  Item* array_ = nullptr;
  ULONG count_ = 0;
  Fetch fetch_;      // null when the enumerator hands its elements out itself
  AddRefItem addRef_;
  Copy copy_;
  ReleaseItem release_;
};
