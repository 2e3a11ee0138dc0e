// VexDllCommandActive of the drafting machine's commands: one answer for all four. They
// need a view that shows a container; with the machine installed they are checked.
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "prefkeeper/prefschange.h"

namespace {

constexpr char kSource[] = "dcx\\locusmark\\KEYSPOTACTIVE";

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* object, REFCLSID, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  if (!object) return kVexCommandDisabled;
  com::Ref<IVexView> view;
  HRESULT hr = object->QueryInterface(IID_IVexView, view.put_void());
  if (FAILED(hr)) return REPORT(hr), kVexCommandDisabled;
  com::Ref<IUnknown> container;
  hr = view->GetContainer(IID_IUnknown, container.put_void());
  if (!container) {
    if (FAILED(hr) && hr != E_FAIL) REPORT(hr);
    return kVexCommandDisabled;
  }
  int installed = 0;
  if (FAILED(hr = KalPrefsPrecision().GetInstallFlag(&installed))) return REPORT(hr), kVexCommandEnabled;
  return installed ? kVexCommandEnabledChecked : kVexCommandEnabled;
}
