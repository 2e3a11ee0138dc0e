// QueryInterface answered from a list of the interfaces an object implements, so that an object
// names its interfaces once instead of writing the comparisons, the casts and the reference out.
//
//   return com::QueryAmong<IVexSheet, IVexSheetScale>(this, iid, out, {IID_IVexSheet, IID_IVexSheetScale});
//
// The n-th id reaches the n-th interface; IID_IUnknown reaches the first, the object's identity.
// An interface that answers two ids is listed twice. An object with answers of its own (a part
// answering for it, a face made for the caller) gives those first and the list last.
//
// Inside its own library an object may also answer a private id with its own class and no
// reference (AnswerPrivate), so that FromPrivate casts any of its interfaces back to the class
// without a Release to pair.
#pragma once

#include <array>

#include "com/interface_among.h"
#include "com/unknown.h"

namespace com {

template <class... Interfaces, class Object>
HRESULT QueryAmong(Object* object, REFIID iid, void** out, const std::array<IID, sizeof...(Interfaces)>& ids) {
  static_assert(sizeof...(Interfaces) > 0, "an object answers at least one interface");
  if (!out) return E_POINTER;
  const IID& wanted = iid == IID_IUnknown ? ids[0] : iid;
  *out = InterfaceAmong<Interfaces...>(object, wanted, ids);
  if (!*out) return E_NOINTERFACE;
  object->AddRef();
  return S_OK;
}

// A part of the object that answers an interface on its behalf, given with a reference to the object.
template <class Object, class Interface>
HRESULT GivePart(Object* object, Interface* part, void** out) {
  if (!out) return E_POINTER;
  *out = part;
  object->AddRef();
  return S_OK;
}

// True, with the object itself (no reference) in *out, when iid is its private id.
template <class Object>
bool AnswerPrivate(Object* object, REFIID iid, REFIID privateId, void** out) {
  if (!out || iid != privateId) return false;
  *out = object;
  return true;
}

// The object of its library's class behind any of its interfaces, or nullptr; no reference.
template <class Object>
Object* FromPrivate(IUnknown* object, REFIID privateId) {
  void* found = nullptr;
  if (!object || FAILED(object->QueryInterface(privateId, &found))) return nullptr;
  return static_cast<Object*>(found);
}

}  // namespace com
