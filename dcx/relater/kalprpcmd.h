// The perpendicular command: a line, then a line, arc, circle, ellipse or curve, kept
// perpendicular (a line and a circle or arc: the line passes through the centre).
#pragma once

#include "kalpaircmd.h"
#include "relaterids.h"

class KalPrpCmd : public KalPairCommand<KalPrpCmd> {
  DECLARE_KAL_PAIR_COMMAND(KalPrpCmd, "dcx\\relater\\KALPRPCMD")

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kPrompts[] = {IDS_PROMPT_PERPENDICULAR_FIRST, IDS_PROMPT_PERPENDICULAR_SECOND, IDS_CANNOT_ADD};
  static constexpr UINT kUndoText = IDS_UNDO_PERPENDICULAR;

  // The first pick takes lines only; once it is made, five kinds.
  HRESULT SetFilterKinds();
  // A click that finds nothing only lets the picked graphic go.
  HRESULT TakePick();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
};
