/*
 * Finds the objects the one-shot view commands work on, starting from the application service.
 * GetActiveViewAs fetches the active view through that service, and the host view and grid lookups
 * build on it. A failure is reported at the call that met it, and the callers above pass the code
 * on unreported.
 */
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
  // A success that brings no object is turned into E_FAIL, so callers may use the pointer after
  // checking the result alone.
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, reinterpret_cast<void**>(application));
  if (FAILED(hr)) return REPORT(hr);
  return *application ? S_OK : REPORT(E_FAIL);
}

// The application's active view, as the interface iid names.
HRESULT GetActiveViewAs(REFIID iid, void** view) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = GetApplicationService(application.put());
  // Already reported by GetApplicationService; reporting it here would record the same failure
  // twice.
  if (FAILED(hr)) return hr;
  return FAILED(hr = application->GetActiveView(iid, view)) ? REPORT(hr) : S_OK;
}
}  // namespace

HRESULT GetActiveHostView(IVexView** host) {
  *host = nullptr;
  com::Ref<IVexView> active;
  HRESULT hr = GetActiveViewAs(IID_IVexView, active.put_void());
  return FAILED(hr) ? hr : GetHostView(active.get(), host);
}

HRESULT RedrawView(IUnknown* view) {
  HRESULT hr = S_OK;
  auto display = COM_QUERY_AS(IVexViewDisplay, view, &hr);
  if (!display) return REPORT(hr);
  if (FAILED(hr = display->Redraw(nullptr, 0))) return REPORT(hr);
  return S_OK;
}

// Goes from the active sheet view to its settings and from there to the grid; *grid is null when a
// step before the last one fails.
HRESULT GetActiveGrid(IVexGridSettings** grid) {
  *grid = nullptr;
  com::Ref<IVexSheetView> sheetView;
  HRESULT hr = GetActiveViewAs(IID_IVexSheetView, sheetView.put_void());
  if (FAILED(hr)) return hr;
  auto settings = COM_QUERY_AS(IVexViewSettings, sheetView.get(), &hr);
  if (!settings) return REPORT(hr);
  if (FAILED(hr = settings->GetGridSettings(IID_IVexGridSettings, reinterpret_cast<void**>(grid)))) return REPORT(hr);
  return S_OK;
}
