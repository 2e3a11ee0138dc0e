// What the two enumerator forms share: the reference count, the cursor and the interface
// id they answer (their first fields, in that order), QueryInterface, AddRef, and Next,
// Skip and Reset over the form's own fetch. A form (Derived) supplies
//   int Produce(Item* out)  // the element at the cursor into out (null: only advance); 0, or
//                          // non-zero at the end
// and its own Release and Clone.
#pragma once

#include <cstring>

#include "com/unknown.h"

template <class IEnum, class Item, class Derived>
class EnumeratorBase : public IEnum {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (std::memcmp(&iid, &iid_, sizeof(IID)) != 0 && std::memcmp(&iid, &IID_IUnknown, sizeof(IID)) != 0)
      return E_NOINTERFACE;
    *out = static_cast<IEnum*>(this);
    AddRef();
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }

  // E_INVALIDARG when items is null, or when more than one is asked without a counter.
  // S_OK when all came, else the fetch's end answer (1 at the end of the sequence).
  HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override {
    if (!items || (count > 1 && !fetched)) return E_INVALIDARG;
    ULONG produced = 0;
    int answer = 0;
    while (produced < count && (answer = Self().Produce(&items[produced])) == 0) ++produced;
    if (fetched) *fetched = produced;
    return produced == count ? S_OK : static_cast<HRESULT>(answer);
  }

  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    for (ULONG i = 0; i < count; ++i)
      if (int answer = Self().Produce(nullptr)) return static_cast<HRESULT>(answer);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Reset() override {
    cursor_ = 0;
    return S_OK;
  }

  ULONG RefCount() const { return static_cast<ULONG>(refs_); }

 protected:
  explicit EnumeratorBase(REFIID iid) : iid_(iid) {}
  ~EnumeratorBase() = default;

  LONG refs_ = 0;
  ULONG cursor_ = 0;
  IID iid_;

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};
