#include "offsetinteract.h"

#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/relation_interfaces.h"
#include "offsetmsg.h"
#include "prefkeeper/prefscolor.h"
#include "verbframe/vexribbon.h"

OffsetInteraction::OffsetInteraction(VexMsgTarget& command, IVexView* const& view, IVexSelectSet* const& selectSet)
    : m_command(command), m_view(view), m_selectSet(selectSet), m_pauseTimer(kOffsetPauseTimer, kOffsetPauseMilliseconds) {}

// ---- Life cycle -------------------------------------------------------------------------------

void OffsetInteraction::Reset(const UINT prompts[3]) {
  m_command.LoadPrompts(3, prompts, m_prompts);
  m_nState = 0;
  m_bPickCursorShown = m_bOffsetImpossible = m_bPickListOpen = m_bSelectionRefused = 0;
  m_bSelectSetEmptyAtStart = m_bErrorCursorShown = 0;
  m_lastPointer = CPoint(-500, -500);
}

void OffsetInteraction::NoteSelectionAtStart() {
  m_bSelectSetEmptyAtStart = 1;
  LONG count = 0;
  if (m_selectSet && SUCCEEDED(m_selectSet->GetCount(&count)) && count > 0) {
    m_bSelectSetEmptyAtStart = 0;
    m_nState = 1;
  }
  KalPrefsColor().GetColor(1, &m_highlightColour);
}

HRESULT OffsetInteraction::FirstWake(LONG method, int interfaceCount, const IID* interfaces, void* context,
                                     VexHoverLocate2d::LocateCallback filter) {
  m_chainHighlight.AttachView(m_view, 1);
  m_selectedDisplay.AttachView(m_view, 1);
  m_tessel.GetToleranceZone(&m_nToleranceZone);
  m_nNormalCursor = OffsetNormalCursor(m_nToleranceZone);
  m_command.SetCustomCursor(m_nNormalCursor);
  m_bPickCursorShown = m_bErrorCursorShown = 0;
  HRESULT hr = m_locator.SetupHoverLocate(5, method, m_nToleranceZone, m_view, 1, context, filter);
  if (FAILED(hr)) return hr;
  m_locator.SetNWLocateFilter(1);
  m_locator.SetInterfaceArray(interfaceCount, interfaces);
  return S_OK;
}

void OffsetInteraction::StartPauseTimer() { m_pauseTimer.Start(m_view); }

void OffsetInteraction::KillPauseTimer() { m_pauseTimer.Kill(m_view); }

void OffsetInteraction::WakeAgain() {
  UpdatePrompt();
  if (m_nState == 0) m_pauseTimer.Start(m_view);
}

void OffsetInteraction::FinalSleep(VexRibbon* ribbon) {
  m_dynamics.ClearElements(m_view, 0);
  m_selectedDisplay.Clear(1);
  m_locator.ClearHighlight();
  m_command.DrawDynamicLists();
  if (m_bSelectSetEmptyAtStart && m_selectSet) m_selectSet->Clear();
  m_bSelectSetEmptyAtStart = 0;
  if (ribbon) ribbon->Sleep(0);
}

void OffsetInteraction::Finish() {
  m_geometry.Free();
  if (m_bSelectSetEmptyAtStart && m_selectSet) m_selectSet->Clear();
  ClearDisplay();
}

// ---- State, prompt and cursors ----------------------------------------------------------------

void OffsetInteraction::UpdateState(bool modifierHeld) {
  m_nState = 0;
  if (!m_selectSet || modifierHeld || m_bSelectionRefused) return;
  LONG count = 0;
  m_selectSet->GetCount(&count);
  if (count > 0) m_nState = 1;
}

HRESULT OffsetInteraction::UpdatePrompt() {
  if (m_bOffsetImpossible) return m_command.SetPrompt(m_prompts[2]);
  return m_command.SetPrompt(m_prompts[m_nState == 0 ? 0 : 1]);
}

void OffsetInteraction::ShowNormalCursor() {
  m_bErrorCursorShown = 0;
  m_command.SetCustomCursor(m_nNormalCursor);
}

void OffsetInteraction::ShowErrorCursor() {
  m_bErrorCursorShown = 1;
  m_command.SetCustomCursor(OffsetErrorCursor(m_nToleranceZone));
}

HRESULT OffsetInteraction::Restart(bool associative) {
  m_nState = 0;
  if (m_selectSet) {
    FilterSelection(associative);
    LONG count = 0;
    m_selectSet->GetCount(&count);
    if (count > 0) m_nState = 1;
  }
  return UpdatePrompt();
}

