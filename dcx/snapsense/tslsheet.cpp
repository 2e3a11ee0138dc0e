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
constexpr KalSheetHelp kTslSheetHelp{kTslHelpButton, kHelpButtonText, kTslHelpButton, KalSheetPageHelp::kTemplate};
}  // namespace

BEGIN_MESSAGE_MAP(CTesselSheet, CKalHostedSheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CTesselSheet::CTesselSheet(LPCWSTR title, UINT firstPage)
    : CKalHostedSheet(title, nullptr, firstPage, kTslSheetHelp), m_nLastActive(static_cast<int>(firstPage)) {
  AddPage(&m_relationships);
  AddPage(&m_cursor);
}

void CTesselSheet::OnDestroy() {
  if (GetActiveIndex() >= 0) m_nLastActive = GetActiveIndex();
  Default();
}

// The pages behind the active one store what they show; the sheet's own OK then takes the
// active page.
void CTesselSheet::OnOK() {
  KalTellHiddenPagesOK(this);
  CKalHostedSheet::OnOK();
}

