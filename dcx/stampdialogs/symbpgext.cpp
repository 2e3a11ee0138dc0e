/*
 * Supplies a COM object that adds one Win32 page to a property sheet. The host initialises it
 * through the engine or the shell and then calls AddPages; messages of the page find the object
 * through the page description and end in the virtual methods of the derived class. The three
 * interfaces count references through outer_, while Inner holds the object's own count. The page
 * owns one such reference from AddPages until its release callback.
 */
#include "symbpgext.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/usertext.h"
#include "core/uclsfact.h"
#include "drawcore/eng.h"
#include "stampmod.h"
#include "win/api.h"

// Without an outer unknown the object's own Inner takes that role. Its count starts at 0, so the
// creator has to take the first reference.
SymbolPageExt::SymbolPageExt(IUnknown* outer, const Page& page)
    : outer_(outer ? outer : &inner_), page_(page) {
  SetSymbolDialogResourceHandle();
  resources_ = SymbolDialogResources();
  GUserText title;
  title.LoadStringResource(resources_, page.titleId);
  title_ = title.c_str();
  IncrementObjectCount();
}

SymbolPageExt::~SymbolPageExt() { DecrementObjectCount(); }

HRESULT SymbolPageExt::Inner::QueryInterface(REFIID iid, void** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  *out = nullptr;
  if (iid == IID_IUnknown) *out = this;
  else if (iid == IID_IVexPageExtensionInit) *out = static_cast<IVexPageExtensionInit*>(&object_);
  else if (iid == IID_IShellPropSheetExt) *out = static_cast<IShellPropSheetExt*>(&object_);
  else if (iid == IID_IShellExtInit && object_.TakesShellFiles()) *out = static_cast<IShellExtInit*>(&object_);
  else return E_NOINTERFACE;
  // The call goes through the pointer just returned: for IID_IUnknown it raises the own count, for
  // the others it reaches outer_, so an aggregate counts on its outer object.
  static_cast<IUnknown*>(*out)->AddRef();
  return S_OK;
}

ULONG SymbolPageExt::Inner::Release() {
  if (refs_ == 1) {
    // Inner is a member of the object deleted here, so nothing may touch refs_ afterwards; hence
    // the constant result.
    delete &object_;
    return 0;
  }
  return --refs_;
}

HRESULT SymbolPageExt::Initialize(LONG, IUnknown* target) {
  if (!target) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  // Only New is accepted, but state_ is not changed here: the derived InitializedByEngine has to
  // set it, or AddPages keeps refusing an object that needs a target.
  if (state_ != State::New) return HRerr(E_UNEXPECTED, nullptr, kSource, __LINE__);
  HRESULT hr = target->QueryInterface(IID_IVexPersistManager, document_.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  return InitializedByEngine();
}

HRESULT SymbolPageExt::Initialize(LPCITEMIDLIST, IDataObject* data, HKEY) {
  if (!TakesShellFiles()) return HRerr(E_NOTIMPL, nullptr, kSource, __LINE__);
  if (state_ != State::New) return HRerr(E_UNEXPECTED, nullptr, kSource, __LINE__);
  return InitializeFromShell(data);
}

HRESULT SymbolPageExt::AddPages(LPFNADDPROPSHEETPAGE addPage, LPARAM lParam) {
  if (NeedsTarget() && state_ == State::New) return HRerr(E_UNEXPECTED, nullptr, kSource, __LINE__);
  if (!addPage) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  description_ = PROPSHEETPAGE{};
  description_.dwFlags = PSP_USETITLE | PSP_HASHELP | PSP_USECALLBACK;
  description_.hInstance = resources_;
  description_.pszTemplate = page_.templateId;
  description_.pszTitle = title_.c_str();
  description_.pfnDlgProc = &SymbolPageExt::DialogProc;
  // Both PageCallback and OfPage get back to the object through this value.
  description_.lParam = reinterpret_cast<LPARAM>(this);
  description_.pfnCallback = &SymbolPageExt::PageCallback;
  HPROPSHEETPAGE page = CreatePropertySheetPage(&description_);
  if (!page) return S_OK;
  // The page holds the object from here: a page the host refuses takes its reference along
  // when it is destroyed.
  AddRef();
  if (!addPage(page, lParam)) DestroyPropertySheetPage(page);
  return S_OK;
}

HRESULT SymbolPageExt::ReplacePage(UINT, LPFNADDPROPSHEETPAGE, LPARAM) {
  return HRerr(E_NOTIMPL, nullptr, kSource, __LINE__);
}

UINT SymbolPageExt::PageCallback(HWND, UINT message, PROPSHEETPAGE* page) {
  // Balances the AddRef made in AddPages and may delete the object.
  if (message == PSPCB_RELEASE && page) reinterpret_cast<SymbolPageExt*>(page->lParam)->Release();
  return 1;
}

// Null for messages that arrive before WM_INITDIALOG, which DialogProc leaves to default handling.
SymbolPageExt* SymbolPageExt::OfPage(HWND page) {
  auto* description = reinterpret_cast<PROPSHEETPAGE*>(GetWindowLongPtr(page, DWLP_USER));
  return description ? reinterpret_cast<SymbolPageExt*>(description->lParam) : nullptr;
}

INT_PTR SymbolPageExt::DialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // For a property sheet page, lParam is the page's PROPSHEETPAGE, not the object itself.
  if (message == WM_INITDIALOG) SetWindowLongPtr(page, DWLP_USER, lParam);
  SymbolPageExt* object = OfPage(page);
  if (!object) return FALSE;
  if (message == WM_NOTIFY && lParam) {
    const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
    if (notice->code == PSN_HELP) {
      ULocalizedHelp(nullptr, 1, object->page_.helpId, nullptr, EngGetHelpMode());
      return TRUE;
    }
    if (notice->code == PSN_APPLY) return object->OnApply(page);
  }
  return object->OnPageMessage(page, message, wParam, lParam);
}
