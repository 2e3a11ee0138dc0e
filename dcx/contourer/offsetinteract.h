// What the two place commands of the module share of their interaction with the user: the
// step (selecting, placing) and its flags, the prompts, the cursors by tolerance zone and
// the pause-to-locate, the selection with its display, the hover locate with its pick list, the
// dynamics and the offset geometry. Each command holds one and keeps only what is its own
// (the offset command its chain walk, steps, grid and connections; the associative command
// its one source and the tie to it).
//
// The helper works on the command's view and select set as they are at each call: it holds
// references to the command's own pointers.
#pragma once

#include <vector>

#include "com/ref.h"
#include "offsetcurves.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexpauselocate.h"

class VexRibbon;

class OffsetInteraction {
 public:
  OffsetInteraction(VexMsgTarget& command, IVexView* const& view, IVexSelectSet* const& selectSet);
  OffsetInteraction(const OffsetInteraction&) = delete;
  OffsetInteraction& operator=(const OffsetInteraction&) = delete;

  // ---- Life cycle ---------------------------------------------------------------------------
  // Every field back to its start; the prompts (select, place, impossible) loaded.
  void Reset(const UINT prompts[3]);
  // At Init: placing at once when the select set holds anything (and then kept at the end).
  void NoteSelectionAtStart();
  // The first wake-up: displays attached, cursor of the tolerance zone, the hover locate set
  // up by method over the curve interfaces with the command's filter (called with context).
  HRESULT FirstWake(LONG method, int interfaceCount, const IID* interfaces, void* context,
                    VexHoverLocate2d::LocateCallback filter);
  // A later wake-up: the prompt again, the pause timer while selecting.
  void WakeAgain();
  // The final sleep: displays cleared, the select set cleared when it was empty at the start,
  // the ribbon asleep.
  void FinalSleep(VexRibbon* ribbon);
  // The command's end: what the helper holds freed and cleared from the view.
  void Finish();

  // ---- State, prompt and cursors ------------------------------------------------------------
  // Placing while the select set holds anything, unless a modifier is held or the selection
  // was refused.
  void UpdateState(bool modifierHeld);
  HRESULT UpdatePrompt();
  void ShowNormalCursor();
  void ShowErrorCursor();
  // Drops what the command cannot offset from the select set (relationships first, so the
  // elements keep their order), then places when anything remains.
  HRESULT Restart(bool associative);

  // ---- Selecting ----------------------------------------------------------------------------
  // The start of a pointer move while selecting: false when the pointer did not move or the
  // pick list is open (nothing more to do); else the normal cursor, the timer and the chain
  // highlight are cleared.
  bool BeginHover(CPoint point);
  // Its end: the pause timer again, the dynamics drawn, the pointer remembered.
  void EndHover(CPoint point);
  // The pause: locate again and show the pick-list cursor over several elements.
  HRESULT Paused();
  // A click while selecting: the first element under the pointer (null when none), or the
  // pick list opened (S_FALSE).
  HRESULT ClickLocate(CPoint point, com::Ref<IUnknown>* first);
  void MoveOverPickList(LONG entry);
  // The entry clicked in the pick list (a reference for the caller, or null).
  HRESULT PickFromList(LONG entry, IUnknown** element);
  // After a pick: the dynamics drawn, the normal cursor and prompt.
  void Picked(bool modifierHeld);
  std::vector<com::Ref<IUnknown>> SelectedElements() const;
  // A selection that cannot be offset: message 61517, the select set and the displays cleared.
  void RefuseSelection();
  void ClearDisplay();
  // A right click's start: the select set cleared and the refusal forgotten.
  void ClearSelection();
  // Its end (after the command restarted): the displays and geometry cleared, the normal
  // cursor and prompt back after an error.
  void StartedOver();

  // ---- Placing ------------------------------------------------------------------------------
  // The offset cannot be made: the result freed, the error cursor, prompt 61508.
  void ShowImpossible();
  // It can again: the normal cursor and prompt.
  void ShowPossible();
  HRESULT ShowDynamics();
  // The model length of the view window's diagonal.
  double ViewDiagonal() const;

  // What the user does now: picks the elements to offset, or places their offset.
  enum class Step { kSelecting, kPlacing };
  Step m_step = Step::kSelecting;
  bool m_bOffsetImpossible = false;
  bool m_bSelectionRefused = false;
  bool m_bSelectSetEmptyAtStart = false;
  bool m_bErrorCursorShown = false;
  // The pause timer, the last pointer position, the pick-list cursor and the open pick list.
  VexPauseLocate m_pause;
  int m_nToleranceZone = 3;
  UINT m_nNormalCursor = 131;
  GUserText m_prompts[3];
  COLORREF m_highlightColour = 0;
  OffsetGeometry m_geometry;
  VexSelectedElement m_selectedDisplay;
  VexHoverLocate2d m_locator;
  KalPrefsTessel m_tessel;
  VexDisplayGType2d m_dynamics;
  VexHiliteElement m_chainHighlight;

 private:
  void FilterSelection(bool associative);

  VexMsgTarget& m_command;
  IVexView* const& m_view;
  IVexSelectSet* const& m_selectSet;
};
