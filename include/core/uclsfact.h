// The class factory of a module that serves its COM classes itself, and the module's two
// counters that decide when it may be unloaded. Each module compiles this header in: the
// counters are the module's own (modules hide their symbols and bind to their own copies).
//
// ClassFactory<T> makes objects of one served class T. What it asks of T:
//   - a constructor T(IUnknown* outer) (outer null when not aggregated);
//   - as its first base, its own non-delegating IUnknown, the count starting at 0 and the
//     object deleting itself when Release takes the count from 1 to 0 (ServedCount,
//     core/usrvcount.h; a class with more than one IUnknown base names it with
//     `IUnknown* NonDelegatingUnknown()`);
//   - HRESULT Init(), the second phase of construction;
//   - IncrementObjectCount() in its constructor, DecrementObjectCount() in its destructor.
// T is allocated with `new (std::nothrow) T(outer)`: a class that lives on another heap
// declares its own nothrow operator new and its operator delete.
//
// A module's DllGetClassObject picks the class by id and hands out a new factory:
//   if (clsid == CLSID_Thing) return ClassFactory<Thing>::Create(iid, out);
// and its DllCanUnloadNow answers CanUnloadModule().
#pragma once

#include <new>

#include "basekit/errors.h"
#include "com/lockext.h"
#include "com/unknown.h"
#include "core/usrvcount.h"

namespace core_detail {
inline int g_liveObjectCount = 0;
inline int g_serverLockCount = 0;
}  // namespace core_detail

inline int GetObjectCount() { return core_detail::g_liveObjectCount; }
inline int GetLockCount() { return core_detail::g_serverLockCount; }
inline void IncrementObjectCount() { ++core_detail::g_liveObjectCount; }
inline void DecrementObjectCount() { --core_detail::g_liveObjectCount; }
inline void IncrementLockCount() { ++core_detail::g_serverLockCount; }
inline void DecrementLockCount() { --core_detail::g_serverLockCount; }

// S_FALSE while a served object lives or a server lock is held, else S_OK.
inline HRESULT CanUnloadModule() { return GetObjectCount() != 0 || GetLockCount() != 0 ? S_FALSE : S_OK; }

template <class T>
class ClassFactory final : public ServedCount<IClassFactory> {
 public:
  // A new factory (count 0, unlocked, aggregatable) handed out in *out through its
  // QueryInterface (iid IUnknown or IClassFactory), or destroyed again when iid is another.
  static HRESULT Create(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* factory = new (std::nothrow) ClassFactory(true);
    if (!factory) return HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer && !m_aggregatable) return CLASS_E_NOAGGREGATION;
    if (outer && iid != IID_IUnknown) return E_NOINTERFACE;
    T* object = new (std::nothrow) T(outer);
    if (!object) return HRerr(E_OUTOFMEMORY, nullptr, kSource, __LINE__);
    IUnknown* own = OwnUnknown(object);
    own->AddRef();
    HRESULT hr = object->Init();
    if (FAILED(hr)) {
      HRerr(hr, nullptr, kSource, __LINE__);
    } else {
      hr = own->QueryInterface(iid, out);
      if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
    }
    own->Release();
    return hr;
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      ++m_cLocks;
      IncrementLockCount();
    } else {
      if (m_cLocks == 0) return HRerr(E_UNEXPECTED, nullptr, kSource, __LINE__);
      --m_cLocks;
      DecrementLockCount();
    }
    // The last unlock may release the last reference to this factory: nothing of it is
    // touched after the call.
    HRESULT hr = CoLockObjectExternal(this, lock, m_cLocks == 0);
    if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
    return hr;
  }

 private:
  static constexpr const char* kSource = "include\\core\\uclsfact";

  explicit ClassFactory(bool aggregatable) : m_aggregatable(aggregatable) {}
  ~ClassFactory() override = default;

  // A class with several IUnknown bases names its own one.
  static IUnknown* OwnUnknown(T* object) {
    if constexpr (requires { object->NonDelegatingUnknown(); })
      return object->NonDelegatingUnknown();
    else
      return static_cast<IUnknown*>(object);
  }

  LONG m_cLocks = 0;
  bool m_aggregatable;
};
