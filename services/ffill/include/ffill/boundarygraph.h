// The boundary graph: the planar arrangement of the curves around a pick point, and the loop
// tracing that finds the region around the point in it.
//
// Building (AddElement, AddCurve):
// - A curve is read as its pieces (ffill/boundspan.h) over one parameter t in [0, n]: piece
//   i covers [i, i + 1]. Lines, circles, ellipses and arcs are one piece, a rectangle four
//   sides, a line string its segments, a B-spline the arcs that follow it within a tolerance
//   (ffill/splinespans.h). Composites are not read (S_FALSE).
// - A curve is cut where it crosses itself; each part becomes an edge, an edge that would
//   close on itself is cut at its middle. Each new edge is then cut where it meets an older
//   edge, and the older edge where the new one meets it. Only pairs whose boxes overlap are
//   intersected, found through a grid of cells over the edges' boxes (cells about the size
//   of the first edge; an edge over many cells is kept aside and met by every query).
// - Where a new edge runs along an older one, the new edge's part on that stretch is dropped:
//   the first curve added keeps the shared stretch.
// - Edge ends that meet (within BoundTolerance) form a vertex. Around a vertex the ends lie
//   counter-clockwise by the direction in which their edges leave it; ends leaving in one
//   direction (tangent curves) are ordered by their curvature there.
//
// Tracing (FindEnclosingLoop, FindIslands):
// - A walk runs along a face of the arrangement keeping it on its left: arriving at a
//   vertex it leaves by the end clockwise next to the one it came in by.
// - The enclosing loop is the first walk, from the edges nearest the pick point outward,
//   whose face holds the point. Islands are the walks of the remaining edges that lie inside
//   the enclosing loop and not inside an earlier island.
// - A walk that passes an edge on both sides runs around a bridge or a dangling branch; when
//   it lies within the window (or no window is set) those edges are removed and the search
//   starts again, otherwise the walk is no loop. Dangling edges within the window are pruned
//   before every search; those that reach out of it stay, since curves not yet located may
//   join them.
// - A loop's members are its walked edges, consecutive parts of one curve joined; a closed
//   curve walked all round is one member over its whole range. A loop that runs exactly
//   around a rectangle curve is handed out as that rectangle alone.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "basekit/vexarray.h"
#include "com/ref.h"
#include "com/unknown.h"
#include "ffill/boundspan.h"
#include "picturex/boundary.h"
#include "planar/records.h"

struct GraphCurve {
  com::Ref<IUnknown> element;
  const void* geometry = nullptr;
  unsigned char kind = 0;
  bool closed = false;
  std::vector<BoundSpan> pieces;
  tagGBox2d range{};
  double Period() const { return static_cast<double>(pieces.size()); }
};

constexpr unsigned EdgeUsed = 2;

struct GraphEdge {
  GraphCurve* curve = nullptr;
  double t0 = 0.0, t1 = 0.0;  // t0 in [0, n), t1 in (t0, t0 + n]; a closed curve wraps
  tagGPosition2d start{}, end{};
  tagGBox2d range{};
  double distance = 0.0;
  unsigned flags = 0;
  int vertex[2] = {-1, -1};
  int slot[2] = {0, 0};
  unsigned visit = 0;  // the grid's last query that met it
};

// An edge end: the edge and which end (0 start, 1 end).
struct EdgeEnd {
  GraphEdge* edge;
  int end;
};

struct LoopMember {
  GraphCurve* curve;
  double t0, t1;
  bool reversed;
};

struct GraphLoop {
  std::vector<LoopMember> members;
  std::vector<BoundSpan> run;  // the loop's pieces in walking order
  std::vector<GraphEdge*> edges;  // the edges walked (while the graph keeps them)
  tagGBox2d box{};
};

// The graph owns its curves (unique pointers), so it is never copied; its edges, loops and
// cells point into them and go with them.
class BoundaryGraph {
 public:
  // An element through its raw geometry (IVexGeometry2d slot 4), once: S_OK when added or
  // already there, S_FALSE when it is no single curve the graph reads, E_INVALIDARG for null.
  HRESULT AddElement(IUnknown* element);
  // Without an element: one raw geometry record (planar/georecords.h), once per record address;
  // the record must outlive the graph's use of it only for this call.
  HRESULT AddElement(IUnknown* element, const void* geometry);
  // A curve without an element, once per record address.
  HRESULT AddCurve(const G2dCurveRef* curve);
  HRESULT GetCurveCount(int* count) const;
  HRESULT GetRange(tagGBox2d* box) const;
  HRESULT SetWindow(const tagGBox2d* box);
  HRESULT RemoveAll();

