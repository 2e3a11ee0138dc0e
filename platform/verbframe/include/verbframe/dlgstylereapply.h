// The question a command asks when the user picks a style by the name the active style
// bears while the active style carries local changes: redefine the named style with those
// changes (choice 1) or take the named style as it is (choice 0). A modal dialog of
// template kTemplateId in the current resources (the caller makes its module's resources
// current); the scripted user answers it like any dialog ("answer dialog 6901 set 1002 1
// press 1").
//
//   dlgStyleReapply ask(name);
//   if (ask.DoModal() == IDOK && ask.m_choice == 1) ...redefine...
#pragma once

#include <string>

#include "afx/dialog.h"

class dlgStyleReapply : public CDialog {
  DECLARE_DYNAMIC(dlgStyleReapply)

 public:
  static constexpr UINT kTemplateId = 6901;
  static constexpr UINT kQuestionText = 6902;  // a string with %s for the style's name
  static constexpr int kQuestion = 1001;
  static constexpr int kRedefine = 1002;
  static constexpr int kApplyAsIs = 1003;

  explicit dlgStyleReapply(const wchar_t* styleName, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;  // the question with the name; "as it is" checked
  void OnOK() override;          // takes the choice, then ends with IDOK

  int m_choice = 0;  // 1: redefine the named style; 0: take it as it is
  std::wstring m_styleName;
};
