// The enumerator of a fixed list of items, for any of the enumerator interfaces (Next, Skip,
// Reset and Clone over a vector):
//
//   struct FormatItems : com::ListCopy<FORMATETC> {
//     static const IID& Iid() { return IID_IEnumFORMATETC; }
//   };
//   using FormatEnum = com::ListEnum<IEnumFORMATETC, FormatItems>;
//
// The policy, derived from ListCopy<Item, Out>, says only what differs from a plain copy: how the
// list holds an item (Hold and Drop: a reference, a deep copy), how the caller gets one (Give, and
// TakeBack when a later item of the same call fails), and the result codes of the refusals.
//
// Counts are exact: the list holds its items for as long as the enumerator lives; each item
// handed out by Next is the caller's; a clone holds items of its own and starts where the
// original stands. Next gives every item of a call or none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "com/simple_object.h"

namespace com {

template <class ItemType, class OutType = ItemType>
struct ListCopy {
  using Item = ItemType;
  using Out = OutType;
  static constexpr HRESULT kNoItems = E_POINTER;      // Next without an array
  static constexpr HRESULT kNoCounter = E_INVALIDARG;  // Next of more than one without a counter
  static constexpr HRESULT kNoOut = E_POINTER;         // Clone without a place for it
  static constexpr HRESULT kNoMemory = E_OUTOFMEMORY;
  static constexpr bool kCounterRequired = true;

  static void Hold(Item&) {}
  static void Drop(Item&) {}
  static HRESULT Give(const Item& item, Out* to) {
    *to = item;
    return S_OK;
  }
  static void TakeBack(Out&) {}
};

// Interface pointers: the list holds a reference to each and hands each out with one.
template <class Interface>
struct ListOfReferences : ListCopy<Interface*> {
  static void Hold(Interface* item) { item->AddRef(); }
  static void Drop(Interface* item) { item->Release(); }
  static HRESULT Give(Interface* item, Interface** to) {
    *to = item;
    item->AddRef();
    return S_OK;
  }
  static void TakeBack(Interface* given) { given->Release(); }
};

template <class Interface, class Policy>
class ListEnum final : public SimpleObject<Interface> {
 public:
  using Item = typename Policy::Item;
  using Out = typename Policy::Out;

  // A new enumerator over items, with one reference for the caller; null when memory ran out.
  static ListEnum* Create(std::vector<Item> items) { return new (std::nothrow) ListEnum(std::move(items)); }

  HRESULT Next(ULONG count, Out* items, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!items) return Policy::kNoItems;
    if (Policy::kCounterRequired && count > 1 && !fetched) return Policy::kNoCounter;
    ULONG given = 0;
    for (; given < count && cursor_ < items_.size(); ++given, ++cursor_) {
      if (HRESULT hr = Policy::Give(items_[cursor_], &items[given]); FAILED(hr)) return TakeBack(items, given, hr);
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    const std::size_t left = items_.size() - cursor_;
    cursor_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    cursor_ = 0;
    return S_OK;
  }

  HRESULT Clone(Interface** out) override {
    if (!out) return Policy::kNoOut;
    *out = nullptr;
    ListEnum* copy = Create(items_);
    if (!copy) return Policy::kNoMemory;
    copy->cursor_ = cursor_;
    *out = copy;
    return S_OK;
  }

 private:
  explicit ListEnum(std::vector<Item> items) : SimpleObject<Interface>(Policy::Iid()), items_(std::move(items)) {
    for (Item& item : items_) Policy::Hold(item);
  }
  ~ListEnum() override {
    for (Item& item : items_) Policy::Drop(item);
  }

  // Undoes the given items of a call that failed, leaving the cursor where the call found it.
  HRESULT TakeBack(Out* items, ULONG given, HRESULT failure) {
    for (ULONG i = 0; i < given; ++i) Policy::TakeBack(items[i]);
    cursor_ -= given;
    return failure;
  }

  std::vector<Item> items_;
  std::size_t cursor_ = 0;
};

}  // namespace com
