// Converts the selected symbols to plain graphics: each is dissolved into copies of its
// elements and leaves the select set; what is no symbol stays selected, and so does a symbol
// whose symbol file cannot be read, the user told which file and why. The conversion runs
// from a message the command posts to its view at wake-up, once it has fully started, and is
// one undo step (19108).
#pragma once

#include "symbcmdroot.h"

class ConvertSymbolToGraphicCMD : public SymbolCommandRoot {
  DECLARE_VEX_COMMAND(ConvertSymbolToGraphicCMD)
  static constexpr char kSource[] = "dcx\\stampverbs\\CNVSYMCMD";

 public:
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  using SymbolCommandRoot::GetProperties;
  HRESULT GetUndoTextId(int* id) override;

 private:
  HRESULT Convert();
  HRESULT Dissolve(IUnknown* symbol);
  // Tells the user that the symbol's file could not be read, and why (the reading's error).
  void TellUnreadable(IUnknown* symbol, HRESULT why);
};
