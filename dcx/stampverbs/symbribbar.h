// The bar of the symbol ribbon (plain bar 6019, id 59429): its idle update enables the create
// symbol button through the owning command; when its window goes, the command forgets it and
// leaves the command manager; its place is written to the registry before it goes.
#pragma once

#include "verbframe/vexdialogbar.h"

class SymbolRibbonBarCMD;

class SymbolRibbonBar : public VexDialogBar {
  DECLARE_DYNAMIC(SymbolRibbonBar)

 public:
  explicit SymbolRibbonBar(SymbolRibbonBarCMD* owner) : m_pOwner(owner) {}
  ~SymbolRibbonBar() override;
  // The owning command lets go of the bar (it deletes the bar itself).
  void Disown() { m_pOwner = nullptr; }

 protected:
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  SymbolRibbonBarCMD* m_pOwner;
};
