/*
 * Answers each of these storage and stream entry points with E_NOTIMPL, reading none of its
 * arguments. The calls that would hand back an interface first null the caller's pointer, if one
 * was given, so no stale pointer is left after the failure.
 */
#include "storage/storage.h"

HRESULT StgCreateDocfile(LPCOLESTR, DWORD, DWORD, IStorage** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT StgOpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT StgIsStorageFile(LPCOLESTR) { return E_NOTIMPL; }
HRESULT WriteClassStg(IStorage*, REFCLSID) { return E_NOTIMPL; }
HRESULT ReadClassStg(IStorage*, CLSID*) { return E_NOTIMPL; }
HRESULT WriteClassStm(IStream*, REFCLSID) { return E_NOTIMPL; }
HRESULT ReadClassStm(IStream*, CLSID*) { return E_NOTIMPL; }
HRESULT CreateStreamOnHGlobal(HGLOBAL, BOOL, IStream** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT GetHGlobalFromStream(IStream*, HGLOBAL*) { return E_NOTIMPL; }
void ReleaseStgMedium(STGMEDIUM*) {}
