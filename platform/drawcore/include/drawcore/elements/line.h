// A line element: planar's 48-byte line record, kept as written (IVexLineGeometry slots
// 14/15 and IVexLine2d slots 7/8 copy it byte for byte). Key points: 0 start, 1 end.
// Any finite record with a non-zero direction is a line; a zero-length line (both ends
// on one point) is allowed and serves as a point marker.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Line : public Shape, public IVexLineGeometry, public IVexLine2d, public IVexLineElement {
 public:
  // A free line with one reference for the caller; null when the record is not a line.
  static Line* Create(const G2dLine& line);
  static bool IsValid(const G2dLine& line);
  const G2dLine& Record() const { return line_; }
  tagGPosition2d Start() const;
  tagGPosition2d End() const;

  DRAWCORE_ELEMENT_IUNKNOWN
  DRAWCORE_KIND_LAYER

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "line"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return G2D_KIND_LINE; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override {
    return CopyCurveRecord(line_, G2D_KIND_LINE, record, kind);
  }
  HRESULT AssignCurve(const tagGCurve2d& record) override { return SetLine(&record); }
  bool Trimmable() const override { return true; }
  bool Extendable() const override { return true; }
  Extent2d ComputeRange() const override;
  std::vector<std::vector<tagGPosition2d>> Outline() const override { return {{Start(), End()}}; }
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Record(line_);
    return true;
  }
  std::any SaveGeometry() const override { return line_; }
  void RestoreGeometry(const std::any& state) override { line_ = std::any_cast<G2dLine>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Line(this); }
  LONG KeyPointCount() const override { return 2; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x0 y0 x1 y1 --------------------------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexLineGeometry -------------------------------------------------------------------
  HRESULT GetLength(double* length) override;
  HRESULT SetLength(double length) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override;
  HRESULT SetStartPoint(double x, double y) override;
  HRESULT GetStartPoint(double* x, double* y) override;
  HRESULT SetEndPoint(double x, double y) override;
  HRESULT GetEndPoint(double* x, double* y) override;
  HRESULT GetLine(void* line) override;
  HRESULT SetLine(const void* line) override;

  // ---- IVexLine2d -------------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetLine(record); }
  HRESULT SetCurve(const void* record) override { return SetLine(record); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override { return {"x0", "y0", "x1", "y1"}; }
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return true; }  // may collapse to a marker
  const char* KeyPointLabel(LONG index) const override { return index == 0 ? "start" : "end"; }

 private:
  explicit Line(const G2dLine& line) : line_(line) {}
  explicit Line(const Line* source) : Shape(source), line_(source->line_) {}
  static bool KeyPointOf(const G2dLine& line, LONG index, KeyPoint& point);
  // A new record for the element: E_INVALIDARG (nothing changes) unless it is a line.
  HRESULT Assign(const G2dLine& line);
  HRESULT AssignEnds(const tagGPosition2d& start, const tagGPosition2d& end);

  G2dLine line_;
};

}  // namespace drawcore
