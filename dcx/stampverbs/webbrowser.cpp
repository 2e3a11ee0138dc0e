/*
 * Calls a browser control through the IDispatch that AttachSite hands to the base class; each
 * other method becomes one invoke or property access on it. Results go back as HRESULTs, except in
 * GetLocationName, which answers an empty text on failure.
 */
#include "webbrowser.h"

#include "afx/olecontrolsite.h"
#include "browserctl/browserctl.h"
#include "com/bstr.h"

BOOL CWebBrowser::AttachSite(HWND site) {
  IUnknown* control = site ? AfxGetControlUnknown(site) : nullptr;
  LPDISPATCH dispatch = nullptr;
  if (!control || FAILED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return FALSE;
  // The reference gained from QueryInterface passes to the driver here, so this method does not
  // release it.
  AttachDispatch(dispatch);
  return TRUE;
}

HRESULT CWebBrowser::Navigate(const std::wstring& url) {
  static const BYTE params[] = VTS_BSTR;
  return InvokeHelper(kBrowserNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr, params, url.c_str());
}

HRESULT CWebBrowser::GoBack() { return InvokeHelper(kBrowserGoBack, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

HRESULT CWebBrowser::GoForward() {
  return InvokeHelper(kBrowserGoForward, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

HRESULT CWebBrowser::Refresh() { return InvokeHelper(kBrowserRefresh, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

HRESULT CWebBrowser::Stop() { return InvokeHelper(kBrowserStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

std::wstring CWebBrowser::GetLocationName() {
  BSTR name = nullptr;
  if (FAILED(GetProperty(kBrowserLocationName, VT_BSTR, &name))) return {};
  // A null BSTR stands for an empty text, and a wstring must not be built from null.
  std::wstring text = name ? name : L"";
  SysFreeString(name);
  return text;
}

HRESULT CWebBrowser::SetHeight(long height) { return SetProperty(kBrowserHeight, VT_I4, height); }

HRESULT CWebBrowser::SetWidth(long width) { return SetProperty(kBrowserWidth, VT_I4, width); }
