// The general options page: undo steps, the recently used files list and its length, links
// updated at open, automatic dimension key-in, units displayed and the scrolling style.
#pragma once

#include "propspt/kalprpg.h"

class COptionsGeneral : public CKalPropertyPage {
 public:
  COptionsGeneral();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnRecentFilesClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableRecentFilesCount(BOOL enable);

  int m_nRecentFiles = 4;
  int m_nUndoSteps = 10;
  int m_bRecentFilesListed = 1;
  int m_bUpdateLinksAtOpen = 1;
  int m_bAutoDimenKeyin = 0;
  int m_bDisplayUnits = 1;
  int m_nWindowsScrolling = 1;
};
