/*
 * Collects temporary curves with their display attributes and hands them to a display list in one
 * call. Show with nothing collected clears that list instead, so what was drawn earlier goes away.
 */
#include "verbframe/kaldyncurves.h"

#include <cmath>

#include "numerics/numerics.h"
#include "planar/ellipses.h"
#include "planar/lines.h"

// The five arrays run in parallel and Show passes one count for all of them, so each must grow by
// one entry here.
void KalDynamicsCurves::Add(const tagGCurve2d& curve, unsigned char kind, int style, int weight, COLORREF colour) {
  m_curves.push_back(curve);
  m_kinds.push_back(kind);
  m_styles.push_back(style);
  m_weights.push_back(weight);
  m_colours.push_back(colour);
}

bool KalDynamicsCurves::AddCircle(const tagGPosition2d& centre, double radius, COLORREF colour) {
  tagGCurve2d circle{};
  int status = 0;
  // Both axes get the full length: radius 3 passes 6 and 6.
  G2dEllipseFromCenterAxes(&centre, 2 * radius, 2 * radius, 0.0, &circle.ellipse, &status);
  if (status) return false;
  Add(circle, G2D_KIND_ELLIPSE, 0, 0, colour);
  return true;
}

bool KalDynamicsCurves::AddTangentLines(const tagGPosition2d& point, double radius, const tagGPosition2d& a,
                                        const tagGPosition2d& b, COLORREF colour) {
  const tagGPosition2d tangent = NumVector2dBetween(a, b);
  // Two segments through the point, at 45 degrees to either side of the direction from a to b,
  // each running from -radius to +radius. If the second fails, the first stays collected.
  for (double turn : {M_PI / 4, -M_PI / 4}) {
    tagGPosition2d direction = NumVector2dTransformed(tangent, NumMatrix2dRotation(turn));
    tagGCurve2d segment{};
    int status = 0;
    G2dLineFromPointDirection(&segment.line, &point, &direction, -radius, radius, &status);
    if (status) return false;
    Add(segment, G2D_KIND_LINE, 0, 0, colour);
  }
  return true;
}

HRESULT KalDynamicsCurves::Show(VexDisplayGType2d& list, IUnknown* view) const {
  if (m_curves.empty()) return list.ClearElements(view, 1);
  return list.DisplayElements(view, 1, m_curves.data(), m_kinds.data(), static_cast<int>(m_curves.size()),
                              m_styles.data(), m_weights.data(), m_colours.data());
}