void OffsetInteraction::FilterSelection(bool associative) {
  std::vector<IUnknown*> selected = SelectedElements();
  for (IUnknown* element : selected)
    if (com::QueryAs<IUnknown>(element, IID_IVexRelationship)) m_selectSet->Remove(element);
  for (IUnknown* element : selected)
    if (!IsOffsettableElement(element, associative)) m_selectSet->Remove(element);
  for (IUnknown* element : selected) element->Release();
}

// ---- Selecting --------------------------------------------------------------------------------

bool OffsetInteraction::BeginHover(CPoint point) {
  UpdatePrompt();
  if (point == m_lastPointer || m_bPickListOpen) return false;
  if (m_bPickCursorShown) {
    m_bPickCursorShown = 0;
    m_command.SetCustomCursor(m_nNormalCursor);
  }
  m_pauseTimer.Kill(m_view);
  m_chainHighlight.Clear(1);
  return true;
}

void OffsetInteraction::EndHover(CPoint point) {
  m_pauseTimer.Start(m_view);
  m_command.DrawDynamicLists();
  m_lastPointer = point;
}

HRESULT OffsetInteraction::Paused() {
  m_pauseTimer.Kill(m_view);
  LONG count = 0;
  HRESULT hr = m_locator.PauseLocate(m_view, m_lastPointer, &count);
  if (FAILED(hr)) return hr;
  m_bOffsetImpossible = 0;
  if (count < 2) {
    ShowNormalCursor();
  } else {
    m_command.SetCustomCursor(OffsetPickListCursor(m_nToleranceZone));
    m_bPickCursorShown = 1;
  }
  UpdatePrompt();
  return S_OK;
}

HRESULT OffsetInteraction::ClickLocate(CPoint point, IUnknown*** found, LONG* count) {
  m_lastPointer = point;
  m_bSelectionRefused = 0;
  m_pauseTimer.Kill(m_view);
  return m_locator.ClickLocate(m_view, point, &m_bPickListOpen, found, count);
}

void OffsetInteraction::MoveOverPickList(LONG entry) {
  m_locator.MoveOverSelectionControl(entry);
  m_command.DrawDynamicLists();
}

HRESULT OffsetInteraction::PickFromList(LONG entry, IUnknown** element) {
  m_bPickListOpen = 0;
  *element = nullptr;
  return m_locator.ClickOverSelectionControl(entry, element);
}

void OffsetInteraction::Picked(bool modifierHeld) {
  m_command.DrawDynamicLists();
  m_bOffsetImpossible = 0;
  ShowNormalCursor();
  UpdateState(modifierHeld);
  UpdatePrompt();
}

std::vector<IUnknown*> OffsetInteraction::SelectedElements() const { return OffsetSelectedElements(m_selectSet); }

void OffsetInteraction::RefuseSelection() {
  m_bSelectionRefused = 1;
  ShowOffsetMessage(&m_command, IDS_OFFSET_NOT_OFFSETTABLE);
  if (m_selectSet) m_selectSet->Clear();
  ClearDisplay();
}

void OffsetInteraction::ClearDisplay() {
  m_dynamics.ClearElements(m_view, 0);
  m_command.DrawDynamicLists();
  m_selectedDisplay.Clear(1);
  m_chainHighlight.Clear(1);
}

void OffsetInteraction::ClearSelection() {
  if (m_selectSet) m_selectSet->Clear();
  m_bSelectionRefused = 0;
}

void OffsetInteraction::StartedOver() {
  ClearDisplay();
  m_geometry.Free();
  if (!m_bErrorCursorShown && !m_bOffsetImpossible) return;
  m_bOffsetImpossible = 0;
  ShowNormalCursor();
  UpdatePrompt();
}

// ---- Placing ----------------------------------------------------------------------------------

void OffsetInteraction::ShowImpossible() {
  m_geometry.FreeResult();
  ShowErrorCursor();
  m_bOffsetImpossible = 1;
}

void OffsetInteraction::ShowPossible() {
  if (!m_bOffsetImpossible) return;
  m_bOffsetImpossible = 0;
  ShowNormalCursor();
  UpdatePrompt();
}

HRESULT OffsetInteraction::ShowDynamics() {
  return m_geometry.ShowDynamics(m_dynamics, m_view, m_highlightColour);
}

double OffsetInteraction::ViewDiagonal() const {
  return OffsetViewDiagonal(m_command, VexPauseTimer::ViewWindow(m_view));
}
