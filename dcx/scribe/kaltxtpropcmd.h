// The text properties command ("KalTxtPropCmd"): a one-shot command that reads the
// properties of the selected text boxes, shows them in the text property sheet and writes
// back what the user changed, all in one undo step. One run at a time: a start while the
// sheet of another run is open does nothing.
#pragma once

#include "cmdframe/cmdframe.h"
#include "txtdata.h"
#include "verbframe/kalmsgtarget.h"

class KalTxtPropCmd : public KalMsgTarget {
  DECLARE_VEX_COMMAND(KalTxtPropCmd)

 public:
  KalTxtPropCmd();
  ~KalTxtPropCmd() override;

  using KalMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  HRESULT WakeUp(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

 private:
  static constexpr char kSource[] = "dcx\\scribe\\kaltxtpropcmd";
  HRESULT Run();
  HRESULT EndRun(bool accepted);

  TextProperties m_properties;
  TextProperties m_editCopy;
};
