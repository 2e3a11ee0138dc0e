// The preview's mapping between model coordinates and the pixels of its window: the
// parameters callers read and set, and the matrices recomputed from them together.
//   placement P = scaling (s) · translation (a, b)
//   view V = scaling (zoom) · translation (origin x, origin y) · reflection about the x axis
//   full F = P · V · scaling (pixels per unit x)
// The reflection turns the model's upward y into the window's downward y; the origin's y is
// kept negated, as the transform interface stores it.
#pragma once

#include "numerics/numerics.h"
#include "win/types.h"

class PreviewTransform {
 public:
  PreviewTransform() { Recompute(); }
  void Recompute();

  double PixelsX() const { return m_px; }
  double PixelsY() const { return m_py; }
  void SetPixels(double px, double py) { m_px = px, m_py = py; }
  double StoredValue() const { return m_stored; }
  void SetStoredValue(double value) { m_stored = value; }
  double OriginX() const { return m_originX; }
  double OriginY() const { return -m_originYNegated; }
  void SetOrigin(double x, double y) { m_originX = x, m_originYNegated = -y; }
  double Zoom() const { return m_zoom; }
  void SetZoom(double zoom) { m_zoom = zoom; }
  double PlacementScale() const { return m_scale; }
  void SetPlacementScale(double scale) { m_scale = scale; }
  double OffsetA() const { return m_a; }
  double OffsetB() const { return m_b; }
  void SetOffset(double a, double b) { m_a = a, m_b = b; }

  const tagGMatrix2d& Placement() const { return m_placement; }
  const tagGMatrix2d& View() const { return m_view; }
  const tagGMatrix2d& Back() const { return m_back; }
  const tagGMatrix2d& Full() const { return m_full; }
  // What the engine view draws with: V · scaling (px), as a 4×4 matrix.
  tagGMatrix4 EngineMatrix() const;
  // Window pixels to view units taken back through V⁻¹, and view units to window pixels.
  tagGPosition2d WindowToView(double x, double y) const;
  tagGPosition2d ViewToWindow(const tagGPosition2d& point) const;

 private:
  double m_px = 1.0;
  double m_py = 1.0;
  double m_stored = 0.0;
  double m_originX = 0.0;
  double m_originYNegated = 0.0;
  double m_zoom = 1.0;
  double m_scale = 1.0;
  double m_a = 0.0;
  double m_b = 0.0;
  tagGMatrix2d m_placement{};
  tagGMatrix2d m_placementInverse{};
  tagGMatrix2d m_view{};
  tagGMatrix2d m_viewInverse{};
  tagGMatrix2d m_back{};
  tagGMatrix2d m_placedView{};
  tagGMatrix2d m_full{};
  tagGMatrix2d m_fullInverse{};
};
