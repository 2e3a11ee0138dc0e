#include "keycreat.h"

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "cmdframe/kalcommandimpl.h"

IMPLEMENT_KAL_COMMAND(CreatePermanentKeyspotCmd, VexMsgTarget, CLSID_CreatePermanentKeyspotCmd, kCreatorProgId)

CreatePermanentKeyspotCmd::~CreatePermanentKeyspotCmd() = default;

// A machine that cannot be made is a fatal resource error beside the report.
HRESULT CreatePermanentKeyspotCmd::CreatePermanent(IVexCommand** command) {
  HRESULT hr = VexCoCreateInstance(CLSID_VexKeyspotCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   reinterpret_cast<void**>(command), 1);
  if (FAILED(hr)) RCfatalerr(CLSID_VexKeyspotCmd, 0, hr, kSource, __LINE__);
  return hr;
}
