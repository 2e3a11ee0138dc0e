// The information page of the sheet setup sheet (template 6004): the sheet's name. An
// emptied name leaves the record's name as it was.
#pragma once

#include "afx/cstring.h"
#include "setuppage.h"

class CSInfoDlg : public CSetupPage {
  DECLARE_DYNCREATE(CSInfoDlg)

 public:
  CSInfoDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_name;
  bool m_initialising = true;  // until the dialog is made
};
