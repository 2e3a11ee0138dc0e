/*
 * Keeps the interactive state of an offset command: whether it is selecting or placing, and which
 * prompt, cursor and highlights show. BeginHover and EndHover bracket a pointer move, Paused
 * locates what lies under a resting pointer, and ClickLocate and PickFromList deliver an element.
 * UpdateState derives the step from the select set and UpdatePrompt turns the step into a prompt,
 * so the state has to be brought up to date first. ShowImpossible and ShowPossible raise and lower
 * the flag that overrides the step's prompt.
 */
#include "offsetinteract.h"

#include "cmdframe/kalpausepick.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/relation_interfaces.h"
#include "offsetmsg.h"
#include "prefkeeper/prefscolor.h"
#include "verbframe/vexribbon.h"
#include "verbframe/vexselectsetwalk.h"

OffsetInteraction::OffsetInteraction(VexMsgTarget& command, IVexView* const& view, IVexSelectSet* const& selectSet)
    : m_pause(command), m_command(command), m_view(view), m_selectSet(selectSet) {}

// ---- Life cycle -------------------------------------------------------------------------------

void OffsetInteraction::Reset(const UINT prompts[3]) {
  // UpdatePrompt reads these by position: 0 while selecting, 1 while placing, 2 when the offset
  // cannot be made.
  m_command.LoadPrompts(3, prompts, m_prompts);
  m_step = Step::kSelecting;
  m_pause.SetPickListCursorShown(false);
  m_pause.SetPickListOpen(false);
  m_bOffsetImpossible = m_bSelectionRefused = false;
  m_bSelectSetEmptyAtStart = m_bErrorCursorShown = false;
  m_pause.SetPointer(VexPauseLocate::kNoPointer);
}

void OffsetInteraction::NoteSelectionAtStart() {
  // Stays true for a missing set or a failed count too. FinalSleep and Finish clear the select set
  // only when it is true, so a selection made before the command started survives. The step is
  // only ever raised here, so Reset has to come first.
  m_bSelectSetEmptyAtStart = true;
  LONG count = 0;
  if (m_selectSet && SUCCEEDED(m_selectSet->GetCount(&count)) && count > 0) {
    m_bSelectSetEmptyAtStart = false;
    m_step = Step::kPlacing;
  }
  KalPrefsColor().GetColor(1, &m_highlightColour);
}

HRESULT OffsetInteraction::FirstWake(LONG method, int interfaceCount, const IID* interfaces, void* context,
                                     VexHoverLocate2d::LocateCallback filter) {
  m_chainHighlight.AttachView(m_view, 1);
  m_selectedDisplay.AttachView(m_view, 1);
  // The tolerance zone is read first because the cursors and the locator setup below depend on it.
  m_tessel.GetToleranceZone(&m_nToleranceZone);
  m_nNormalCursor = OffsetNormalCursor(m_nToleranceZone);
  m_pause.SetCursors(m_nNormalCursor, OffsetPickListCursor(m_nToleranceZone));
  m_pause.ShowNormalCursor();
  m_bErrorCursorShown = false;
  HRESULT hr = m_locator.SetupHoverLocate(5, method, m_nToleranceZone, m_view, 1, context, filter);
  if (FAILED(hr)) return hr;
  m_locator.SetNWLocateFilter(1);
  m_locator.SetInterfaceArray(interfaceCount, interfaces);
  return S_OK;
}

void OffsetInteraction::WakeAgain() {
  UpdatePrompt();
  if (m_step == Step::kSelecting) m_pause.Restart();
}

void OffsetInteraction::FinalSleep(VexRibbon* ribbon) {
  m_dynamics.ClearElements(m_view, 0);
  m_selectedDisplay.Clear(1);
  m_locator.ClearHighlight();
  m_command.DrawDynamicLists();
  if (m_bSelectSetEmptyAtStart && m_selectSet) m_selectSet->Clear();
  // Lowered once used, so that a later Finish does not clear the set again.
  m_bSelectSetEmptyAtStart = false;
  if (ribbon) ribbon->Sleep(kVexSleepForNow);
}

void OffsetInteraction::Finish() {
  m_geometry.Free();
  if (m_bSelectSetEmptyAtStart && m_selectSet) m_selectSet->Clear();
  ClearDisplay();
}

// ---- State, prompt and cursors ----------------------------------------------------------------

void OffsetInteraction::UpdateState(bool modifierHeld) {
  // Starts from selecting and leaves it only for a non-empty set, with no modifier held and no
  // refusal pending.
  m_step = Step::kSelecting;
  if (!m_selectSet || modifierHeld || m_bSelectionRefused) return;
  LONG count = 0;
  m_selectSet->GetCount(&count);
  if (count > 0) m_step = Step::kPlacing;
}

HRESULT OffsetInteraction::UpdatePrompt() {
  if (m_bOffsetImpossible) return m_command.SetPrompt(m_prompts[2]);
  return m_command.SetPrompt(m_prompts[m_step == Step::kSelecting ? 0 : 1]);
}

void OffsetInteraction::ShowNormalCursor() {
  m_bErrorCursorShown = false;
  m_command.SetCustomCursor(m_nNormalCursor);
}

