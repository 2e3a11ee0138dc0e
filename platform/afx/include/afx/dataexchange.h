// Data exchange between the controls of a dialog (or bar) and its members: the DDX_
// routines move one value each way, the DDV_ routines validate a value read from a
// control. A value that does not convert or validate is reported to the user (a message
// box) and fails the whole exchange: later routines of the same exchange do nothing and
// UpdateData answers FALSE.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  BOOL m_bFail = FALSE;
  int m_idLastControl = 0;  // the control the last routine exchanged

  // The control of an id (and it becomes the last one); null, failing the exchange, when
  // the dialog has no such control.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Tells the user what is wrong with the last control's value and fails the exchange.
  void Fail(const wchar_t* message = nullptr);
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons starting at id: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The selected entry of a combo box or list box: its index (-1 none) or its text.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// A trackbar's position.
void DDX_Slider(CDataExchange* dx, int id, int& position);
// Binds a wrapper object to the control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double minValue, double maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
