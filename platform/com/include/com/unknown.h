// The object model's root interfaces: reference-counted objects reached by interface id,
// the class factory that creates them, the enumerator of object lists and the task
// allocator. Interfaces are abstract classes; their slot order is the object model's.
#pragma once

#include "win/types.h"

// Defines an interface or class id as a constant usable in headers:
//   VEX_DEFINE_GUID(IID_IThing, 0x12345678, 0x1234, 0x1234, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0);
#define VEX_DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#ifndef DEFINE_GUID
#define DEFINE_GUID VEX_DEFINE_GUID
#endif

VEX_DEFINE_GUID(GUID_NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;
VEX_DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IMalloc, 0x00000002, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IEnumUnknown, 0x00000100, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

class IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
using LPUNKNOWN = IUnknown*;

class IClassFactory : public IUnknown {
 public:
  // Creates one object; a non-null outer asks for an aggregated object, which must then be
  // asked for IID_IUnknown (else CLASS_E_NOAGGREGATION).
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  // Keeps the serving module loaded while lock is TRUE.
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};
using LPCLASSFACTORY = IClassFactory*;

class IEnumUnknown : public IUnknown {
 public:
  // Hands out up to count objects (each AddRef'ed); S_FALSE when fewer remained.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IUnknown** items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumUnknown** out) = 0;
};

// The process's task allocator (the same heap as CoTaskMemAlloc).
class IMalloc : public IUnknown {
 public:
  virtual void* STDMETHODCALLTYPE Alloc(size_t size) = 0;
  virtual void* STDMETHODCALLTYPE Realloc(void* block, size_t size) = 0;
  virtual void STDMETHODCALLTYPE Free(void* block) = 0;
  virtual size_t STDMETHODCALLTYPE GetSize(void* block) = 0;  // (size_t)-1 when unknown
  virtual int STDMETHODCALLTYPE DidAlloc(void* block) = 0;      // -1: cannot tell
  virtual void STDMETHODCALLTYPE HeapMinimize() = 0;
};
using LPMALLOC = IMalloc*;
