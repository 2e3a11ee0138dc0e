// The secondary units page: the same choices as the primary units for a second value, and
// the whole number the two units pages share.
#pragma once

#include "dimparpage.h"

class CDimParSecU : public CDimParPage {
 public:
  CDimParSecU();

  BOOL OnSetActive() override;

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;
  void OnControlChange(int id) override;

 private:
  // Both lists for the units that allow them; else decimals only, in decimal mode.
  void RefillPrecision();
  void OnUnitsChange();
  void OnPrecisionChange();
};
