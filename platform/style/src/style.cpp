// The library's free functions: the process-wide librarian and the librarians of documents.
#include "style/style.h"

#include "librarian.h"

namespace {

IVexStyleLibrarian* globalLibrarian = nullptr;  // counted

}  // namespace

HRESULT HUseStyleLibrarian(LONG mode, IVexStyleLibrarian** librarian) {
  if (!librarian) return E_POINTER;
  switch (mode) {
    case 0:
      *librarian = globalLibrarian;
      return globalLibrarian ? S_OK : S_FALSE;
    case 1:
      if (*librarian) (*librarian)->AddRef();
      if (globalLibrarian) globalLibrarian->Release();
      globalLibrarian = *librarian;
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

namespace style {

HRESULT CreateLibrarian(IVexStyleLibrarian** librarian) {
  if (!librarian) return E_POINTER;
  *librarian = Librarian::Create();
  return S_OK;
}

HRESULT AttachLibrarian(IVexPersistManager* document) {
  if (!document) return E_POINTER;
  Librarian* librarian = Librarian::Create();
  HRESULT hr = document->SetNamedObject(L"StyleLibrarian", static_cast<IVexStyleLibrarian*>(librarian));
  librarian->Release();
  return hr;
}

}  // namespace style
