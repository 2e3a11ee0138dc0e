// The COM identity of an object (its IUnknown), so that any interface of an element or a
// view names the same one. Objects that refuse IUnknown stand for themselves.
#pragma once

#include "com/unknown.h"

inline IUnknown* VexIdentity(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return object;
  identity->Release();  // the object holds it
  return identity;
}
