// The name page of the line style sheet in its new and modify modes: the style's name, the
// style it is based on (every line style of the document but the working one and, when
// modifying, the style itself; a restricted style is refused) and a description of the
// working style as it stands.
#pragma once

#include "basekit/usertext.h"
#include "drawcore/style_interfaces.h"
#include "propspt/kalprpg.h"
#include "strokestyleids.h"

class LineStyleNameDlg : public CKalPropertyPage {
 public:
  LineStyleNameDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  LineSheetMode m_mode = LineSheetMode::New;
  GUserText m_basedOnName;
  GUserText m_styleName;
  IUnknown* m_pDocument = nullptr;             // not owned
  IVexLinearStyle* m_pWorkingStyle = nullptr;  // the sheet's, not owned

 private:
  static constexpr char kSource[] = "dcx\\strokestyle\\linestylename";
  void OnBasedOnChosen();
  void RefuseRestricted(CWnd* combo);
  void ShowDescription();
};
