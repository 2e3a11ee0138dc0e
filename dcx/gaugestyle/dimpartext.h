// The text page: font, text height (a paper size) and the text settings and number.
#pragma once

#include "dimparpage.h"

class CDimParText : public CDimParPage {
 public:
  CDimParText();

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;
  void OnControlChange(int id) override;

 private:
  void ExchangeFont(CDataExchange* dx);
  // A height of 0 is refused silently (the previous one shows again); a negative one is
  // taken as its size.
  void TakeHeight();

  VexUnitEdit m_height;
};
