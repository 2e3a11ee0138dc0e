// Property sheet extensions as the shell uses them: an extension object made by class id is
// handed the files its sheet is about (IShellExtInit::Initialize with a data object holding
// them as CF_HDROP) and asked for its pages (IShellPropSheetExt::AddPages), which it makes
// with CreatePropertySheetPage from a template and a dialog procedure of its own.
//
// A page made here is a property page of the class library (so the scripted user works it
// with the `answer sheet` steps) whose messages go to the dialog procedure first: what the
// procedure answers TRUE to is done, the rest gets the page's own handling. The procedure
// gets WM_INITDIALOG with the page's copy of its PROPSHEETPAGE, and the sheet's events as
// WM_NOTIFY (PSHNOTIFY): PSN_SETACTIVE, PSN_KILLACTIVE (a DWLP_MSGRESULT of TRUE keeps the page
// active), PSN_APPLY at Apply (PSNRET_INVALID: not applied) and at OK, PSN_RESET at Cancel,
// PSN_HELP at the sheet's Help button. The page's window keeps the dialog words
// (DWLP_MSGRESULT, DWLP_USER).
//
// CShellPropertySheet is the shell's sheet in this headless platform: it makes the
// extension, hands it the files (put on the session's clipboard as CF_HDROP, the one data
// object of the clipboard store carrying them, as a drag hands them over), collects the pages
// the extension adds (each recorded as Event{"shellPage", textId = the template, text = the
// title}) and shows them as one sheet, answered by the next `answer sheet`.
#pragma once

#include <string>
#include <vector>

#include "afx/propertysheet.h"
#include "com/unknown.h"
#include "storage/data_transfer.h"

constexpr DWORD PSP_USEREFPARENT = 0x0040;
constexpr DWORD PSP_USECALLBACK = 0x0080;
constexpr UINT PSPCB_RELEASE = 1;

// A page made by CreatePropertySheetPage: the sheet takes it (CPropertySheet::AddPage).
using HPROPSHEETPAGE = CPropertyPage*;
// The host's callback that takes a page: TRUE when it took it.
using LPFNADDPROPSHEETPAGE = BOOL (*)(HPROPSHEETPAGE page, LPARAM lParam);

// A new page from the description (copied); null without a dialog procedure or template.
HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE* description);
// Destroys a page (its window too); the callback hears PSPCB_RELEASE.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

using LPCITEMIDLIST = const void*;

VEX_DEFINE_GUID(IID_IShellExtInit, 0x000214E8, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
class IShellExtInit : public IUnknown {
 public:
  // 3: the folder (null for a property sheet), the selected files, the class's registry key.
  virtual HRESULT STDMETHODCALLTYPE Initialize(LPCITEMIDLIST folder, IDataObject* data, HKEY programKey) = 0;
};

VEX_DEFINE_GUID(IID_IShellPropSheetExt, 0x000214E9, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
class IShellPropSheetExt : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE AddPages(LPFNADDPROPSHEETPAGE addPage, LPARAM lParam) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE ReplacePage(UINT pageId, LPFNADDPROPSHEETPAGE replaceWith,
                                                LPARAM lParam) = 0;                             // 4
};

class CShellPropertySheet {
 public:
  explicit CShellPropertySheet(LPCWSTR caption = L"Properties");
  // Destroys the pages (their owners hear PSPCB_RELEASE) and lets the extensions go.
  ~CShellPropertySheet();
  CShellPropertySheet(const CShellPropertySheet&) = delete;
  CShellPropertySheet& operator=(const CShellPropertySheet&) = delete;

  // Makes the extension of the class id (in process), hands it the files and asks it for its
  // pages: the first failure (of creation, Initialize or AddPages) is answered, and no pages
  // are asked for after a failed Initialize.
  HRESULT AddExtension(REFCLSID clsid, const std::vector<std::wstring>& files);
  // The two steps apart, for an extension made by the caller.
  static HRESULT InitializeWithFiles(IUnknown* extension, const std::vector<std::wstring>& files);
  HRESULT AddPagesOf(IUnknown* extension);
  // The host's callback (lParam: the sheet). refuse makes it refuse the pages offered.
  static BOOL AddPage(HPROPSHEETPAGE page, LPARAM lParam);
  void RefusePages(bool refuse) { refuse_ = refuse; }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  HPROPSHEETPAGE Page(int index) const { return pages_[static_cast<size_t>(index)]; }
  // Shows the pages as one sheet (the next `answer sheet`): IDOK, IDCANCEL, -1 without pages.
  INT_PTR DoModal();

 private:
  CPropertySheet sheet_;
  std::vector<HPROPSHEETPAGE> pages_;
  std::vector<IUnknown*> extensions_;  // counted
  bool refuse_ = false;
};
