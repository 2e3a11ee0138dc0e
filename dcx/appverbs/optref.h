// The reference files options page: how attached reference files are placed (the location
// and scale mode, a drawing scale from a fixed list, a custom X and Y scale, the link flag).
#pragma once

#include "propspt/kalprpg.h"

class COptionsReferenceFiles : public CKalPropertyPage {
 public:
  COptionsReferenceFiles();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnMode(UINT id);
  void OnLinkClicked() {}
  void OnScaleChosen();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableForMode();

  int m_nMode = 1;
  int m_nScaleIndex = 0;
  CString m_strScale;
  double m_dScaleX = 1, m_dScaleY = 1;
  int m_nUnits = 0;
  double m_dCustomX = 1, m_dCustomY = 1;
  int m_bLink = 0;
};
