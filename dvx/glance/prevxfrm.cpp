#include "prevxfrm.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPreviewFitMargin = 0.0125;

LONG PreviewRoundPixel(double value) { return static_cast<LONG>(std::lround(value)); }
}  // namespace

void PreviewTransform::SetUp(double px, double py, const RECT& client) {
  m_px = px;
  m_py = py;
  Resize(client);
}

void PreviewTransform::Resize(const RECT& client) {
  m_rcClient = client;
  SetOrigin(0.0, client.bottom / m_py);
}

void PreviewTransform::GetOrigin(double* x, double* y) const {
  if (x) *x = m_originX;
  if (y) *y = -m_originYNegated;
}

void PreviewTransform::SetOrigin(double x, double y) {
  m_originX = x;
  m_originYNegated = -y;
}

tagGPosition2d PreviewTransform::ToWindow(const tagGPosition2d& model) const {
  const double placedX = m_placementScale * model.x + m_placementA;
  const double placedY = m_placementScale * model.y + m_placementB;
  return {m_px * (m_zoom * placedX + m_originX), m_py * (-m_originYNegated - m_zoom * placedY)};
}

tagGPosition2d PreviewTransform::WindowToView(double x, double y) const {
  return {(x / m_px - m_originX) / m_zoom, (-m_originYNegated - y / m_py) / m_zoom};
}

void PreviewTransform::Pan(LONG dx, LONG dy) {
  double x = 0.0, y = 0.0;
  GetOrigin(&x, &y);
  SetOrigin(x - dx / m_px, y - dy / m_py);
}

void PreviewTransform::ZoomAbout(double factor, LONG x, LONG y) {
  const tagGPosition2d under = WindowToView(x, y);
  m_zoom *= factor;
  const double centreX = (ClientWidth() / 2) / m_px, centreY = (ClientHeight() / 2) / m_py;
  double originX = 0.0, originY = 0.0;
  GetOrigin(&originX, &originY);
  const double viewX = m_zoom * under.x + originX, viewY = originY - m_zoom * under.y;
  SetOrigin(originX + centreX - viewX, originY + centreY - viewY);
}

void PreviewTransform::ZoomTo(LONG x1, LONG y1, LONG x2, LONG y2) {
  const double width = ClientWidth(), height = ClientHeight();
  const double fx = x2 != x1 ? width / std::abs(x2 - x1) : width;
  const double fy = y2 != y1 ? height / std::abs(y2 - y1) : height;
  ZoomAbout(fx < fy ? fx : fy, (x1 + x2) / 2, (y1 + y2) / 2);
}

void PreviewTransform::Fit(const tagGBox& range) {
  const double marginX = kPreviewFitMargin * (range.high.x - range.low.x);
  const double marginY = kPreviewFitMargin * (range.high.y - range.low.y);
  const tagGPosition2d low = ToWindow({range.low.x - marginX, range.low.y - marginY});
  const tagGPosition2d high = ToWindow({range.high.x + marginX, range.high.y + marginY});
  const LONG x1 = PreviewRoundPixel(low.x), y1 = PreviewRoundPixel(low.y);
  const LONG x2 = PreviewRoundPixel(high.x), y2 = PreviewRoundPixel(high.y);
  if (x1 == x2 && y1 == y2) {
    Pan(x1 - ClientWidth() / 2, y1 - ClientHeight() / 2);
    return;
  }
  ZoomTo(x1, y1, x2, y2);
}
