// The life every command shares, whatever command base it stands on, written once. A command
// (or a family base that stands for its commands) derives from KalCommand<itself, Base>; the
// template overrides no operation but GetResourceHandle, so it adds no virtual operation and
// leaves the command's slots where Base puts them. The command templates stand on it too:
// KalPlaceCommand (kalplacecmd.h), KalFramePlaceCommand (kalframeplacecmd.h) and
// KalModifyCommand (kalmodifycmd.h).
//
//   construction       whatever Base's constructors take, forwarded; a live command keeps
//                      its module loaded (locked here, unlocked by the destructor)
//   GetResourceHandle  the module's resource library
//
// The undo group a command works in is named by Self().UndoText(): Cmd::kUndoText unless the
// command hides UndoText with its own (a family base whose name depends on the command).
// A command makes its undo steps in one of two ways:
//   RunAsUndoStep(work)              a piece of work as one step: the group named
//                                    Self().UndoText() opens (a failure reported and
//                                    answered; work does not run) and work runs, answering
//                                    whether what it did is kept: S_OK keeps it as one undo
//                                    step; S_FALSE (nothing to keep: the user cancelled) or a
//                                    failure closes the group as nothing done, what it
//                                    recorded taken back (a work whose S_FALSE means done
//                                    answers VexKeptUnlessFailed(hr)). Answers work's failure,
//                                    else the close's result (a failure reported). The step
//                                    is verbframe's VexRunAsUndoStep (verbframe/vexundostep.h)
//   RunAsUndoStep(text, work)        the same under a name of its own (an id or a text)
//   RunJoiningUndoStep(text, work)   the same in a group that joins the one the caller has
//                                    open, so it stands as no step of its own
//   the command's own group          opened at wake-up and closed at sleep, the work of a
//                                    command that runs while the user works (below)
//   OpenUndoGroup()                  opens the command's group
//   OpenUndoGroup(text)              opens it under a name of its own (an id or a text)
//   OpenJoiningUndoGroup()           opens it joining the caller's open step (a command
//                                    that is never an undo step of its own)
//   WakeUpInUndoGroup(flags)         Base's WakeUp, then the group opens
//   SleepClosingUndoGroup(flags)     Base's Sleep, then the open group closes as nothing done
//   CloseUndoGroup(nothingDone = 1)  closes the open group (1: what it recorded is undone)
//   RestartUndoGroup(nothingDone = 1)  closes the open group and opens the next one
//   RecordUndoStep()                 the work of the open group becomes one undo step, and
//                                    the next group opens
//   RestartOnRightClick(flags, point, resetInput)  Base's right click, the command's own
//                                    reset, and the undo group started anew as nothing done
//   Report(hr)                       a failure reported at Cmd::kSource, the caller's line
//
// Cmd names its failures' source path kSource and befriends the template for its steps
// (DECLARE_KAL_COMMAND_ON does both):
//
//   class KalThingCmd : public KalCommand<KalThingCmd, KalTrimMsgTarget> {
//     DECLARE_KAL_COMMAND_ON(KalThingCmd, KalTrimMsgTarget, "dcx\\clipper\\KALTHING")
//     HRESULT WakeUp(LONG flags) override { return WakeUpInUndoGroup(flags); }
//     ...
//    private:
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//   };
//   // kalthing.cpp
//   IMPLEMENT_KAL_COMMAND(KalThingCmd, KalTrimMsgTarget, CLSID_KalThingCmd, kThingProgId)
#pragma once

#include <source_location>
#include <utility>

#include "afx/point.h"
#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommandhead.h"
#include "cmdframe/kalcommandimpl.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexundostep.h"

template <class Cmd, class Base>
class KalCommand : public Base {
 public:
  template <class... Args>
  explicit KalCommand(Args&&... args) : Base(std::forward<Args>(args)...) {
    CmdFrameLockModule();
  }
  ~KalCommand() override { CmdFrameUnlockModule(); }

  int GetResourceHandle(HINSTANCE* out) override { return CmdFrameGetResourceHandle(out); }

 protected:
  // The class a command's constructors hand the outer object to (IMPLEMENT_KAL_COMMAND).
  using CommandBase = KalCommand;

  // The name of the command's undo group (a step a command may hide).
  auto UndoText() const { return Cmd::kUndoText; }

  HRESULT OpenUndoGroup() { return OpenUndoGroup(Self().UndoText()); }
  template <class Text>
  HRESULT OpenUndoGroup(Text text) {
    return this->BeginUndoRecording(text, 0);
  }
  HRESULT OpenJoiningUndoGroup() { return this->BeginUndoRecording(Self().UndoText(), kVexUndoTransparent); }
  HRESULT WakeUpInUndoGroup(LONG flags) {
    HRESULT hr = Base::WakeUp(flags);
    if (FAILED(hr)) return hr;
    return OpenUndoGroup();
  }
  HRESULT SleepClosingUndoGroup(LONG flags) {
    HRESULT hr = Base::Sleep(flags);
    CloseUndoGroup();
    return hr;
  }
  HRESULT CloseUndoGroup(LONG nothingDone = 1) { return this->EndUndoRecording(nothingDone); }
  HRESULT RestartUndoGroup(LONG nothingDone = 1) {
    CloseUndoGroup(nothingDone);
    return OpenUndoGroup();
  }
  HRESULT RecordUndoStep() { return RestartUndoGroup(0); }

  template <class Work>
  HRESULT RunAsUndoStep(Work&& work) {
    return RunAsUndoStep(Self().UndoText(), std::forward<Work>(work));
  }
  template <class Text, class Work>
  HRESULT RunAsUndoStep(Text text, Work&& work) {
    return VexRunAsUndoStep(*this, text, 0, std::forward<Work>(work), ReportUndoGroup());
  }
  template <class Text, class Work>
  HRESULT RunJoiningUndoStep(Text text, Work&& work) {
    return VexRunAsUndoStep(*this, text, kVexUndoTransparent, std::forward<Work>(work), ReportUndoGroup());
  }

  template <class Reset>
  void RestartOnRightClick(UINT flags, CPoint point, Reset resetInput) {
    Base::OnRButtonUp(flags, point);
    resetInput();
    RestartUndoGroup();
  }

  static HRESULT Report(HRESULT hr, std::source_location at = std::source_location::current()) {
    return HRerr(hr, nullptr, Cmd::kSource, static_cast<int>(at.line()));
  }

  Cmd& Self() { return static_cast<Cmd&>(*this); }
  const Cmd& Self() const { return static_cast<const Cmd&>(*this); }

 private:
  // The failures of a step's own group, reported at the command's source.
  auto ReportUndoGroup() {
    return [this](HRESULT hr) { return Self().Report(hr); };
  }
};
