/*
 * Turns a drawing element into a planar curve record tagged with two kinds: the element's own and
 * that of the record's layout. Read fills the record, TakeFrom moves it between holders and Clear
 * frees what a B-spline owns, so the curve kind must match what the record holds. Centre and
 * PairsWith work on the held record alone.
 */
#include "kalfilcrv.h"

#include <cstring>

#include "com/ref.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/lines.h"


HRESULT KalFilletCurve::Read(IUnknown* element) {
  Clear();
  if (!element) return E_POINTER;
  // Tested first, so a rectangle or point is refused even if it also answers a curve interface
  // below.
  if (COM_QUERY_AS(IVexRectangleElement, element) || COM_QUERY_AS(IVexPointElement, element)) return E_NOINTERFACE;
  HRESULT hr = E_NOINTERFACE;
  unsigned char elementKind = 0, curveKind = 0;
  if (COM_QUERY_AS(IVexArcElement, element)) {
    auto arc = COM_QUERY_AS(IVexArcGeometry, element);
    hr = arc ? arc->GetArc(&m_record) : E_NOINTERFACE, elementKind = curveKind = G2D_KIND_ARC;
  } else if (COM_QUERY_AS(IVexCircleElement, element)) {
    auto circle = COM_QUERY_AS(IVexCircleGeometry, element);
    hr = circle ? circle->GetCircle(&m_record) : E_NOINTERFACE;
    // A circle is held as an ellipse record, so Centre reads ellipse.centre for it; the element
    // kind still tells the two apart.
    elementKind = G2D_KIND_CIRCLE, curveKind = G2D_KIND_ELLIPSE;
  } else if (COM_QUERY_AS(IVexEllipticalArcElement, element)) {
    auto ellipticalArc = COM_QUERY_AS(IVexEllipticalArcGeometry, element);
    hr = ellipticalArc ? ellipticalArc->GetEllipticalArc(&m_record) : E_NOINTERFACE;
    elementKind = G2D_KIND_ELLIPTICAL_ARC, curveKind = G2D_KIND_ARC;
  } else if (COM_QUERY_AS(IVexLineElement, element)) {
    auto line = COM_QUERY_AS(IVexLineGeometry, element);
    hr = line ? line->GetLine(&m_record) : E_NOINTERFACE, elementKind = curveKind = G2D_KIND_LINE;
  } else if (COM_QUERY_AS(IVexEllipseElement, element)) {
    auto ellipse = COM_QUERY_AS(IVexEllipseGeometry, element);
    hr = ellipse ? ellipse->GetEllipse(&m_record) : E_NOINTERFACE, elementKind = curveKind = G2D_KIND_ELLIPSE;
  } else if (COM_QUERY_AS(IVexBsplineCurveElement, element)) {
    auto bspline = COM_QUERY_AS(IVexBsplineCurveGeometry, element);
    hr = bspline ? ReadBspline(bspline.get()) : E_NOINTERFACE;
    elementKind = curveKind = G2D_KIND_BSPLINE;
  }
  if (FAILED(hr)) {
    // A B-spline read can fail after its arrays were taken over; the kind is set first so that
    // Clear frees them.
    m_curveKind = curveKind;
    Clear();
    return hr;
  }
  m_elementKind = elementKind;
  m_curveKind = curveKind;
  return S_OK;
}

// The engine's record is copied; its arrays become this curve's and the record is freed.
HRESULT KalFilletCurve::ReadBspline(IVexBsplineCurveGeometry* bspline) {
  void* engineRecord = nullptr;
  HRESULT hr = bspline->GetGeometry(&engineRecord);
  if (FAILED(hr)) return hr;
  auto* record = static_cast<G2dBspline*>(engineRecord);
  std::memcpy(&m_record.bspline, record, sizeof(G2dBspline));
  // Both records point at the same arrays after the copy; nulling these keeps G2dBsplineDelete
  // from freeing what m_record now uses.
  record->poles = nullptr, record->knots = nullptr, record->weights = nullptr;
  int status = 0;
  G2dBsplineDelete(record, &status);
  return status == G2D_OK ? S_OK : E_FAIL;
}

void KalFilletCurve::TakeFrom(KalFilletCurve& other) {
  Clear();
  m_record = other.m_record;
  m_curveKind = other.m_curveKind;
  m_elementKind = other.m_elementKind;
  // Emptying other leaves its destructor no arrays to free, so they keep a single owner.
  other.m_curveKind = other.m_elementKind = 0;
  other.m_record = {};
}

void KalFilletCurve::Clear() {
  int status = 0;
  if (m_curveKind == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&m_record.bspline, &status);
  m_record = {};
  m_curveKind = m_elementKind = 0;
}

bool KalFilletCurve::Centre(tagGPosition2d* centre) const {
  if (m_curveKind != G2D_KIND_ARC && m_curveKind != G2D_KIND_ELLIPSE) return false;
  int status = 0;
  if (m_curveKind == G2D_KIND_ARC) G2dArcCenter(&m_record.arc, centre, &status);
  else *centre = m_record.ellipse.centre;
  return status == G2D_OK;
}

bool KalFilletCurve::PairsWith(const KalFilletCurve& other) const {
  // Parallel lines such as y = 0 and y = 5 have no crossing and are refused, as are coincident
  // ones.
  if (m_curveKind == G2D_KIND_LINE && other.m_elementKind == G2D_KIND_LINE) {
    int count = 0, coincident = 0, status = 0;
    tagGPosition2d point{};
    double ta = 0.0, tb = 0.0;
    G2dLineLineIntersect(&m_record.line, &other.m_record.line, 1, &count, &point, &ta, &tb, &coincident, &status);
    return status == G2D_OK && !coincident && count == 1;
  }
  // Tests a second pick held as an arc, which includes elliptical arcs; a circle picked after an
  // arc has the ellipse curve kind and passes. An unreadable centre refuses the pair.
  if (other.m_curveKind == G2D_KIND_ARC && (m_elementKind == G2D_KIND_ARC || m_elementKind == G2D_KIND_CIRCLE)) {
    tagGPosition2d mine{}, theirs{};
    if (!Centre(&mine) || !other.Centre(&theirs)) return false;
    return !NumPoints2dEqual(mine, theirs);
  }
  return true;
}
