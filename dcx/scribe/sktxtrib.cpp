#include "sktxtrib.h"

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "render/font_manager.h"
#include "scribeids.h"

IMPLEMENT_DYNAMIC(KalTxtRibbon, VexRibbon)

KalTxtRibbon::KalTxtRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources)
    : VexRibbon(document, command, dialogId, resources, nullptr), m_pCommand(command) {}

namespace {

int AddFontName(const wchar_t* name, void* ribbon) {
  static_cast<KalTxtRibbon*>(ribbon)->SendDlgItemMessage(IDC_TEXT_FONT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  return 1;
}

}  // namespace

// Without a font manager the ribbon stays usable, with an empty font box.
HRESULT KalTxtRibbon::FillFontList() {
  if (!GetDlgItem(IDC_TEXT_FONT)) return S_OK;
  IRndFontManager* fonts = RndGetFontManager();
  if (!fonts) return REPORT(E_FAIL);
  HRESULT hr = fonts->EnumFonts(AddFontName, this);
  RndReleaseFontManager(fonts);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

BOOL KalTxtRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  bool pick = (nID == IDC_TEXT_FONT || nID == IDC_TEXT_STYLE) && nCode == CBN_SELCHANGE;
  return pick && m_pCommand ? m_pCommand->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

HRESULT KalTxtRibbon::AddTemplateFields() {
  if (!IsBuilt()) return E_FAIL;
  if (DialogId() == IDD_TEXT_RIBBON) {
    HRESULT hr = AddEditField(IDC_TEXT_SIZE, UOM_TYPE_LENGTH);
    if (SUCCEEDED(hr)) FillFontList();
    return hr;
  }
  HRESULT hr = AddEditField(IDC_BOX_HEIGHT, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_WIDTH, UOM_TYPE_LENGTH);
  if (SUCCEEDED(hr)) hr = AddEditField(IDC_BOX_ANGLE, UOM_TYPE_ANGLE);
  return hr;
}
