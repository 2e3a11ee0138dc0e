// The node edit state that the curve commands of one module share with their ribbon: the current
// node, the node type, the open/closed state and whether the previous/next steps are possible. One
// instance per module (static data): the next curve command starts where the last one stopped.
#pragma once

class CWnd;

class KalCurveEditState {
 public:
  static int GetCurrentNode();
  static void SetCurrentNode(int node);
  static CWnd* GetWindow();
  static void SetWindow(CWnd* window);
  static int GetClosed();
  static void SetClosed(int closed);
  static int GetNodeType();
  static void SetNodeType(int type);
  // Without a current node both steps are impossible (and the flag is cleared).
  static int CanGoPrevious();
  static void SetCanGoPrevious(int can);
  static int CanGoNext();
  static void SetCanGoNext(int can);
  // Back to the state at module load (for a module's start and for tests).
  static void Restore();

 private:
  static int s_currentNode;
  static CWnd* s_window;
  static int s_closed;
  static int s_nodeType;
  static int s_canGoPrevious;
  static int s_canGoNext;
};
