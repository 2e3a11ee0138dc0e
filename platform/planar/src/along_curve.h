// One curve walked by the single parameter of along.h: a curve of the kernel (one piece with
// its own parameter), a polyline (segment index plus fraction, exact) or a composite (piece
// index plus the fraction of the piece in travel order).
#pragma once

#include <vector>

#include "curve_kernel.h"
#include "planar/records.h"
#include "vec.h"

namespace planar {

class AlongCurve {
 public:
  // G2D_OK, or the status of a malformed record or an unknown kind.
  static int Make(const G2dCurveRef& ref, AlongCurve* out);

  unsigned char Kind() const { return kind_; }
  double Lo() const { return lo_; }
  double Hi() const { return hi_; }
  bool Closed() const { return closed_; }
  bool InRange(double t) const;
  P2 Point(double t) const;
  // The length between two parameters of the range, a ≤ b.
  double Length(double a, double b) const;
  // The length of the piece from a to b: increasing (wrapping over the seam of a closed
  // curve when b < a) or decreasing.
  double WalkLength(double a, double b, bool increasing) const;
  // Whether t lies on the increasing walk from a to b (closed curves wrap).
  bool OnIncreasingWalk(double a, double b, double t) const;

  struct Foot {
    P2 point{};
    double t = 0.0;
    double distance = 0.0;
    bool beyondEnd = false;  // an open curve's end that the point lies beyond
  };
  Foot Nearest(P2 point) const;
  double ParamTolerance() const;
  // Signed area of the curve closed by its chord (positive: counter-clockwise).
  double SignedArea() const;

  // The pieces a walk over [a, b] (a < b, within the range) is made of, as curves of their own.
  int AppendPart(double a, double b, std::vector<G2dCurveRef>* pieces) const;

 private:
  struct Piece {
    CurveEval eval;
    bool reversed = false;
  };
  // Piece index and the piece's own parameter of a global parameter.
  int PieceOf(double t, double* local) const;
  double LocalOf(int piece, double fraction) const;
  double GlobalOf(int piece, double local) const;
  double PieceLength(int piece, double from, double to) const;
  double PolylineLength(double a, double b) const;
  int AppendPolylinePart(double a, double b, std::vector<G2dCurveRef>* pieces) const;
  // A composite's pieces: which of them run against the travel.
  void OrientPieces();
  void AddPolylineSegments(const G2dPolyline& polyline);
  // The unit direction of travel at t.
  P2 Direction(double t) const;
  P2 Vertex(int i) const { return points_[static_cast<size_t>(i) % points_.size()]; }

  unsigned char kind_ = 0;
  bool closed_ = false;
  double lo_ = 0.0, hi_ = 0.0;
  std::vector<Piece> pieces_;          // kernel curves and composites
  std::vector<G2dCurveRef> sources_;   // their records (the caller's, not owned)
  std::vector<P2> points_;             // polylines: the vertices
  std::vector<double> cumulative_;     // polylines: length up to each vertex of the walk
};

// The length of a kernel curve between two of its own parameters (from ≤ to).
double KernelLength(const CurveEval& curve, double from, double to);

// The walk along the curve a question is asked of: false, with the failure in status, when the
// curve is missing, the question's own arguments are bad or the curve cannot be walked.
inline bool WalkAsked(const G2dCurveRef* curve, bool badArguments, AlongCurve* walk, int* status) {
  if (!curve || badArguments) return Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, walk); code != G2D_OK) return Fail(status, code);
  return true;
}

}  // namespace planar
