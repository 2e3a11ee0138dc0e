// The style name page, first page of the sheet while it edits a style: the name, the style
// it is based on (picking one loads its values into the sheet at once) and a description
// of the values as they stand.
#pragma once

#include "basekit/usertext.h"
#include "propspt/kalprpg.h"

class CDimParSheet;

class CDimParName : public CKalPropertyPage {
 public:
  CDimParName();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  GUserText m_basedOnName;
  GUserText m_styleName;
  IUnknown* m_pDocument = nullptr;  // not owned
  CDimParSheet* m_pSheet = nullptr;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\dimparname";
  HRESULT ListStyles(CWnd* combo);
  void SelectBasedOn(CWnd* combo);
  void OnBasedOnChange();
  void ShowDescription();
};
