// The wrapper of the browser control hosted in the symbol browser bar: its members called by
// dispatch id. A failing call answers its failure, which the bar ignores as a browser's
// exceptions are ignored.
#pragma once

#include <string>

#include "afx/oledispdriver.h"

class CWebBrowser : public COleDispatchDriver {
 public:
  // Takes the control of the site window (FALSE when the window hosts none).
  BOOL AttachSite(HWND site);
  HRESULT Navigate(const std::wstring& url);
  HRESULT GoBack();
  HRESULT GoForward();
  HRESULT Refresh();
  HRESULT Stop();
  std::wstring GetLocationName();
  HRESULT SetHeight(long height);
  HRESULT SetWidth(long width);
};
