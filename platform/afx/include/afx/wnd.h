// A window object over a window handle of the platform. A CWnd attached to a handle
// (Create, Attach, SubclassWindow) receives the window's messages through WindowProc,
// which runs the message map and passes what the map leaves to the window's previous
// procedure. Handles without a CWnd of their own get a temporary one from FromHandle,
// valid while the window exists; for a control it is an object of the control's wrapper
// class (CEdit, CButton, CComboBox, CListBox, CStatic).
#pragma once

#include "afx/cmdtarget.h"
#include "afx/cstring.h"
#include "afx/msgmap.h"
#include "afx/point.h"
#include "afx/rect.h"
#include "win/api.h"

class CDataExchange;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  explicit CWnd(IUnknown* outer);
  // Destroys the window when it still exists.
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }  // NOLINT

  // The object of a handle: its own when it has one, else a temporary one; null for null.
  static CWnd* FromHandle(HWND hwnd);
  // Only the object a handle was attached to; null when none.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Binds the object to an existing window without taking over its messages.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Binds the object to an existing window and routes its messages through this object.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creates the window; className null or empty makes a plain window of the class library.
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // Messages: WindowProc runs the message map, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being handled now.
  LRESULT Default();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // WM_COMMAND: routes (id, notification code) through OnCmdMsg.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_DRAWITEM and WM_MEASUREITEM that the window's message map leaves are reflected to the
  // object of the control they are about (OnChildNotify).
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // A message a control sent its parent about itself, handed back to the control's own
  // object: TRUE when it took it, its answer in *result. Nothing is taken here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // After the window is gone and the object detached; the place to delete a heap object.
  virtual void PostNcDestroy();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // An ActiveX control's window (afx/olecontrolsite.h): CreateControl makes the control of
  // clsid in a new site window of parent (this object then owns the window); FALSE when the
  // class cannot be made, answers no IDispatch or the window cannot be made. Its object
  // (no reference added; null for any other window) and its members by dispatch id, as
  // COleDispatchDriver calls them.
  BOOL CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  IUnknown* GetControlUnknown() const;
  HRESULT InvokeHelper(DISPID member, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo, ...);
  HRESULT GetProperty(DISPID member, VARTYPE type, void* value) const;
  HRESULT SetProperty(DISPID member, VARTYPE type, ...);

  // Relations and state.
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  // A message box owned by this window (none when it has no window, as for a command
  // object): the recorded win::MessageBox with type as its style; a null caption shows
  // none. Answers the button the user chose.
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) const;
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  // Centres the window on alternateOwner, else on its parent (a child) or owner, else on the
  // screen, keeping it inside the screen (a child: inside its parent's client area).
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void ClientToScreen(LPPOINT point) const;
  void ScreenToClient(LPPOINT point) const;
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Data exchange between the controls and the object's members (DoDataExchange):
  // TRUE reads the controls into the members and validates; FALSE shows the members.
  // FALSE when a value failed to convert or validate.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);
  // Updates the state of the child controls through CN_UPDATE_COMMAND_UI handlers of
  // target; controls without a handler are disabled when disableIfNoHandler.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

 protected:
  // The handlers that ON_WM_* entries name; each passes the message to Default.
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  void OnParentNotify(UINT message, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  friend LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnNcDestroy();
  WNDPROC superProc_ = nullptr;  // the window's procedure before this object took it over
  MSG currentMsg_{};             // the message WindowProc handles now (for Default)
};

// The window procedure of every window with a CWnd of its own.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The class name of plain class-library windows and dialogs.
LPCWSTR AfxWndClassName();
