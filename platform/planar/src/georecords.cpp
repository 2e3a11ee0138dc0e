// planar: raw geometry records written from curves and curves read from them.
#include "planar/georecords.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "planar/chains.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "vec.h"

using namespace planar;

// Packs curves into one block of typed, size-prefixed records and rebuilds curves from such bytes.
// Writing goes through WriteCurve, which picks a record type per curve and appends it to a Writer;
// the finished buffer is then copied into a G2dAlloc block for the caller. Reading goes through
// ReadBody, shared by the framed records and by region entries, which carry an 8-byte prefix
// instead of a header. Spline and polyline arrays are not copied on reading: the curve points into
// the record, so the record must outlive it. The two copy functions at the end serve to detach a
// curve from such storage, first the record and then its arrays.
static_assert(std::endian::native == std::endian::little, "the records are little-endian and read in place");

namespace {

// One full turn in radians. Curves hold arc ends as fractions of a turn and records hold them as
// angles, so writing multiplies by this and reading divides by it.
constexpr double kRecordTurn = 6.283185307179586476925286766559;

// Adding 7 and clearing the low three bits gives the next multiple of 8: 13 becomes 16, while 16
// stays 16.
size_t RoundUp8(size_t bytes) { return (bytes + 7) & ~static_cast<size_t>(7); }

// A positive cross product of major and minor axis means the parameter runs counter-clockwise. The
// records keep this as one byte because they store no minor axis, just its length or ratio.
bool Sense(const G2dEllipse& e) { return e.major.x * e.minor.y - e.major.y * e.minor.x > 0.0; }
double Norm(const tagGPosition2d& v) { return std::hypot(v.x, v.y); }
// A circle whose parameter starts on the positive x axis: written with its radius alone.
bool PlainCircle(const G2dEllipse& e) {
  // The axis lengths are compared relative to the major one, so the test works the same for tiny
  // and huge circles. A circle whose major axis is tilted fails here and is written as an ellipse,
  // since a lone radius would lose its starting direction.
  const double major = Norm(e.major), minor = Norm(e.minor);
  return e.major.y == 0.0 && e.major.x > 0.0 && std::fabs(major - minor) <= 1e-12 * major;
}

// Rebuilds the minor axis by turning the major axis a quarter turn, to the left for a non-zero
// sense and to the right otherwise, and scaling it. Axis (2, 0) with ratio 0.5 gives (0, 1) for
// sense 1 and (0, -1) for sense 0.
G2dEllipse EllipseOf(const tagGPosition2d& centre, const tagGPosition2d& axis, double ratio, unsigned char sense) {
  const tagGPosition2d minor = sense ? tagGPosition2d{-axis.y * ratio, axis.x * ratio}
                                     : tagGPosition2d{axis.y * ratio, -axis.x * ratio};
  return {centre, axis, minor};
}

// Fractions of the turn for the angles: 0 ≤ start < 1, start < end ≤ start + 1.
bool ArcFractions(double startAngle, double endAngle, double* start, double* end) {
  // The sweep is taken before the start is wrapped, so the difference between the angles survives.
  // From -π/2 to π/2 the sweep is 0.5, the start wraps from -0.25 to 0.75 and the end becomes
  // 1.25.
  double sweep = (endAngle - startAngle) / kRecordTurn;
  // Written as a negation so that NaN is refused along with empty and backward sweeps. A finite
  // sweep also implies that both angles are finite.
  if (!(sweep > 0.0) || !std::isfinite(sweep)) return false;
  double s = startAngle / kRecordTurn;
  s -= std::floor(s);
  // A tiny negative start such as -1e-20 rounds to exactly 1.0 after the floor is subtracted,
  // which would break start < 1.
  if (s >= 1.0) s = 0.0;
  *start = s;
  *end = s + std::min(sweep, 1.0);
  return true;
}

// Writes records one after another into a growing byte buffer (8-byte words keep it aligned).
class Writer {
 public:
  // Body must be a plain struct whose bytes are the stored form, because it is copied byte by
  // byte.
  template <class Body>
  unsigned char* Record(std::uint16_t type, unsigned char flags, const Body& body, size_t extra = 0) {
    return Record(type, flags, &body, sizeof(Body), extra);
  }
  // Appends header, body and extra zeroed bytes, and returns the address just past the body, where
  // the caller fills in arrays. That pointer holds until the next Record call, which may move the
  // buffer.
  unsigned char* Record(std::uint16_t type, unsigned char flags, const void* body, size_t bodySize, size_t extra) {
    // The stored size covers header, body, arrays and padding, so adding it to a record's address
    // gives the next record, again on an 8-byte boundary.
    const size_t size = RoundUp8(sizeof(G2dGeometryHeader) + bodySize + extra);
    const size_t at = words_.size() * 8;
    // New words are zero, so the padding and any array bytes not yet filled have a defined value.
    words_.resize(words_.size() + size / 8, 0);
    G2dGeometryHeader header{};
    header.type = type;
    header.size = static_cast<std::uint32_t>(size);
    header.flags = flags;
    // The address is taken after the resize, since growing the vector can reallocate it; the
    // offset found before stays right.
    unsigned char* bytes = Bytes() + at;
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + sizeof header, body, bodySize);
    // A composite curve adds several records, so this count can differ from the number of curves
    // passed in.
    ++count_;
    return bytes + sizeof header + bodySize;
  }
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(words_.data()); }
  size_t Size() const { return words_.size() * 8; }
  int Count() const { return count_; }

 private:
  std::vector<std::uint64_t> words_;
  int count_ = 0;
};

