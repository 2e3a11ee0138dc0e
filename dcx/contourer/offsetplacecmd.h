// The life both place commands of the module answer alike, written once. A command derives
// from OffsetPlaceCommand<itself>, which stands on KalCommand<itself, KalMsgTarget>, holds the
// interaction (m_ui) and the distance with its lock, and asks the command for what is its own:
//
//   ReadOffsetPreferences / WriteOffsetPreferences   at each wake-up / each sleep
//   RestartCommand         a fresh selection (the ribbon's values shown, the select set filtered)
//   StartDistance          the distance a fresh placement starts from
//   FirstWake              the first wake-up's hover locate (m_ui.FirstWake with its curves)
//   ModifierHeld           whether a key held keeps the command selecting
//   TakePicked(element)    the element chosen in the pick list
//   BuildOffsetCurves      the offset of the source at the distance
//   ForgetSensing          what a right click drops besides the selection (nothing by default)
//   UnlockField(fieldId)   a ribbon field other than the distance unlocked (nothing by default)
//   HoverSelecting, ClickSelecting(point)   a move and a click while selecting
//   MovePlacing(point), ClickPlacing        a move and a release of the button while placing
//   TakesField(fieldId), TypedValue(fieldId, value)   the ribbon fields it reads, a value typed
//
// Each sleep closes the command's undo group and each wake-up opens it; a placement made is
// one step (RecordUndoStep). The message handlers here are named in the command's map.
#pragma once

#include <new>

#include "afx/targetref.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalcommandhead.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/command_interfaces.h"
#include "numerics/numerics.h"
#include "offsetinteract.h"
#include "offsetmsg.h"
#include "offsetrib.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/vexpauselocate.h"
#include "verbframe/vexribbon.h"
#include "win/types.h"

template <class Cmd>
class OffsetPlaceCommand : public KalCommand<Cmd, KalMsgTarget> {
 public:
  OffsetPlaceCommand() : m_ui(*this, this->m_pView, this->m_pSelectSet) {}

  HRESULT WakeUp(LONG flags) override {
    if (!RibbonShown()) return S_OK;
    HRESULT hr = KalMsgTarget::WakeUp(flags);
    if (FAILED(hr)) return this->Report(hr);
    Self().ReadOffsetPreferences();
    if (!(flags & kVexFirstWake)) {
      m_ui.WakeAgain();
      return this->OpenUndoGroup();
    }
    this->m_pValueRibbon->WakeUp(kVexWakeAgain);
    Self().RestartCommand();
    m_dDistance = Self().StartDistance();
    if (FAILED(hr = Self().FirstWake())) return this->Report(hr);
    return this->OpenUndoGroup();
  }

