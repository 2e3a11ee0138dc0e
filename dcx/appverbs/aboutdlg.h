// The about box: the application's name line, the constraint solver's version and the
// release line, from the application's own resource library.
#pragma once

#include "afx/dialog.h"

class CKalAboutDlg : public CDialog {
 public:
  explicit CKalAboutDlg(CWnd* parent = nullptr);
  ~CKalAboutDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  static CWnd* ParentFor(CWnd* parent);
  CString m_strRelease;
  CString m_strSolver;
  CString m_strName;
  HFONT m_hSmallFont = nullptr;
};
