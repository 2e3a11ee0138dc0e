/*
 * Makes the base's show verb a creatable command by adding a class id and undo text.
 */
#include "doverbcmd.h"
#include "stampverbsids.h"

IMPLEMENT_VEX_COMMAND(EditSymbolCMD, DoVerb4SymbolCMD, CLSID_EditSymbolCMD, kEditSymbolProgId)

HRESULT EditSymbolCMD::GetUndoTextId(int* id) {
  if (!id) return E_POINTER;
  *id = IDS_UNDO_SYMBOL_VERB;
  return S_OK;
}

int EditSymbolCMD::GetVerb() { return DoVerb4SymbolCMD::GetVerb(); }
