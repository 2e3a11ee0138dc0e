// A page of the symbol property sheet that keeps a bit per changed control (Mark) and, when
// the sheet applies, writes only what changed (Apply) and is unmodified afterwards. A notice
// the page names as a change (IsChangeNotice) is handled here: while the page is shown its
// control's bit is marked again (MarkControl) and the page is modified while any bit is set.
#pragma once

#include "symbpage.h"

class EditSymbolProperties_ChangesPage : public EditSymbolProperties_Page {
 public:
  using EditSymbolProperties_Page::EditSymbolProperties_Page;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (!IsChangeNotice(id, HIWORD(wParam))) return EditSymbolProperties_Page::OnCommand(wParam, lParam);
    if (!IsWindowVisible()) return TRUE;
    MarkControl(id);
    SetModified(m_nChanges != 0);
    return TRUE;
  }

  void OnOK() override {
    if (m_nChanges == 0) return;
    Apply();
    m_nChanges = 0;
    SetModified(FALSE);
  }

 protected:
  virtual HRESULT Apply() = 0;
  virtual bool IsChangeNotice(int id, UINT code) const = 0;
  // Sets or clears the bit of the control that changed, comparing it with the value read.
  virtual void MarkControl(int id) = 0;
  void Mark(BYTE bit, bool changed) {
    m_nChanges = changed ? (m_nChanges | bit) : (m_nChanges & ~bit);
  }

  BYTE m_nChanges = 0;
};
