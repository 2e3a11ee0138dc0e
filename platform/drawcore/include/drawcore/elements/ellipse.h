// A full ellipse element: planar's 48-byte ellipse record, kept as written
// (IVexEllipseGeometry slots 23/24, IVexEllipse2d slots 7/8). Key points: 0 centre,
// 1 and 3 the ends of the major axis (parameter 0 and π), 2 and 4 the ends of the minor
// axis (π/2 and 3π/2), 5 the point at π/4 (a scale handle).
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Ellipse : public Shape, public IVexEllipseGeometry, public IVexEllipse2d, public IVexEllipseElement {
 public:
  // A free ellipse with one reference for the caller; null when the record is invalid.
  static Ellipse* Create(const G2dEllipse& ellipse);
  static bool IsValid(const G2dEllipse& ellipse);
  // The ellipse of centre, major half-axis vector and axis ratio, sense counter-clockwise
  // when ccw.
  static G2dEllipse Make(const tagGPosition2d& centre, const tagGPosition2d& major, double ratio, bool ccw);
  const G2dEllipse& Record() const { return ellipse_; }

  DRAWCORE_ELEMENT_IUNKNOWN
  DRAWCORE_KIND_LAYER

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "ellipse"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return G2D_KIND_ELLIPSE; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override {
    return CopyCurveRecord(ellipse_, G2D_KIND_ELLIPSE, record, kind);
  }
  HRESULT AssignCurve(const tagGCurve2d& record) override { return SetEllipse(&record); }
  bool Trimmable() const override { return true; }
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Record(ellipse_);
    return true;
  }
  std::any SaveGeometry() const override { return ellipse_; }
  void RestoreGeometry(const std::any& state) override { ellipse_ = std::any_cast<G2dEllipse>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Ellipse(this); }
  LONG KeyPointCount() const override { return 6; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override { return KeyPointOf(ellipse_, index, point); }
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy ax ay ratio --------------------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexEllipseGeometry ----------------------------------------------------------------
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT GetMajorRadius(double* radius) override;
  HRESULT GetMinorRadius(double* radius) override;
  HRESULT SetMajorRadius(double radius) override;
  HRESULT SetMinorRadius(double radius) override;
  HRESULT SetCenter(double x, double y) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override;  // turns about the centre
  HRESULT GetPerimeter(double* length) override;
  HRESULT GetArea(double* area) override;
  HRESULT GetEllipse(void* ellipse) override;
  HRESULT SetEllipse(const void* ellipse) override;

  // ---- IVexEllipse2d ----------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetEllipse(record); }
  HRESULT SetCurve(const void* record) override { return SetEllipse(record); }

  // Shared with the elliptical arc: the dump fields and SVG arc of an ellipse record.
  static void WriteEllipse(const G2dEllipse& ellipse, JsonWriter& json);
  static std::string EllipseSvg(const G2dEllipse& ellipse, const std::string& strokeAttributes);
  // An ellipse record with one value changed (E_INVALIDARG leaves out untouched).
  static HRESULT WithMajorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out);
  static HRESULT WithMinorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out);
  static HRESULT WithAngle(const G2dEllipse& ellipse, double angle, G2dEllipse* out);

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override { return {"cx", "cy", "ax", "ay", "ratio"}; }
  HRESULT AssignParameters(const std::vector<double>& values) override;
  const char* KeyPointLabel(LONG index) const override;

 private:
  explicit Ellipse(const G2dEllipse& ellipse) : ellipse_(ellipse) {}
  explicit Ellipse(const Ellipse* source) : Shape(source), ellipse_(source->ellipse_) {}
  static bool KeyPointOf(const G2dEllipse& ellipse, LONG index, KeyPoint& point);
  HRESULT Assign(const G2dEllipse& ellipse);

  G2dEllipse ellipse_;
};

}  // namespace drawcore
