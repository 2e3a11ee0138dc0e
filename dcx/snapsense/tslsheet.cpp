#include "tslsheet.h"

#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "propspt/kalprpg.h"
#include "propspt/kalshtbtn.h"
#include "snapsenseids.h"

namespace {
constexpr UINT kTslHelpButton = 0xE146;
constexpr UINT kTslHelpCommand = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CTesselSheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CTesselSheet::CTesselSheet(LPCWSTR title, UINT firstPage)
    : CPropertySheet(title, CWnd::FromHandle(CtlGetHostWindow()), firstPage), m_nLastActive(static_cast<int>(firstPage)) {
  m_psh.dwFlags |= PSH_HASHELP;
  AddPage(&m_relationships);
  AddPage(&m_cursor);
}

LRESULT CTesselSheet::OnCreate(WPARAM, LPARAM) { return Default() == -1 ? -1 : 0; }

BOOL CTesselSheet::OnInitDialog() {
  BOOL result = CPropertySheet::OnInitDialog();
  KalArrangeSheetButtons(this, kTslHelpButton, kHelpButtonText);
  return result;
}

void CTesselSheet::OnDestroy() {
  if (GetActiveIndex() >= 0) m_nLastActive = GetActiveIndex();
  Default();
}

// The pages behind the active one store what they show; the sheet's own OK then takes the
// active page.
void CTesselSheet::OnOK() {
  KalTellHiddenPagesOK(this);
  CPropertySheet::OnOK();
}

void CTesselSheet::OnHelp() {
  auto* page = dynamic_cast<CKalPropertyPage*>(GetActivePage());
  const UINT topic = page && page->GetTemplateId() ? page->GetTemplateId() : kTslHelpButton;
  HRESULT hr = ULocalizedHelp(nullptr, kTslHelpCommand, topic, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}
