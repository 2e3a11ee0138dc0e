// The general page: the three colours and the choice with its number.
#pragma once

#include "dimparpage.h"

class CDimParGnrl : public CDimParPage {
 public:
  CDimParGnrl();

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;

 private:
  void ExchangeChoiceRadios(CDataExchange* dx);

  VexColorComboBox m_colorB;
  VexColorComboBox m_colorC;
  VexColorComboBox m_colorA;
};
