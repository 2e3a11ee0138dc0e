/*
 * Makes the verb command creatable with the open verb, -2, in place of the base's show verb.
 */
#include "doverbcmd.h"
#include "stampverbsids.h"

IMPLEMENT_VEX_COMMAND(OpenSymbolCMD, DoVerb4SymbolCMD, CLSID_OpenSymbolCMD, kOpenSymbolProgId)

namespace {
constexpr int kOpenVerb = -2;
}  // namespace

HRESULT OpenSymbolCMD::GetUndoTextId(int* id) {
  if (!id) return E_POINTER;
  *id = IDS_UNDO_SYMBOL_VERB;
  return S_OK;
}

int OpenSymbolCMD::GetVerb() { return kOpenVerb; }
