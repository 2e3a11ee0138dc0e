// The parallel command: two lines picked one after the other are kept parallel.
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalPrlCmd : public KalPairCommand<KalPrlCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalPrlCmd, "dcx\\relater\\KALPRLCMD")

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_FIRST_LINE, IDS_PROMPT_SECOND_LINE, IDS_CANNOT_ADD};
  static constexpr UINT kUndoText = IDS_UNDO_PARALLEL;

  HRESULT SetFilterKinds();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
};
