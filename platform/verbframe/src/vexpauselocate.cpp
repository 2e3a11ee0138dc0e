/*
 * Arms a timer on the command's view and keeps the cursor and the put-off hover that go with it.
 * Moved ends a running pause once the point really changes, and Restart arms the timer afresh.
 */
#include "verbframe/vexpauselocate.h"

#include "verbframe/vexmsgtarget.h"

VexPauseLocate::VexPauseLocate(VexMsgTarget& command, UINT milliseconds)
    : m_command(command), m_timer(kTimerId, milliseconds) {}

IVexView* VexPauseLocate::View() const { return m_command.m_pView; }

void VexPauseLocate::Restart() const {
  m_timer.Kill(View());
  m_timer.Start(View());
}

void VexPauseLocate::Cancel() const { m_timer.Kill(View()); }

bool VexPauseLocate::Moved(POINT point) {
  // An unchanged point returns before anything is touched, so a repeated mouse message does not
  // end the pause.
  if (point.x == m_pointer.x && point.y == m_pointer.y) return false;
  m_pointer = point;
  DropPickListCursor();
  Cancel();
  return true;
}

void VexPauseLocate::SetCursors(UINT normal, UINT pickList) {
  m_normalCursor = normal;
  m_pickListCursor = pickList;
}

HRESULT VexPauseLocate::ShowPickListCursor() {
  m_pickListCursorShown = true;
  return m_command.SetCustomCursor(m_pickListCursor);
}

HRESULT VexPauseLocate::ShowNormalCursor() {
  m_pickListCursorShown = false;
  return m_command.SetCustomCursor(m_normalCursor);
}

HRESULT VexPauseLocate::DropPickListCursor() { return m_pickListCursorShown ? ShowNormalCursor() : S_FALSE; }

bool VexPauseLocate::DeferHover() {
  if (m_hoverAtIdle) m_hoverPending = true;
  return m_hoverAtIdle;
}

// Hands the hover out once: several DeferHover calls collapse into one flag, cleared here.
bool VexPauseLocate::TakeDeferredHover() {
  if (!m_hoverAtIdle || !m_hoverPending) return false;
  m_hoverPending = false;
  return true;
}
