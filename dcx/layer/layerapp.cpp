// The module's application object: the layer bar needs the drafting resource library and
// the layers dialog of tiergroups, which it imports by number; without either the module
// does not load.
#include "cmdframe/cmdmoduleapp.h"
#include "layerids.h"
#include "layerimports.h"
#include "win/api.h"

CCmdModuleApp theApp(kLayerResources);

FARPROC g_invokeLayersDialog = nullptr;
VEX_IMPORT_ORDINALS({L"TIERGROUPS.DCX", 4, &g_invokeLayersDialog})

int InvokeLayersDialog(HINSTANCE resources, IUnknown* document, IUnknown* view) {
  using Dialog = int (*)(HINSTANCE, IUnknown*, IUnknown*);
  return reinterpret_cast<Dialog>(g_invokeLayersDialog)(resources, document, view);
}
