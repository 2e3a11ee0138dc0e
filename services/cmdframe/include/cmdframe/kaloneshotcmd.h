// The one-shot command, written once: the engine wakes it after Init, its wake-up does the
// whole work, and the engine ends it as soon as that wake-up returns (or the command ends
// itself first). A command (or a family base that stands for its commands) derives from
// KalOneShotCommand<itself, Base>, which stands on KalCommand (module lock, resource handle,
// undo group, Report) and adds no virtual operation of its own.
//
//   GetProperties      kVexOneShotCommand and Cmd::kCommandFlags (0 unless the command names
//                      its own); a null pointer is E_INVALIDARG, reported unless the command
//                      sets kPropertiesFailureReported to false
// Steps of the command's WakeUp:
//   RunAsUndoStep(work)  the work as one undo step (KalCommand's)
//   EndCommand()       asks the command manager to end the command now
//
//   class KalThingCmd : public KalOneShotCommand<KalThingCmd, KalMsgTarget> {
//     DECLARE_KAL_COMMAND_ON(KalThingCmd, KalMsgTarget, "dcx\\clipper\\KALTHING")
//     HRESULT WakeUp(LONG flags) override;   // the work, e.g. RunAsUndoStep([this] { ... })
//     static constexpr LONG kCommandFlags = kVexCommandTransparent;
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//   };
//   // kalthing.cpp
//   IMPLEMENT_KAL_COMMAND(KalThingCmd, KalMsgTarget, CLSID_KalThingCmd, kThingProgId)
#pragma once

#include "cmdframe/kalcommand.h"
#include "cmdframe/kalproperties.h"
#include "drawcore/command_interfaces.h"

template <class Cmd, class Base>
class KalOneShotCommand : public KalCommand<Cmd, Base> {
 public:
  using KalCommand<Cmd, Base>::KalCommand;

  using Base::GetProperties;
  HRESULT GetProperties(LONG* kind, LONG* flags) override {
    HRESULT hr = KalTellProperties(kind, flags, kVexOneShotCommand, Cmd::kCommandFlags);
    if (FAILED(hr) && Cmd::kPropertiesFailureReported) return this->Self().Report(hr);
    return hr;
  }

 protected:
  // The class a command's constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalOneShotCommand;

  // The flags told beside the kind; a command names its own to tell others.
  static constexpr LONG kCommandFlags = 0;
  static constexpr bool kPropertiesFailureReported = true;

  void EndCommand() {
    if (this->m_pCmdMgr) this->m_pCmdMgr->StopCommand();
  }
};
