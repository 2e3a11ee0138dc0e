// The style name page, first page of the sheet while it edits a style: the name, the style
// it is based on (picking one loads its values into the sheet at once) and a description
// of the values as they stand.
#pragma once

#include "styleedit/stylenamepage.h"

class CDimParSheet;

class CDimParName : public StyleNamePage {
 public:
  CDimParName();

  BOOL OnInitDialog() override;

  CDimParSheet* m_pSheet = nullptr;

 private:
  static constexpr char kSource[] = "dcx\\gaugestyle\\dimparname";
  HRESULT ListStyles(CWnd* combo);
  void SelectBasedOn(CWnd* combo);
  void OnBasedOnChosen() override;
  void ShowDescription() override;
};
