// The table's options dialog (template 147): which objects the table lists. The name option
// and the source option are radio groups, the kind mask a list of two entries; OK writes the
// three to the registry, Cancel writes nothing.
#pragma once

#include "afx/afx.h"
#include "afx/button.h"
#include "afx/listbox.h"

class CVarTableOptionsDlg : public CDialog {
 public:
  explicit CVarTableOptionsDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CButton m_help;
  CListBox m_kindList;
  int m_names = 2;
  int m_source = 0;
  int m_kinds = 3;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
