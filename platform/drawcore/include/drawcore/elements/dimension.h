// A dimension element: a value measured on another element (a line, a rectangle's side,
// an arc, a circle, an ellipse) that is either driven (it shows what it measures) or
// driving (its value is what the relationship solver makes the element keep). Dump kind
// "dimension" with {"type", "value", "driving", "element", "member"}.
//
// GetValue answers the kept value of a driving dimension and the measured one of a driven
// dimension; SetValue keeps a new value (recorded for undo) for the solver to impose.
#pragma once

#include "drawcore/element.h"

namespace drawcore {

class Dimension : public Element, public IVexDimension {
 public:
  enum class Type : LONG {
    LineLength = 1,
    LineAngle = 2,
    Radius = 3,
    Sweep = 4,
    Diameter = 5,
    MajorAxis = 6,
    MinorAxis = 7
  };

  // A free driving dimension of type on measured (with one reference for the caller); null
  // when measured has nothing of that type to measure.
  static Dimension* Create(Type type, IUnknown* measured);
  static const char* TypeName(Type type);
  Type DimensionType() const { return type_; }
  bool Driving() const { return state_.driving; }
  // 1 when the dimension is drawn on the other side of what it measures (SetMeasureSide).
  LONG MeasureSide() const { return state_.side; }
  // What the dimension measures now; false when the element no longer gives it.
  bool Measure(double* value) const;
  static bool MeasureOf(Type type, IUnknown* measured, double* value);
  // The element measured (a rectangle for one of its sides) and, for a side, its name.
  Element* MeasuredElement() const;
  IUnknown* Measured() const { return measured_; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "dimension"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override { return S_OK; }  // it follows its element
  std::any SaveGeometry() const override { return state_; }
  void RestoreGeometry(const std::any& state) override { state_ = std::any_cast<State>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Dimension(this); }

  // ---- IVexDimension ----------------------------------------------------------------------
  HRESULT GetDimensionType(LONG* type) override;
  HRESULT GetValue(double* value) override;
  HRESULT SetValue(double value) override;
  HRESULT SetDriving(VARIANT_BOOL driving) override;
  HRESULT GetDriving(VARIANT_BOOL* driving) override;
  HRESULT SetMeasureSide(LONG side) override;
  HRESULT SetTextPosition(double fraction) override;

 protected:
  void* KindInterface(REFIID iid) override;

 private:
  struct State {
    double value = 0.0;
    bool driving = true;
    LONG side = 0;              // 1: drawn on the other side of the element
    double textPosition = 0.5;  // along the dimension line
  };

  Dimension(Type type, IUnknown* measured, double value);
  explicit Dimension(const Dimension* source);
  ~Dimension() override;
  double Shown() const;  // the dump's and the drawing's value
  // The segment the dimension is drawn along and where its text sits.
  bool Placement(tagGPosition2d* from, tagGPosition2d* to) const;

  Type type_;
  IUnknown* measured_;  // counted
  State state_;
};

}  // namespace drawcore
