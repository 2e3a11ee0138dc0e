// A dialog built from a dialog template of a resource library: modeless (Create) or modal
// (DoModal). Headless, a modal dialog asks the session's scripted user: an answer for the
// dialog's template id fills the given controls, does its steps (grid gestures on lists,
// keys, presses, looks) and presses the given button unless a step ended the dialog; with no
// answer the user cancels. A press that leaves the dialog open (a value failed to
// validate) ends in a cancel too. Each modal dialog is recorded in the session's event
// log as Event{"dialog", text = caption, textId = template id, answer = result}, then each
// control (with an id) as Event{"dialogClosedControl", caption = template id, textId = the
// control id, text = its text}.
#pragma once

#include "afx/wnd.h"

namespace resfile {
struct Dialog;
}
namespace win {
struct SheetStep;
}

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  // Templates are looked up in AfxGetResourceHandle() unless an instance is given.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  CDialog(HINSTANCE resources, UINT templateId, CWnd* parent = nullptr);

  // Modeless: the dialog window, its controls, then OnInitDialog. FALSE when the template
  // is missing or a window could not be made.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(HINSTANCE resources, UINT templateId, CWnd* parent = nullptr);
  // Modal: the button that ended the dialog (IDOK, IDCANCEL, ...); -1 when it could not
  // be made.
  virtual INT_PTR DoModal();
  // Ends the dialog with a result: a modal dialog returns it from DoModal, a modeless one
  // is hidden.
  void EndDialog(int result);

  // Shows the members in the controls (UpdateData(FALSE)); TRUE.
  virtual BOOL OnInitDialog();
  // Reads and validates the controls; ends with IDOK only when that succeeded.
  virtual void OnOK();
  virtual void OnCancel();
  // A dialog asked to close is cancelled (IDCANCEL), not destroyed.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDTemplate = 0;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;
  HINSTANCE m_hResources = nullptr;  // null: AfxGetResourceHandle()
  const resfile::Dialog* m_pTemplate = nullptr;  // a layout of the library's own instead of a template id's
  int m_nModalResult = -1;           // -1 while a modal dialog runs

 protected:
  // What the scripted user does in the modal dialog: the dialog answer for its template
  // id fills the controls and presses the button.
  virtual void AnswerAsUser();
  // The modal dialog's record in the event log.
  virtual void RecordModalEnd(const CString& caption, int result);
  void RecordClosedControls() const;
  void Press(int button);
  LRESULT HandleInitDialog(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateWindowFromTemplate(DWORD style);
  void DoStep(const win::SheetStep& step);
  void PressKey(int vk);
  void Look(int id);
  bool modal_ = false;
};
