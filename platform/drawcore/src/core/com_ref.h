// A counted reference to a COM object: copies add a reference, destruction releases it.
#pragma once

#include <utility>

namespace drawcore {

template <class T>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(T* object) : object_(object) {  // takes a new reference
    if (object_) object_->AddRef();
  }
  static ComRef Adopt(T* object) {  // takes over a reference already owned
    ComRef ref;
    ref.object_ = object;
    return ref;
  }
  ComRef(const ComRef& other) : ComRef(other.object_) {}
  ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComRef& operator=(ComRef other) {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComRef() {
    if (object_) object_->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  T** put() {  // for out parameters: releases what it held
    *this = ComRef();
    return &object_;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace drawcore