// Appends the record or records for one curve. A false return can leave earlier records of the
// same composite in the writer, so the caller has to drop the whole buffer.
bool WriteCurve(const G2dCurveRef& curve, Writer* out) {
  if (!curve.curve) return false;
  const tagGCurve2d& record = *curve.curve;
  switch (curve.kind) {
    case G2D_KIND_LINE:
      // The flag tells the reader that the body is a complete G2dLine with base, direction and
      // range rather than two end points.
      out->Record(G2D_GEO_LINE, G2D_GEO_LINE_PARAMETRIC, record.line);
      return true;
    case G2D_KIND_RECT:
      out->Record(G2D_GEO_RECT, 0, record.rect);
      return true;
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE: {
      const G2dEllipse& e = record.ellipse;
      // Sense is computed from both axes here, before the minor axis is reduced to a ratio or
      // dropped.
      const unsigned char sense = Sense(e) ? 1 : 0;
      if (PlainCircle(e)) {
        out->Record(G2D_GEO_CIRCLE, 0, G2dGeoCircle{e.centre, e.major.x, sense, {}});
      } else {
        const double major = Norm(e.major);
        // The ratio divides by the major length, so a zero or NaN length is refused first.
        if (!(major > 0.0)) return false;
        out->Record(G2D_GEO_ELLIPSE, 0, G2dGeoEllipse{e.centre, e.major, Norm(e.minor) / major, sense, {}});
      }
      return true;
    }
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC: {
      const G2dArc& arc = record.arc;
      const G2dEllipse& e = arc.ellipse;
      const unsigned char sense = Sense(e) ? 1 : 0;
      // Stored arc ends are fractions of a turn: 0.25 to 0.75 is written as π/2 to 3π/2.
      const double start = arc.start * kRecordTurn, end = arc.end * kRecordTurn;
      if (PlainCircle(e)) {
        out->Record(G2D_GEO_CIRCULAR_ARC, 0, G2dGeoCircularArc{e.centre, e.major.x, start, end, sense, {}});
      } else {
        const double major = Norm(e.major);
        if (!(major > 0.0)) return false;
        out->Record(G2D_GEO_ELLIPTICAL_ARC, 0,
                    G2dGeoEllipticalArc{start, end, e.centre, e.major, Norm(e.minor) / major, sense, {}});
      }
      return true;
    }
    case G2D_KIND_BSPLINE: {
      const G2dBspline& b = record.bspline;
      // The order has to fit the single byte it takes in the head, hence the limit of 255. Poles
      // and knots are required; weights may be absent.
      if (b.poleCount < 1 || b.order < 1 || b.order > 255 || !b.poles || !b.knots) return false;
      const size_t poles = static_cast<size_t>(b.poleCount), knots = poles + static_cast<size_t>(b.order);
      // A rational flag without weights is written as non-rational, so the head does not announce
      // an array that is not there.
      const bool rational = b.rational && b.weights;
      G2dGeoBsplineHead head{b.poleCount, rational ? 1 : 0, static_cast<std::int32_t>(knots),
                             static_cast<unsigned char>(b.order), 0, {}, 0.0};
      const size_t arrays = sizeof(tagGPosition2d) * poles + (rational ? sizeof(double) * poles : 0) + sizeof(double) * knots;
      // The arrays follow the head in the order poles, weights if rational, knots. ReadBody steps
      // through them in that same order, so both sides must change together.
      unsigned char* at = out->Record(G2D_GEO_BSPLINE, 0, &head, sizeof head, arrays);
      std::memcpy(at, b.poles, sizeof(tagGPosition2d) * poles);
      at += sizeof(tagGPosition2d) * poles;
      if (rational) {
        std::memcpy(at, b.weights, sizeof(double) * poles);
        at += sizeof(double) * poles;
      }
      std::memcpy(at, b.knots, sizeof(double) * knots);
      return true;
    }
    case G2D_KIND_POLYLINE: {
      const G2dPolyline& p = record.polyline;
      // A negative count would turn into a huge size in the multiplication below; an empty
      // polyline may have null points.
      if (p.count < 0 || (p.count > 0 && !p.points)) return false;
      G2dGeoPolylineHead head{p.count, p.closed, p.flags, {}};
      unsigned char* at = out->Record(G2D_GEO_POLYLINE, 0, &head, sizeof head, sizeof(tagGPosition2d) * p.count);
      if (p.count > 0) std::memcpy(at, p.points, sizeof(tagGPosition2d) * p.count);
      return true;
    }
    case G2D_KIND_COMPOSITE: {
      // For this kind the curve record holds a G2dCurveList, hence the cast. Its members are
      // written one after another, recursing into nested composites, and no record marks the
      // group, so reading yields separate curves.
      const auto& list = reinterpret_cast<const G2dCurveList&>(record);
      for (int i = 0; i < list.count; ++i)
        if (!WriteCurve(list.curves[i], out)) return false;
      return true;
    }
    default:
      return false;
  }
}

