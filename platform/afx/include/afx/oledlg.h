// The class library's insert-object dialog: the user chooses a new object of an insertable
// class (classes registered with an "Insertable" key, by their user type) or a file to
// embed or link. Its layout is the library's own, template id kInsertObjectDialogId, with
// the standard control ids below; headless it asks the scripted user like every modal
// dialog (`answer dialog 1000 set 2101 1 set 2106 "C:\\a.png" set 2102 0 press 1`).
// The request's hook sees every message the dialog gets before the dialog does; a hook that
// answers TRUE keeps the message from the dialog.
#pragma once

#include <vector>

#include "afx/dialog.h"

constexpr UINT kInsertObjectDialogId = 1000;
constexpr int IDC_IO_CREATENEW = 2100;
constexpr int IDC_IO_CREATEFROMFILE = 2101;
constexpr int IDC_IO_LINKFILE = 2102;
constexpr int IDC_IO_OBJECTTYPELIST = 2103;
constexpr int IDC_IO_DISPLAYASICON = 2104;
constexpr int IDC_IO_CHANGEICON = 2105;
constexpr int IDC_IO_FILE = 2106;

// Request flags.
constexpr DWORD IOF_SELECTCREATENEW = 0x2;
constexpr DWORD IOF_SELECTCREATEFROMFILE = 0x4;
constexpr DWORD IOF_CHECKLINK = 0x8;
constexpr DWORD IOF_DISABLEDISPLAYASICON = 0x400;

using LPFNOLEUIHOOK = UINT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The request record: what the dialog starts from and, after OK, what the user chose.
struct OLEUIINSERTOBJECT {
  DWORD dwFlags = 0;
  HWND hWndOwner = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  CLSID clsid{};                      // the chosen class (create new)
  LPSTR lpszFile = nullptr;           // the chosen file, narrow text (the caller's buffer)
  UINT cchFile = 0;
  UINT cClsidExclude = 0;             // classes left out of the object type list
  const CLSID* lpClsidExclude = nullptr;
};

class COleInsertDialog : public CDialog {
 public:
  explicit COleInsertDialog(DWORD flags = IOF_SELECTCREATENEW, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The hook first, then the dialog.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The classes the object type list shows, in its order.
  const std::vector<CLSID>& ListedClasses() const { return m_listed; }

  OLEUIINSERTOBJECT m_io;

 private:
  bool Excluded(const CLSID& clsid) const;
  std::vector<CLSID> m_listed;
};
