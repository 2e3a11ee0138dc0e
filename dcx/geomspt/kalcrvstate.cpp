/*
 * Holds one set of curve-editing values in static members, so every helper or command that reads
 * them sees the same current node, window and step flags. A current node of -1 means none, and the
 * two step queries depend on it.
 */
#include "geomspt/kalcrvstate.h"

int KalCurveEditState::s_currentNode = -1;
CWnd* KalCurveEditState::s_window = nullptr;
int KalCurveEditState::s_closed = 0;
int KalCurveEditState::s_nodeType = 1;
int KalCurveEditState::s_canGoPrevious = 0;
int KalCurveEditState::s_canGoNext = 0;

int KalCurveEditState::GetCurrentNode() { return s_currentNode; }
void KalCurveEditState::SetCurrentNode(int node) { s_currentNode = node; }
CWnd* KalCurveEditState::GetWindow() { return s_window; }
void KalCurveEditState::SetWindow(CWnd* window) { s_window = window; }
int KalCurveEditState::GetClosed() { return s_closed; }
void KalCurveEditState::SetClosed(int closed) { s_closed = closed; }
int KalCurveEditState::GetNodeType() { return s_nodeType; }
void KalCurveEditState::SetNodeType(int type) { s_nodeType = type; }
void KalCurveEditState::SetCanGoPrevious(int can) { s_canGoPrevious = can; }
void KalCurveEditState::SetCanGoNext(int can) { s_canGoNext = can; }

// Clears the stored flag as well as answering 0 when no node is current, so choosing a node later
// does not revive an old 1; the flag must be set again.
int KalCurveEditState::CanGoPrevious() {
  if (s_currentNode == -1) s_canGoPrevious = 0;
  return s_canGoPrevious;
}

int KalCurveEditState::CanGoNext() {
  if (s_currentNode == -1) s_canGoNext = 0;
  return s_canGoNext;
}

// Must repeat the initial values given at the definitions above.
void KalCurveEditState::Restore() {
  s_currentNode = -1;
  s_window = nullptr;
  s_closed = 0;
  s_nodeType = 1;
  s_canGoPrevious = 0;
  s_canGoNext = 0;
}
