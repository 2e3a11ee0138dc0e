/*
 * Builds small curves for sensed relationships and draws them in one call. Add turns a glyph into
 * curves through Ring, Segment and Marker, each of which appends one entry to curves_, kinds_ and
 * styles_. Show passes these as parallel arrays, so they must stay equal in length.
 */
#include "vexglyphs.h"

#include "planar/ellipses.h"
#include "planar/lines.h"

namespace {

constexpr double kSizePixels = 5.0;  // half the size of a glyph

}  // namespace

void VexGlyphs::Add(const VexSensedGlyph& glyph) {
  // With a pixel of 0.2 model units, s is 5.0 * 0.2 = 1.0, so a cross is 2.0 units wide.
  const double s = kSizePixels * pixel_;
  const tagGPosition2d& p = glyph.at;
  switch (glyph.type) {
    case kVexSensedKeyPoint:
      Ring(p, kSizePixels);
      break;
    case kVexSensedOnElement:
      Segment({p.x - s, p.y}, {p.x + s, p.y}, 0);
      Segment({p.x, p.y - s}, {p.x, p.y + s}, 0);
      break;
    case kVexSensedOnTwoElements:
      Segment({p.x - s, p.y - s}, {p.x + s, p.y + s}, 0);
      Segment({p.x - s, p.y + s}, {p.x + s, p.y - s}, 0);
      break;
    case kVexSensedTangent:
      Ring(p, kSizePixels);
      Marker(p);
      break;
    case kVexSensedHorizontal:
    case kVexSensedVertical:
      Segment(glyph.source, p, 1);
      break;
    default:
      break;
  }
}

void VexGlyphs::Ring(const tagGPosition2d& centre, double pixels) {
  tagGCurve2d curve{};
  int status = 0;
  // The factor 2 turns the half size into a full axis: 5 pixels of 0.2 units give 2.0.
  G2dEllipseFromCenterAxes(&centre, 2 * pixels * pixel_, 2 * pixels * pixel_, 0.0, &curve.ellipse, &status);
  // Returning before the first push_back keeps the three arrays in step.
  if (status != G2D_OK) return;
  curves_.push_back(curve);
  kinds_.push_back(G2D_KIND_ELLIPSE);
  styles_.push_back(0);
}

void VexGlyphs::Segment(const tagGPosition2d& a, const tagGPosition2d& b, int style) {
  tagGCurve2d curve{};
  int status = 0;
  G2dLineFromPoints(&curve.line, &a, &b, &status);
  if (status != G2D_OK) return;
  curves_.push_back(curve);
  kinds_.push_back(G2D_KIND_LINE);
  styles_.push_back(style);
}

void VexGlyphs::Marker(const tagGPosition2d& at) {
  tagGCurve2d curve{};
  // The point travels as the base of a line record; the kind pushed below is what tells it from a
  // line.
  curve.line.base = at;
  curve.line.direction = {1.0, 0.0};
  curves_.push_back(curve);
  kinds_.push_back(VexDisplayGType2d::kPointMarker);
  styles_.push_back(0);
}

HRESULT VexGlyphs::Show(VexDisplayGType2d& display, IUnknown* view) const {
  const std::vector<int> weights(curves_.size(), 0);
  const std::vector<COLORREF> colours(curves_.size(), kColour);
  return display.DisplayElements(view, 1, curves_.data(), kinds_.data(), Count(), styles_.data(), weights.data(),
                                 colours.data());
}
