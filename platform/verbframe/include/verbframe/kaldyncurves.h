// The curves of one dynamics display of a placement command, gathered while the command
// works out what to show and then shown together through its VexDisplayGType2d:
//
//   KalDynamicsCurves curves;
//   curves.Add(m_line, G2D_KIND_LINE, 0, 1, m_crElement);
//   if (!curves.AddCircle(centre, m_dLocateTolerance, m_crConstruction)) return E_FAIL;
//   return curves.Show(m_dynamics, m_pView);
#pragma once

#include <vector>

#include "planar/records.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "win/types.h"

class KalDynamicsCurves {
 public:
  // Style 1 = construction (dashed); weights 0-2.
  void Add(const tagGCurve2d& curve, unsigned char kind, int style, int weight, COLORREF colour);
  // A thin circle of radius about centre (a locate tolerance or a tangent zone); false when
  // planar refuses it.
  bool AddCircle(const tagGPosition2d& centre, double radius, COLORREF colour);
  // The mark of a tangent zone at point: two thin lines through it at 45 degrees either
  // side of the tangent direction from a to b, reaching radius each way; false when
  // planar refuses one.
  bool AddTangentLines(const tagGPosition2d& point, double radius, const tagGPosition2d& a, const tagGPosition2d& b,
                       COLORREF colour);

  bool Empty() const { return m_curves.empty(); }
  // Replaces what list shows in view by these curves (list is cleared when there are none).
  HRESULT Show(VexDisplayGType2d& list, IUnknown* view) const;

 private:
  std::vector<tagGCurve2d> m_curves;
  std::vector<unsigned char> m_kinds;
  std::vector<int> m_styles;
  std::vector<int> m_weights;
  std::vector<COLORREF> m_colours;
};
