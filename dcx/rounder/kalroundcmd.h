// The template of the fillet and chamfer commands, on KalCommand over KalRoundTarget (the
// module lock, resource library and the undo group named Cmd::kUndoText). It holds their
// common life: the three prompts (Cmd::kPromptIds) and the command's own set-up at Init; the
// wake-up (the undo group opened, the highlight colour, the locator, the cursor) and the
// sleep (the pause, the hover and the pick list put away, the group taken back); the start
// of each state (the select set's pair taken, the values the command resets, the locator,
// the prompt and the transition). The command supplies, as its own members:
//
//   HRESULT SetUp()            its ribbons and what else Init prepares
//   void Resume()              what it shows again after a wake-up
//   void Suspend(LONG flags)   what it hides or lets go before a sleep
//   void ResetValues()         the values a new state starts from
#pragma once

#include "cmdframe/kalcommand.h"
#include "kalrndtrg.h"
#include "prefkeeper/prefscolor.h"
#include "rounderids.h"
#include "verbframe/vexribbon.h"

template <class Cmd>
class KalRoundCommand : public KalCommand<Cmd, KalRoundTarget> {
  using Command = KalCommand<Cmd, KalRoundTarget>;

 public:
  HRESULT CmdInit() override {
    this->EnableAutomation();
    return S_OK;
  }

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    this->LoadPrompts(3, Cmd::kPromptIds, this->m_prompts);
    HRESULT hr = KalTrimMsgTarget::Init(document, view, arguments);
    if (FAILED(hr)) return Report(hr);
    if (FAILED(hr = Self().SetUp())) return hr;
    this->ReadCursorIndex();
    return Self().InitState();
  }

  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = KalTrimMsgTarget::WakeUp(flags);
    if (FAILED(hr)) return Report(hr);
    if (FAILED(hr = this->OpenUndoGroup())) return Report(hr);
    KalPrefsColor().GetColor(1, &this->m_highlightColour);
    if (FAILED(hr = this->SetupLocator())) return hr;
    if (!(BothPicked() && this->m_cursorState == KalRoundTarget::CursorState::kNormal))
      this->SetCursorState(KalRoundTarget::CursorState::kNormal);
    Self().Resume();
    return this->UpdatePrompt();
  }

  HRESULT Sleep(LONG flags) override {
    Self().Suspend(flags);
    this->m_pause.Cancel();
    this->m_locator.ClearHighlight();
    this->m_locator.CloseSelectionControl();
    HRESULT hr = KalTrimMsgTarget::Sleep(flags);
    this->CloseUndoGroup();
    return hr;
  }

  HRESULT InitState() override {
    HRESULT hr = KalTrimMsgTarget::InitState();
    if (FAILED(hr)) return hr;
    this->TakePreselectedPair();
    if (!BothPicked() && this->m_cursorState != KalRoundTarget::CursorState::kNormal)
      this->SetCursorState(KalRoundTarget::CursorState::kNormal);
    Self().ResetValues();
    if (this->m_pView && FAILED(hr = this->SetupLocator())) return hr;
    this->UpdatePrompt();
    return this->Transition();
  }

 protected:
  using CommandBase = KalRoundCommand;
  using Command::Report;
  using Command::Self;

  bool BothPicked() const { return this->m_picks[0].Held() && this->m_picks[1].Held(); }

  // The standard ribbon and the command's value ribbon from its dialog; null (reported)
  // when the value ribbon could not be built.
  VexRibbon* BuildValueRibbon(UINT dialogId) {
    this->MakeStandardRibbon(IDD_STANDARD_OPEN);
    VexRibbon* ribbon = this->MakeValueRibbon(dialogId);
    if (ribbon->IsBuilt()) return ribbon;
    Report(E_FAIL);
    return nullptr;
  }
};

// The head the fillet and chamfer commands share: run-time class, failures' source path,
// constructor and destructor, the frame's and the pick base's steps each command defines,
// and the value handlers of its message map.
#define DECLARE_ROUND_COMMAND(Cmd, source)                              \
  DECLARE_KAL_COMMAND_CLASS(Cmd, KalRoundTarget, source)                \
  friend class KalRoundCommand<Cmd>;                                    \
  Cmd();                                                                \
  ~Cmd() override;                                                      \
  HRESULT OnIdle(LONG count) override;                                  \
  int ReadyForCommit(int stage) override;                               \
  HRESULT CommitToDataBase() override;                                  \
  HRESULT DoFeedBack() override;                                        \
  HRESULT CreateElement() override;                                     \
  HRESULT ConstraintCleanup() override;                                 \
  HRESULT UpdateGraphics() override;                                    \
                                                                        \
 protected:                                                             \
  HRESULT ReadPick(IUnknown* element, KalFilletCurve* curve) override; \
  HRESULT FollowPointer() override;                                     \
  HRESULT FromStroke() override;                                        \
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);                       \
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);                      \
  DECLARE_MESSAGE_MAP()                                                 \
                                                                        \
 public:
