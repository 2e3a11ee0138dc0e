// The geometry both offset commands work on: the curve of one element as planar reads it,
// the source curve list, the side of the pointer with its direction arrow, the offset result
// and its source indices, and the elements made from a result. Everything here is planar
// memory owned by the object and freed by Free (or the destructor), as are the references to
// the elements a kept source was read from.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "planar/records.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "win/types.h"

// Element kind codes of a read curve: the planar kind, with circles, elliptical arcs and
// complex strings told apart.
constexpr short kOffsetKindLine = 103;
constexpr short kOffsetKindLineString = 104;
constexpr short kOffsetKindRectangle = 105;
constexpr short kOffsetKindComplexString = 112;
constexpr short kOffsetKindEllipse = 115;
constexpr short kOffsetKindCircularArc = 116;
constexpr short kOffsetKindEllipticalArc = 117;
constexpr short kOffsetKindCircle = 118;
constexpr short kOffsetKindBspline = 127;

// The interface an element's record was read through (a rectangle's, also for one of its
// sides; a line's, an ellipse's or an arc's), kept so that the record can be read again alone.
// Empty for the kinds whose records point to memory of their own.
using OffsetRecordReader = std::variant<std::monostate, com::Ref<IVexRectangle2d>, com::Ref<IVexLine2d>,
                                        com::Ref<IVexEllipse2d>, com::Ref<IVexArc2d>>;
// The record the reader hands out now; E_FAIL for an empty reader.
HRESULT ReadRecordAgain(const OffsetRecordReader& reader, tagGCurve2d* record);

// The curve of one element. A line string's and a B-spline's records come from the element
// as planar memory the object frees.
struct OffsetElementCurve {
  OffsetElementCurve() = default;
  ~OffsetElementCurve() { Free(); }
  OffsetElementCurve(const OffsetElementCurve&) = delete;
  OffsetElementCurve& operator=(const OffsetElementCurve&) = delete;

  // Reads the element: a rectangle (also through one of its sides, unless rectangles are not
  // accepted), line, ellipse or circle, arc, B-spline, line string, and, when accepted, a
  // complex string (its curve list). S_FALSE and kind 0 for any other element.
  HRESULT Load(IUnknown* element, bool rectangles, bool complexStrings);
  void Free();
  // Whether the curve is closed by itself (a rectangle, ellipse, circle, closed line string
  // or closed B-spline).
  bool IsClosed() const;
  // The planar kind of the record (0 for none).
  unsigned char PlanarKind() const;
  // A copy of the curve into planar memory as a reference of the list kind (the caller's
  // list owns it). E_FAIL when the element had no curve.
  HRESULT CopyTo(G2dCurveRef* ref) const;

  short kind = 0;
  tagGCurve2d buffer{};
  G2dPolyline* lineString = nullptr;   // planar memory
  G2dBspline* bspline = nullptr;       // planar memory
  G2dCurveList composite{};            // a complex string's curve list (its members' curves), planar memory
  OffsetRecordReader reader;           // what the record was read through
};

// Whether the element answers one of the curve interfaces of a command (the offset command's
// six, or the associative command's set), and then none of its owners is a symbol or answers
// a related transform (associative only).
bool IsOffsettableElement(IUnknown* element, bool associative);

// The start and end of an element with ends (line, rectangle side pair, arc, open B-spline,
// open line string); *hasEnds 0 for closed curves and elements without a curve.
HRESULT ElementEndPoints(IUnknown* element, tagGPosition2d* start, tagGPosition2d* end, int* hasEnds);
// The index of the element's key point nearest position (the first of equal distances);
// *index unchanged when it has none.
HRESULT NearestKeyPoint(IUnknown* element, const tagGPosition2d& position, LONG* index);
// The point the two elements share at their ends (A's start or end equal to B's), E_FAIL when
// they share none.
HRESULT SharedEndPoint(IUnknown* a, IUnknown* b, tagGPosition2d* point);

class OffsetGeometry {
 public:
  OffsetGeometry() = default;
  ~OffsetGeometry() { Free(); }
  OffsetGeometry(const OffsetGeometry&) = delete;
  OffsetGeometry& operator=(const OffsetGeometry&) = delete;

  // Frees the source list, the result, the orders and the side's arrow (FreeOffsetGeometry).
  void Free();
  // Frees the result and its source indices; the source list, side and arrow stay.
  void FreeResult();

