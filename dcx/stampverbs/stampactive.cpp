// VexDllCommandActive of the symbol commands: the bar commands are checked while their bar
// shows; the conversion needs exactly one selected symbol shown at its own size; every other
// command is always available.
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/mainframe.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "stampverbsids.h"
#include "verbframe/vexdialogbar.h"
#include "verbframe/vexselectsetwalk.h"

#define VEX_SOURCE_PATH "dcx\\stampverbs\\STAMPACTIVE"

namespace {

// The first bar of the main frame with that id that passes the test: 3 when it shows, 1
// when hidden or when there is none.
template <class Kind>
LONG BarState(UINT id, Kind isKind) {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return kVexCommandEnabled;
  for (CControlBar* bar : frame->ControlBars()) {
    if (bar->GetDlgCtrlID() != static_cast<int>(id) || !isKind(bar)) continue;
    return (bar->GetStyle() & WS_VISIBLE) ? kVexCommandEnabledChecked : kVexCommandEnabled;
  }
  return kVexCommandEnabled;
}

HRESULT SelectSetOfActiveDocument(com::Ref<IVexSelectSet>* selectSet) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (SUCCEEDED(hr)) hr = application->GetSelectSet(IID_IVexSelectSet, selectSet->put_void());
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// One selected element, a symbol shown at scale 1.
LONG ConvertState() {
  com::Ref<IVexSelectSet> selectSet;
  if (FAILED(SelectSetOfActiveDocument(&selectSet))) return kVexCommandDisabled;
  LONG count = 0;
  HRESULT hr = selectSet->GetCount(&count);
  if (FAILED(hr)) return REPORT(hr), kVexCommandDisabled;
  if (count != 1) return kVexCommandDisabled;
  const com::Ref<IUnknown> only = VexFirstSelected(selectSet.get());
  if (!only) return REPORT(E_FAIL), kVexCommandDisabled;
  if (!COM_QUERY_AS(IVexSymbol, only.get())) return kVexCommandDisabled;
  auto scale = COM_QUERY_AS(IVexSymbolScale, only.get(), &hr);
  double value = 0.0;
  if (!scale || FAILED(hr = scale->GetScale(&value))) return REPORT(hr), kVexCommandDisabled;
  return value == 1.0 ? kVexCommandEnabled : kVexCommandDisabled;
}

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown*, REFCLSID clsid, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  if (clsid == CLSID_SymbolRibbonBarCMD)
    return BarState(kSymbolRibbonBarId, [](CControlBar* bar) { return bar->IsKindOf(RUNTIME_CLASS(VexDialogBar)); });
  if (clsid == CLSID_SymbolBrowseBar)
    return BarState(kSymbolBrowserBarId, [](CControlBar* bar) { return bar->IsKindOf(RUNTIME_CLASS(CDialogBar)); });
  if (clsid == CLSID_ConvertSymbolToGraphicCMD) return ConvertState();
  return kVexCommandEnabled;
}
