// The gaps page: eleven plain numbers.
#pragma once

#include "dimparpage.h"

class CDimParGaps : public CDimParPage {
 public:
  CDimParGaps();

 protected:
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;
};
