// The terminators page: the three terminators, their numbers and settings. Choosing the
// first terminator gives the second one the same.
#pragma once

#include "dimparpage.h"

class CDimParTerm : public CDimParPage {
 public:
  CDimParTerm();

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;
  void OnControlChange(int id) override;
};
