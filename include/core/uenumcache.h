// The record in which an owner of collections parks the callback enumerators it handed
// out, at their last release, until the owner goes away. It lives inside the owner, which
// starts it empty (count 0, capacity 5) and clears it in its destructor; destroying the
// record clears it as well.
//
//   class Layers : public IDispatch {
//     EnumeratorCache enumerators_;   // handed to CallbackEnumerator::Create
//   };
#pragma once

#include "com/unknown.h"

struct EnumeratorCache {
  // A parked enumerator as the cache sees it: something it can destroy.
  class Parked {
   public:
    virtual void DestroyParked() = 0;

   protected:
    ~Parked() = default;
  };

  static constexpr ULONG kCapacity = 5;

  ULONG count = 0;
  ULONG capacity = kCapacity;
  Parked* enumerators[kCapacity] = {};
  IUnknown* owners[kCapacity] = {};  // the owner each enumerator had when parked (not counted)

  EnumeratorCache() = default;
  EnumeratorCache(const EnumeratorCache&) = delete;
  EnumeratorCache& operator=(const EnumeratorCache&) = delete;
  ~EnumeratorCache() { Clear(); }

  // Parks enumerator (false, nothing kept, when the cache is full).
  bool Park(Parked* enumerator, IUnknown* owner) {
    if (count >= capacity || count >= kCapacity) return false;
    enumerators[count] = enumerator;
    owners[count] = owner;
    ++count;
    return true;
  }

  // Destroys every parked enumerator and empties the slots.
  void Clear() {
    // Taken out first: a cleanup callback may reach the owner and so this cache again.
    ULONG parked = count;
    Parked* taken[kCapacity];
    for (ULONG i = 0; i < kCapacity; ++i) {
      taken[i] = enumerators[i];
      enumerators[i] = nullptr;
      owners[i] = nullptr;
    }
    count = 0;
    for (ULONG i = 0; i < parked; ++i)
      if (taken[i]) taken[i]->DestroyParked();
  }
};
