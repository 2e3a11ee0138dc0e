// The name page of the text style sheet in its new and modify modes: the style's name, the
// style it is based on (every text style of the document but the working one and, when
// modifying, the style itself; a restricted style is refused) and a description of the
// working pair as it stands.
#pragma once

#include "drawcore/text_style_interfaces.h"
#include "letterstyleids.h"
#include "styleedit/stylenamepage.h"

class TextStyleNameDlg : public StyleNamePage {
 public:
  TextStyleNameDlg();

  BOOL OnInitDialog() override;

  IVexCharStyle* m_pWorkingStyle = nullptr;    // the sheet's, not owned
  IVexParaStyle* m_pWorkingFormat = nullptr;

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstylename";
  void OnBasedOnChosen() override;
  HRESULT TakeBasedOn(const wchar_t* name);
  void RefuseRestricted(CWnd* combo);
  void ShowDescription() override;
};
