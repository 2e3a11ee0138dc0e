// The properties command of selections whose elements have no properties command of their
// own: a one-shot command that opens the properties sheet with the line format page for the
// whole selection, inside one undo step kept after OK and taken back otherwise. A selection
// holding an element without a line format (bare relationships aside) gets a message instead.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "afx/dialog.h"
#include "patternerids.h"
#include "verbframe/kalmsgtarget.h"

class KalPropertiesDefault : public KalOneShotCommand<KalPropertiesDefault, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalPropertiesDefault, KalMsgTarget, "dcx\\patterner\\KALPROPDEF")

  HRESULT WakeUp(LONG flags) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_PROPERTIES;

  // S_OK when every selected element but the bare relationships has a line format; the
  // first failure to answer one otherwise.
  HRESULT TestSymbology();
  INT_PTR ShowSheet();
};
