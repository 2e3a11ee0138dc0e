// A curve measured by travel from its start, as trims, extensions and corners cut and
// continue it: a line by distance along its direction, an arc, circle or ellipse by the polar
// angle swept about its centre in the curve's sense, a B-spline by its knot parameter. An
// open curve runs over [0, Length()]; a closed one (circle, ellipse, closed B-spline) repeats
// every Period().
#pragma once

#include <optional>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/elements/bspline_curve.h"
#include "planar/records.h"

namespace drawcore {

class CurveSpan {
 public:
  // Lines ('g'), arcs ('t', 'u'), full ellipses ('s', 'v') and B-splines (127, the record's
  // arrays borrowed for the span's life); nothing for other kinds.
  static std::optional<CurveSpan> Of(const tagGCurve2d& record, unsigned char kind);

  bool Closed() const { return kind_ == G2D_KIND_ELLIPSE || closedSpline_; }
  // The travel of one round of a closed curve: a full turn, or a closed B-spline's length.
  double Period() const;
  double Length() const { return length_; }
  // Travel of the point's projection onto the curve's carrier: in [0, a full turn) for conics.
  double Travel(const tagGPosition2d& point) const;
  // Travel of a point known to lie near the curve: an arc's point just before its start
  // counts as 0, not as almost a full turn.
  double TravelOnCurve(const tagGPosition2d& point) const;
  // The curve from travel a to b (a < b; for a closed curve b may run past the period):
  // a line, an arc of the curve's ellipse, or a B-spline whose arrays are those of arrays
  // (kind 0 when a B-spline part has no arrays to go in).
  G2dCurveRef Part(double a, double b, tagGCurve2d* record, BsplineCurve::Curve* arrays = nullptr) const;
  tagGPosition2d PointAt(double s) const;
  G2dCurveRef Ref() const { return {const_cast<tagGCurve2d*>(&record_), kind_}; }
  // Where the curve meets other (within both ranges), as travels, sorted, nearly equal ones
  // merged.
  std::vector<double> Crossings(const G2dCurveRef& other) const;
  // The distance of point from the curve within its range.
  double Distance(const tagGPosition2d& point) const;
  // The scale of a travel unit in model units (1 for lines, the larger half axis for conics).
  double Scale() const { return scale_; }

 private:
  tagGCurve2d record_{};
  static std::optional<CurveSpan> OfSpline(const tagGCurve2d& record);
  double Unwound(double s) const;

  unsigned char kind_ = 0;  // normalised: 'g', 't', 's' or 127
  bool closedSpline_ = false;
  double length_ = 0.0;
  double start_ = 0.0;  // polar angle of the start (conics), first knot parameter (B-splines)
  int sense_ = 1;       // 1 counter-clockwise, -1 clockwise (conics)
  double scale_ = 1.0;
};

// Travels where span meets the curves (IVexGeometry2d) of the elements, excluded left out;
// unsorted.
std::vector<double> MeetingTravels(const CurveSpan& span, ULONG count, IVexGraphic** elements, Element* excluded);

}  // namespace drawcore
