/*
 * Runs the style manager dialog modally as a command that ends itself once the dialog closes.
 */
#include "stylemgrui.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "stylemgrdlg.h"
#include "styleedit/styleresscope.h"
#include "swatchbookids.h"

IMPLEMENT_KAL_COMMAND(StyleManagerUI, VexMsgTarget, CLSID_StyleManagerUI, kStyleManagerProgId)
StyleManagerUI::~StyleManagerUI() = default;

HRESULT StyleManagerUI::WakeUp(LONG flags) {
  // Declared before the dialog, so it is destroyed after it.
  StyleResourceScope resources;
  StyleManagerDlg dialog(m_pDocument, m_pSelectSet);
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  dialog.DoModal();
  // Calculate's result is what the caller gets; the dialog's own is ignored.
  if (FAILED(hr = Calculate())) REPORT(hr);
  EndCommand();
  return hr;
}

HRESULT StyleManagerUI::Sleep(LONG flags) {
  HRESULT hr = VexMsgTarget::Sleep(flags);
  return FAILED(hr) ? REPORT(hr) : hr;
}
