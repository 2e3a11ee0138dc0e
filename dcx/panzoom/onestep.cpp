#include "onestep.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/preview_interfaces.h"
#include "viewrtns.h"

#define VEX_SOURCE_PATH "dcx\\panzoom\\ONESTEP"

namespace {

HRESULT GetApplicationService(IVexApplicationService** application) {
  *application = nullptr;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(application));
  if (FAILED(hr)) return REPORT(hr);
  return *application ? S_OK : REPORT(E_FAIL);
}
}  // namespace

HRESULT GetActiveHostView(IVexView** host) {
  *host = nullptr;
  com::Ref<IVexApplicationService> application;
  HRESULT hr = GetApplicationService(application.put());
  if (FAILED(hr)) return hr;
  com::Ref<IVexView> active;
  if (FAILED(hr = application->GetActiveView(IID_IVexView, active.put_void()))) return REPORT(hr);
  return GetHostView(active.get(), host);
}

HRESULT RedrawView(IUnknown* view) {
  HRESULT hr = S_OK;
  auto display = COM_QUERY_AS(IVexViewDisplay, view, &hr);
  if (!display) return REPORT(hr);
  if (FAILED(hr = display->Redraw(nullptr, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT GetActiveGrid(IVexGridSettings** grid) {
  *grid = nullptr;
  com::Ref<IVexApplicationService> application;
  HRESULT hr = GetApplicationService(application.put());
  if (FAILED(hr)) return hr;
  com::Ref<IVexSheetView> sheetView;
  if (FAILED(hr = application->GetActiveView(IID_IVexSheetView, sheetView.put_void()))) return REPORT(hr);
  auto settings = COM_QUERY_AS(IVexViewSettings, sheetView.get(), &hr);
  if (!settings) return REPORT(hr);
  if (FAILED(hr = settings->GetGridSettings(IID_IVexGridSettings, reinterpret_cast<void**>(grid)))) return REPORT(hr);
  return S_OK;
}