void OffsetInteraction::ShowErrorCursor() {
  m_bErrorCursorShown = true;
  m_command.SetCustomCursor(OffsetErrorCursor(m_nToleranceZone));
}

HRESULT OffsetInteraction::Restart(bool associative) {
  m_step = Step::kSelecting;
  if (m_selectSet) {
    // Filtering comes before the count, so a selection of nothing but unsuitable elements ends in
    // selecting.
    FilterSelection(associative);
    LONG count = 0;
    m_selectSet->GetCount(&count);
    if (count > 0) m_step = Step::kPlacing;
  }
  return UpdatePrompt();
}

void OffsetInteraction::FilterSelection(bool associative) {
  // The loops run over a separate list with its own references, so removing from the set does not
  // disturb them. Restart checks m_selectSet before calling; this method does not.
  std::vector<com::Ref<IUnknown>> selected = SelectedElements();
  for (const com::Ref<IUnknown>& element : selected)
    if (com::QueryAs<IUnknown>(element.get(), IID_IVexRelationship)) m_selectSet->Remove(element.get());
  for (const com::Ref<IUnknown>& element : selected)
    if (!IsOffsettableElement(element.get(), associative)) m_selectSet->Remove(element.get());
}

// ---- Selecting --------------------------------------------------------------------------------

bool OffsetInteraction::BeginHover(CPoint point) {
  UpdatePrompt();
  // An unmoved pointer or an open pick list returns false before the pause is cancelled, so the
  // pause needs no EndHover to restart it.
  if (point == m_pause.Pointer() || m_pause.PickListOpen()) return false;
  m_pause.DropPickListCursor();
  m_pause.Cancel();
  m_chainHighlight.Clear(1);
  return true;
}

void OffsetInteraction::EndHover(CPoint point) {
  m_pause.Restart();
  m_command.DrawDynamicLists();
  m_pause.SetPointer(point);
}

HRESULT OffsetInteraction::Paused() {
  LONG count = 0;
  HRESULT hr = m_pause.Locate(m_locator, &count);
  if (FAILED(hr)) return hr;
  m_bOffsetImpossible = false;
  // One located element or none keeps the normal cursor; from two on, the pick list cursor shows
  // that there is a choice.
  if (count < 2) ShowNormalCursor();
  else m_pause.ShowPickListCursor();
  UpdatePrompt();
  return S_OK;
}

HRESULT OffsetInteraction::ClickLocate(CPoint point, com::Ref<IUnknown>* first) {
  m_pause.SetPointer(point);
  // A new click lifts an earlier refusal; otherwise UpdateState would stay in selecting whatever
  // is chosen.
  m_bSelectionRefused = false;
  return KalPauseClickFirst(m_pause, m_locator, m_view, point, first);
}

void OffsetInteraction::MoveOverPickList(LONG entry) { KalPickListMove(m_command, m_locator, entry); }

HRESULT OffsetInteraction::PickFromList(LONG entry, IUnknown** element) {
  // Marked closed before the pick, since BeginHover ignores moves for as long as the list counts
  // as open.
  m_pause.SetPickListOpen(false);
  *element = nullptr;
  return m_locator.ClickOverSelectionControl(entry, element);
}

void OffsetInteraction::Picked(bool modifierHeld) {
  m_command.DrawDynamicLists();
  m_bOffsetImpossible = false;
  ShowNormalCursor();
  UpdateState(modifierHeld);
  UpdatePrompt();
}

std::vector<com::Ref<IUnknown>> OffsetInteraction::SelectedElements() const { return VexSelectedElements(m_selectSet); }

void OffsetInteraction::RefuseSelection() {
  // Holds UpdateState in selecting until ClickLocate, ClearSelection or Reset lowers it.
  m_bSelectionRefused = true;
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
  m_bSelectionRefused = false;
}

void OffsetInteraction::StartedOver() {
  ClearDisplay();
  m_geometry.Free();
  // The display and geometry are dropped in any case, but the cursor and prompt are set again only
  // if an error state had changed them.
  if (!m_bErrorCursorShown && !m_bOffsetImpossible) return;
  m_bOffsetImpossible = false;
  ShowNormalCursor();
  UpdatePrompt();
}

// ---- Placing ----------------------------------------------------------------------------------

void OffsetInteraction::ShowImpossible() {
  // Only the result goes; the source stays, so another pointer position can be tried without
  // building it again.
  m_geometry.FreeResult();
  ShowErrorCursor();
  m_bOffsetImpossible = true;
}

void OffsetInteraction::ShowPossible() {
  // Without a preceding ShowImpossible there is nothing to undo, so repeated calls do not set the
  // cursor and prompt each time.
  if (!m_bOffsetImpossible) return;
  m_bOffsetImpossible = false;
  ShowNormalCursor();
  UpdatePrompt();
}

HRESULT OffsetInteraction::ShowDynamics() {
  return m_geometry.ShowDynamics(m_dynamics, m_view, m_highlightColour);
}

double OffsetInteraction::ViewDiagonal() const {
  return OffsetViewDiagonal(m_command, VexPauseTimer::ViewWindow(m_view));
}
