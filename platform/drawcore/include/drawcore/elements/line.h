// A line element: planar's 48-byte line record, kept as written (IVexLineGeometry slots
// 14/15 and IVexLine2d slots 7/8 copy it byte for byte). Key points: 0 start, 1 end.
// Any finite record with a non-zero direction is a line; a zero-length line (both ends
// on one point) is allowed and serves as a point marker.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Line : public RecordShape<Line, G2dLine, G2D_KIND_LINE, G2D_KIND_LINE, IVexLine2d>,
             public IVexLineGeometry {
 public:
  static bool IsValid(const G2dLine& line);
  static bool KeyPointOf(const G2dLine& line, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;
  tagGPosition2d Start() const;
  tagGPosition2d End() const;

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  std::vector<std::vector<tagGPosition2d>> Outline() const override { return {{Start(), End()}}; }
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x0 y0 x1 y1 --------------------------------------------------------------
  std::vector<double> Parameters() const override;
  void ParametersInto(std::vector<double>& values) const override;
  size_t ParameterCount() const override { return 4; }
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
  HRESULT GetLine(void* line) override { return GetCurve(line); }
  HRESULT SetLine(const void* line) override { return SetCurve(line); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return true; }  // may collapse to a marker

 private:
  using RecordShape::RecordShape;
  HRESULT AssignEnds(const tagGPosition2d& start, const tagGPosition2d& end);
};

}  // namespace drawcore
