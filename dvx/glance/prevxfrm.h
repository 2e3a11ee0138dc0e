// The preview's mapping between model coordinates and the pixels of its window, and the view
// manipulations on it. Window x = px * (zoom * x + origin x), window y = py * (origin y -
// zoom * y): the model's upward y becomes the window's downward y. The placement (scale s,
// offset a, b) is applied to model points before the view mapping.
#pragma once

#include "numerics/numerics.h"
#include "win/types.h"

class PreviewTransform {
 public:
  // Pixels per model unit, the origin at the client rectangle's bottom-left corner.
  void SetUp(double px, double py, const RECT& client);
  // After a resize: the origin back at the bottom-left, the zoom kept.
  void Resize(const RECT& client);

  double PixelsX() const { return m_px; }
  double PixelsY() const { return m_py; }
  void GetOrigin(double* x, double* y) const;
  void SetOrigin(double x, double y);
  double Zoom() const { return m_zoom; }
  void SetZoom(double zoom) { m_zoom = zoom; }
  double StoredValue() const { return m_stored; }
  void SetStoredValue(double value) { m_stored = value; }
  double PlacementScale() const { return m_placementScale; }
  void SetPlacementScale(double scale) { m_placementScale = scale; }

  tagGPosition2d ToWindow(const tagGPosition2d& model) const;
  void Pan(LONG dx, LONG dy);
  void ZoomAbout(double factor, LONG x, LONG y);
  void ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2);
  // Fits the range, widened by 1.25 % of its width and height on each side, to the window;
  // a range that maps to one pixel is only centred.
  void Fit(const tagGBox& range);

 private:
  tagGPosition2d WindowToView(double x, double y) const;
  LONG ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
  LONG ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }

  double m_px = 1.0;
  double m_py = 1.0;
  double m_stored = 0.0;
  double m_originX = 0.0;
  double m_originYNegated = 0.0;
  double m_zoom = 1.0;
  double m_placementScale = 1.0;
  double m_placementA = 0.0;
  double m_placementB = 0.0;
  RECT m_rcClient{};
};
