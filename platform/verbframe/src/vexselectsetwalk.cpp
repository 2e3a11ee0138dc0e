/*
 * Copies the elements of a select set into a list, or fetches just the first. A null set counts as
 * empty.
 */
#include "verbframe/vexselectsetwalk.h"

#include <utility>

HRESULT VexSelectedElements(IVexSelectSet* selectSet, VexSelection* elements) {
  elements->clear();
  if (!selectSet) return S_OK;
  com::Ref<IEnumUnknown> items;
  HRESULT hr = selectSet->Enumerate(items.put());
  if (FAILED(hr)) return hr;
  if (!items) return E_POINTER;
  com::Ref<IUnknown> element;
  // Next ends the loop with S_FALSE when the items run out, which becomes S_OK below; a real
  // failure is passed on.
  while ((hr = items->Next(1, element.put(), nullptr)) == S_OK)
    if (element) elements->push_back(std::move(element));
  return FAILED(hr) ? hr : S_OK;
}

VexSelection VexSelectedElements(IVexSelectSet* selectSet) {
  VexSelection elements;
  // A walk that fails halfway yields an empty list, not a partial one.
  if (FAILED(VexSelectedElements(selectSet, &elements))) elements.clear();
  return elements;
}

com::Ref<IUnknown> VexFirstSelected(IVexSelectSet* selectSet) {
  com::Ref<IEnumUnknown> items;
  com::Ref<IUnknown> first;
  if (selectSet && SUCCEEDED(selectSet->Enumerate(items.put())) && items) items->Next(1, first.put(), nullptr);
  return first;
}
