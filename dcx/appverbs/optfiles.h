// The file locations options page: the application's eight folders, one row each ("label",
// a tab, the folder). A folder changes by typing it (kept trimmed, its case as typed), by
// browsing for it, or by clearing it with the Delete key. A changed font folder makes the
// fonts be found anew and every view redraw.
#pragma once

#include "propspt/kalprpg.h"

class COptionsFileLocations : public CKalPropertyPage {
 public:
  COptionsFileLocations();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnRowSelected();
  void OnRowDoubleClicked();
  void OnBrowse();
  void OnFolderChanged();
  void OnFolderLeft();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\OPTFILES";
  void EnableFolderControls(BOOL enable);
  // The row's label and folder, split at its first tab.
  void SplitRow(int row, CString& label, CString& folder) const;
  void ReplaceRow(int row, const CString& label, const CString& folder);
  void ClearSelectedFolder();

  int m_nSelectedRow = -1;
  bool m_bFolderEdited = false;
};
