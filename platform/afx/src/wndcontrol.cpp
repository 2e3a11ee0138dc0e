// CWnd's calls to the ActiveX control of its window.
#include <cstdarg>

#include "afx/olecontrolsite.h"
#include "afx/oledispdriver.h"
#include "afx/wnd.h"
#include "com/ref.h"
#include "win/api.h"

namespace {

// The control's IDispatch, lent for one call; E_NOINTERFACE when the window holds no control.
HRESULT LendControlDispatch(HWND window, com::Ref<IDispatch>* dispatch) {
  // QueryInterface adds a reference, and the caller's Ref gives it back when the call is over.
  IUnknown* control = AfxGetControlUnknown(window);
  if (!control) return E_NOINTERFACE;
  return control->QueryInterface(IID_IDispatch, dispatch->put_void());
}

}  // namespace

// The site window is made first and subclassed afterwards, so this object sees only messages that
// come once the control exists. A null windowName leaves the window text alone.
BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  HWND window = AfxCreateControlSite(clsid, static_cast<int>(id), style, rect.left, rect.top, rect.right - rect.left,
                                     rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr);
  if (!window) return FALSE;
  if (windowName) ::SetWindowText(window, windowName);
  return SubclassWindow(window);
}

IUnknown* CWnd::GetControlUnknown() const { return AfxGetControlUnknown(m_hWnd); }

HRESULT CWnd::InvokeHelper(DISPID member, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo, ...) {
  com::Ref<IDispatch> dispatch;
  if (HRESULT hr = LendControlDispatch(m_hWnd, &dispatch); FAILED(hr)) return hr;
  // FALSE keeps the driver from releasing the pointer: the reference belongs to the Ref above, and
  // a second release would unbalance the count.
  COleDispatchDriver driver(dispatch.get(), FALSE);
  va_list arguments;
  // paramInfo describes the arguments that follow it, so the values passed must match it in number
  // and type; the compiler cannot check this.
  va_start(arguments, paramInfo);
  HRESULT hr = driver.InvokeHelperV(member, flags, returnType, result, paramInfo, arguments);
  va_end(arguments);
  return hr;
}

// Only the IDispatch is borrowed for the call; a window without a control gives E_NOINTERFACE and
// value is not touched.
HRESULT CWnd::GetProperty(DISPID member, VARTYPE type, void* value) const {
  com::Ref<IDispatch> dispatch;
  if (HRESULT hr = LendControlDispatch(m_hWnd, &dispatch); FAILED(hr)) return hr;
  COleDispatchDriver driver(dispatch.get(), FALSE);
  return driver.GetProperty(member, type, value);
}

HRESULT CWnd::SetProperty(DISPID member, VARTYPE type, ...) {
  com::Ref<IDispatch> dispatch;
  if (HRESULT hr = LendControlDispatch(m_hWnd, &dispatch); FAILED(hr)) return hr;
  COleDispatchDriver driver(dispatch.get(), FALSE);
  va_list arguments;
  // The value comes through the variable arguments and is promoted on the way: a short arrives as
  // an int and a float as a double. type must name what the caller really passed.
  va_start(arguments, type);
  HRESULT hr = driver.SetPropertyV(member, type, arguments);
  va_end(arguments);
  return hr;
}
