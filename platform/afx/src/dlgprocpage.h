// A property page driven by a dialog procedure (afx/shellext.h, CreatePropertySheetPage).
#pragma once

#include "afx/shellext.h"

class CDialogProcPage final : public CPropertyPage {
 public:
  explicit CDialogProcPage(const PROPSHEETPAGE& description);
  // The owner hears PSPCB_RELEASE; the window goes with the page.
  ~CDialogProcPage() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnApply() override;

 private:
  // Sends the sheet's notification to the procedure; its DWLP_MSGRESULT answer.
  LRESULT Notify(UINT code);
};
