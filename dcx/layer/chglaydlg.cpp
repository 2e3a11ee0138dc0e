/*
 * Fills the dialog's two controls and keeps the pick. The box of current layers starts with those
 * of the selection and, from the first pick on, shows the picked name instead, so it also displays
 * chosen_.
 */
#include "chglaydlg.h"

#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"
#include "layerids.h"

#define VEX_SOURCE_PATH "dcx\\layer\\CHGLAYDLG"

namespace {
}  // namespace

BEGIN_MESSAGE_MAP(ChangeLayerDlg, CDialog)
  ON_LBN_SELCHANGE(IDC_ALL_LAYERS, OnLayerPicked)
  ON_BN_CLICKED(IDC_CHANGE_LAYER_HELP, OnHelp)
END_MESSAGE_MAP()

ChangeLayerDlg::ChangeLayerDlg(HINSTANCE resources, std::vector<std::wstring> allLayers,
                               std::vector<std::wstring> currentLayers)
    : CDialog(resources, IDD_CHANGE_LAYER, nullptr), all_(std::move(allLayers)), current_(std::move(currentLayers)) {}

BOOL ChangeLayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* current = GetDlgItem(IDC_CURRENT_LAYERS);
  CWnd* list = GetDlgItem(IDC_ALL_LAYERS);
  if (!current || !list) {
    REPORT(E_OUTOFMEMORY);
    return TRUE;
  }
  std::wstring lines;
  // A multi-line edit control breaks lines at a carriage return and line feed together.
  for (const std::wstring& name : current_) lines += name + L"\r\n";
  current->SetWindowText(lines.c_str());
  for (const std::wstring& name : all_) list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  return TRUE;
}

void ChangeLayerDlg::OnLayerPicked() {
  CWnd* list = GetDlgItem(IDC_ALL_LAYERS);
  CWnd* current = GetDlgItem(IDC_CURRENT_LAYERS);
  if (!list || !current) return (void)REPORT(E_OUTOFMEMORY);
  const LRESULT index = list->SendMessage(LB_GETCURSEL);
  // Without a selection the index is negative, and chosen_ keeps its last value.
  const LRESULT length = index < 0 ? LB_ERR : list->SendMessage(LB_GETTEXTLEN, index);
  if (length < 0) return;
  // LB_GETTEXT also writes a terminating null, which the reported length leaves out; the extra
  // place takes it and is cut off afterwards.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  list->SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  chosen_ = text;
  current->SetWindowText(chosen_.c_str());
}

void ChangeLayerDlg::OnHelp() {
  HRESULT hr = ULocalizedHelp(nullptr, 1, IDD_CHANGE_LAYER, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}
