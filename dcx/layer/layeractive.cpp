// VexDllCommandActive of the layer bar's commands: one answer for all three. They need a
// view that shows a container; while the layer bar is shown they are checked.
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdviewshows.h"
#include "drawcore/mainframe.h"
#include "drawcore/views/commandstate.h"
#include "layerids.h"

#define VEX_SOURCE_PATH "dcx\\layer\\LAYERACTIVE"

namespace {

bool LayerBarShown() {
  VexMainFrame* frame = EngGetMainFrame();
  CControlBar* bar = frame ? frame->GetControlBar(kLayerBarId) : nullptr;
  return bar && (bar->GetStyle() & WS_VISIBLE) != 0;
}

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* object, REFCLSID, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  const HRESULT hr = CmdViewShowsContainer(object);
  if (FAILED(hr) && hr != E_NOINTERFACE) REPORT(hr);
  if (hr != S_OK) return kVexCommandDisabled;
  return LayerBarShown() ? kVexCommandEnabledChecked : kVexCommandEnabled;
}
