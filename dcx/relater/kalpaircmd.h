// The skeleton of the commands that relate two whole elements picked one after the other
// (parallel, perpendicular, equal, tangent, concentric), written once. A command derives
// from KalPairCommand<itself> and names, as statics the template calls:
//   kPrompts         the prompt ids, the last one 12033
//   kUndoText        the undo step's name
//   SetFilterKinds() the element kinds the locator takes in the present pick state
//   Build(container, &relationship)  its builder over the picks
// and may hide these steps with its own:
//   TakePick()       the picked graphic into the picks (S_FALSE: nothing picked, nothing
//                    redrawn or applied; a failure ends ElementPicked at once)
//   Accepts(candidate)  what its filter takes besides refusing the elements it holds
//   ResetPicks()     the pick state back to nothing picked
//   PromptIndex()    the prompt of the pick state
//   Ready()          whether all picks are made (both of the pair by default)
// The template stands on KalCommand (module lock, resource library, the undo group named
// kUndoText) and adds no virtual operation: the command's slots are ConstraintTarget's. The
// command opens with DECLARE_KAL_PAIR_COMMAND; its message map lists ON_WM_MOUSEMOVE and
// ON_WM_RBUTTONUP, which the template handles.
#pragma once

#include <iterator>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommand.h"
#include "cnstrtrg.h"

template <class Cmd>
class KalPairCommand : public KalCommand<Cmd, ConstraintTarget> {
  using Frame = KalCommand<Cmd, ConstraintTarget>;

 public:
  KalPairCommand() { this->LoadCommandPrompts(Cmd::kPrompts, static_cast<int>(std::size(Cmd::kPrompts))); }
  ~KalPairCommand() override { m_pair.Reset(); }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = ConstraintTarget::WakeUp(flags);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = this->SetupLocate(Filter)) || FAILED(hr = Self().SetFilterKinds())) return hr;
    this->ShowPrompt(Self().PromptIndex());
    if (FAILED(hr = this->OpenUndoGroup())) return Frame::Report(hr);
    return S_OK;
  }

  HRESULT Sleep(LONG flags) override { return this->SleepClosingUndoGroup(flags); }

  HRESULT ClearPicks() override {
    this->m_pair.a.reset();
    this->m_pair.b.reset();
    return ConstraintTarget::ClearPicks();
  }

  HRESULT ElementPicked() override {
    const HRESULT hr = Self().TakePick();
    if (hr == S_OK) {
      this->DrawDynamicLists();
      ApplyIfReady();
    }
    this->m_pPickedGraphic.reset();
    return FAILED(hr) ? hr : S_OK;
  }

 protected:
  using ElementPair = ConstraintTarget::ElementPair;

  // The steps a command may hide.
  HRESULT TakePick() {
    this->TakePairPick(m_pair);
    return S_OK;
  }
  int Accepts(IUnknown* candidate) const { return 1; }
  void ResetPicks() { m_pair.Reset(); }
  int PromptIndex() const { return m_pair.aPicked ? 1 : 0; }
  bool Ready() const { return m_pair.Ready(); }

  // Commits once both are picked; then the prompt of the pick state.
  void ApplyIfReady() {
    if (Self().Ready()) {
      this->CommitRelationship(
          Cmd::kUndoText, [this](IUnknown* container, IUnknown** made) { return Self().Build(container, made); },
          [this] { Self().ResetPicks(); });
      Self().SetFilterKinds();
    }
    this->ShowPrompt(Self().PromptIndex());
  }

  void OnMouseMove(UINT flags, CPoint point) {
    ConstraintTarget::OnMouseMove(flags, point);
    ApplyIfReady();
  }

  void OnRButtonUp(UINT flags, CPoint point) {
    if (this->m_pause.PickListOpen()) return;
    this->RestartOnRightClick(flags, point, [this] {
      Self().ResetPicks();
      Self().SetFilterKinds();
      ApplyIfReady();
    });
  }

  ElementPair m_pair;

 private:
  Cmd& Self() { return static_cast<Cmd&>(*this); }
  const Cmd& Self() const { return static_cast<const Cmd&>(*this); }
  static int Filter(void* command, IUnknown* candidate) {
    auto* self = static_cast<Cmd*>(static_cast<ConstraintTarget*>(command));
    return self && !self->m_pair.Holds(candidate) && self->Accepts(candidate);
  }
};

// The head of a pair command: DECLARE_KAL_COMMAND_CLASS on ConstraintTarget and the template
// befriended. What follows it is public.
#define DECLARE_KAL_PAIR_COMMAND(Cmd, source)               \
  DECLARE_KAL_COMMAND_CLASS(Cmd, ConstraintTarget, source) \
  friend class KalPairCommand<Cmd>;
