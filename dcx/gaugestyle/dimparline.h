// The line page: the two lengths (the first in paper units), the line numbers, flags and
// settings, and the extension's ratio to the text height.
#pragma once

#include "dimparpage.h"

class CDimParLine : public CDimParPage {
 public:
  CDimParLine();

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;

 private:
  VexUnitEdit m_lengthA;
  VexUnitEdit m_lengthB;
};
