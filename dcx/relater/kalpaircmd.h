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
// The template adds no virtual operation: the command's slots are ConstraintTarget's. The
// command's message map lists ON_WM_MOUSEMOVE and ON_WM_RBUTTONUP, which the template handles.
#pragma once

#include <iterator>

#include "cmdframe/cmdreport.h"
#include "cnstrtrg.h"

template <class Cmd>
class KalPairCommand : public ConstraintTarget {
 public:
  KalPairCommand() {
    LoadCommandPrompts(Cmd::kPrompts, static_cast<int>(std::size(Cmd::kPrompts)));
    CmdFrameLockModule();
  }
  ~KalPairCommand() override {
    m_pair.Reset();
    CmdFrameUnlockModule();
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = ConstraintTarget::WakeUp(flags);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = SetupLocate(Filter)) || FAILED(hr = Self().SetFilterKinds())) return hr;
    ShowPrompt(Self().PromptIndex());
    if (FAILED(hr = BeginUndoRecording(Cmd::kUndoText, 0))) return Report(hr);
    return S_OK;
  }

  HRESULT Sleep(LONG flags) override {
    HRESULT hr = ConstraintTarget::Sleep(flags);
    EndUndoRecording(1);
    return hr;
  }

  HRESULT ClearPicks() override {
    ReleaseAndClear(m_pair.a);
    ReleaseAndClear(m_pair.b);
    return ConstraintTarget::ClearPicks();
  }

  HRESULT ElementPicked() override {
    const HRESULT hr = Self().TakePick();
    if (hr == S_OK) {
      DrawDynamicLists();
      ApplyIfReady();
    }
    ReleaseAndClear(m_pPickedGraphic);
    return FAILED(hr) ? hr : S_OK;
  }

 protected:
  // The steps a command may hide.
  HRESULT TakePick() {
    TakePairPick(m_pair);
    return S_OK;
  }
  int Accepts(IUnknown* candidate) const { return 1; }
  void ResetPicks() { m_pair.Reset(); }
  int PromptIndex() const { return m_pair.aPicked ? 1 : 0; }
  bool Ready() const { return m_pair.Ready(); }

  // Commits once both are picked; then the prompt of the pick state.
  void ApplyIfReady() {
    if (Self().Ready()) {
      CommitRelationship(
          Cmd::kUndoText, [this](IUnknown* container, IUnknown** made) { return Self().Build(container, made); },
          [this] { Self().ResetPicks(); });
      Self().SetFilterKinds();
    }
    ShowPrompt(Self().PromptIndex());
  }

  void OnMouseMove(UINT flags, CPoint point) {
    ConstraintTarget::OnMouseMove(flags, point);
    ApplyIfReady();
  }

  void OnRButtonUp(UINT flags, CPoint point) {
    if (m_bPickListOpen) return;
    ConstraintTarget::OnRButtonUp(flags, point);
    Self().ResetPicks();
    Self().SetFilterKinds();
    ApplyIfReady();
    RestartUndoGroup(Cmd::kUndoText);
  }

  HRESULT Report(HRESULT hr) const { return HRerr(hr, nullptr, Cmd::kSource, __LINE__); }

  ElementPair m_pair;

 private:
  Cmd& Self() { return static_cast<Cmd&>(*this); }
  const Cmd& Self() const { return static_cast<const Cmd&>(*this); }
  static int Filter(void* command, IUnknown* candidate) {
    auto* self = static_cast<Cmd*>(static_cast<KalPairCommand*>(static_cast<ConstraintTarget*>(command)));
    return self && !self->m_pair.Holds(candidate) && self->Accepts(candidate);
  }
};
