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
//
// A kind with a planar curve gives it (CurveRecord) and takes a curve of its own kind back
// (AssignCurve); the shape then answers IVexGeometry2d, and IVexTrimmable and IVexExtendable
// where the kind says so (Trimmable, Extendable). Trims, extensions and corners change the
// geometry only; relationships on the element stay as they are, and those of an element that
// a trim removes go with it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "drawcore/element.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"

namespace drawcore {

// IVexTrimmable and IVexExtendable, which the trim, extend and corner commands alone ask for,
// and IVexKeypointEdit, which a command asks of the element it holds, are answered by a small
// object made for the caller (src/elements/shape_tear_off.h) that calls the members of the
// same names below.
class Shape : public Element, public Parametric, public IVexGeometry2d {
 public:
  DRAWCORE_ELEMENT_IUNKNOWN
  Parametric* AsParametric() override { return this; }

  // ---- IVexTransformable: refused (E_INVALIDARG, nothing recorded) when the kind cannot
  //      take the transform exactly ------------------------------------------------------
  HRESULT Transform(const void* matrix3d, LONG flags) override;

  // ---- IVexKeypoints and IVexKeypointEdit --------------------------------------------------
  HRESULT GetKeyPointCount(LONG* count) override;
  HRESULT GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) override;
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override;
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags);
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position);
  HRESULT GetKeyPointName(LONG index, BSTR* name);

  // ---- Curves ------------------------------------------------------------------------------
  // The element's curve as planar reads it (a B-spline's arrays are the element's own, not
  // to be freed); false for kinds without one.
  virtual bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const { return false; }
  // A new curve of the element's own kind (recorded for undo); E_INVALIDARG for another.
  virtual HRESULT AssignCurve(const tagGCurve2d& record) { return E_NOTIMPL; }
  virtual bool Trimmable() const { return false; }
  virtual bool Extendable() const { return false; }
  bool Protected() const;

  // ---- IVexGeometry2d ------------------------------------------------------------------------
  HRESULT GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) override;
  HRESULT GetGeometry(ULONG* count, void** records, LONG what, LONG flags) override;

  // ---- IVexTrimmable (shape_trim.cpp) --------------------------------------------------------
  HRESULT FindPiece(ULONG count, IVexGraphic** cutters, const tagGPosition2d* pick, void** piece);
  HRESULT HitPiece(const tagGPosition2d* point, double tolerance, void* piece, int* hit);
  HRESULT GetPieceCurve(void* piece, tagGCurve2d* record, unsigned char* kind);
  HRESULT Trim(void* piece);
  HRESULT FreePiece(void** piece);

  // ---- IVexExtendable (shape_extend.cpp) -----------------------------------------------------
  HRESULT FindExtension(ULONG count, IVexGraphic** boundaries, const tagGPosition2d* pick, void** change);
  HRESULT FindCorner(IUnknown* first, const tagGPosition2d* firstPick, const tagGPosition2d* secondPick,
                     void** change);
  HRESULT HitChange(const tagGPosition2d* point, double tolerance, void* change, int* hit);
  HRESULT GetChangeCurves(void* change, LONG* count, tagGCurve2d records[2], unsigned char kinds[2]);
  HRESULT Extend(void* change);
  HRESULT MakeCorner(void* change);
  HRESULT FreeChange(void** change);

  // ---- Parametric (drawcore/elements/parametric.h, which calls these) ---------------------
  virtual std::vector<double> Parameters() const = 0;
  virtual void ParametersInto(std::vector<double>& values) const { values = Parameters(); }
  virtual size_t ParameterCount() const { return Parameters().size(); }
  virtual std::string ParameterName(size_t index) const;
  virtual bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const = 0;
  virtual HRESULT SetParameters(const std::vector<double>& values);

  // The 2D part of numerics' 3D transform record (x and y rows and the translation).
  static tagGMatrix2d Matrix2dOf(const void* matrix3d);
  // True when m turns, scales uniformly, mirrors and moves (circles stay circles).
  static bool IsSimilarity(const tagGMatrix2d& m);
  static bool IsSingular(const tagGMatrix2d& m);

 protected:
  Shape() = default;
  template <class Record>
  static bool CopyCurveRecord(const Record& source, LONG kind, tagGCurve2d& record, unsigned char& out) {
    static_assert(sizeof(Record) <= sizeof(tagGCurve2d));
    record = {};
    std::memcpy(&record, &source, sizeof(Record));
    out = static_cast<unsigned char>(kind);
    return true;
  }
  // Puts the curve (of any kind) in the element's place: the element itself takes a curve of
  // its kind; another kind becomes a new element with the element's layer, symbology and
  // attribute sets, in its place in the drawing, and the element is deleted.
  HRESULT Replace(const tagGCurve2d& record, unsigned char kind);
  // A new element of the curve's kind beside this one, with its layer, symbology and
  // attribute sets.
  HRESULT AddSibling(const tagGCurve2d& record, unsigned char kind);
  explicit Shape(const Shape* source) : Element(source) {}

  void* KindInterface(REFIID iid) final;
  HRESULT KindTearOff(REFIID iid, void** out) final;
  virtual void* ShapeInterface(REFIID iid) = 0;
  // The kind's element interface (IVexLineElement, ...) on an object made for the caller, as
  // KindTearOff answers; E_NOINTERFACE for other iids.
  virtual HRESULT KindElementTearOff(REFIID iid, void** out) { return E_NOINTERFACE; }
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
};

}  // namespace drawcore
