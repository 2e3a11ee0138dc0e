// The life every group and order command shares: one-shot (GetProperties answers
// kVexOneShotCommand and 0, a null pointer unreported), the undo group named by
// Cmd::kUndoText opened at wake-up and Cmd::DoWork run in it when the command has a select
// set (WakeUp answers the opening's result), and Sleep closing it as work done (a failure
// reported) before the base's Sleep. Sleep answers the close result, or S_OK
// for a command whose Cmd::kSleepAnswersClose is false. (Not KalCommand's RunAsUndoStep: the
// group stays open until the command sleeps, the wake-up answers the opening whatever the
// work gives, and the sleep answers the close.)
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

template <class Cmd>
class ClusterCommand : public KalOneShotCommand<Cmd, VexMsgTarget> {
 public:
  HRESULT WakeUp(LONG) override {
    HRESULT hr = OpenCommandGroup();
    if (SUCCEEDED(hr) && this->m_pSelectSet) static_cast<Cmd*>(this)->DoWork();
    return hr;
  }
  HRESULT Sleep(LONG flags) override {
    HRESULT closed = this->CloseUndoGroup(0);
    if (FAILED(closed)) this->Report(closed);
    VexMsgTarget::Sleep(flags);
    return Cmd::kSleepAnswersClose ? closed : S_OK;
  }
  static constexpr bool kPropertiesFailureReported = false;

 protected:
  static constexpr bool kSleepAnswersClose = true;
  // Opens the command's undo group; a failure is reported and answered.
  HRESULT OpenCommandGroup() {
    HRESULT hr = this->OpenUndoGroup();
    return FAILED(hr) ? this->Report(hr) : hr;
  }
};
