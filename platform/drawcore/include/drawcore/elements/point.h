// A point element: one position (x, y). Key point 0 is the point itself.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

// Its record is its position, given and taken whole through IVexPoint2d slots 7/8.
class Point : public RecordShape<Point, tagGPosition2d, 0, 0, IVexPoint2d>,
              public IVexPointGeometry {
 public:
  // Gate for every new record: when it returns false, Create gives null and Assign gives
  // E_INVALIDARG with the old position kept.
  static bool IsValid(const tagGPosition2d& at);
  // Static, so it can answer for a position that no element holds; KeyPointAt passes it the stored
  // record.
  static bool KeyPointOf(const tagGPosition2d& at, LONG index, KeyPoint& point);
  // RecordShape takes the key point count from the number of labels in here, so the labels must
  // match the indexes KeyPointOf accepts.
  static const ShapeFacts kFacts;
  // Refers to the element's own record, so a kept reference shows later moves and undo.
  const tagGPosition2d& At() const { return Record(); }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x y ----------------------------------------------------------------------
  std::vector<double> Parameters() const override { return {At().x, At().y}; }
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexPointGeometry ------------------------------------------------------------------
  HRESULT SetX(double x) override;
  HRESULT GetX(double* x) override;
  HRESULT SetY(double y) override;
  HRESULT GetY(double* y) override;
  HRESULT GetPoint(double* x, double* y) override;
  HRESULT SetPoint(double x, double y) override;

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  // Reads two values without checking the count, so the caller must have done so; {3, 4} becomes
  // SetPoint(3, 4).
  HRESULT AssignParameters(const std::vector<double>& values) override { return SetPoint(values[0], values[1]); }
  // The matrix is ignored because a point has no length or direction to lose: even a zero scale
  // leaves one position.
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return true; }

 private:
  using RecordShape::RecordShape;
};

}  // namespace drawcore