  HRESULT Sleep(LONG flags) override {
    if (!RibbonShown()) return S_OK;
    m_ui.m_pause.Cancel();
    Self().WriteOffsetPreferences();
    if (flags & kVexFinalSleep) m_ui.FinalSleep(this->m_pValueRibbon.get());
    m_ui.m_geometry.Free();
    HRESULT hr = KalMsgTarget::Sleep(flags);
    this->CloseUndoGroup();
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

 protected:
  // Every distance field back to its start; the prompts (select, place, impossible) loaded.
  void ResetDistance(const UINT prompts[3]) {
    m_ui.Reset(prompts);
    m_dDistance = 0.001;
    m_dPreviousDistance = 0.0;
    m_bDistanceLocked = false;
  }

  // The command's value ribbon, made from the dialog and kept by the command.
  HRESULT CreateOffsetRibbon(IUnknown* document, UINT dialogId, KalOffsetRibbon** made) {
    HINSTANCE resources = nullptr;
    this->GetResourceHandle(&resources);
    auto* ribbon = new (std::nothrow) KalOffsetRibbon(document, this, dialogId, resources);
    if (!ribbon) return E_OUTOFMEMORY;
    this->SetValueRibbon(afx::TargetRef<KalOffsetRibbon>::Adopt(ribbon));
    *made = ribbon;
    return S_OK;
  }

  HRESULT UpdateOffsetPrompt() { return m_ui.UpdatePrompt(); }
  void UpdateOffsetState() { m_ui.UpdateState(Self().ModifierHeld()); }

  void OnMouseMove(UINT flags, CPoint point) {
    m_currentPointer = point;
    if (m_ui.m_step == OffsetInteraction::Step::kPlacing) Self().MovePlacing(point);
    else Self().HoverSelecting(point);
  }

  void OnLButtonDown(UINT flags, CPoint point) {
    if (m_ui.m_step == OffsetInteraction::Step::kSelecting && !m_ui.m_pause.PickListOpen()) Self().ClickSelecting(point);
  }

  void OnLButtonUp(UINT flags, CPoint point) {
    if (m_ui.m_step == OffsetInteraction::Step::kPlacing && !m_ui.m_pause.PickListOpen()) Self().ClickPlacing();
  }

  // A value typed into one of the command's fields; while placing, the offset follows it.
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM) {
    const UINT field = static_cast<UINT>(fieldId);
    if (!this->m_pValueRibbon || !Self().TakesField(field)) return 0;
    double value = 0.0;
    if (FAILED(this->m_pValueRibbon->GetDoubleValue(field, &value))) return 0;
    Self().TypedValue(field, value);
    if (m_ui.m_step == OffsetInteraction::Step::kPlacing) ReplaceAfterTypedValue();
    return 0;
  }

