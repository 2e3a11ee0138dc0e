// Owning references to COM objects, queries by type, and the enumerator over a list of objects.
//
// A Ref<T> owns exactly one reference or none, and releases it when it goes: on every path
// out of a function, with no Release to forget. It is made either by taking a new reference
// (explicit Ref(p) calls AddRef) or by adopting one the caller already owns (Ref::Adopt(p),
// for what a factory or an out parameter just handed over). Copies add a reference; moves
// carry it. Nothing converts implicitly to or from a raw pointer.
//
//   com::Ref<IVexDocument> document;
//   if (FAILED(hr = EngGetObjectDocument(graphic, document.put()))) return hr;
//   auto view = COM_QUERY_AS(IVexView, document.get());      // empty when not answered
//   if (!view) return E_NOINTERFACE;
//
// Raw pointers remain where a signature demands them: get() lends one, detach() hands the
// reference over.
#pragma once

#include <cstddef>
#include <utility>

#include "com/unknown.h"
#include "com/unknown_enum.h"

namespace com {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* object) : object_(object) {  // takes a new reference
    if (object_) object_->AddRef();
  }
  static Ref Adopt(T* object) {  // takes over a reference the caller owns
    Ref ref;
    ref.object_ = object;
    return ref;
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (T* old = std::exchange(object_, nullptr)) old->Release();
  }
  // Hands the reference to the caller, who must release it.
  [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

  // For out parameters: lets go of what it held, then receives a reference it adopts.
  T** put() {
    reset();
    return &object_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // For in/out parameters: the callee may keep, release and replace, or set what is held.
  T** inout() { return &object_; }

  // The object asked for another interface: empty when it does not answer; hr, when given,
  // receives the query's result.
  template <class U>
  Ref<U> As(REFIID iid, HRESULT* hr = nullptr) const;

 private:
  T* object_ = nullptr;
};

// object (any interface; null gives E_POINTER) asked for interface U under iid.
template <class U>
Ref<U> QueryAs(IUnknown* object, REFIID iid, HRESULT* hr = nullptr) {
  Ref<U> answer;
  HRESULT result = object ? object->QueryInterface(iid, answer.put_void()) : E_POINTER;
  if (hr) *hr = result;
  return answer;
}

// The object's identity: the IUnknown it answers, the same whichever interface it is reached by.
inline Ref<IUnknown> IdentityOf(IUnknown* object) { return QueryAs<IUnknown>(object, IID_IUnknown); }

template <class T>
template <class U>
Ref<U> Ref<T>::As(REFIID iid, HRESULT* hr) const {
  return QueryAs<U>(object_, iid, hr);
}

}  // namespace com

// Queries by interface name: every interface I has its id as IID_I, so the two cannot
// disagree. COM_QUERY_AS(IVexView, object) or COM_QUERY_AS(IVexView, object, &hr).
#define COM_QUERY_AS(Interface, object, ...) \
  ::com::QueryAs<Interface>((object), IID_##Interface __VA_OPT__(, ) __VA_ARGS__)
