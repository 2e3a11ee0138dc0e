// A page of the test command: a property page of the library that records in the session's
// event log what the sheet tells it (Event{"propsptTestPage", text = "TEMPLATE CALL"}, CALL
// one of init, setactive, killactive, ok, cancel, with " cancelled" appended while its
// cancelled flag is up), records the sheet's layout at OK (Event{"propsptTestLayout"}), can veto OK through the sibling query and can carry a help id. A snapping page records, when OK asks the pages, every
// control of every page that has a window: Event{"propsptTestControl", caption = the page's template id, textId =
// the control id, text = its text, answer = 1 when it is read-only, flags = a combo box's entry count},
// Event{"propsptTestEnabled", the same caption and textId, answer = 1 when it is enabled}, and for a
// grid control one Event{"propsptTestGridRow", textId = the row, text = its cells joined by "|",
// answer = 1 when it is selected} per row, and Event{"propsptTestGridFont", text = the grid font's
// face, answer = its size in ten-thousandths of a point}.
#pragma once

#include "afx/pagecontrols.h"
#include "propspt/kalprpg.h"

class PropTestPage : public CKalPropertyPage {
 public:
  PropTestPage(UINT templateId, UINT helpId, BOOL veto);
  // A page made through the library page's run-time class, shown with templateId.
  static CKalPropertyPage* FromRuntimeClass(UINT templateId);
  void SetSnapping() { m_bSnap = TRUE; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Record(const char* call) const;
  void RecordLayout() const;
  void RecordControls() const;
  static void RecordGridRows(HWND control, UINT templateId);
  static void RecordControl(const PageControl& control, UINT templateId);
  static void RecordGridFont(IUnknown* control, UINT templateId);
  BOOL m_bVeto;
  BOOL m_bSnap = FALSE;
};
