// The concentric command ("Con_Command"): two circles, ellipses or arcs picked one after the
// other keep one centre.
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalConCmd : public KalPairCommand<KalConCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalConCmd, "dcx\\relater\\KALCONCMD")

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_FIRST_ROUND, IDS_PROMPT_SECOND_ROUND, IDS_CANNOT_ADD};
  static constexpr UINT kUndoText = IDS_UNDO_CONCENTRIC;

  // Both picks take ellipses (circles among them) and arcs.
  HRESULT SetFilterKinds();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
};
