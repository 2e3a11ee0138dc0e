/*
 * Records the layer picked in the combo, and exchanges values once the base class accepts leaving
 * the page.
 */
#include "propspt/kalinfopg.h"

void CKalElementInfoPage::OnLayerSelChange() {
  m_layers.OnSelChange();
  m_strLayer = m_layers.Chosen();
}

BOOL CKalElementInfoPage::OnKillActive() {
  const BOOL passed = CKalPropertyPage::OnKillActive();
  if (!passed) return passed;
  SetFocus();
  ExchangeValues(FALSE);
  return passed;
}
