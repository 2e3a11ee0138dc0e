// The relationship commands that sense key points (fix, horizontal/vertical, collinear,
// point-on), on KalCommand<Cmd, ConstraintTarget>: the sensing helper and, for each pick
// slot, the holder of what was sensed and the model point; the undo group open while the
// command is awake; the pointer sensed on every move and at idle time.
//
// The command supplies, as members this template reaches (DECLARE_KEY_POINT_COMMAND
// befriends it):
//   static int Filter(void*, IUnknown*)   the hover locate's filter
//   kLocateInterface                      the interface the locator asks of an element
//   HRESULT ResetSensing()                the sensing classes of the command's state
//   void ShowPromptOfState()              the prompt of the command's state
//   void ShowSensedOfState()              what the current slot sensed, shown
//   void TakePick()                       what the click picked, taken into the picks
//   void ResetPicks()                     its picks dropped (all state)
//   PickedElements()                      std::tie of the references its picks hold
//   kUndoText, Build(container, &made)    the undo step's name and the builder over the picks
// and may hide HoverLocates() (whether a move hover-locates; else it only rests the pointer)
// and Ready() (whether the picks make a relationship; both picks made by default).
#pragma once

#include <cstddef>
#include <tuple>

#include "cmdframe/kalcommand.h"
#include "cnstrtrg.h"

template <class Cmd>
class KeyPointCommand : public KalCommand<Cmd, ConstraintTarget> {
 public:
  HRESULT WakeUp(LONG flags) override {
    HRESULT hr = ConstraintTarget::WakeUp(flags);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = this->Self().ResetSensing())) return hr;
    if (FAILED(hr = this->SetupLocate(&Cmd::Filter))) return hr;
    if (FAILED(hr = this->m_locator.SetInterface(Cmd::kLocateInterface))) return this->Report(hr);
    this->Self().ShowPromptOfState();
    if (FAILED(hr = this->OpenUndoGroup())) return this->Report(hr);
    return S_OK;
  }
  HRESULT Sleep(LONG flags) override {
    m_sensing.RestoreBitmap();
    return this->SleepClosingUndoGroup(flags);
  }
  HRESULT OnIdle(LONG count) override {
    if (this->PassesOverIdle()) return 1;
    this->SenseAtIdle(m_sensing, m_holders[m_nSlot], &m_points[m_nSlot], m_nSlot);
    ConstraintTarget::OnIdle(count);
    this->Self().ShowSensedOfState();
    return 1;
  }
  // The command takes what the click picked; then the dynamics drawn, the relationship
  // committed when ready and the picked graphic dropped.
  HRESULT ElementPicked() override {
    this->Self().TakePick();
    this->DrawDynamicLists();
    ApplyIfReady();
    this->m_pPickedGraphic.reset();
    return S_OK;
  }
  HRESULT ClearPicks() override {
    m_sensing.Clear();
    for (KalConstraintHelper& holder : m_holders) holder.Release();
    ReleasePicks();
    return ConstraintTarget::ClearPicks();
  }

 protected:
  static constexpr int kSlots = 3;

  // The constructor's part once the command's members are built: its prompts loaded, no
  // picks, the sensing set up; whether a hover redraws the dynamics.
  template <size_t N>
  void StartSensing(const UINT (&prompts)[N], bool redrawOnHover) {
    this->m_bRedrawOnHover = redrawOnHover;
    this->LoadCommandPrompts(prompts, static_cast<int>(N));
    this->Self().ResetPicks();
    ConstraintTarget::InitializeSensing(m_sensing);
  }
  // Each reference the command's picks hold, dropped.
  void ReleasePicks() {
    std::apply([](auto&... picked) { (picked.reset(), ...); }, this->Self().PickedElements());
  }
  // The picks dropped: the command's references, the picked graphic, what each slot sensed,
  // a hover waiting for idle; the first slot is current again.
  void ResetSlots() {
    ReleasePicks();
    this->m_pPickedGraphic.reset();
    for (KalConstraintHelper& holder : m_holders) holder.Release();
    m_sensing.Clear();
    this->m_pause.TakeDeferredHover();
    m_nSlot = 0;
    m_bFirstDone = m_bSecondDone = false;
  }
  bool HoverLocates() const { return true; }
  bool Ready() const { return m_bFirstDone && m_bSecondDone; }
  void ShowSensedOfState() { this->ShowSensed(m_sensing, m_holders[m_nSlot]); }

  // Commits once the picks make a relationship, then shows the prompt of the state.
  void ApplyIfReady() {
    if (this->Self().Ready())
      this->CommitRelationship(
          Cmd::kUndoText, [this](IUnknown* container, IUnknown** made) { return this->Self().Build(container, made); },
          [this] { this->Self().ResetPicks(); });
    this->Self().ShowPromptOfState();
  }

  void OnMouseMove(UINT flags, CPoint point) {
    if (this->PassesOverMove(point)) return;
    this->SenseAt(m_sensing, m_holders[m_nSlot], &m_points[m_nSlot], m_nSlot, point);
    if (this->Self().HoverLocates()) ConstraintTarget::OnMouseMove(flags, point);
    else this->m_pause.SetPointer(point);
    this->Self().ShowSensedOfState();
    this->Self().ApplyIfReady();
  }
  // The click's model point goes to the current slot.
  void OnLButtonDown(UINT flags, CPoint point) {
    if (this->m_pause.PickListOpen()) return;
    this->DCToModel(point, &m_points[m_nSlot]);
    m_sensing.RestoreBitmap();
    ConstraintTarget::OnLButtonDown(flags, point);
  }
  // A right click (not while the pick list is open) drops the picks and starts the undo
  // group anew.
  void OnRButtonUp(UINT flags, CPoint point) {
    if (this->m_pause.PickListOpen()) return;
    this->RestartOnRightClick(flags, point, [this] {
      this->Self().ResetPicks();
      this->Self().ApplyIfReady();
    });
  }

  KalSMHelper m_sensing;
  KalConstraintHelper m_holders[kSlots];
  tagGPosition2d m_points[kSlots] = {};
  int m_nSlot = 0;
  // The picks of a two-pick relationship made.
  bool m_bFirstDone = false;
  bool m_bSecondDone = false;
};

// The head of a key point command (on KeyPointCommand<Cmd>): its run-time class, the
// templates befriended, failures' source path, constructor, its TakePick and its message
// map. What follows it is public.
#define DECLARE_KEY_POINT_COMMAND(Cmd, source) \
  DECLARE_VEX_COMMAND(Cmd)                     \
  friend class KeyPointCommand<Cmd>;           \
  friend class KalCommand<Cmd, ConstraintTarget>; \
                                               \
 private:                                      \
  static constexpr char kSource[] = source;    \
                                               \
 public:                                       \
  Cmd();                                       \
  void TakePick();                             \
                                               \
 protected:                                    \
  DECLARE_MESSAGE_MAP()                        \
                                               \
 public:
