// Shape: IVexExtendable. A change holds the curves the element (and, for a corner, the first
// element, one reference held) will have; it is made by Extend or MakeCorner.
#include <algorithm>
#include <cmath>

#include "conic.h"
#include "curve_span.h"
#include "drawcore/elements/shape.h"
#include "planar/curves.h"

namespace drawcore {

namespace {

using conic::kTurn;

// Handed to callers as an opaque pointer and destroyed only by FreeChange. Without a first element
// it describes an extension, with one a corner.
struct EndChange {
  tagGCurve2d own{};
  unsigned char ownKind = 0;
  Shape* first = nullptr;  // corners: the first element, counted
  tagGCurve2d firstCurve{};
  unsigned char firstKind = 0;
};

std::optional<CurveSpan> SpanOf(const Shape& shape) {
  tagGCurve2d record;
  unsigned char kind = 0;
  if (!shape.CurveRecord(record, kind)) return std::nullopt;
  return CurveSpan::Of(record, kind);
}

double Distance(const tagGPosition2d& a, const tagGPosition2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far a line's continuation must reach to pass every boundary's range.
double ReachPast(const tagGPosition2d& from, ULONG count, IVexGraphic** boundaries) {
  // Starts at 1 so that the continuation has length even without usable boundaries. Doubling the
  // distance to the farthest box corner carries it well past: from (0, 0), a corner at (3, 4) is 5
  // away and gives 10.
  double reach = 1.0;
  for (ULONG i = 0; i < count; ++i) {
    tagGBox box{};
    tagVexFUZZDEFN fuzz{};
    if (!boundaries[i] || FAILED(boundaries[i]->GetRange(&box, &fuzz))) continue;
    for (double x : {box.low.x, box.high.x})
      for (double y : {box.low.y, box.high.y}) reach = std::max(reach, 2.0 * Distance(from, {x, y}));
  }
  return reach;
}

// The span cut or continued to travel x, keeping the side of travel pick; nothing when that
// leaves no length.
std::optional<G2dCurveRef> CornerPart(const CurveSpan& span, double x, double pick, tagGCurve2d* record) {
  double a = 0.0, b = span.Length();
  bool beyond = x < 0.0 || x > span.Length();
  if (!beyond || span.Ref().kind == G2D_KIND_LINE) {
    (pick < x ? b : a) = x;
  } else if (x - span.Length() < kTurn - x) {
    b = x;
  } else {
    a = x - kTurn;
  }
  // Dividing by the scale turns the distance tolerance into travel units. The test also rejects a
  // part whose limits came out reversed.
  if (b - a <= NumDistanceTolerance() / span.Scale()) return std::nullopt;
  return span.Part(a, b, record);
}

}  // namespace

HRESULT Shape::FindExtension(ULONG count, IVexGraphic** boundaries, const tagGPosition2d* pick, void** change) {
  if (!pick || !change || (count && !boundaries)) return E_POINTER;
  *change = nullptr;
  auto span = SpanOf(*this);
  if (!span || span->Closed()) return S_FALSE;
  double length = span->Length();
  // The end nearer to the pick is the one extended; a tie goes to the end of the curve.
  bool atEnd = Distance(*pick, span->PointAt(length)) <= Distance(*pick, span->PointAt(0.0));
  bool line = span->Ref().kind == G2D_KIND_LINE;
  double reach = line ? ReachPast(span->PointAt(atEnd ? length : 0.0), count, boundaries) : kTurn - length;
  // The continuation runs from length on for the end; for the start, a line's runs up to 0
  // and an arc's is the rest of the turn, reached backwards.
  double from = atEnd || !line ? length : -reach;
  tagGCurve2d contRecord;
  span->Part(from, from + reach, &contRecord);
  auto continuation = CurveSpan::Of(contRecord, span->Ref().kind);
  if (!continuation) return S_FALSE;
  double tolerance = NumDistanceTolerance() / span->Scale();
  std::optional<double> best;
  for (double s : MeetingTravels(*continuation, count, boundaries, this)) {
    // Turns a meeting into travel past the chosen end. At the start the continuation is measured
    // from its far side: with reach 10, a meeting at 7 lies 3 beyond the start.
    double beyondEnd = atEnd ? s : reach - s;
    // Drops meetings at the end itself, which would extend nothing; the nearest of the rest wins.
    if (beyondEnd <= tolerance) continue;
    if (!best || beyondEnd < *best) best = beyondEnd;
  }
  if (!best) return S_FALSE;
  auto* made = new EndChange;
  made->ownKind = (atEnd ? span->Part(0.0, length + *best, &made->own) : span->Part(-*best, length, &made->own)).kind;
  *change = made;
  return S_OK;
}

HRESULT Shape::FindCorner(IUnknown* first, const tagGPosition2d* firstPick, const tagGPosition2d* secondPick,
                          void** change) {
  if (!first || !firstPick || !secondPick || !change) return E_POINTER;
  *change = nullptr;
  auto* other = dynamic_cast<Shape*>(Element::From(first));
  if (!other || other == this || !other->Extendable()) return S_FALSE;
  auto spanA = SpanOf(*other), spanB = SpanOf(*this);
  if (!spanA || !spanB || spanA->Closed() || spanB->Closed()) return S_FALSE;
  G2dCurveRef a = spanA->Ref(), b = spanB->Ref();
  int count = 0, status = 0;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  G2dCurveCurveIntersect(&a, &b, 0, &count, points, ta, tb, &status);
  if (status != 0 || count == 0) return S_FALSE;
  // Curves may meet more than once, so the meeting with the smallest summed distance to both picks
  // becomes the corner.
  const tagGPosition2d* corner = std::min_element(points, points + count, [&](const auto& p, const auto& q) {
    return Distance(p, *firstPick) + Distance(p, *secondPick) < Distance(q, *firstPick) + Distance(q, *secondPick);
  });
  EndChange made;
  auto firstPart = CornerPart(*spanA, spanA->Travel(*corner), spanA->TravelOnCurve(*firstPick), &made.firstCurve);
  auto secondPart = CornerPart(*spanB, spanB->Travel(*corner), spanB->TravelOnCurve(*secondPick), &made.own);
  if (!firstPart || !secondPart) return S_FALSE;
  made.firstKind = firstPart->kind;
  made.ownKind = secondPart->kind;
  made.first = other;
  // The reference is taken only after both parts are known to exist, so the S_FALSE returns above
  // have nothing to release.
  other->AddRef();
  *change = new EndChange(made);
  return S_OK;
}

HRESULT Shape::GetChangeCurves(void* change, LONG* count, tagGCurve2d records[2], unsigned char kinds[2]) {
  if (!change || !count || !records || !kinds) return E_POINTER;
  auto* made = static_cast<EndChange*>(change);
  // The element's own curve comes first and the corner's other element second, so both arrays need
  // room for two entries.
  records[0] = made->own;
  kinds[0] = made->ownKind;
  *count = 1;
  if (made->first) {
    records[1] = made->firstCurve;
    kinds[1] = made->firstKind;
    *count = 2;
  }
  return S_OK;
}

HRESULT Shape::HitChange(const tagGPosition2d* point, double tolerance, void* change, int* hit) {
  if (!point || !change || !hit) return E_POINTER;
  auto* made = static_cast<EndChange*>(change);
  // The point is tested against the curve as it will be after the change, not as it stands now.
  auto result = CurveSpan::Of(made->own, made->ownKind);
  *hit = result && result->Distance(*point) <= tolerance ? 1 : 0;
  return S_OK;
}

HRESULT Shape::Extend(void* change) {
  if (!change) return E_POINTER;
  if (Protected()) return kVexChangeRefused;
  auto* made = static_cast<EndChange*>(change);
  // The change is left intact, so the caller still has to pass it to FreeChange.
  return Replace(made->own, made->ownKind);
}

HRESULT Shape::MakeCorner(void* change) {
  if (!change) return E_POINTER;
  auto* made = static_cast<EndChange*>(change);
  if (!made->first) return E_INVALIDARG;
  // Both elements are checked before either is replaced, so a protected one cannot leave half a
  // corner behind.
  if (Protected() || made->first->Protected()) return kVexChangeRefused;
  HRESULT hr = made->first->Replace(made->firstCurve, made->firstKind);
  if (FAILED(hr)) return hr;
  return Replace(made->own, made->ownKind);
}

HRESULT Shape::FreeChange(void** change) {
  if (!change) return E_POINTER;
  auto* made = static_cast<EndChange*>(*change);
  // Gives back the reference FindCorner took. Clearing the caller's pointer afterwards makes a
  // repeated call do nothing.
  if (made && made->first) made->first->Release();
  delete made;
  *change = nullptr;
  return S_OK;
}

}  // namespace drawcore
