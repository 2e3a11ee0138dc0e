// Opens the symbol property sheet of stampdialogs on the first selected symbol; the sheet
// keeps its own undo step. Nothing opens without a selected symbol.
#pragma once

#include "symbcmdroot.h"

class EditSymbolPropertiesCMD : public SymbolCommandRoot {
  DECLARE_VEX_COMMAND(EditSymbolPropertiesCMD)
  static constexpr char kSource[] = "dcx\\stampverbs\\EDSYMPROPCMD";

 public:
  HRESULT WakeUp(LONG flags) override;
  HRESULT GetUndoTextId(int* id) override;
};
