// A complex string element: an ordered chain of member curves (lines, arcs and the other
// curve kinds) that is also their container. Its key points are its members', member after
// member. Its curve interfaces (the complex string's and the 2D geometry's) hand out its
// members' planar curves in string order. Dropping it (IVexDropComplexString slot 11) puts its members in its place, in
// chain order, and removes it.
#pragma once

#include "drawcore/elements/group.h"

namespace drawcore {

class ComplexString : public Group,
                      public IVexComplexStringGeometry,
                      public IVexDropComplexString,
                      public IVexComplexString2d,
                      public IVexGeometry2d {
 public:
  // A free, empty complex string whose members will live in document (one reference for
  // the caller); members join with document->AddMember(string->Members(), member).
  static ComplexString* Create(Document* document) { return new ComplexString(document); }

  DRAWCORE_ELEMENT_IUNKNOWN

  const char* KindName() const override { return "complexString"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return 112; }
  Element* Clone() const override { return new ComplexString(this); }
  void* KindInterface(REFIID iid) override;

  // ---- IVexDropComplexString: E_UNEXPECTED for a free string ------------------------------
  HRESULT Drop() override;
  // ---- IVexComplexString2d: its members' curves (geometry_interfaces.h) ---------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override;
  HRESULT SetCurve(const void* record) override { return E_NOTIMPL; }
  // ---- IVexGeometry2d: the same curves as an array of references -------------------------
  HRESULT GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) override;
  HRESULT GetGeometry(ULONG* count, void** records, LONG what, LONG flags) override;

 private:
  explicit ComplexString(Document* document) : Group(document) {}
  explicit ComplexString(const ComplexString* source) : Group(source) {}
};

}  // namespace drawcore
