// The common part of the geometric element kinds (line, point, circle, arc, ellipse,
// elliptical arc, rectangle, B-spline curve): key points that a command's key-point
// interface can stand in for, the element's own IVexKeypointEdit, transforms checked
// before they change anything, and the parameters the relationship solver moves.
//
// A command's key-point interface (IVexKeypoints slot 7) is asked first for key point i,
// then, for an element key point i, for i + KeyPointCount() (the command's own point for
// that key point); the element answers what the command refuses. The command's point
// comes with the type the command gives (0x8000, its moving point) and moving it goes to
// the command, which rebuilds the geometry. Calls the command makes back into the element
// while it answers reach the element's own key points.
//
// A kind implements Element's geometry virtuals, the Parametric members and these:
//   ShapeInterface (its geometry interfaces), ParameterNames, AssignParameters,
//   AcceptsTransform (which transforms keep it a shape of its kind).
// Every geometry change of a kind, transforms included, goes through Element::Modify once
// (undo and announcement).
#pragma once

#include <string>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/elements/parametric.h"
#include "numerics/numerics.h"

namespace drawcore {

class Shape : public Element, public IVexKeypointEdit, public Parametric {
 public:
  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- IVexTransformable: refused (E_INVALIDARG, nothing recorded) when the kind cannot
  //      take the transform exactly ------------------------------------------------------
  HRESULT Transform(const void* matrix3d, LONG flags) override;

  // ---- IVexKeypoints and IVexKeypointEdit --------------------------------------------------
  HRESULT GetKeyPointCount(LONG* count) override;
  HRESULT GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) override;
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override;
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override;
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override;
  HRESULT GetKeyPointName(LONG index, BSTR* name) override;

  // ---- Parametric ------------------------------------------------------------------------
  std::string ParameterName(size_t index) const override;
  HRESULT SetParameters(const std::vector<double>& values) override;

  // The 2D part of numerics' 3D transform record (x and y rows and the translation).
  static tagGMatrix2d Matrix2dOf(const void* matrix3d);
  // True when m turns, scales uniformly, mirrors and moves (circles stay circles).
  static bool IsSimilarity(const tagGMatrix2d& m);
  static bool IsSingular(const tagGMatrix2d& m);

 protected:
  Shape() = default;
  explicit Shape(const Shape* source) : Element(source) {}

  void* KindInterface(REFIID iid) final;
  virtual void* ShapeInterface(REFIID iid) = 0;
  virtual std::vector<std::string> ParameterNames() const = 0;
  // Validates values (their count is checked already) and makes them the geometry.
  virtual HRESULT AssignParameters(const std::vector<double>& values) = 0;
  // Default: any non-singular transform.
  virtual bool AcceptsTransform(const tagGMatrix2d& m) const { return !IsSingular(m); }
  // Name of a key point of the kind ("start", "center", ...).
  virtual const char* KeyPointLabel(LONG index) const = 0;

 private:
  bool CommandKeyPoint(LONG index, KeyPoint& point);
  bool MoveCommandKeyPoint(LONG index, double x, double y, double z);
  bool ResolveKeyPoint(LONG index, KeyPoint& point);
  HRESULT MoveResolved(LONG index, double x, double y, double z);

  bool answeringCommand_ = false;  // a call from the command's key-point interface is running
};

}  // namespace drawcore
