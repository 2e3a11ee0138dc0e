/*
 * Builds the table of element kinds that the tests loop over or search by name. Each entry joins a
 * sample record, kept as raw bytes, to its creation function and to a reader and a writer for the
 * same geometry interface. The two templates wrap an interface's get and set slots so that kinds
 * with different interfaces can be called alike through void pointers. A point has no slot for a
 * whole record, so its entry passes the coordinates one by one.
 */
#include "picturex_fixture.h"

namespace picturex::testing {

namespace {

template <class I>
std::function<HRESULT(IUnknown*, void*)> Reader(REFIID iid, HRESULT (I::*get)(void*)) {
  // iid is a reference parameter, but capturing it by value copies the IID itself, so the returned
  // function stays valid after this call ends.
  return [iid, get](IUnknown* element, void* out) {
    return Through<I>(element, iid, [&](I* part) { return (part->*get)(out); });
  };
}

template <class I>
std::function<HRESULT(IUnknown*, const void*)> Writer(REFIID iid, HRESULT (I::*set)(const void*)) {
  return [iid, set](IUnknown* element, const void* in) {
    // If the element lacks the interface, Through returns the query's error and the slot is not
    // called.
    return Through<I>(element, iid, [&](I* part) { return (part->*set)(in); });
  };
}

}  // namespace

std::vector<Kind> Kinds() {
  // Void pointers hide the record type from the compiler, so record, creation function, interface
  // and slots in a row have to be matched by hand.
  return {
      {"line", Bytes(LineRecord()), PixCreateLine, IID_IVexLineGeometry,
       Reader(IID_IVexLineGeometry, &IVexLineGeometry::GetLine),
       Writer(IID_IVexLineGeometry, &IVexLineGeometry::SetLine)},
      {"arc", Bytes(ArcRecord()), PixCreateArc, IID_IVexArcGeometry,
       Reader(IID_IVexArcGeometry, &IVexArcGeometry::GetArc), Writer(IID_IVexArcGeometry, &IVexArcGeometry::SetArc)},
      {"circle", Bytes(CircleRecord()), PixCreateCircle, IID_IVexCircleGeometry,
       Reader(IID_IVexCircleGeometry, &IVexCircleGeometry::GetCircle),
       Writer(IID_IVexCircleGeometry, &IVexCircleGeometry::SetCircle)},
      {"ellipse", Bytes(EllipseRecord()), PixCreateEllipse, IID_IVexEllipseGeometry,
       Reader(IID_IVexEllipseGeometry, &IVexEllipseGeometry::GetEllipse),
       Writer(IID_IVexEllipseGeometry, &IVexEllipseGeometry::SetEllipse)},
      {"ellipticalArc", Bytes(EllipticalArcRecord()), PixCreateEllipticalArc, IID_IVexEllipticalArcGeometry,
       Reader(IID_IVexEllipticalArcGeometry, &IVexEllipticalArcGeometry::GetEllipticalArc),
       Writer(IID_IVexEllipticalArcGeometry, &IVexEllipticalArcGeometry::SetEllipticalArc)},
      {"rectangle", Bytes(RectangleRecord()), PixCreateRectangle, IID_IVexRectangleGeometry,
       Reader(IID_IVexRectangleGeometry, &IVexRectangleGeometry::GetRectangle),
       Writer(IID_IVexRectangleGeometry, &IVexRectangleGeometry::SetRectangle)},
      {"point", Bytes(PointRecord()), PixCreatePoint, IID_IVexPointGeometry,
       [](IUnknown* element, void* out) {
         // The caller's buffer must hold a tagGPosition2d, whose two fields the getter fills
         // directly.
         auto* p = static_cast<tagGPosition2d*>(out);
         return Through<IVexPointGeometry>(element, IID_IVexPointGeometry,
                                           [&](IVexPointGeometry* g) { return g->GetPoint(&p->x, &p->y); });
       },
       [](IUnknown* element, const void* in) {
         auto* p = static_cast<const tagGPosition2d*>(in);
         return Through<IVexPointGeometry>(element, IID_IVexPointGeometry,
                                           [&](IVexPointGeometry* g) { return g->SetPoint(p->x, p->y); });
       }},
  };
}

}  // namespace picturex::testing
