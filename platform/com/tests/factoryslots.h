// The slots of a class factory that is also an enumerator, doing nothing, over any base that
// answers their IUnknown: for the tests of the ways an object answers its interfaces.
#pragma once

#include "com/com.h"

template <class Base>
class FactorySlots : public Base {
 public:
  using Base::Base;
  HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT LockServer(BOOL) override { return S_OK; }
  HRESULT Next(ULONG, IUnknown**, ULONG*) override { return S_FALSE; }
  HRESULT Skip(ULONG) override { return S_FALSE; }
  HRESULT Reset() override { return S_OK; }
  HRESULT Clone(IEnumUnknown**) override { return E_NOTIMPL; }
};
