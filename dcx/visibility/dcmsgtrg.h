// The display control command: a one-shot command that opens the display control sheet for
// the active window inside one undo step. OK keeps what the sheet changed as that step;
// Cancel (also after Apply) rolls it back and every view of the document redraws.
#pragma once

#include <string>

#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/app_interfaces.h"
#include "verbframe/kalmsgtarget.h"
#include "afx/dialog.h"

class CDispControlSheet;

class DCMsgTrg : public KalOneShotCommand<DCMsgTrg, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(DCMsgTrg, KalMsgTarget, "dcx\\visibility\\DCMSGTRG")

 public:
  HRESULT WakeUp(LONG flags) override;

 private:
  // Runs the sheet; the page it closed on is remembered unless the host closed it.
  static INT_PTR RunSheet(CDispControlSheet& sheet);
  // Opens the step, runs the sheet, closes the step and rolls it back after a Cancel.
  HRESULT RunInUndoStep(CDispControlSheet& sheet, IVexApplicationService* app, const std::string& undoText);

  LONG m_lUndoStep = 0;
  bool m_bUndoStepOpen = false;
};

// Set once a cancelled sheet has been rolled back, for as long as the module stays loaded:
// the view filter tree then keeps the empty filter sets it would otherwise delete.
bool DCRolledBack();
