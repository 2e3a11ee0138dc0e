/*
 * Opens a symbol file, for writing if possible, and loads it into a new document that the caller
 * then owns together with the storage.
 */
#include "symbol/symboldoc.h"

#include "com/ref.h"
#include "drawcore/document.h"

namespace {

HRESULT OpenSymbolStorage(const wchar_t* fileName, com::Ref<IStorage>& storage, BYTE* readOnly) {
  HRESULT hr = StgOpenStorage(fileName, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage.put());
  *readOnly = 0;
  // A file the user may not write, or one another opener keeps from being written, is read.
  if (hr != STG_E_ACCESSDENIED && hr != STG_E_SHAREVIOLATION && hr != STG_E_LOCKVIOLATION) return hr;
  *readOnly = 1;
  // Other readers are still allowed, but nobody may write while the file is read.
  return StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.put());
}

}  // namespace

HRESULT GetPersistMgrInNamedDocument(const wchar_t* fileName, IUnknown** persistManager, IStorage** storage,
                                     BYTE* readOnly) {
  if (!persistManager || !storage || !readOnly || !fileName) return E_POINTER;
  *persistManager = nullptr;
  *storage = nullptr;
  com::Ref<IStorage> opened;
  HRESULT hr = OpenSymbolStorage(fileName, opened, readOnly);
  if (FAILED(hr)) return hr;
  auto* document = drawcore::Document::Create(fileName);
  if (!document) return E_OUTOFMEMORY;
  // Takes over the reference from Create, so a failed load below closes the document on return.
  auto owned = com::Ref<IUnknown>::Adopt(document->Identity());
  // The outputs are filled after the load succeeds; until then both stay null.
  if (FAILED(hr = static_cast<IPersistStorage*>(document)->Load(opened.get()))) return hr;
  *persistManager = owned.detach();
  *storage = opened.detach();
  return S_OK;
}
