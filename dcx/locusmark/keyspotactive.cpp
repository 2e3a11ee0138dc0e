// VexDllCommandActive of the drafting machine's commands: one answer for all four. They
// need a view that shows a container; with the machine installed they are checked.
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdviewshows.h"
#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "prefkeeper/prefschange.h"

#define VEX_SOURCE_PATH "dcx\\locusmark\\KEYSPOTACTIVE"

namespace {

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown*, IUnknown*, IUnknown* object, REFCLSID, LPCOLESTR, LONG,
                                                  LONG, LONG, LONG) {
  HRESULT hr = CmdViewShowsContainer(object);
  if (FAILED(hr)) REPORT(hr);
  if (hr != S_OK) return kVexCommandDisabled;
  int installed = 0;
  if (FAILED(hr = KalPrefsPrecision().GetInstallFlag(&installed))) return REPORT(hr), kVexCommandEnabled;
  return installed ? kVexCommandEnabledChecked : kVexCommandEnabled;
}
