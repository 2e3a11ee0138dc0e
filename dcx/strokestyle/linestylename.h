// The name page of the line style sheet in its new and modify modes: the style's name, the
// style it is based on (every line style of the document but the working one and, when
// modifying, the style itself; a restricted style is refused) and a description of the
// working style as it stands.
#pragma once

#include "drawcore/style_interfaces.h"
#include "styleedit/stylenamepage.h"
#include "strokestyleids.h"

class LineStyleNameDlg : public StyleNamePage {
 public:
  LineStyleNameDlg();

  BOOL OnInitDialog() override;

  IVexLinearStyle* m_pWorkingStyle = nullptr;  // the sheet's, not owned

 private:
  static constexpr char kSource[] = "dcx\\strokestyle\\linestylename";
  void OnBasedOnChosen() override;
  void RefuseRestricted(CWnd* combo);
  void ShowDescription() override;
};
