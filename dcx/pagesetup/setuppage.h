// What every page of the sheet setup sheet shares: the record the sheet edits, given to the
// page before the sheet shows it.
#pragma once

#include "propspt/kalprpg.h"
#include "setuprec.h"

class CSetupPage : public CKalPropertyPage {
 public:
  explicit CSetupPage(UINT templateId) : CKalPropertyPage(templateId) {}
  void SetRecord(SheetSetupRecord* record) { m_pRecord = record; }

 protected:
  SheetSetupRecord* m_pRecord = nullptr;
};
