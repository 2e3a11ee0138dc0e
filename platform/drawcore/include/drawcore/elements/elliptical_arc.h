// An elliptical arc element: planar's 64-byte arc record on any ellipse, kept as written
// (IVexEllipticalArcGeometry slots 27/28, IVexEllipticalArc2d slots 7/8). Key points:
// 0 centre, 1 start, 2 end, 3 the middle of the parameter range. Start angle and sweep
// are parameter angles in the counter-clockwise frame (major, major turned +90°), the
// sweep signed, positive counter-clockwise.
#pragma once

#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class EllipticalArc : public Shape,
                      public IVexEllipticalArcGeometry,
                      public IVexEllipticalArc2d,
                      public IVexArc2d,
                      public IVexEllipticalArcElement {
 public:
  // A free elliptical arc with one reference for the caller; null for an invalid record.
  static EllipticalArc* Create(const G2dArc& arc);
  static bool IsValid(const G2dArc& arc);
  const G2dArc& Record() const { return arc_; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "ellipticalArc"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return G2D_KIND_ELLIPTICAL_ARC; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override {
    return CopyCurveRecord(arc_, G2D_KIND_ELLIPTICAL_ARC, record, kind);
  }
  HRESULT AssignCurve(const tagGCurve2d& record) override { return SetEllipticalArc(&record); }
  bool Trimmable() const override { return true; }
  bool Extendable() const override { return true; }
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Record(arc_);
    return true;
  }
  std::any SaveGeometry() const override { return arc_; }
  void RestoreGeometry(const std::any& state) override { arc_ = std::any_cast<G2dArc>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new EllipticalArc(this); }
  LONG KeyPointCount() const override { return 4; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override { return KeyPointOf(arc_, index, point); }
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy ax ay ratio start sweep --------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexEllipticalArcGeometry ----------------------------------------------------------
  // The ellipse's values change the underlying ellipse and keep the arc's parameter range.
  HRESULT SetMajorRadius(double radius) override;
  HRESULT GetMajorRadius(double* radius) override;
  HRESULT SetMinorRadius(double radius) override;
  HRESULT GetMinorRadius(double* radius) override;
  HRESULT SetStartAngle(double angle) override;
  HRESULT GetStartAngle(double* angle) override;
  HRESULT GetSweepAngle(double* sweep) override;
  HRESULT SetSweepAngle(double sweep) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override;
  HRESULT GetStartPoint(double* x, double* y) override { return PutKeyPoint(1, x, y); }
  HRESULT SetStartPoint(double x, double y) override { return MoveEnd(1, x, y); }
  HRESULT GetEndPoint(double* x, double* y) override { return PutKeyPoint(2, x, y); }
  HRESULT SetEndPoint(double x, double y) override { return MoveEnd(2, x, y); }
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT SetCenter(double x, double y) override;
  HRESULT GetEllipticalArc(void* arc) override;
  HRESULT SetEllipticalArc(const void* arc) override;

  // ---- IVexEllipticalArc2d and IVexArc2d (the same 64-byte arc record) ---------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetEllipticalArc(record); }
  HRESULT SetCurve(const void* record) override { return SetEllipticalArc(record); }
  // ---- IVexEllipticalArcElement -------------------------------------------------------------
  DRAWCORE_KIND_LAYER

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override {
    return {"cx", "cy", "ax", "ay", "ratio", "start", "sweep"};
  }
  HRESULT AssignParameters(const std::vector<double>& values) override;
  const char* KeyPointLabel(LONG index) const override;

 private:
  explicit EllipticalArc(const G2dArc& arc) : arc_(arc) {}
  explicit EllipticalArc(const EllipticalArc* source) : Shape(source), arc_(source->arc_) {}
  static bool KeyPointOf(const G2dArc& arc, LONG index, KeyPoint& point);
  static G2dArc FromParameters(const std::vector<double>& values);
  HRESULT Assign(const G2dArc& arc);
  HRESULT AssignEllipse(HRESULT made, const G2dEllipse& ellipse);
  HRESULT AssignRange(double start, double sweep);
  HRESULT PutKeyPoint(LONG index, double* x, double* y) const;
  HRESULT MoveEnd(LONG index, double x, double y);

  G2dArc arc_;
};

}  // namespace drawcore
