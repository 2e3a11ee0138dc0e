// A page of the symbol property sheet that keeps a bit per changed control (Mark) and, when
// the sheet applies, writes only what changed (Apply) and is unmodified afterwards.
#pragma once

#include "symbpage.h"

class EditSymbolProperties_ChangesPage : public EditSymbolProperties_Page {
 public:
  using EditSymbolProperties_Page::EditSymbolProperties_Page;

  void OnOK() override {
    if (m_nChanges == 0) return;
    Apply();
    m_nChanges = 0;
    SetModified(FALSE);
  }

 protected:
  virtual HRESULT Apply() = 0;
  void Mark(BYTE bit, bool changed) {
    m_nChanges = changed ? (m_nChanges | bit) : (m_nChanges & ~bit);
  }

  BYTE m_nChanges = 0;
};
