// Runs an OLE verb on every selected symbol in one named undo step (19109): open (-2) or show
// (-1, the base's verb).
#pragma once

#include "symbcmdroot.h"

class DoVerb4SymbolCMD : public SymbolCommandRoot {
  DECLARE_DYNAMIC(DoVerb4SymbolCMD)
  static constexpr char kSource[] = "dcx\\stampverbs\\DOVERBCMD";

 public:
  HRESULT WakeUp(LONG flags) override;

  // ---- Own virtual operations in slot order, after GetUndoTextId ---------------------------
  virtual int GetVerb();

 private:
  HRESULT RunVerbOnSelection();
};

class OpenSymbolCMD : public DoVerb4SymbolCMD {
  DECLARE_VEX_COMMAND(OpenSymbolCMD)

 public:
  HRESULT GetUndoTextId(int* id) override;
  int GetVerb() override;
};

class EditSymbolCMD : public DoVerb4SymbolCMD {
  DECLARE_VEX_COMMAND(EditSymbolCMD)

 public:
  HRESULT GetUndoTextId(int* id) override;
  int GetVerb() override;
};
