// What a class creator answers for a class that is never aggregated: an object made with one
// reference (by make; null when there was no memory for it), asked for iid, and the creator's
// reference dropped, so that the caller holds the only one.
//
//   HRESULT CreateThing(IUnknown* outer, REFIID iid, void** out) {
//     return com::CreateUnaggregated(outer, iid, out, [] { return new Thing; });
//   }
#pragma once

#include "com/unknown.h"
#include "win/types.h"

namespace com {

template <class Make>
HRESULT CreateUnaggregated(IUnknown* outer, REFIID iid, void** out, Make make) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* object = make();
  if (!object) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

}  // namespace com
