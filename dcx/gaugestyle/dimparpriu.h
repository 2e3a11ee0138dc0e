// The primary units page: units, precision, texts and options of the main value, and the
// format and precision of angles. The precision lists follow the units and the angle format.
#pragma once

#include "dimparpage.h"

class CDimParPriU : public CDimParPage {
 public:
  CDimParPriU();

  // The lists are brought up to date with the values other pages may have changed.
  BOOL OnSetActive() override;

 protected:
  HRESULT SetUp() override;
  void Exchange(CDataExchange* dx) override;
  int EntryOfControl(int id) const override;
  void OnControlChange(int id) override;

 private:
  bool Applies(int entry) const { return !m_pMask || m_pMask->entry[entry].applies; }
  void ExchangeRadios(CDataExchange* dx);
  void ExchangeAnglePrecision(CDataExchange* dx);
  HRESULT FillAngleList(BOOL decimalsOnly);
  void OnUnitsChange();
  void OnPrecisionChange();
  void OnAngleFormatChange();
  void OnAnglePrecisionChange();
};
