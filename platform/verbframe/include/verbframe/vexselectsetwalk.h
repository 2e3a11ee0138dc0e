// How a command goes through the select set: the selected elements in the order they were
// added, each an owned reference. The set is read once, before the work sees the first
// element, so the work may clear the set, add to it or take elements out of the document
// without disturbing the walk.
//
//   HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
//     return Mirror(element.get());  // S_OK: on to the next; S_FALSE: done; a failure: stop
//   });
#pragma once

#include <type_traits>
#include <vector>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"

using VexSelection = std::vector<com::Ref<IUnknown>>;

// The selected elements in *elements (emptied first); no select set has none. A failure of
// the set to give its elements is answered as it came, with the elements given before it.
HRESULT VexSelectedElements(IVexSelectSet* selectSet, VexSelection* elements);

// The selected elements; none where there is no select set or it cannot be read.
VexSelection VexSelectedElements(IVexSelectSet* selectSet);

// The element selected first; empty where there is none or no select set.
com::Ref<IUnknown> VexFirstSelected(IVexSelectSet* selectSet);

// each(element) for the selected elements in turn, element a const com::Ref<IUnknown>&.
// When each answers an HRESULT, S_FALSE ends the walk early (answered S_FALSE) and a failure
// ends it (answered as it came); else the walk answers S_OK. A set that cannot be read is
// answered as VexSelectedElements answers it, and each is not called.
template <class Each>
HRESULT VexForEachSelected(IVexSelectSet* selectSet, Each&& each) {
  VexSelection elements;
  HRESULT hr = VexSelectedElements(selectSet, &elements);
  if (FAILED(hr)) return hr;
  for (const com::Ref<IUnknown>& element : elements) {
    if constexpr (std::is_void_v<std::invoke_result_t<Each&, const com::Ref<IUnknown>&>>) {
      each(element);
    } else {
      if ((hr = each(element)) != S_OK) return FAILED(hr) ? hr : S_FALSE;
    }
  }
  return S_OK;
}
