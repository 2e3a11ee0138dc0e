// The template of the module's trim commands, on KalCommand over KalTrimMsgTarget (the module
// lock, resource library and the undo group named Cmd::kUndoText). It holds what every one
// of them does alike: the three prompts (Cmd::kPromptIds: nothing picked, a change shown, a
// stroke), loaded when the command is made; the highlight of the change shown, set to
// Cmd::kHighlightMode on each wake-up before the undo group opens and the state starts; the
// prompt of the state. A command shows its second prompt while Cmd::ShowsChangePrompt() (by
// default while it shows a change). The shown change is made, or let go, through the steps
// below; Cmd::ForgetShownChange() frees what the command picked for it.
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
#include "drawcore/geometry_interfaces.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexsegmentedhighlight.h"
#include "strokespt.h"
#include "waitcur.h"

// The refusal message of the trim commands: text 12033 captioned with the application's
// title, task-modal and informational.
HRESULT ShowChangeRefused(KalTrimMsgTarget* command);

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

  // The shown change let go: its highlight erased, what was picked for it freed.
  HRESULT ElementCleanup() override {
    if (Self().ShownChange()) {
      HRESULT hr = m_highlight.RemoveAll();
      if (SUCCEEDED(hr)) hr = this->DrawDynamicLists();
      if (FAILED(hr)) Report(hr);
      Self().ForgetShownChange();
    }
    Self().UpdatePrompt();
    return 0;
  }

 protected:
  using CommandBase = KalClipCommand;
  using Command::Report;
  using Command::Self;

  bool ShowsChangePrompt() { return Self().ShownChange() != 0; }

  // The change element would take, highlighted in the view.
  HRESULT ShowChange(IUnknown* element, void* change) {
    m_highlight.Attach(this->m_pView, 0);
    HRESULT hr = m_highlight.Add(element, change);
    return SUCCEEDED(hr) ? this->DrawDynamicLists() : hr;
  }

  // The shown change made by make() under the wait cursor, its highlight erased first; a
  // refusal shows the refusal message. Then what was picked is freed, the document solved
  // and the change recorded as one undo step.
  template <class Make>
  HRESULT MakeShownChange(Make make) {
    ClipWaitCursor wait;
    m_highlight.RemoveAll();
    this->DrawDynamicLists();
    HRESULT hr = make();
    if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
    if (FAILED(hr)) return Report(hr);
    Self().ForgetShownChange();
    this->Calculate();
    if (FAILED(hr = this->RecordUndoStep())) return Report(hr);
    return S_OK;
  }

  // The elements the stroke crossed that answer iid, each handed to collect until one fails.
  template <class Collect>
  HRESULT GatherStroke(REFIID iid, Collect collect) {
    LocatedArray<IUnknown> candidates;
    HRESULT hr = LocateStrokeCandidates(this, iid, candidates.put(), candidates.put_count());
    for (ULONG i = 0; i < candidates.size() && SUCCEEDED(hr); ++i) hr = collect(candidates[i]);
    return hr;
  }

  // The end of a stroke: what it changed is one undo step, closed also after a failure
  // part-way so that it never joins the next action's step; refusals show the message once.
  HRESULT CloseStroke(bool changed, int refusals, HRESULT hr) {
    HRESULT closed = changed ? this->RecordUndoStep() : S_OK;
    if (refusals) ShowChangeRefused(this);
    if (FAILED(hr)) return Report(hr);
    return FAILED(closed) ? Report(closed) : S_OK;
  }

  // The change shown under the pointer.
  VexSegmentedHighlight m_highlight;
  GUserText m_prompts[3];
};

// The head of a trim command's class: DECLARE_KAL_COMMAND on the template, the steps of the
// trim frame each command answers (what a stroke, a click and the hover do) and its message
// map. What follows it is public.
#define DECLARE_KAL_CLIP_COMMAND(Cmd, source)                                        \
  DECLARE_KAL_COMMAND(Cmd, KalClipCommand, source)                                   \
  HRESULT StrokeDone() override;                                                     \
  HRESULT ClickDone() override;                                                      \
  int ShownChange() override;                                                        \
  HRESULT HitShown(const tagGPosition2d* point, double tolerance, int* hit) override; \
  HRESULT Hover() override;                                                          \
                                                                                     \
 protected:                                                                          \
  DECLARE_MESSAGE_MAP()                                                              \
                                                                                     \
 public:
