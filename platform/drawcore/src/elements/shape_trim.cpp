// Shape: IVexTrimmable. A piece is a stretch [a, b] of the element's travel (curve_span.h);
// the handle holds it, and the arrays of a B-spline piece's curve, until FreePiece.
#include <algorithm>

#include "curve_span.h"
#include "drawcore/elements/shape.h"

namespace drawcore {

namespace {

// Lives on the heap behind the caller's opaque piece pointer. On a closed curve b may lie past the
// period, so b is greater than a even when the piece runs over the start point.
struct TrimPiece {
  double a;
  double b;
  BsplineCurve::Curve arrays;  // of the piece's curve, when GetPieceCurve made a B-spline
};

// The stretch [a, b], with no curve made for it yet.
TrimPiece Stretch(double a, double b) { return {.a = a, .b = b, .arrays = {}}; }

// Travel is the curve's own parameter, so the distance tolerance is divided by the span's scale
// before travels are compared.
double TravelTolerance(const CurveSpan& span) { return NumDistanceTolerance() / span.Scale(); }

// Travels of the crossings of every cutter's curves with the span, except element itself:
// sorted, nearly equal ones merged, an open span's own ends left out.
std::vector<double> CutsBy(const CurveSpan& span, ULONG count, IVexGraphic** cutters, Element* element) {
  std::vector<double> cuts = MeetingTravels(span, count, cutters, element);
  std::sort(cuts.begin(), cuts.end());
  double tolerance = TravelTolerance(span);
  std::vector<double> kept;
  for (double s : cuts) {
    // A cut on an open end would bound a stretch of no length.
    if (!span.Closed() && (s <= tolerance || s >= span.Length() - tolerance)) continue;
    // The comparison is with the last kept cut, not the last one seen: with tolerance 0.1, cuts
    // 1.00, 1.08 and 1.15 leave 1.00 and 1.15.
    if (!kept.empty() && s - kept.back() <= tolerance) continue;
    kept.push_back(s);
  }
  // Around a closed curve the last cut can meet the first across the start point: with period 10
  // and tolerance 0.01, 0.001 and 9.9995 are 0.0015 apart, so the last goes.
  if (span.Closed() && kept.size() > 1 && kept.front() + span.Period() - kept.back() <= tolerance) kept.pop_back();
  return kept;
}

std::optional<TrimPiece> PieceAround(const CurveSpan& span, const std::vector<double>& cuts, double s) {
  // One cut on a closed curve bounds no piece, since both its ends would be the same point.
  if (cuts.empty() || (span.Closed() && cuts.size() < 2)) return std::nullopt;
  auto after = std::upper_bound(cuts.begin(), cuts.end(), s);
  if (!span.Closed()) {
    // With length 10 and cuts 3 and 7, a pick at 1 gives [0, 3], at 5 gives [3, 7] and at 8 gives
    // [7, 10].
    double a = after == cuts.begin() ? 0.0 : *std::prev(after);
    double b = after == cuts.end() ? span.Length() : *after;
    return Stretch(a, b);
  }
  // With period 10 and cuts 2 and 8, picks at 1 and at 9 both give [8, 12].
  if (after == cuts.begin() || after == cuts.end()) return Stretch(cuts.back(), cuts.front() + span.Period());
  return Stretch(*std::prev(after), *after);
}

}  // namespace

HRESULT Shape::FindPiece(ULONG count, IVexGraphic** cutters, const tagGPosition2d* pick, void** piece) {
  if (!pick || !piece || (count && !cutters)) return E_POINTER;
  *piece = nullptr;
  tagGCurve2d record;
  unsigned char kind = 0;
  if (!CurveRecord(record, kind)) return E_NOTIMPL;
  auto span = CurveSpan::Of(record, kind);
  if (!span) return E_NOTIMPL;
  auto found = PieceAround(*span, CutsBy(*span, count, cutters, this), span->TravelOnCurve(*pick));
  // Without a bounding cut the answer is S_FALSE and a null piece, which callers must tell from
  // S_OK.
  if (!found) return S_FALSE;
  *piece = new TrimPiece(std::move(*found));
  return S_OK;
}

HRESULT Shape::GetPieceCurve(void* piece, tagGCurve2d* record, unsigned char* kind) {
  if (!piece || !record || !kind) return E_POINTER;
  tagGCurve2d own;
  unsigned char ownKind = 0;
  if (!CurveRecord(own, ownKind)) return E_NOTIMPL;
  auto span = CurveSpan::Of(own, ownKind);
  auto* stretch = static_cast<TrimPiece*>(piece);
  *kind = span->Part(stretch->a, stretch->b, record, &stretch->arrays).kind;
  return *kind ? S_OK : E_FAIL;
}

HRESULT Shape::HitPiece(const tagGPosition2d* point, double tolerance, void* piece, int* hit) {
  if (!point || !hit) return E_POINTER;
  *hit = 0;
  tagGCurve2d record;
  unsigned char kind = 0;
  HRESULT hr = GetPieceCurve(piece, &record, &kind);
  if (FAILED(hr)) return hr;
  auto part = CurveSpan::Of(record, kind);
  *hit = part && part->Distance(*point) <= tolerance ? 1 : 0;
  return S_OK;
}

HRESULT Shape::Trim(void* piece) {
  if (!piece) return E_POINTER;
  if (Protected()) return kVexChangeRefused;
  tagGCurve2d own;
  unsigned char ownKind = 0;
  if (!CurveRecord(own, ownKind)) return E_NOTIMPL;
  auto span = CurveSpan::Of(own, ownKind);
  auto* stretch = static_cast<TrimPiece*>(piece);
  tagGCurve2d first{}, second{};
  BsplineCurve::Curve firstArrays, secondArrays;
  if (span->Closed()) {
    // What stays is one stretch, from the piece's end round to its start: removing [8, 12] of
    // period 10 keeps [12, 18].
    G2dCurveRef rest = span->Part(stretch->b, stretch->a + span->Period(), &first, &firstArrays);
    return Replace(first, rest.kind);
  }
  double tolerance = TravelTolerance(*span);
  bool keepsStart = stretch->a > tolerance;
  bool keepsEnd = stretch->b < span->Length() - tolerance;
  if (!keepsStart && !keepsEnd) return E_INVALIDARG;  // the whole element is no piece
  if (keepsStart && keepsEnd) {
    G2dCurveRef tail = span->Part(stretch->b, span->Length(), &second, &secondArrays);
    // A middle piece splits the element in two. The tail is added as a sibling before the element
    // is replaced, so a failure here leaves the element as it was.
    HRESULT hr = AddSibling(second, tail.kind);
    if (FAILED(hr)) return hr;
  }
  G2dCurveRef kept = keepsStart ? span->Part(0.0, stretch->a, &first, &firstArrays)
                                : span->Part(stretch->b, span->Length(), &first, &firstArrays);
  return Replace(first, kept.kind);
}

HRESULT Shape::FreePiece(void** piece) {
  if (!piece) return E_POINTER;
  // Deleting null does nothing, and clearing the pointer lets the same variable be passed again.
  delete static_cast<TrimPiece*>(*piece);
  *piece = nullptr;
  return S_OK;
}

}  // namespace drawcore
