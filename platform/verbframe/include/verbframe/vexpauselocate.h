// The pause-to-locate of a command that picks elements under the pointer. While the pointer
// moves, the command highlights what a click would take; once the pointer has rested for a
// while (the pause timer, id 1 on the view's window), it locates again and, when several
// elements lie there, shows its pick-list cursor, so that a click opens the pick list
// (the locator's selection control) among them.
//
// One member object of the command keeps what that protocol needs: the timer and its delay,
// the last pointer position the pause locates at, whether the pick-list cursor shows, whether
// the pick list is open, and whether a hover waits for the next idle call (the preference
// "show relationship on pause"). The command keeps its decisions: what it accepts, how many
// elements make a pause ambiguous, what a pick does.
//
//   VexPauseLocate m_pause{*this};                    // in the command
//   void OnMouseMove(UINT, CPoint point) {
//     if (m_pause.PickListOpen() || !m_pause.Moved(point)) return;
//     m_locator.MoveLocate(m_pView, point);
//     m_pause.Restart();
//   }
//   void OnTimer(UINT_PTR id) {
//     LONG count = 0;
//     if (!m_pause.IsPause(id) || FAILED(m_pause.Locate(m_locator, &count))) return;
//     if (count > 1) m_pause.ShowPickListCursor(); else m_pause.ShowNormalCursor();
//   }
//
// The view is the command's current one (VexMsgTarget::m_pView); without a view or a window
// the timer does nothing.
#pragma once

#include "drawcore/view_interfaces.h"
#include "verbframe/vexpausetimer.h"
#include "win/types.h"

class VexMsgTarget;

class VexPauseLocate {
 public:
  // The pause timer's id on the view's window.
  static constexpr UINT_PTR kTimerId = 1;
  // How long the pointer rests before the pause locate: the usual wait, and the longer one of
  // the select tool and the fillet and chamfer commands.
  static constexpr UINT kDelay = 700;
  static constexpr UINT kLongDelay = 1200;
  // Where the pointer is taken to be before the first move.
  static constexpr POINT kNoPointer{-500, -500};

  explicit VexPauseLocate(VexMsgTarget& command, UINT milliseconds = kDelay);
  VexPauseLocate(const VexPauseLocate&) = delete;
  VexPauseLocate& operator=(const VexPauseLocate&) = delete;

  // ---- The wait -----------------------------------------------------------------------------
  // Starts the wait anew (a wait under way is dropped first).
  void Restart() const;
  void Cancel() const;
  bool IsPause(UINT_PTR timerId) const { return timerId == kTimerId; }
  UINT Delay() const { return m_timer.Milliseconds(); }

  // ---- The pointer --------------------------------------------------------------------------
  // A move of the pointer: false when it has not left the last position (nothing to do).
  // Otherwise the position is kept, the wait is cancelled and a pick-list cursor goes back
  // to the normal one.
  bool Moved(POINT point);
  // Keeps the position without any of the rest.
  void SetPointer(POINT point) { m_pointer = point; }
  POINT Pointer() const { return m_pointer; }

  // ---- The locate at the pause --------------------------------------------------------------
  // Cancels the wait and asks the locator how many elements lie under the kept position
  // (the locator's PauseLocate (view, point, count), whatever its count type).
  template <class Locator, class Count>
  HRESULT Locate(Locator& locator, Count* count) const {
    return LocateAt(locator, m_pointer, count);
  }
  // The same at a position the command keeps itself.
  template <class Locator, class Count>
  HRESULT LocateAt(Locator& locator, POINT point, Count* count) const {
    Cancel();
    return locator.PauseLocate(View(), point, count);
  }

  // ---- The cursor ---------------------------------------------------------------------------
  // The command's cursors (resource or system cursor ids, as SetCustomCursor takes them).
  void SetCursors(UINT normal, UINT pickList);
  UINT NormalCursor() const { return m_normalCursor; }
  UINT PickListCursor() const { return m_pickListCursor; }
  HRESULT ShowPickListCursor();
  HRESULT ShowNormalCursor();
  // Back to the normal cursor when the pick-list cursor shows; S_FALSE when it does not.
  HRESULT DropPickListCursor();
  bool PickListCursorShown() const { return m_pickListCursorShown; }
  // For a command that shows its cursors itself: what shows now.
  void SetPickListCursorShown(bool shown) { m_pickListCursorShown = shown; }

  // ---- The pick list ------------------------------------------------------------------------
  bool PickListOpen() const { return m_pickListOpen != 0; }
  void SetPickListOpen(bool open) { m_pickListOpen = open ? 1 : 0; }
  // For a locator's click, which answers through an int* whether it opened the pick list.
  int* PutPickListOpen() { return &m_pickListOpen; }
  // Escape closes an open pick list: true when it did.
  template <class Locator>
  bool CloseOnEscape(UINT key, Locator& locator) {
    if (key != VK_ESCAPE || !m_pickListOpen) return false;
    locator.CloseSelectionControl();
    m_pickListOpen = 0;
    return true;
  }

  // ---- Hovering at idle ---------------------------------------------------------------------
  // With the preference "show relationship on pause" the hover locate of a move waits for the
  // next idle call.
  void SetHoverAtIdle(bool atIdle) { m_hoverAtIdle = atIdle; }
  bool HoverAtIdle() const { return m_hoverAtIdle; }
  // A move: true when the hover waits for the idle call (it is then pending).
  bool DeferHover();
  // The idle call: true once for a pending hover.
  bool TakeDeferredHover();
  bool HoverPending() const { return m_hoverPending; }

 private:
  IVexView* View() const;

  VexMsgTarget& m_command;
  VexPauseTimer m_timer;
  POINT m_pointer = kNoPointer;
  UINT m_normalCursor = 0;
  UINT m_pickListCursor = 0;
  bool m_pickListCursorShown = false;
  int m_pickListOpen = 0;  // int: the locators' clicks write it
  bool m_hoverAtIdle = false;
  bool m_hoverPending = false;
};
