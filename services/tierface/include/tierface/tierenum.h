// Walks the objects of an automation collection's _NewEnum as interface I: fn(I*) for each
// item that answers it; fn answers false to stop. The enumerator's failure is the answer.
#pragma once

#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"

template <class I, class Fn>
HRESULT ForEachItem(IUnknown* enumerable, REFIID iid, Fn fn) {
  com::Ref<IEnumVARIANT> items;
  HRESULT hr = enumerable ? enumerable->QueryInterface(IID_IEnumVARIANT, items.put_void()) : E_POINTER;
  if (FAILED(hr)) return hr;
  VARIANT item;
  VariantInit(&item);
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    com::Ref<I> object;
    const bool wanted = (item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) && item.punkVal &&
                        SUCCEEDED(item.punkVal->QueryInterface(iid, object.put_void()));
    VariantClear(&item);
    if (wanted && !fn(object.get())) break;
  }
  return S_OK;
}
