// An owning reference to a counted command target: a ribbon, a dialog bar or any other
// CCmdTarget its owner made with new and lets go of with ExternalRelease.
//
// A TargetRef<T> owns exactly one external reference or none, and lets go of it when it
// goes: on every path out, with no ExternalRelease to forget. It is made by adopting the
// reference a creator holds (TargetRef::Adopt(new T(...))). Moves carry the reference, also
// to an owner of a base class; copies are deleted: each target has one owner, and others
// borrow it through get(). Nothing converts implicitly to or from a raw pointer.
//
//   afx::TargetRef<VexRibbon> m_ribbon;
//   m_ribbon = afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(document, this, id, resources, nullptr));
//   m_ribbon->Sleep(kVexSleepForNow);  // a ribbon's own teardown stays before its release
//   m_ribbon.reset();
//
// reset() empties the owner before it releases, so what the release sets off sees no
// target that is going. detach() hands the reference over without a release, to a target
// that lets go of it itself (a ribbon that closes on its own).
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "afx/cmdtarget.h"

namespace afx {

template <class T>
class TargetRef {
 public:
  TargetRef() = default;
  TargetRef(std::nullptr_t) {}
  // Takes over the reference the caller owns (a creator's, from new).
  static TargetRef Adopt(T* target) {
    TargetRef ref;
    ref.target_ = target;
    return ref;
  }
  TargetRef(const TargetRef&) = delete;
  TargetRef& operator=(const TargetRef&) = delete;
  TargetRef(TargetRef&& other) noexcept : target_(other.detach()) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  TargetRef(TargetRef<U>&& other) noexcept : target_(other.detach()) {}
  TargetRef& operator=(TargetRef&& other) noexcept {
    TargetRef taken(std::move(other));
    std::swap(target_, taken.target_);
    return *this;
  }
  ~TargetRef() { reset(); }

  T* get() const { return target_; }
  T* operator->() const { return target_; }
  explicit operator bool() const { return target_ != nullptr; }

  void reset() {
    static_assert(std::is_base_of_v<CCmdTarget, T>, "a TargetRef holds a CCmdTarget");
    if (T* old = std::exchange(target_, nullptr)) old->ExternalRelease();
  }
  // Hands the reference over, unreleased.
  T* detach() { return std::exchange(target_, nullptr); }

 private:
  T* target_ = nullptr;
};

}  // namespace afx