// The curve of a body of the given type; *used: the body's bytes. False when malformed.
bool ReadBody(unsigned type, unsigned char flags, const unsigned char* body, size_t available, tagGCurve2d* curve,
              unsigned char* kind, size_t* used) {
  // Each body, and each array behind a head, is checked against the bytes available before it is
  // copied or pointed into.
  auto fits = [&](size_t bytes) { return bytes <= available; };
  // The curve is built locally and handed over at the end, so a false return leaves curve, kind
  // and used as they were.
  tagGCurve2d read{};
  switch (type) {
    case G2D_GEO_LINE: {
      if (flags & G2D_GEO_LINE_PARAMETRIC) {
        if (!fits(sizeof(G2dLine))) return false;
        std::memcpy(&read.line, body, sizeof(G2dLine));
        *used = sizeof(G2dLine);
      } else {
        // Without the flag the body is two end points, turned into a unit direction with a range
        // from 0 to the length: (0, 0) and (3, 4) give direction (0.6, 0.8) and range 0 to 5.
        G2dGeoLinePoints points;
        if (!fits(sizeof points)) return false;
        std::memcpy(&points, body, sizeof points);
        int status = 0;
        G2dLineFromPoints(&read.line, &points.first, &points.second, &status);  // a degenerate line stays zero
        *used = sizeof points;
      }
      *kind = G2D_KIND_LINE;
      break;
    }
    case G2D_GEO_RECT:
      if (!fits(sizeof(G2dRect))) return false;
      std::memcpy(&read.rect, body, sizeof(G2dRect));
      *kind = G2D_KIND_RECT;
      *used = sizeof(G2dRect);
      break;
    case G2D_GEO_CIRCLE: {
      G2dGeoCircle c;
      if (!fits(sizeof c)) return false;
      std::memcpy(&c, body, sizeof c);
      // The plain circle puts its major axis back on the positive x axis. It is reported as
      // G2D_KIND_ELLIPSE, so a curve written as G2D_KIND_CIRCLE returns with a different kind.
      read.ellipse = EllipseOf(c.centre, {c.radius, 0.0}, 1.0, c.sense);
      *kind = G2D_KIND_ELLIPSE;
      *used = sizeof c;
      break;
    }
    case G2D_GEO_ELLIPSE: {
      G2dGeoEllipse e;
      if (!fits(sizeof e)) return false;
      std::memcpy(&e, body, sizeof e);
      read.ellipse = EllipseOf(e.centre, e.axis, e.ratio, e.sense);
      *kind = G2D_KIND_ELLIPSE;
      *used = sizeof e;
      break;
    }
    case G2D_GEO_CIRCULAR_ARC: {
      G2dGeoCircularArc a;
      if (!fits(sizeof a)) return false;
      std::memcpy(&a, body, sizeof a);
      read.arc.ellipse = EllipseOf(a.centre, {a.radius, 0.0}, 1.0, a.sense);
      // The range is checked before kind and used are set, which keeps the outputs untouched for
      // an arc with an empty or non-finite sweep.
      if (!ArcFractions(a.start, a.end, &read.arc.start, &read.arc.end)) return false;
      *kind = G2D_KIND_ARC;
      *used = sizeof a;
      break;
    }
    case G2D_GEO_ELLIPTICAL_ARC: {
      G2dGeoEllipticalArc a;
      if (!fits(sizeof a)) return false;
      std::memcpy(&a, body, sizeof a);
      // Elliptical arcs come back as G2D_KIND_ARC, like circular ones; the axes alone tell the two
      // apart.
      read.arc.ellipse = EllipseOf(a.centre, a.axis, a.ratio, a.sense);
      if (!ArcFractions(a.start, a.end, &read.arc.start, &read.arc.end)) return false;
      *kind = G2D_KIND_ARC;
      *used = sizeof a;
      break;
    }
    case G2D_GEO_BSPLINE: {
      G2dGeoBsplineHead h;
      if (!fits(sizeof h)) return false;
      std::memcpy(&h, body, sizeof h);
      // The knot count is redundant and has to agree with poles plus order: 10 poles of order 4
      // need 14 knots.
      if (h.poleCount < 1 || h.order < 1 || h.knotCount != h.poleCount + h.order) return false;
      const size_t poles = static_cast<size_t>(h.poleCount), knots = static_cast<size_t>(h.knotCount);
      const size_t bytes = sizeof h + sizeof(tagGPosition2d) * poles + (h.rational ? sizeof(double) * poles : 0) +
                           sizeof(double) * knots;
      // The full size, arrays included, is checked before pointers into the record are formed.
      if (!fits(bytes)) return false;
      // The record is 8-byte aligned and so is every array in it.
      auto* at = const_cast<unsigned char*>(body) + sizeof h;
      G2dBspline& b = read.bspline;
      // The pointers refer to the inside of the record, so such a curve must not go to
      // G2dCurveRefFree, which would free them one by one.
      b = {h.order, h.poleCount, h.rational ? 1 : 0, h.poleCount, reinterpret_cast<tagGPosition2d*>(at), nullptr, nullptr, 0, 0};
      at += sizeof(tagGPosition2d) * poles;
      // Weights lie between poles and knots; when they are absent the knots follow the poles
      // directly and the weights pointer stays null.
      if (h.rational) {
        b.weights = reinterpret_cast<double*>(at);
        at += sizeof(double) * poles;
      }
      b.knots = reinterpret_cast<double*>(at);
      *kind = G2D_KIND_BSPLINE;
      *used = bytes;
      break;
    }
    case G2D_GEO_POLYLINE: {
      G2dGeoPolylineHead h;
      if (!fits(sizeof h)) return false;
      std::memcpy(&h, body, sizeof h);
      // The count is clamped so that a negative one does not wrap when converted to size_t; the
      // next line then rejects it.
      const size_t bytes = sizeof h + sizeof(tagGPosition2d) * static_cast<size_t>(std::max(h.count, 0));
      if (h.count < 0 || !fits(bytes)) return false;
      // As with splines, the points stay in the record. A polyline without points gets a null
      // pointer rather than an address past its head.
      read.polyline = {h.count > 0 ? reinterpret_cast<tagGPosition2d*>(const_cast<unsigned char*>(body) + sizeof h) : nullptr,
                       h.count, h.closed, h.flags, {}, h.count, 0};
      *kind = G2D_KIND_POLYLINE;
      *used = bytes;
      break;
    }
    default:
      return false;
  }
  *curve = read;
  return true;
}

}  // namespace

