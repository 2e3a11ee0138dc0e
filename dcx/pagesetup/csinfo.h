// The information page of the sheet setup sheet (template 6004): the sheet's name. An
// emptied name leaves the record's name as it was.
#pragma once

#include "afx/cstring.h"
#include "propspt/kalprpg.h"
#include "setuprec.h"

class CSInfoDlg : public CKalPropertyPage {
  DECLARE_DYNCREATE(CSInfoDlg)

 public:
  CSInfoDlg();
  void SetRecord(SheetSetupRecord* record) { m_pRecord = record; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  SheetSetupRecord* m_pRecord = nullptr;
  CString m_name;
  bool m_initialising = true;  // until the dialog is made
};
