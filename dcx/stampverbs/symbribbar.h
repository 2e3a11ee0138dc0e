// The bar of the symbol ribbon (plain bar 6019, id 59429): its idle update enables the create
// symbol button through the owning command; when its window goes, the command forgets it and
// leaves the command manager; its place is written to the registry before it goes.
#pragma once

#include "verbframe/vexownedbar.h"

class SymbolRibbonBarCMD;

class SymbolRibbonBar : public VexOwnedDialogBar<SymbolRibbonBarCMD> {
  DECLARE_DYNAMIC(SymbolRibbonBar)

 public:
  using VexOwnedDialogBar::VexOwnedDialogBar;

 protected:
  DECLARE_MESSAGE_MAP()
};
