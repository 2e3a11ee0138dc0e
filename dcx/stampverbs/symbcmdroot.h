// The base of the one-shot symbol commands: they do their work in their first wake-up
// (GetProperties kVexOneShotCommand and 0, a null pointer unreported), take their texts from
// the module's resource library and name their undo step by GetUndoTextId.
#pragma once

#include <vector>

#include "basekit/usertext.h"
#include "cmdframe/kaloneshotcmd.h"
#include "com/ref.h"
#include "verbframe/vexmsgtarget.h"

class SymbolCommandRoot : public KalOneShotCommand<SymbolCommandRoot, VexMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(SymbolCommandRoot, "dcx\\stampverbs\\SYMBCMDROOT")

  static constexpr bool kPropertiesFailureReported = false;
  int GetResourceHandle(HINSTANCE* out) override;

  // ---- Own virtual operations in slot order ----------------------------------------------
  // The resource id of the command's undo text; the root has none (E_NOTIMPL).
  virtual HRESULT GetUndoTextId(int* id);

  // The undo text loaded from the module's resource library: E_FAIL when it cannot be
  // loaded, E_OUTOFMEMORY when the text cannot hold it, else GetUndoTextId's answer.
  HRESULT LoadUndoText(GUserText& text);

 protected:
  // The selected elements that answer iid, in the order selected (each with a reference).
  std::vector<com::Ref<IUnknown>> SelectedAnswering(REFIID iid) const;
};
