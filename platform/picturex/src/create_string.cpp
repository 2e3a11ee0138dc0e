// PixCreateLineString and PixCreateComplexString: the composite curve elements from planar's
// polyline record and curve list.
#include <cstring>

#include "drawcore/document.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/member_list.h"
#include "drawcore/sheet.h"
#include "picturex/picturex.h"
#include "placement.h"
#include "planar/ellipses.h"

namespace {

// Only the polyline's header is read (a caller may hand a copy of it alone): its points,
// count and closed flag.
drawcore::LineString* LineStringFromHeader(const void* record) {
  // The copy stops at the offset of capacity, so that field and whatever follows it are not read
  // from the caller and start as zero. Capacity is then set to the count: a header with 5 points
  // gets capacity 5.
  G2dPolyline header{};
  std::memcpy(&header, record, offsetof(G2dPolyline, capacity));
  header.capacity = header.count;
  return drawcore::LineString::Create(header);
}

bool StringPieceIsCircle(const G2dEllipse& ellipse) {
  // A failed test counts as not a circle, which sends the piece to the elliptical classes.
  int circle = 0, status = -1;
  G2dEllipseIsCircle(&ellipse, &circle, &status);
  return status == G2D_OK && circle;
}

// A new free element of the curve's kind; null for a kind a string does not hold or a
// malformed record.
drawcore::Element* StringPieceElement(const G2dCurveRef& piece) {
  if (!piece.curve) return nullptr;
  const tagGCurve2d& c = *piece.curve;
  switch (piece.kind) {
    case G2D_KIND_LINE:
      return drawcore::Line::Create(c.line);
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC:
      // The shape decides the class, not the kind tag: a piece tagged G2D_KIND_ARC whose ellipse
      // has unequal axes becomes an EllipticalArc, and one tagged elliptical but circular becomes
      // an Arc. Full ellipses and circles are sorted the same way below.
      if (StringPieceIsCircle(c.arc.ellipse)) return drawcore::Arc::Create(c.arc);
      return drawcore::EllipticalArc::Create(c.arc);
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE:
      if (StringPieceIsCircle(c.ellipse)) return drawcore::Circle::Create(c.ellipse);
      return drawcore::Ellipse::Create(c.ellipse);
    case G2D_KIND_BSPLINE:
      return drawcore::BsplineCurve::Create(c.bspline);
    case G2D_KIND_POLYLINE:
      return LineStringFromHeader(&c.polyline);
    default:
      return nullptr;
  }
}

// The document whose container receives the string (the string's members live there too).
drawcore::Document* StringDocumentFor(IUnknown* container) {
  IUnknown* target = picturex::ResolveContainer(container, nullptr);
  if (!target) return nullptr;
  // Stays null when the target is neither a sheet nor an element, or is an element without a
  // member list of its own; PixCreateComplexString then returns E_FAIL.
  drawcore::MemberList* members = nullptr;
  if (drawcore::Sheet* sheet = drawcore::Sheet::From(target))
    members = &sheet->Members();
  else if (drawcore::Element* owner = drawcore::Element::From(target))
    members = owner->OwnMembers();
  target->Release();
  return members ? members->OwnerDocument() : nullptr;
}

}  // namespace

HRESULT PixCreateLineString(IUnknown* container, const void* polyline, LONG, IUnknown** element, LONG free) {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!polyline) return E_POINTER;
  return picturex::Deliver(LineStringFromHeader(polyline), container, free, element);
}

HRESULT PixCreateComplexString(IUnknown* container, const void* curveList, LONG lineStyle, IUnknown** element,
                               LONG free) {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!curveList) return E_POINTER;
  G2dCurveList list{};
  // Only the list header is copied; list.curves still points at the caller's array, which must
  // stay valid during the loop.
  std::memcpy(&list, curveList, sizeof list);
  // An empty list or a negative style is refused before any element is made.
  if (!list.curves || list.count < 1 || lineStyle < 0) return E_INVALIDARG;
  drawcore::Document* document = StringDocumentFor(container);
  if (!document) return E_FAIL;
  drawcore::ComplexString* string = drawcore::ComplexString::Create(document);
  for (int i = 0; i < list.count; ++i) {
    drawcore::Element* piece = StringPieceElement(list.curves[i]);
    // One unusable piece fails the whole call: the string is released along with its hold on the
    // pieces already inserted, and nothing is delivered.
    if (!piece) {
      string->Release();
      return E_INVALIDARG;
    }
    // Pieces go straight into the string, not through Deliver, so their layer is set here.
    piece->SetLayerName(document->ActiveLayer());
    // Inserting at the current size appends, which keeps the pieces in the order of the list. The
    // Release then gives up the creation reference and leaves the string holding the piece.
    string->Members().Insert(piece, string->Members().Size());
    piece->Release();
  }
  // The style goes on the string as a whole, not on its pieces.
  string->SetStyleKey(lineStyle);
  return picturex::Deliver(string, container, free, element);
}
