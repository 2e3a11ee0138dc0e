#include "fitview.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "panzoomids.h"

IMPLEMENT_VEX_COMMAND(FitView, VexMsgTarget, CLSID_FitView, kFitViewProgId)

FitView::FitView() = default;

FitView::~FitView() = default;

HRESULT FitView::WakeUp(LONG flags) {
  com::Ref<IVexView> host;
  HRESULT hr = GetActiveHostView(host.put());
  if (FAILED(hr)) return hr;
  auto manip = COM_QUERY_AS(IVexViewManip2, host.get(), &hr);
  if (!manip) return REPORT(hr);
  manip->RememberView();
  if (FAILED(hr = manip->Fit())) return REPORT(hr);
  return RedrawView(host.get());
}
