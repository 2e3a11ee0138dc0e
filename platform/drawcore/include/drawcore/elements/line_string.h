// A line string element: connected segments through two or more vertices, open or closed
// (a closed string also runs from its last vertex back to its first). Its vertices are its
// key points, in order. Dropping it (IVexLineStringGeometry slot 8) puts one line per
// segment in its place, in string order, and makes those lines the select set. Its curve
// (IVexLineString2d) is planar's polyline, kind 'h' (104).
#pragma once

#include <vector>

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

class Line;

class LineString : public Shape, public IVexLineString, public IVexLineStringGeometry, public IVexLineString2d {
 public:
  // A free line string with one reference for the caller; null for fewer than two vertices
  // or a vertex that is not finite.
  static LineString* Create(const std::vector<tagGPosition2d>& vertices, bool closed);
  // The same from a polyline record (G2dPolyline); null for a malformed one.
  static LineString* Create(const G2dPolyline& polyline);
  const std::vector<tagGPosition2d>& Vertices() const { return vertices_; }
  bool Closed() const { return closed_; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "lineString"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return 104; }
  Extent2d ComputeRange() const override;
  std::vector<std::vector<tagGPosition2d>> Outline() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Points(vertices_);
    out.Bool(closed_);
    return true;
  }
  std::any SaveGeometry() const override { return State{vertices_, closed_}; }
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new LineString(this); }
  LONG KeyPointCount() const override { return static_cast<LONG>(vertices_.size()); }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x1 y1 ... xn yn (the vertices) -----------------------------------------
  std::vector<double> Parameters() const override;
  std::string ParameterName(size_t index) const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexLineString ---------------------------------------------------------------------
  HRESULT GetVertexCount(LONG* count) override;
  HRESULT SetClosed(LONG closed) override;
  HRESULT IsClosed(LONG* closed) override;

  // ---- IVexLineStringGeometry -------------------------------------------------------------
  // E_UNEXPECTED for a free string; nothing changes on a failure.
  HRESULT Drop() override;

  // ---- IVexLineString2d -------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  // 7: record is a G2dPolyline** that receives a new planar-memory polyline, freed with
  // planar's G2dKindHFree.
  HRESULT GetCurve(void* record) override;
  // 8: vertices and closed flag from a polyline of as many points as the string has
  // vertices (E_INVALIDARG otherwise: the key points keep their numbers).
  HRESULT SetCurve(const void* record) override;
  // ---- IVexGeometry2d: one reference, the string's polyline (kind 'h') -----------------------
  HRESULT GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) override;
  HRESULT GetGeometry(ULONG* count, void** records, LONG what, LONG flags) override;

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  const char* KeyPointLabel(LONG index) const override { return "vertex"; }

 private:
  struct State {
    std::vector<tagGPosition2d> vertices;
    bool closed;
  };
  LineString(const std::vector<tagGPosition2d>& vertices, bool closed) : vertices_(vertices), closed_(closed) {}
  explicit LineString(const LineString* source)
      : Shape(source), vertices_(source->vertices_), closed_(source->closed_) {}
  HRESULT AssignVertices(const std::vector<tagGPosition2d>& vertices);
  // Free lines of the segments in string order, with the string's layer, symbology and
  // attribute sets.
  std::vector<Line*> SegmentLines() const;

  std::vector<tagGPosition2d> vertices_;
  bool closed_;
};

}  // namespace drawcore
