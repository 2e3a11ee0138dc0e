// The text properties command ("KalTxtPropCmd"): a one-shot command that reads the
// properties of the selected text boxes, shows them in the text property sheet and writes
// back what the user changed, all in one undo step. One run at a time: a start while the
// sheet of another run is open does nothing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotcmd.h"
#include "scribeids.h"
#include "txtdata.h"
#include "verbframe/kalmsgtarget.h"

class KalTxtPropCmd : public KalOneShotCommand<KalTxtPropCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalTxtPropCmd, KalMsgTarget, "dcx\\scribe\\kaltxtpropcmd")

 public:
  static constexpr bool kPropertiesFailureReported = false;
  HRESULT WakeUp(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_TEXT_PROPERTIES;
  HRESULT Run();
  HRESULT EndRun(bool accepted);

  TextProperties m_properties;
  TextProperties m_editCopy;
};
