// Every command of the module is enabled and shown without a check mark, whatever the
// engine asks about.
#include "drawcore/views/commandstate.h"

extern "C" VEX_DLLEXPORT LONG VexDllCommandActive(IUnknown* application, IUnknown* document, IUnknown* view,
                                                  REFCLSID clsid, LPCOLESTR arguments, LONG menuId, LONG reserved1,
                                                  LONG reserved2, LONG reserved3) {
  return kVexCommandEnabled;
}
