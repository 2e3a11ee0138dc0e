// The symbol browser bar (template 130, id 59431): a dockable bar beside the document
// windows whose browser control shows a folder of symbol files, with back, forward, stop,
// refresh, home and folder-pick buttons and an address field. The home folder comes from
// the "Browse-Home" preference; Enter or Tab in the address field goes there.
#pragma once

#include <string>

#include "afx/eventsink.h"
#include "control/basedialogbar.h"
#include "webbrowser.h"

class CBrowseDialogBar : public CBaseDialogBar {
  DECLARE_DYNAMIC(CBrowseDialogBar)

 public:
  CBrowseDialogBar() = default;
  ~CBrowseDialogBar() override;

  // The bar from the template of resources, its browser at the home folder (c:\ when the
  // preference cannot be read, the home button then disabled). FALSE when the bar cannot be
  // made. The user may resize the bar, and it stretches along the side it is docked on.
  BOOL Create(HINSTANCE resources, CWnd* parent, UINT templateId, UINT style, UINT id);
  BOOL PreTranslateMessage(MSG* message) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;

  // Goes to the address field's text.
  void NavigateToAddress();

  // The control a tip is shown for at point (client coordinates): 0 with its id, else -1 with
  // the id -1 (no control there), -2 (the point is off the bar), -3 (another window of the
  // frame holds the mouse) or -5 (the frame is disabled).
  virtual int HitTestToolTip(CPoint point, int* id) const;
  // The first button or the address field whose rectangle holds point (screen coordinates):
  // its id and window; -1 for none.
  virtual int OnCmdHitTest(CPoint point, CWnd** window) const;
  // The control's tip is the second line of the text of its id (asked for later when there
  // is none); the tool is the control's window.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

 protected:
  void OnBack();
  void OnForward();
  void OnRefresh();
  void OnStop();
  void OnHome();
  void OnPickFolder();
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnSize(UINT type, int cx, int cy);
  void OnNavigateComplete(LPCWSTR address);
  void OnTitleChange(LPCWSTR title);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  void Navigate(const std::wstring& address);
  void ShowAddress(const std::wstring& address);
  void LayOutBrowser(int cx, int cy);

  CWebBrowser m_browser;
  HWND m_hBrowser = nullptr;
  bool m_bResizeEnabled = false;
  int m_nHeaderHeight = 0;
  CSize m_dockedSize{0, 0};
  bool m_bNavigated = false;
  bool m_bHomeAvailable = false;
};
