/*
 * Shows the property pages of shell extensions in one sheet. AddExtension creates the extension,
 * hands it the files as a data object and asks it for pages, which arrive one by one in the
 * AddPage callback; DoModal then moves them into the sheet and runs it. The object owns the
 * collected pages and one reference to each extension that was asked for pages.
 */
#include "afx/shellext.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "win/host.h"

CShellPropertySheet::CShellPropertySheet(LPCWSTR caption) : sheet_(caption) {}

// Pages are destroyed while their extensions are still referenced, since a page may call back into
// its extension's code.
CShellPropertySheet::~CShellPropertySheet() {
  for (HPROPSHEETPAGE page : pages_) DestroyPropertySheetPage(page);
  for (IUnknown* extension : extensions_) extension->Release();
}

HRESULT CShellPropertySheet::AddExtension(REFCLSID clsid, const std::vector<std::wstring>& files) {
  com::Ref<IUnknown> extension;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, extension.put_void());
  if (SUCCEEDED(hr)) hr = InitializeWithFiles(extension.get(), files);
  if (SUCCEEDED(hr)) hr = AddPagesOf(extension.get());
  return hr;
}

HRESULT CShellPropertySheet::InitializeWithFiles(IUnknown* extension, const std::vector<std::wstring>& files) {
  com::Ref<IShellExtInit> init;
  HRESULT hr = extension ? extension->QueryInterface(IID_IShellExtInit, init.put_void()) : E_POINTER;
  if (FAILED(hr)) return hr;
  HDROP drop = MakeDropFiles(files);
  if (!drop) return E_OUTOFMEMORY;
  // The file list travels through the clipboard to become an IDataObject, which replaces whatever
  // the clipboard held. Until SetClipboardData takes the memory it belongs to this method, hence
  // the GlobalFree on the early return.
  if (!OpenClipboard(nullptr)) {
    GlobalFree(drop);
    return CLIPBRD_E_CANT_OPEN;
  }
  EmptyClipboard();
  SetClipboardData(CF_HDROP, drop);
  CloseClipboard();
  com::Ref<IDataObject> data;
  if (FAILED(hr = OleGetClipboard(data.put()))) return hr;
  return init->Initialize(nullptr, data.get(), nullptr);
}

HRESULT CShellPropertySheet::AddPagesOf(IUnknown* extension) {
  com::Ref<IShellPropSheetExt> pages;
  HRESULT hr = extension ? extension->QueryInterface(IID_IShellPropSheetExt, pages.put_void()) : E_POINTER;
  if (FAILED(hr)) return hr;
  // The reference is taken before AddPages, so pages accepted before a failure still have their
  // extension behind them.
  extension->AddRef();
  extensions_.push_back(extension);
  return pages->AddPages(&CShellPropertySheet::AddPage, reinterpret_cast<LPARAM>(this));
}

// lParam carries the sheet, as the callback has no object of its own. FALSE leaves the page with
// the extension; after TRUE the sheet must destroy it.
BOOL CShellPropertySheet::AddPage(HPROPSHEETPAGE page, LPARAM lParam) {
  auto* sheet = reinterpret_cast<CShellPropertySheet*>(lParam);
  if (!page || !sheet || sheet->refuse_) return FALSE;
  sheet->pages_.push_back(page);
  win::Event event;
  event.type = "shellPage";
  event.textId = static_cast<long>(page->m_psp.pszTemplate);
  event.text = page->m_psp.dwFlags & PSP_USETITLE && page->m_psp.pszTitle ? page->m_psp.pszTitle : L"";
  win::Host::Current().Events().Append(std::move(event));
  return TRUE;
}

INT_PTR CShellPropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  for (HPROPSHEETPAGE page : pages_) {
    // A page that is already in the sheet is skipped, so a repeated DoModal does not add it twice.
    if (sheet_.GetPageIndex(page) < 0) sheet_.AddPage(page);
    // A page with help of its own gives the sheet its Help button.
    if (page->m_psp.dwFlags & PSP_HASHELP) sheet_.m_psh.dwFlags |= PSH_HASHELP;
  }
  return sheet_.DoModal();
}
