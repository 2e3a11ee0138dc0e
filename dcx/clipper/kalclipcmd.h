// The template of the module's trim commands, on KalCommand over KalTrimMsgTarget (the module
// lock, resource library and the undo group named Cmd::kUndoText). It holds what every one
// of them does alike: the three prompts (Cmd::kPromptIds: nothing picked, a change shown, a
// stroke), loaded when the command is made; the highlight of the change shown, set to
// Cmd::kHighlightMode on each wake-up before the undo group opens and the state starts; the
// prompt of the state. A command shows its second prompt while Cmd::ShowsChangePrompt() (by
// default while it shows a change).
//
//   class KalThingCmd : public KalClipCommand<KalThingCmd> {
//     DECLARE_KAL_CLIP_COMMAND(KalThingCmd, "dcx\\clipper\\thing")
//    private:
//     static constexpr UINT kUndoText = IDS_UNDO_THING;
//     static constexpr UINT kPromptIds[3] = {IDS_THING_PICK, IDS_THING_SHOWN, IDS_THING_STROKE};
//     static constexpr LONG kHighlightMode = 1;
//   };
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexsegmentedhighlight.h"

template <class Cmd>
class KalClipCommand : public KalCommand<Cmd, KalTrimMsgTarget> {
  using Command = KalCommand<Cmd, KalTrimMsgTarget>;

 public:
  KalClipCommand() = default;
  explicit KalClipCommand(IUnknown* outer) : Command(outer) {}

  HRESULT CmdInit() override {
    this->EnableAutomation();
    this->LoadPrompts(3, Cmd::kPromptIds, m_prompts);
    return S_OK;
  }

  HRESULT WakeUp(LONG flags) override {
    m_highlight.SetDisplayMode(Cmd::kHighlightMode);
    HRESULT hr = this->WakeUpInUndoGroup(flags);
    if (FAILED(hr)) return Report(hr);
    if (FAILED(hr = Self().InitState())) return Report(hr);
    return S_OK;
  }

  HRESULT Sleep(LONG flags) override { return this->SleepClosingUndoGroup(flags); }

  HRESULT InitState() override {
    HRESULT hr = KalTrimMsgTarget::InitState();
    if (FAILED(hr)) return hr;
    return Self().UpdatePrompt();
  }

  HRESULT UpdatePrompt() override {
    if (this->m_bStrokeInProgress) return this->SetPrompt(m_prompts[2]);
    return this->SetPrompt(m_prompts[Self().ShowsChangePrompt() ? 1 : 0]);
  }

  HRESULT ConstraintCleanup() override { return 0; }

 protected:
  using CommandBase = KalClipCommand;
  using Command::Report;
  using Command::Self;

  bool ShowsChangePrompt() { return Self().ShownChange() != 0; }

  // The change shown under the pointer.
  VexSegmentedHighlight m_highlight;
  GUserText m_prompts[3];
};

// The head of a trim command's class: DECLARE_KAL_COMMAND on the template and the steps of
// the trim frame each command answers: its cleanup, what a stroke, a click and the hover do.
// What follows it is public.
#define DECLARE_KAL_CLIP_COMMAND(Cmd, source)                                        \
  DECLARE_KAL_COMMAND(Cmd, KalClipCommand, source)                                   \
  HRESULT ElementCleanup() override;                                                 \
  HRESULT StrokeDone() override;                                                     \
  HRESULT ClickDone() override;                                                      \
  int ShownChange() override;                                                        \
  HRESULT HitShown(const tagGPosition2d* point, double tolerance, int* hit) override; \
  HRESULT Hover() override;
