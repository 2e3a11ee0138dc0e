#include "prevview.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "panzoomids.h"

IMPLEMENT_VEX_COMMAND(PrevView, VexMsgTarget, CLSID_PrevView, kPrevViewProgId)

PrevView::PrevView() = default;

PrevView::~PrevView() = default;

HRESULT PrevView::WakeUp(LONG flags) {
  com::Ref<IVexView> host;
  HRESULT hr = GetActiveHostView(host.put());
  if (FAILED(hr)) return hr;
  auto manip = COM_QUERY_AS(IVexViewManip2, host.get(), &hr);
  if (!manip) return REPORT(hr);
  if (FAILED(hr = manip->PreviousView())) return REPORT(hr);
  return RedrawView(host.get());
}
