// VexDllCommandActive of the navigation commands: every command needs a view that answers
// the navigation interface; previous view needs a remembered view; the grid toggles are
// checked while their flag is exactly -1. Any failure before the answer is known disables.
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "onestep.h"
#include "panzoomids.h"

#define VEX_SOURCE_PATH "dcx\\panzoom\\PANZOOMACTIVE"

namespace {

// The checked bit for a grid toggle whose flag is -1; a failure is reported and leaves the
// answer enabled.
LONG GridState(REFCLSID clsid) {
  com::Ref<IVexGridSettings> grid;
  if (FAILED(GetActiveGrid(grid.put()))) return kVexCommandEnabled;
  SHORT on = 0;
  HRESULT hr = clsid == CLSID_GridDisplayCmd ? grid->GetDisplay(&on) : grid->GetSnap(&on);
  if (FAILED(hr)) return REPORT(hr), kVexCommandEnabled;
  return on == -1 ? kVexCommandEnabledChecked : kVexCommandEnabled;
}

}  // namespace

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown* application, IUnknown* document, IUnknown* view,
                                                  REFCLSID clsid, LPCOLESTR arguments, LONG menuId, LONG reserved1,
                                                  LONG reserved2, LONG reserved3) {
  if (!view) return kVexCommandDisabled;
  HRESULT hr = S_OK;
  auto shown = COM_QUERY_AS(IVexView, view, &hr);
  if (!shown) return REPORT(hr), kVexCommandDisabled;
  LONG kind = 0;
  com::Ref<IUnknown> frame;
  if (FAILED(hr = shown->GetHostFrame(&kind, frame.put()))) return REPORT(hr), kVexCommandDisabled;
  auto manip = COM_QUERY_AS(IVexViewManip2, kind == kVexHostedInFrame && frame ? frame.get() : view);
  if (!manip) return kVexCommandDisabled;
  if (clsid == CLSID_PrevView) return manip->RememberedViews() != 0 ? kVexCommandEnabled : kVexCommandDisabled;
  if (clsid == CLSID_GridDisplayCmd || clsid == CLSID_GridSnapCmd) return GridState(clsid);
  return kVexCommandEnabled;
}
