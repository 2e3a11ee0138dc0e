/*
 * Builds the preview's matrices from its parameters and maps points between window pixels and view
 * units. The setters only store values, so Recompute must run before a new zoom, origin or offset
 * shows.
 */
#include "prevxfrm.h"

void PreviewTransform::Recompute() {
  m_placement = NumMatrix2dMultiply(NumMatrix2dScaling(m_scale), NumMatrix2dTranslation({m_a, m_b}));
  m_placementInverse = NumMatrix2dInverse(m_placement);
  m_view = NumMatrix2dMultiply(
      NumMatrix2dMultiply(NumMatrix2dScaling(m_zoom), NumMatrix2dTranslation({m_originX, m_originYNegated})),
      NumMatrix2dReflection({1.0, 0.0}));
  m_viewInverse = NumMatrix2dInverse(m_view);
  // Points multiply from the left, so the view is undone first and then the placement; pixel
  // scaling is not included.
  m_back = NumMatrix2dMultiply(m_viewInverse, m_placementInverse);
  m_placedView = NumMatrix2dMultiply(m_placement, m_view);
  m_full = NumMatrix2dMultiply(m_placedView, NumMatrix2dScaling(m_px));
  m_fullInverse = NumMatrix2dInverse(m_full);
}

tagGMatrix4 PreviewTransform::EngineMatrix() const {
  return NumMatrix4From3d(NumMatrix3dFrom2d(NumMatrix2dMultiply(m_view, NumMatrix2dScaling(m_px))));
}

tagGPosition2d PreviewTransform::WindowToView(double x, double y) const {
  return NumPoint2dTransformed({x / m_px, y / m_py}, m_viewInverse);
}

tagGPosition2d PreviewTransform::ViewToWindow(const tagGPosition2d& point) const {
  const tagGPosition2d view = NumPoint2dTransformed(point, m_view);
  return {view.x * m_px, view.y * m_py};
}
