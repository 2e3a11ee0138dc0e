// The curve of an element the fillet command may take, read through the first geometry
// interface the element answers in the command's order: rectangles and points are refused;
// arcs, circles, elliptical arcs, lines, ellipses and B-spline curves give their planar
// record with the element's kind and the curve's kind. A B-spline record owns its arrays.
#pragma once

#include "com/unknown.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

class KalFilletCurve {
 public:
  KalFilletCurve() = default;
  ~KalFilletCurve() { Clear(); }
  KalFilletCurve(const KalFilletCurve&) = delete;
  KalFilletCurve& operator=(const KalFilletCurve&) = delete;

  // Reads element's curve. E_NOINTERFACE for a refused element (nothing held).
  HRESULT Read(IUnknown* element);
  // Takes other's curve (other is left empty).
  void TakeFrom(KalFilletCurve& other);
  void Clear();

  bool Held() const { return m_curveKind != 0; }
  unsigned char CurveKind() const { return m_curveKind; }
  unsigned char ElementKind() const { return m_elementKind; }
  const tagGCurve2d& Record() const { return m_record; }
  G2dCurveRef Ref() const { return {const_cast<tagGCurve2d*>(&m_record), m_curveKind}; }
  // The centre of an arc or circle; false for other curves.
  bool Centre(tagGPosition2d* centre) const;
  // Whether other may be picked after this one: not parallel lines, not an arc concentric
  // with this arc or circle.
  bool PairsWith(const KalFilletCurve& other) const;

 private:
  HRESULT ReadBspline(IVexBsplineCurveGeometry* bspline);

  tagGCurve2d m_record{};
  unsigned char m_curveKind = 0;
  unsigned char m_elementKind = 0;
};
