// VexDllCommandActive of the layer bar's commands: one answer for all three. They need a
// view that shows a container; while the layer bar is shown they are checked.
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "layerids.h"

namespace {

constexpr char kSource[] = "dcx\\layer\\LAYERACTIVE";

bool LayerBarShown() {
  VexMainFrame* frame = EngGetMainFrame();
  CControlBar* bar = frame ? frame->GetControlBar(kLayerBarId) : nullptr;
  return bar && (bar->GetStyle() & WS_VISIBLE) != 0;
}

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* object, REFCLSID, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  if (!object) return kVexCommandDisabled;
  com::Ref<IVexView> view;
  HRESULT hr = object->QueryInterface(IID_IVexView, view.put_void());
  if (FAILED(hr)) return kVexCommandDisabled;
  com::Ref<IUnknown> container;
  hr = view->GetContainer(IID_IUnknown, container.put_void());
  if (!container) {
    if (FAILED(hr) && hr != E_FAIL) REPORT(hr);
    return kVexCommandDisabled;
  }
  return LayerBarShown() ? kVexCommandEnabledChecked : kVexCommandEnabled;
}
