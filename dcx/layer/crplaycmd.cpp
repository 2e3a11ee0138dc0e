/*
 * Creates the layer bar command in process from the layer module's file, giving the creator base
 * class the object to install; the caller receives the reference in command.
 */
#include "crplaycmd.h"

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"

IMPLEMENT_KAL_COMMAND(CreatePermanentLayerCmd, VexMsgTarget, CLSID_CreatePermanentLayerCmd, kCreatorProgId)

CreatePermanentLayerCmd::~CreatePermanentLayerCmd() = default;

// The bar command comes from the module file by name.
HRESULT CreatePermanentLayerCmd::CreatePermanent(IVexCommand** command) {
  return VexCoCreateInstanceWithDLL(CLSID_KalLayersCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                    kLayerModuleFile, reinterpret_cast<void**>(command), 1);
}
