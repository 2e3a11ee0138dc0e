/*
 * Shows and stores one flag of a symbol document's information, using the placed symbol's template
 * with the other controls disabled. Initialisation reads the flag into m_bReadOnly, each notice
 * from the check box updates it, and applying writes it back. Reading and writing each fetch the
 * option interface anew, so no reference is held while the page is open.
 */
#include "symbbhext.h"

#include "basekit/errors.h"
#include "stampdlgids.h"
#include "drawcore/symbol_information.h"
#include "symbol/symbinfo.h"
#include "win/api.h"

namespace {

// The placed symbol's controls that mean nothing on a symbol document.
constexpr int kUnused[] = {IDC_LINK_KIND, IDC_UPDATE_CHOICE, IDC_SCALE, IDC_SCALE_LOCK, IDC_DISPLAY_ON, IDC_DISPLAY_OFF};

}  // namespace

SymbolBehaviorPageExt::SymbolBehaviorPageExt(IUnknown* outer)
    : SymbolPageExt(outer, {IDD_SYMBOL_BEHAVIOR, IDS_SYMBOL_BEHAVIOR_TITLE, IDD_SYMBOL_BEHAVIOR}) {}

HRESULT SymbolBehaviorPageExt::InitializedByEngine() {
  state_ = State::ByEngine;
  return S_OK;
}

HRESULT SymbolBehaviorPageExt::Option(com::Ref<IVexSymbolInfoOption>* option) {
  com::Ref<IUnknown> information;
  HRESULT hr = GetSymbolInformation(Document(), IID_IUnknown, information.put_void());
  // Any result but S_OK, other success codes included, leads to creating the information, so even
  // opening the page can add it to the document.
  if (hr != S_OK) hr = CreateSymbolInformation(Document(), information.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  hr = information->QueryInterface(IID_IVexSymbolInfoOption, option->put_void());
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

BOOL SymbolBehaviorPageExt::OnInitDialog(HWND page) {
  com::Ref<IVexSymbolInfoOption> option;
  if (FAILED(Option(&option))) return TRUE;
  VARIANT_BOOL readOnly = VARIANT_FALSE;
  HRESULT hr = option->GetReadOnlyCopies(&readOnly);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kSource, __LINE__);
    return TRUE;
  }
  m_bReadOnly = readOnly != 0;
  CheckDlgButton(page, IDC_READ_ONLY, m_bReadOnly ? BST_CHECKED : BST_UNCHECKED);
  for (int id : kUnused) EnableWindow(GetDlgItem(page, id), FALSE);
  return TRUE;
}

INT_PTR SymbolBehaviorPageExt::OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return OnInitDialog(page);
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_READ_ONLY) {
    // The member must follow the check box here, because OnApply writes the member and does not
    // look at the control.
    m_bReadOnly = IsDlgButtonChecked(page, IDC_READ_ONLY) == BST_CHECKED;
    return TRUE;
  }
  return FALSE;
}

INT_PTR SymbolBehaviorPageExt::OnApply(HWND page) {
  com::Ref<IVexSymbolInfoOption> option;
  if (SUCCEEDED(Option(&option))) {
    HRESULT hr = option->SetReadOnlyCopies(m_bReadOnly ? VARIANT_TRUE : VARIANT_FALSE);
    if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  }
  // Failures are only reported; the sheet is told to carry on in either case.
  SetWindowLongPtr(page, DWLP_MSGRESULT, PSNRET_NOERROR);
  return TRUE;
}