  void OnTimer(UINT_PTR id) {
    if (!m_ui.m_pause.IsPause(id)) return;
    if (HRESULT hr = m_ui.Paused(); FAILED(hr)) this->Report(hr);
  }

  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM) {
    m_ui.MoveOverPickList(static_cast<LONG>(entry));
    return 0;
  }

  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM) {
    com::Ref<IUnknown> element;
    HRESULT hr = m_ui.PickFromList(static_cast<LONG>(entry), element.put());
    if (FAILED(hr)) this->Report(hr);
    if (element) Self().TakePicked(element.get());
    m_ui.Picked(Self().ModifierHeld());
    return 0;
  }

  // A right click starts over: the selection cleared, the distance back to its start.
  void OnRButtonUp(UINT flags, CPoint point) {
    if (m_ui.m_pause.PickListOpen()) return;
    m_ui.ClearSelection();
    m_dDistance = Self().StartDistance();
    m_bDistanceLocked = false;
    Self().RestartCommand();
    Self().ForgetSensing();
    m_ui.StartedOver();
  }

  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM) {
    if (!this->m_pValueRibbon) return 0;
    if (fieldId == IDC_OFFSET_DISTANCE) {
      m_bDistanceLocked = false;
      this->m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, kOffsetUnlockedShown, 0);
    } else {
      Self().UnlockField(static_cast<UINT>(fieldId));
    }
    return 0;
  }

  void ForgetSensing() {}
  void UnlockField(UINT) {}

  // A click while selecting: the element under the pointer (null when none) in element;
  // false when the click failed or opened the pick list.
  bool ClickedElement(CPoint point, com::Ref<IUnknown>* element) {
    HRESULT hr = m_ui.ClickLocate(point, element);
    if (FAILED(hr)) this->Report(hr);
    return hr == S_OK;
  }

  // The end of gathering the selection's curves: a failure reported, a refusal shown.
  HRESULT EndGathering(HRESULT hr, bool refuse, int* refused) {
    if (FAILED(hr)) return this->Report(hr);
    if (refuse) {
      *refused = 1;
      m_ui.RefuseSelection();
    }
    return S_OK;
  }

  // Adds element to the select set and the selection display.
  void AddSelected(IUnknown* element) {
    if (!this->m_pSelectSet) return;
    m_ui.m_selectedDisplay.AddElement(element, 1);
    this->m_pSelectSet->Add(element);
  }

  // A typed distance below zero is refused: the message shown, its size shown instead and the
  // distance left unlocked. Answers whether it was refused.
  bool RefuseNegativeDistance(double value) {
    if (value >= 0.0) return false;
    m_bDistanceLocked = false;
    ShowOffsetMessage(this, IDS_OFFSET_BAD_DISTANCE);
    m_dDistance = -value;
    this->m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
    return true;
  }

  // After a typed value while placing: the offset anew at the last pointer position.
  void ReplaceAfterTypedValue() {
    m_ui.m_dynamics.ClearElements(this->m_pView, 0);
    this->DrawDynamicLists();
    m_ui.m_geometry.Free();
    int refused = 0;
    if (FAILED(Self().GatherSelectionCurves(&refused)) || refused) {
      m_ui.m_geometry.Free();
      return;
    }
    if (!m_bDistanceLocked) Self().DistanceFromPointer(m_ui.m_pause.Pointer());
    RecomputeOffset();
    const CPoint at = m_ui.m_pause.Pointer();
    m_ui.m_pause.SetPointer(VexPauseLocate::kNoPointer);
    Self().MovePlacing(at);
  }

  // The signed distance from the source to the pointer at device (S_FALSE without a source).
  HRESULT PointerDistance(POINT device, double* distance) {
    if (!m_ui.m_geometry.HasSource()) return S_FALSE;
    tagGPosition2d model{}, foot{}, normal{};
    HRESULT hr = this->DCToModel(device, &model);
    if (SUCCEEDED(hr)) hr = m_ui.m_geometry.Foot(model, &foot, &normal, distance);
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

  // The side of the offset from the current pointer.
  HRESULT UpdateSidePoint() {
    if (!m_ui.m_geometry.HasSource()) return S_OK;
    tagGPosition2d pointer{};
    HRESULT hr = this->DCToModel(m_currentPointer, &pointer);
    if (SUCCEEDED(hr)) hr = m_ui.m_geometry.UpdateSide(pointer, m_ui.ViewDiagonal());
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

  HRESULT RecomputeOffset() {
    m_ui.m_chainHighlight.Clear(1);
    UpdateSidePoint();
    HRESULT hr = Self().BuildOffsetCurves();
    UpdateOffsetState();
    UpdateOffsetPrompt();
    return hr;
  }

  // What the offset at the distance showed: possible, or impossible with the last distance
  // shown again; the distance is the last one from now on.
  void ShowOffsetBuilt(bool built) {
    if (built) {
      m_ui.ShowPossible();
    } else {
      m_ui.ShowImpossible();
      if (this->m_pValueRibbon) this->m_pValueRibbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dPreviousDistance, 0);
    }
    m_dPreviousDistance = m_dDistance;
  }

  HRESULT ShowOffsetDynamics() {
    HRESULT hr = m_ui.ShowDynamics();
    return FAILED(hr) ? this->Report(hr) : S_OK;
  }

  OffsetInteraction m_ui;
  CPoint m_currentPointer{-500, -500};
  double m_dDistance = 0.001;
  double m_dPreviousDistance = 0.0;
  bool m_bDistanceLocked = false;

 private:
  bool RibbonShown() const { return this->m_pValueRibbon && this->m_pValueRibbon->GetSafeHwnd(); }
  Cmd& Self() { return static_cast<Cmd&>(*this); }
};

// The head of a place command of the module: its run-time class, the template befriended,
// kSource, its constructor and destructor, Init, and what every place command gives:
// InitCommandFields (every field reset; the constructor runs it), RestartCommand (see above)
// and the locate filter of its picks. What follows it is public.
#define DECLARE_OFFSET_PLACE_COMMAND(Cmd, source)                                   \
  DECLARE_KAL_COMMAND_CLASS(Cmd, KalMsgTarget, source)                              \
  friend class OffsetPlaceCommand<Cmd>;                                             \
  Cmd();                                                                            \
  ~Cmd() override;                                                                  \
                                                                                    \
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;   \
  virtual HRESULT InitCommandFields();                                              \
  virtual HRESULT RestartCommand();                                                 \
  static int OffsetLocateFilter(void* command, IUnknown* element);
