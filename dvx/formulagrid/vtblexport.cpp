// The engine's function that hands the table its listener, exported again unchanged by the
// table's module.
#include "drawcore/document_interfaces.h"

HRESULT VtblListenerInterface(IVexPersistManager* manager, IUnknown* table, CLSID clsid, REFIID iid, void** out,
                              LONG flags);

extern "C" VEX_DLLEXPORT HRESULT GetListenerInterface(IVexPersistManager* manager, IUnknown* table, CLSID clsid,
                                                      REFIID iid, void** out, LONG flags) {
  return VtblListenerInterface(manager, table, clsid, iid, out, flags);
}