void G2dGeometryFromCurves(const G2dCurveRef* curves, int count, void** records, size_t* size, int* written,
                           int* status) {
  // A count of zero is accepted even with a null curve array and yields an empty result.
  if ((!curves && count > 0) || count < 0 || !records || !size || !written) return (void)Fail(status, G2D_BAD_ARGUMENT);
  Writer out;
  // One curve that cannot be written fails the whole call. The outputs are set after all of it has
  // worked, so they need no cleanup.
  for (int i = 0; i < count; ++i)
    if (!WriteCurve(curves[i], &out)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The buffer belongs to the local writer, so the bytes are copied into a G2dAlloc block, which
  // passes to the caller.
  void* block = G2dAlloc(out.Size());
  if (!block) return (void)Fail(status, G2D_NO_MEMORY);
  std::memcpy(block, out.Bytes(), out.Size());
  *records = block;
  *size = out.Size();
  *written = out.Count();
  Done(status);
}

// Steps by the size in the header without a bounds check or an end marker. The record must be
// non-null and valid, and the caller has to stop by the count or total size from
// G2dGeometryFromCurves.
const void* G2dNextGeometry(const void* record) {
  G2dGeometryHeader header;
  std::memcpy(&header, record, sizeof header);
  return static_cast<const unsigned char*>(record) + header.size;
}

void G2dCurveFromGeometry(const void* record, tagGCurve2d* curve, unsigned char* kind, int* status) {
  if (!record || !curve || !kind) return (void)Fail(status, G2D_BAD_ARGUMENT);
  G2dGeometryHeader header;
  // The header is copied out rather than read through a cast, so this access asks nothing of the
  // record's alignment.
  std::memcpy(&header, record, sizeof header);
  // A size below the header's own would wrap in the subtraction that gives the body length.
  if (header.size < sizeof header) return (void)Fail(status, G2D_BAD_ARGUMENT);
  size_t used = 0;
  // The mask drops the top bit of the 16-bit type before the lookup, so types that differ in that
  // bit alone read the same.
  if (!ReadBody(header.type & 0x7FFFu, header.flags, static_cast<const unsigned char*>(record) + sizeof header,
                header.size - sizeof header, curve, kind, &used))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  Done(status);
}

void G2dCurveFromRegionEntry(const unsigned char* entry, size_t available, tagGCurve2d* curve, unsigned char* kind,
                             size_t* size, int* status) {
  // An entry starts with 8 bytes, the first of which is its kind; the body begins right after
  // them.
  if (!entry || !curve || !kind || !size || available < 8) return (void)Fail(status, G2D_BAD_ARGUMENT);
  unsigned type = 0;
  // Entries name curves by kind, so the kind is mapped to the record type with the same body
  // layout. An arc is read in its elliptical form even when it is circular.
  switch (entry[0]) {
    case G2D_KIND_LINE: type = G2D_GEO_LINE; break;
    case G2D_KIND_POLYLINE: type = G2D_GEO_POLYLINE; break;
    case G2D_KIND_RECT: type = G2D_GEO_RECT; break;
    case G2D_KIND_ELLIPSE: type = G2D_GEO_ELLIPSE; break;
    case G2D_KIND_ARC: type = G2D_GEO_ELLIPTICAL_ARC; break;
    case G2D_KIND_BSPLINE: type = G2D_GEO_BSPLINE; break;
    default: return (void)Fail(status, G2D_BAD_ARGUMENT);
  }
  size_t used = 0;
  // Flags are passed as 0, so a line entry is read as two end points. Used counts the body alone;
  // the reported size adds the 8-byte prefix and rounds the body up, giving the step to the next
  // entry.
  if (!ReadBody(type, 0, entry + 8, available - 8, curve, kind, &used))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  *size = 8 + RoundUp8(used);
  Done(status);
}

// Copies the curve record alone. The pointers in it still refer to the source's arrays, so the
// copy must not be freed as an owner until G2dCurveRefCopyArrays has replaced them.
void G2dCurveRefCopy(const G2dCurveRef* curve, G2dCurveRef* copy, int* status) {
  if (!curve || !curve->curve || !copy) return (void)Fail(status, G2D_BAD_ARGUMENT);
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (!record) return (void)Fail(status, G2D_NO_MEMORY);
  *record = *curve->curve;
  *copy = {record, curve->kind};
  Done(status);
}

// Second half of a deep copy: expects a copy made by G2dCurveRefCopy and gives it arrays of its
// own. The old pointers are overwritten, not freed, since they belong to the source. For kinds
// without arrays it succeeds and changes nothing.
void G2dCurveRefCopyArrays(const G2dCurveRef* curve, G2dCurveRef* copy, int* status) {
  if (!curve || !curve->curve || !copy || !copy->curve || copy->kind != curve->kind)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  const tagGCurve2d& from = *curve->curve;
  tagGCurve2d& to = *copy->curve;
  auto duplicate = [](const void* source, size_t bytes, void** target) {
    *target = G2dAlloc(bytes);
    // G2dAlloc returns a block even for zero bytes, so an empty array counts as duplicated and
    // null means a failed allocation.
    if (*target && bytes) std::memcpy(*target, source, bytes);
    return *target != nullptr;
  };
  switch (curve->kind) {
    case G2D_KIND_BSPLINE: {
      const size_t poles = static_cast<size_t>(from.bspline.poleCount);
      const size_t knots = poles + static_cast<size_t>(from.bspline.order);
      void *p = nullptr, *k = nullptr, *w = nullptr;
      // The chain stops at the first failure. Weights come last, so when something fails w is
      // still null and freeing p and k is enough.
      const bool done = duplicate(from.bspline.poles, sizeof(tagGPosition2d) * poles, &p) &&
                        duplicate(from.bspline.knots, sizeof(double) * knots, &k) &&
                        (!from.bspline.weights || duplicate(from.bspline.weights, sizeof(double) * poles, &w));
      if (!done) {
        G2dFree(p);
        G2dFree(k);
        return (void)Fail(status, G2D_NO_MEMORY);
      }
      // The copy is changed after all allocations have succeeded; on failure it still shares the
      // source's arrays.
      to.bspline.poles = static_cast<tagGPosition2d*>(p);
      to.bspline.knots = static_cast<double*>(k);
      to.bspline.weights = static_cast<double*>(w);
      // The new arrays are sized exactly, so the capacity is the pole count and not the source's
      // larger one.
      to.bspline.capacity = from.bspline.poleCount;
      break;
    }
    case G2D_KIND_POLYLINE: {
      void* points = nullptr;
      if (!duplicate(from.polyline.points, sizeof(tagGPosition2d) * static_cast<size_t>(std::max(from.polyline.count, 0)),
                     &points))
        return (void)Fail(status, G2D_NO_MEMORY);
      to.polyline.points = static_cast<tagGPosition2d*>(points);
      to.polyline.capacity = from.polyline.count;
      break;
    }
    case G2D_KIND_COMPOSITE: {
      // The list is built aside and moved over the record on success, so a failed chain copy
      // leaves the target as it was.
      G2dCurveList list{};
      int copied = 0;
      G2dChainFromComposite(reinterpret_cast<const G2dCurveList*>(&from), &list, &copied);
      if (copied != G2D_OK) return (void)Fail(status, copied);
      std::memcpy(&to, &list, sizeof list);
      break;
    }
    default:
      break;
  }
  Done(status);
}
