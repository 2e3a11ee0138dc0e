// A curve measured by travel from its start, as trims, extensions and corners cut and
// continue it: a line by distance along its direction, an arc, circle or ellipse by the polar
// angle swept about its centre in the curve's sense. An open curve runs over [0, Length()];
// a closed one (circle, ellipse) repeats every full turn.
#pragma once

#include <optional>
#include <vector>

#include "drawcore/element.h"
#include "planar/records.h"

namespace drawcore {

class CurveSpan {
 public:
  // Lines ('g'), arcs ('t', 'u') and full ellipses ('s', 'v'); nothing for other kinds.
  static std::optional<CurveSpan> Of(const tagGCurve2d& record, unsigned char kind);

  bool Closed() const { return kind_ == G2D_KIND_ELLIPSE; }
  double Length() const { return length_; }
  // Travel of the point's projection onto the curve's carrier: in [0, a full turn) for conics.
  double Travel(const tagGPosition2d& point) const;
  // Travel of a point known to lie near the curve: an arc's point just before its start
  // counts as 0, not as almost a full turn.
  double TravelOnCurve(const tagGPosition2d& point) const;
  // The curve from travel a to b (a < b; for a closed curve b may run past the turn):
  // a line, or an arc of the curve's ellipse.
  G2dCurveRef Part(double a, double b, tagGCurve2d* record) const;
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
  unsigned char kind_ = 0;  // normalised: 'g', 't' or 's'
  double length_ = 0.0;
  double start_ = 0.0;  // polar angle of the start (conics)
  int sense_ = 1;       // 1 counter-clockwise, -1 clockwise (conics)
  double scale_ = 1.0;
};

// Travels where span meets the curves (IVexGeometry2d) of the elements, excluded left out;
// unsorted.
std::vector<double> MeetingTravels(const CurveSpan& span, ULONG count, IVexGraphic** elements, Element* excluded);

}  // namespace drawcore