  HRESULT PruneDanglingEdges();
  // S_OK and the enclosing loop as the only loop, or S_FALSE when no loop holds the point.
  HRESULT FindEnclosingLoop(const tagGPosition2d* point);
  // S_OK when islands were added to the enclosing loop, S_FALSE when none.
  HRESULT FindIslands(const tagGPosition2d* point);
  // The loops as chains of lines and arcs (planar memory); the pick point is the caller's.
  HRESULT GetLoops(BoundaryResult* result) const;
  // The member records of every loop (references added), replacing what the array held.
  HRESULT GetMembers(VexArray<BoundaryMember>* members) const;

  const std::list<GraphEdge>& Edges() const { return m_edges; }
  const std::vector<GraphLoop>& Loops() const { return m_loops; }
  // The vertex rings: each the edge ends that meet there, counter-clockwise.
  const std::vector<std::vector<EdgeEnd>>& Rings();

 private:
  struct HalfEdge {
    GraphEdge* edge;
    bool forward;
  };
  struct EdgeHit {
    double ta, tb;
    tagGPosition2d point;
  };
  HRESULT AddPieces(IUnknown* element, const void* geometry, unsigned char kind, std::vector<BoundSpan> pieces);
  void AddCurveEdges(GraphCurve* curve);
  std::vector<double> SelfCuts(const GraphCurve& curve) const;
  void InsertEdge(GraphEdge edge);
  std::vector<GraphEdge> SplitAt(const GraphEdge& edge, std::vector<double> cuts) const;
  GraphEdge MakeEdge(GraphCurve* curve, double t0, double t1) const;
  bool RunsAlongOldEdge(const GraphEdge& piece);
  std::vector<EdgeHit> IntersectEdges(const GraphEdge& a, const GraphEdge& b) const;
  void RemoveEdges(const std::vector<const GraphEdge*>& doomed);
  void BuildRings();
  // The grid of cells the edges' boxes cover, for the pairs worth intersecting: an edge over
  // more than kMaxCells cells is kept aside and met by every query.
  static constexpr int64_t kMaxCells = 64;
  bool CellsOf(const tagGBox2d& box, int64_t* x0, int64_t* y0, int64_t* x1, int64_t* y1) const;
  void Index(GraphEdge* edge);
  void Unindex(GraphEdge* edge);
  std::vector<GraphEdge*> EdgesNear(const tagGBox2d& box);

  void MeasureDistances(const tagGPosition2d& point);
  GraphEdge* NearestFreeEdge() const;
  HalfEdge StartHalfEdge(GraphEdge* edge, const tagGPosition2d& point);
  HalfEdge Next(HalfEdge h) const;
  // The walk of the face left of start: S_OK a loop, S_FALSE no loop (edges set aside or,
  // for bridges within the window, removed: *restart set).
  HRESULT TraceLoop(HalfEdge start, GraphLoop* loop, bool* restart);
  bool IsIsland(const GraphLoop& loop) const;
  void MergeMembers(GraphLoop* loop) const;
  void RecognizeRectangle(GraphLoop* loop) const;

  std::vector<std::unique_ptr<GraphCurve>> m_curves;
  std::list<GraphEdge> m_edges;
  std::vector<GraphLoop> m_loops;
  std::vector<std::vector<EdgeEnd>> m_rings;
  bool m_ringsValid = false;
  std::unordered_map<uint64_t, std::vector<GraphEdge*>> m_cells;
  std::vector<GraphEdge*> m_wide;
  double m_cellSize = 0.0;
  unsigned m_visit = 0;
  tagGBox2d m_range{};
  tagGBox2d m_window{};
  bool m_hasRange = false;
  bool m_hasWindow = false;
};

// The pieces of a curve record the graph reads (lines, rectangles, line strings, circles,
// ellipses and their arcs, B-splines); false for any other kind or a degenerate record.
bool BoundSpansOfCurve(const G2dCurveRef& curve, std::vector<BoundSpan>* pieces, bool* closed);
// The pieces of the curve of one raw geometry record and its kind; false as above.
bool SpansOfRecord(const void* record, std::vector<BoundSpan>* pieces, unsigned char* kind);
// A piece as a planar curve record ('g' line or 't' arc) in planar memory.
bool BoundSpanToCurve(const BoundSpan& piece, G2dCurveRef* curve);