  // The source list of the curves (copies), in the order given; *connected 0 when they do not
  // join end to end. A planar status is E_FAIL.
  HRESULT BuildSourceList(const std::vector<G2dCurveRef>& curves, int* connected);
  // The source list of one curve list (a complex string's members, or a copy of one curve).
  HRESULT BuildSourceFromList(const G2dCurveList& list);
  // Whether the source list is a chain planar offsets (asked of planar once per source).
  HRESULT SourceUsable(int* usable) const;
  // Notes that the source list was accepted as built from curves, each read from a selected
  // element through its reader (one per curve, in order; none when some element gave no
  // curve), so that the following pointer moves keep it, and its order, instead of building
  // them again. Line strings and B-splines are never kept. The kept curves are dropped with
  // the source (Free); after the selection changed (SelectionChanged), or without readers, the
  // selection's curves are read whole and compared with them.
  void KeepSource(const std::vector<G2dCurveRef>& curves, std::vector<OffsetRecordReader> readers);
  // Whether the source list is kept and was built from exactly these curves.
  bool KeepsSourceOf(const std::vector<G2dCurveRef>& curves) const;
  // Whether the source list is kept, the selection has not changed since, and each element
  // still hands out the record the source was built from (each asked for its record alone:
  // what a pointer move over an unchanged selection asks).
  bool KeepsUnchangedSource() const;
  // The select set changed: the next gathering reads the selection again.
  void SelectionChanged() { m_bKeptSelectionCurrent = false; }
  // The foot point, normal and signed distance of a model point against the source list; the
  // last answer is kept, since one pointer move asks for the distance and the side at one point.
  HRESULT Foot(const tagGPosition2d& point, tagGPosition2d* foot, tagGPosition2d* normal, double* distance) const;
  // The side point (the pointer projected onto the normal through its foot) and the direction
  // arrow from the foot toward it; pixelDiagonal: the model length of the view's diagonal.
  HRESULT UpdateSide(const tagGPosition2d& pointer, double viewDiagonal);
  // The order of the source curves along their chain.
  HRESULT Order();
  // The offset of the source list at distance toward the side point; *built 0 when planar
  // cannot make it (the result is then empty).
  HRESULT Offset(double distance, int* built);
  // The result as a copy of the source (a zero distance).
  HRESULT ResultIsSource();

  // Shows the arrow lines and the result in the display, all in one colour (nothing without
  // a result).
  HRESULT ShowDynamics(VexDisplayGType2d& display, IUnknown* view, COLORREF colour) const;
  // Makes the element of one result curve in container by its kind (a circle stays a circle,
  // a circular arc an arc, the others by their planar kind); S_FALSE and no element for a kind
  // no element is made of.
  static HRESULT CreateElement(IUnknown* container, const G2dCurveRef& curve, IUnknown** element);

  const G2dCurveList& Source() const { return m_source; }
  const G2dCurveList& Result() const { return m_result; }
  bool HasSource() const { return m_source.curves != nullptr; }
  bool HasResult() const { return m_result.count > 0; }
  const std::vector<int>& SourceIndices() const { return m_sourceIndex; }
  const std::vector<int>& OrderIndices() const { return m_order; }
  double SideSign() const { return m_dSideSign; }
  const tagGPosition2d& SidePoint() const { return m_side; }

 private:
  G2dCurveList m_source{};
  // The curves a kept source was built from (empty when none is kept), and whether the
  // selection is still the one they were read from.
  struct KeptCurve {
    unsigned char kind;
    tagGCurve2d record;
    OffsetRecordReader reader;
  };
  std::vector<KeptCurve> m_kept;
  bool m_bKeptSelectionCurrent = false;
  G2dCurveList m_result{};
  std::vector<int> m_sourceIndex;
  std::vector<int> m_order;
  tagGPosition2d m_side{};
  tagGPosition2d m_normal{};
  double m_dSideSign = 1.0;
  G2dLine m_arrow[3]{};
  bool m_bArrow = false;
  // What the source answered last; both forgotten with the source.
  struct FootAnswer {
    tagGPosition2d point, foot, normal;
    double distance;
  };
  mutable std::optional<FootAnswer> m_lastFoot;
  mutable std::optional<int> m_usable;
};
