// The name page of a style sheet: the style's name, the style it is based on and a
// description of the working style as it stands, shown again whenever the page becomes
// active. A choice in the based-on list (and, for a kind whose list chooses on closing, the
// list closing up) is the kind's to take.
#pragma once

#include "basekit/usertext.h"
#include "propspt/kalprpg.h"
#include "styleedit/stylesheetmode.h"

class StyleNamePage : public CKalPropertyPage {
 public:
  enum class Choosing { OnSelection, OnSelectionOrCloseUp };

  StyleNamePage(UINT templateId, int basedOnList, Choosing choosing = Choosing::OnSelection);

  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  StyleSheetMode m_mode = StyleSheetMode::New;
  GUserText m_basedOnName;
  GUserText m_styleName;
  IUnknown* m_pDocument = nullptr;  // not owned

 protected:
  virtual void OnBasedOnChosen() = 0;
  virtual void ShowDescription() = 0;
  // Empties the based-on list and adds its entry for none, the string noBase.
  static void StartBasedOnList(CWnd* combo, UINT noBase);

 private:
  int m_nBasedOnList;
  Choosing m_choosing;
};
