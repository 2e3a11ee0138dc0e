// What the application verbs that open something outside the drawing share: each is a
// one-shot command told with flag 16 whose wake-up runs the command's Run once, then ends the
// command and answers what Run answered. A command whose kWakesBase is true wakes its message
// target first.
//
//   class KalThing : public AppVerbCommand<KalThing> {
//     DECLARE_KAL_COMMAND(KalThing, AppVerbCommand, "dcx\\appverbs\\KALTHING")
//    private:
//     HRESULT Run();
//   };
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/vexmsgtarget.h"

template <class Cmd>
class AppVerbCommand : public KalOneShotCommand<Cmd, VexMsgTarget> {
 public:
  using KalOneShotCommand<Cmd, VexMsgTarget>::KalOneShotCommand;

  HRESULT WakeUp(LONG flags) override {
    if (Cmd::kWakesBase) VexMsgTarget::WakeUp(flags);
    const HRESULT hr = this->Self().Run();
    this->EndCommand();
    return hr;
  }
  static constexpr LONG kCommandFlags = kVexCommandNoDocument;

 protected:
  using CommandBase = AppVerbCommand;
  static constexpr bool kWakesBase = false;
};
