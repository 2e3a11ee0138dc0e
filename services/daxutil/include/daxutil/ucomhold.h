// A COM reference held for the length of a helper call: released on every path out.
//   ComHold<IVexPersistManager> manager;
//   if (FAILED(hr = EngGetObjectDocument(graphic, manager.put()))) ...
//   ComHold<IVexDocument> document = manager.As<IVexDocument>(IID_IVexDocument);
#pragma once

#include <utility>

#include "com/unknown.h"

template <class T>
class ComHold {
 public:
  ComHold() = default;
  explicit ComHold(T* object) : object_(object) {  // takes a new reference
    if (object_) object_->AddRef();
  }
  static ComHold Adopt(T* object) {  // takes over a reference already owned
    ComHold hold;
    hold.object_ = object;
    return hold;
  }
  ComHold(const ComHold& other) : ComHold(other.object_) {}
  ComHold(ComHold&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComHold& operator=(ComHold other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComHold() {
    if (object_) object_->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For out parameters: lets go of what it held first.
  T** put() {
    *this = ComHold();
    return &object_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // For in/out parameters: the callee may keep, replace or set what is held.
  T** inout() { return &object_; }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(object_, nullptr); }

  // The object asked for another interface (empty when it does not answer); hr, when
  // given, receives QueryInterface's result.
  template <class U>
  ComHold<U> As(REFIID iid, HRESULT* hr = nullptr) const;

 private:
  T* object_ = nullptr;
};

// object (any interface, may be null: E_POINTER) asked for U.
template <class U>
ComHold<U> QueryHold(IUnknown* object, REFIID iid, HRESULT* hr = nullptr) {
  ComHold<U> other;
  HRESULT result = object ? object->QueryInterface(iid, other.put_void()) : E_POINTER;
  if (hr) *hr = result;
  return other;
}

template <class T>
template <class U>
ComHold<U> ComHold<T>::As(REFIID iid, HRESULT* hr) const {
  return QueryHold<U>(object_, iid, hr);
}
