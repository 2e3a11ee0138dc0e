// The properties command of boundary fills: a one-shot command that opens the properties
// sheet with the fill page for the selected fills, inside one undo step kept after OK and
// taken back otherwise. A selection without fills opens nothing.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "afx/dialog.h"
#include "surveyorids.h"
#include "verbframe/kalmsgtarget.h"

class KalPropertiesBoundaryFill : public KalOneShotCommand<KalPropertiesBoundaryFill, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalPropertiesBoundaryFill, KalMsgTarget, "dcx\\surveyor\\kalpropfill")

 public:
  HRESULT WakeUp(LONG flags) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_FILL_PROPERTIES;

  // How many selected elements are boundary fills.
  HRESULT CountFills(LONG* fills);
  INT_PTR ShowSheet();
};
