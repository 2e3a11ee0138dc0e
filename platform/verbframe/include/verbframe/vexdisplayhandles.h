// The handles of the element a modify command shows: markers at the element's key
// points, drawn as dynamics of the view in the handle colour. A command collects them
// between BeginHandles and EndHandles; EndHandles shows what was collected.
//
//   handles.BeginHandles(view, 1, 1);
//   handles.AddHandles(descriptions, count, 7, colour, active, 1);
//   handles.EndHandles();
//   ...
//   handles.ClearElements(view, 1);
#pragma once

#include <vector>

#include "verbframe/vexdisplaygtype2d.h"

// One handle: where it is (model units) and the key point of the element it moves.
struct tagVexHANDLEDESC {
  tagGPosition2d position;
  LONG keyPoint;
  LONG type;  // the key point's type
  // The handle that drags this one along (a node of a curve for its free tangent poles);
  // -1 when none.
  LONG owningNode = -1;
};

class VexDisplayHandles {
 public:
  // Starts a new set of handles in view (the ones shown stay until EndHandles).
  HRESULT BeginHandles(IUnknown* view, LONG mode, LONG flags);
  // Adds count handles of size pixels; active: whether they can be dragged now.
  HRESULT AddHandles(const tagVexHANDLEDESC* handles, int count, LONG size, COLORREF colour, int active, LONG flags);
  // Shows the handles collected since BeginHandles in place of the ones shown before.
  HRESULT EndHandles();
  // Takes every handle out of view.
  HRESULT ClearElements(IUnknown* view, LONG mode);

  // What is shown now.
  const std::vector<tagVexHANDLEDESC>& Shown() const { return m_shown; }
  BOOL ShownActive() const { return m_bShownActive; }
  LONG HandleSize() const { return m_nSize; }

 private:
  HRESULT ShowMarkers();

  VexDisplayGType2d m_display;
  IUnknown* m_pView = nullptr;  // not counted: the command that owns the handles holds it
  bool m_bCollecting = false;
  std::vector<tagVexHANDLEDESC> m_collected;
  std::vector<tagVexHANDLEDESC> m_shown;
  COLORREF m_colour = 0;
  LONG m_nSize = 7;
  bool m_bActive = false;
  bool m_bShownActive = false;
};
