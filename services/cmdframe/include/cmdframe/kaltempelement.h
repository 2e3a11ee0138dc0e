// A command's temporary element is its own until placed: taking it back out of the engine
// and letting it go is one step, whatever the kind.
#pragma once

#include "com/ref.h"
#include "drawcore/eng.h"
#include "win/types.h"

// Takes a free element out of the engine and lets it go, answering the engine's result; a
// null element is left alone.
inline HRESULT DeleteAndClear(IUnknown*& element) {
  if (!element) return S_OK;
  HRESULT hr = EngDeleteObject(element);
  element->Release();
  element = nullptr;
  return hr;
}
template <class T>
HRESULT DeleteAndClear(com::Ref<T>& element) {
  HRESULT hr = element ? EngDeleteObject(element.get()) : S_OK;
  element.reset();
  return hr;
}
// The same for an element that may have left the engine already (its document's undo took it
// back, say): only one still in the document is taken out; the engine's answer is not asked.
template <class T>
void DeleteFromDocumentAndClear(com::Ref<T>& element) {
  if (element && EngIsInDocument(element.get())) EngDeleteObject(element.get());
  element.reset();
}
