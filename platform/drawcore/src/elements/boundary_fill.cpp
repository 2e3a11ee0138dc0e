/*
 * Keeps an area bounded by chains of curves, fills it with a colour and draws hatch lines over it.
 * The boundary holds the chains, the member records and a seed point, while the look holds colours
 * and hatch values. Create, SetBoundary and ReadContent all put a boundary through Keeps, and the
 * drawing code leans on that: it takes the first curve of each chain without asking and treats an
 * unlisted kind as a rectangle. SvgShape builds one path from the chains and uses it twice, as the
 * filled area and as the clip for the lines from HatchPath.
 */
#include "drawcore/elements/boundary_fill.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/shape.h"
#include "geometry_json.h"
#include "planar/curves.h"
#include "svg_path.h"

namespace drawcore {

namespace {

// A full turn in radians. Arc records give start and end as fractions of a turn, so 0.25 times
// this is a right angle.
constexpr double kFillTurn = 6.283185307179586;

// The kinds a boundary may hold. FillCurveStart, AddFillCurve and WriteFillCurve handle the
// rectangle in their default branch, so a kind added here needs a case in each of the three, or it
// would be read as a rectangle.
bool FillKeepsKind(unsigned char kind) {
  return kind == G2D_KIND_LINE || kind == G2D_KIND_ARC || kind == G2D_KIND_ELLIPSE || kind == G2D_KIND_RECT;
}

// θ is the ellipse's parameter, not the angle seen from the centre. With major (4, 0) and minor
// (0, 2), θ = π/4 gives (2.83, 1.41), which lies at about 27°.
tagGPosition2d FillEllipsePoint(const G2dEllipse& e, double theta) {
  return {e.centre.x + std::cos(theta) * e.major.x + std::sin(theta) * e.minor.x,
          e.centre.y + std::cos(theta) * e.major.y + std::sin(theta) * e.minor.y};
}

tagGPosition2d FillLinePoint(const G2dLine& l, double t) { return {l.base.x + t * l.direction.x, l.base.y + t * l.direction.y}; }

// The part of an ellipse from θ0 to θ1 (at most a turn) as SVG arcs, halves where it turns all round.
void AddFillEllipsePart(SvgPath& path, const G2dEllipse& e, double t0, double t1) {
  double rx = std::hypot(e.major.x, e.major.y), ry = std::hypot(e.minor.x, e.minor.y);
  double rotation = std::atan2(e.major.y, e.major.x);
  // The sweep follows growing θ, which runs counterclockwise only if minor lies to the left of
  // major. A mirrored ellipse has it on the right and needs the other sweep flag.
  bool ccw = e.major.x * e.minor.y - e.major.y * e.minor.x > 0;
  // An SVG arc whose two ends coincide is not drawn, so a full ellipse can't be a single arc.
  // Anything over half a turn is cut in two: 270° becomes two arcs of 135°, neither needing the
  // large-arc flag. The 1e-12 keeps a half turn with rounding error in one piece.
  int halves = t1 - t0 > kFillTurn / 2 + 1e-12 ? 2 : 1;
  for (int i = 1; i <= halves; ++i) {
    double to = t0 + (t1 - t0) * i / halves;
    path.ArcTo(rx, ry, rotation, halves == 1 && t1 - t0 > kFillTurn / 2, ccw, FillEllipsePoint(e, to));
  }
}

tagGPosition2d FillCurveStart(const FillCurve& c) {
  switch (c.kind) {
    case G2D_KIND_LINE: return FillLinePoint(c.record.line, c.record.line.t0);
    case G2D_KIND_ARC: return FillEllipsePoint(c.record.arc.ellipse, kFillTurn * c.record.arc.start);
    case G2D_KIND_ELLIPSE: return FillEllipsePoint(c.record.ellipse, 0.0);
    default: return c.record.rect.origin;
  }
}

// Adds the curve from the path's current point on, without moving to the curve's own start. Each
// curve of a chain therefore has to begin where the one before ended, and the caller moves to the
// first start.
void AddFillCurve(SvgPath& path, const FillCurve& c) {
  switch (c.kind) {
    case G2D_KIND_LINE: path.LineTo(FillLinePoint(c.record.line, c.record.line.t1)); break;
    case G2D_KIND_ARC:
      AddFillEllipsePart(path, c.record.arc.ellipse, kFillTurn * c.record.arc.start, kFillTurn * c.record.arc.end);
      break;
    case G2D_KIND_ELLIPSE: AddFillEllipsePart(path, c.record.ellipse, 0.0, kFillTurn); break;
    default: {
      const G2dRect& r = c.record.rect;
      // The rectangle's angle is in radians, unlike the turns of an arc; u runs along the width
      // and v is u turned left by 90°. Origin (1, 1), angle 0, width 4 and height 2 give (5, 1),
      // (5, 3), (1, 3) and back to (1, 1).
      tagGPosition2d u{std::cos(r.angle), std::sin(r.angle)}, v{-u.y, u.x}, o = r.origin;
      path.LineTo({o.x + r.width * u.x, o.y + r.width * u.y})
          .LineTo({o.x + r.width * u.x + r.height * v.x, o.y + r.width * u.y + r.height * v.y})
          .LineTo({o.x + r.height * v.x, o.y + r.height * v.y})
          .LineTo(o);
    }
  }
}

// The special colours by name: "byLayer", "byStyle", "none".
std::string FillColourText(COLORREF c) {
  if (c == kVexColorByLayer) return "byLayer";
  if (c == kVexColorByStyle) return "byStyle";
  if (c == kVexColorNone) return "none";
  // Room for the # sign, six hex digits and the closing null. RGB(255, 128, 0) gives #FF8000.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Writes points worked out from the record, not its raw parameters, for lines and arcs. The keys
// go out in alphabetical order, as they do in WriteGeometry.
void WriteFillCurve(JsonWriter& json, const FillCurve& c) {
  json.BeginObject();
  switch (c.kind) {
    case G2D_KIND_LINE:
      WritePoint(json.Key("end"), FillLinePoint(c.record.line, c.record.line.t1));
      json.Key("kind").Value("line");
      WritePoint(json.Key("start"), FillLinePoint(c.record.line, c.record.line.t0));
      break;
    case G2D_KIND_ARC: {
      const G2dEllipse& e = c.record.arc.ellipse;
      WritePoint(json.Key("center"), e.centre);
      WritePoint(json.Key("end"), FillEllipsePoint(e, kFillTurn * c.record.arc.end));
      json.Key("kind").Value("arc");
      WritePoint(json.Key("major"), e.major);
      WritePoint(json.Key("minor"), e.minor);
      WritePoint(json.Key("start"), FillEllipsePoint(e, kFillTurn * c.record.arc.start));
      break;
    }
    case G2D_KIND_ELLIPSE:
      WritePoint(json.Key("center"), c.record.ellipse.centre);
      json.Key("kind").Value("ellipse");
      WritePoint(json.Key("major"), c.record.ellipse.major);
      WritePoint(json.Key("minor"), c.record.ellipse.minor);
      break;
    default:
      json.Key("angle").Value(c.record.rect.angle);
      json.Key("height").Value(c.record.rect.height);
      json.Key("kind").Value("rectangle");
      WritePoint(json.Key("origin"), c.record.rect.origin);
      json.Key("width").Value(c.record.rect.width);
  }
  json.EndObject();
}

}  // namespace

const CLSID& BoundaryFill::ClassId() const { return CLSID_BoundaryFill; }

// A boundary needs at least one chain, no chain may be empty, and each curve must be of a kind
// FillKeepsKind accepts.
bool BoundaryFill::Keeps(const FillBoundary& boundary) {
  if (boundary.chains.empty()) return false;
  for (const auto& chain : boundary.chains) {
    if (chain.empty()) return false;
    for (const FillCurve& curve : chain)
      if (!FillKeepsKind(curve.kind)) return false;
  }
  return true;
}

BoundaryFill* BoundaryFill::Create(const FillBoundary& boundary, const FillLook& look) {
  return Keeps(boundary) ? new BoundaryFill(boundary, look) : nullptr;
}

HRESULT BoundaryFill::SetBoundary(const FillBoundary& boundary) {
  if (!Keeps(boundary)) return E_INVALIDARG;
  return Modify([&] {
    boundary_ = boundary;
    return S_OK;
  });
}

void* BoundaryFill::KindInterface(REFIID iid) {
  if (iid == IID_IVexAreaSymbology) return static_cast<IVexAreaSymbology*>(this);
  return iid == IID_IVexBoundaryFill ? static_cast<IVexBoundaryFill*>(this) : nullptr;
}

Extent2d BoundaryFill::ComputeRange() const {
  Extent2d range;
  for (const auto& chain : boundary_.chains)
    for (const FillCurve& curve : chain) {
      // The reference type takes a pointer to non-const, hence the cast; the call is there to ask
      // for the range.
      G2dCurveRef ref{const_cast<tagGCurve2d*>(&curve.record), curve.kind};
      tagGPosition2d low{}, high{};
      int status = 0;
      G2dCurveObjectRange(&ref, &low, &high, &status);
      // A curve whose range can't be found is left out and the others still count.
      if (status != 0) continue;
      range.Add(low.x, low.y);
      range.Add(high.x, high.y);
    }
  return range;
}

HRESULT BoundaryFill::TransformGeometry(const void* matrix3d) {
  const tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  // Works on a copy that replaces the boundary only when every curve has been transformed, so a
  // failure halfway leaves the fill as it was.
  FillBoundary moved = boundary_;
  for (auto& chain : moved.chains)
    for (FillCurve& curve : chain) {
      int status = 0;
      G2dCurveTransform(&curve.record, curve.kind, &m, &status);
      if (status != 0) return E_INVALIDARG;
    }
  moved.seed = NumPoint2dTransformed(moved.seed, m);
  boundary_ = moved;
  return S_OK;
}

void BoundaryFill::WriteGeometry(JsonWriter& json) const {
  json.Key("chains").BeginArray();
  for (const auto& chain : boundary_.chains) {
    json.BeginArray();
    for (const FillCurve& curve : chain) WriteFillCurve(json, curve);
    json.EndArray();
  }
  json.EndArray();
  json.Key("fillColor").Value(FillColourText(look_.fill));
  json.Key("hatch").BeginArray().Value(look_.valueA).Value(look_.valueB).Value(look_.valueC).EndArray();
  json.Key("members").BeginArray();
  for (const FillMember& member : boundary_.members)
    json.BeginObject().Key("element").Value(member.element).Key("flags").Value(member.flags).EndObject();
  json.EndArray();
  json.Key("patternColor").Value(FillColourText(look_.pattern));
  json.Key("patternType").Value(look_.patternType);
  WritePoint(json.Key("seed"), boundary_.seed);
}

std::string BoundaryFill::SvgShape(const std::string& strokeAttributes) const {
  SvgPath path;
  for (const auto& chain : boundary_.chains) {
    path.MoveTo(FillCurveStart(chain.front()));
    for (const FillCurve& curve : chain) AddFillCurve(path, curve);
    path.Close();
  }
  std::string shape = path.Element("stroke=\"none\"");
  const std::string unfilled = "fill=\"none\"";
  // A fill colour by layer is drawn in the colour of the element's own symbology. By style and
  // none leave the area unfilled, though the hatch is still drawn.
  const COLORREF fill = look_.fill == kVexColorByLayer ? GetSymbology().color : look_.fill;
  // Relies on the path element carrying exactly the text fill="none", which is swapped for the
  // colour. The even-odd rule makes a chain inside another one a hole.
  if (size_t at = shape.find(unfilled); at != std::string::npos && fill != kVexColorByStyle && fill != kVexColorNone)
    shape.replace(at, unfilled.size(), "fill=\"" + FillColourText(fill) + "\" fill-rule=\"evenodd\"");
  const std::string hatch = HatchPath();
  if (hatch.empty()) return shape;
  // The clip path is looked up by id in the whole SVG document. The object's address is added so
  // that two fills with the same element id don't clip each other.
  const std::string clip = "fill" + std::to_string(Id()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  std::string region = path.Element("");
  // The clip region follows the same even-odd rule as the fill, so the hatch leaves the same holes
  // empty. The text must be present here, as replace throws when find returns npos.
  region.replace(region.find(unfilled), unfilled.size(), "clip-rule=\"evenodd\"");
  return "<g>" + shape + "<clipPath id=\"" + clip + "\">" + region + "</clipPath><path d=\"" + hatch +
         "\" fill=\"none\" stroke=\"" + FillColourText(look_.pattern & 0xFFFFFF) +
         "\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\" clip-path=\"url(#" + clip + ")\"/></g>";
}

// The hatch lines over the fill's range: angle A spaced B apart, for pattern type 2 crossed
// at angle C; none for no pattern, and none where they would be too dense to draw.
std::string BoundaryFill::HatchPath() const {
  constexpr double kMostLines = 4000;
  const Extent2d range = ComputeRange();
  // Written as a negated comparison so that NaN is turned away along with 0 and negative spacings.
  // A spacing of 0 would keep the loop below from ever advancing.
  if (look_.patternType == 0 || range.Empty() || !(look_.valueB > 0)) return {};
  const double cx = (range.minX + range.maxX) / 2, cy = (range.minY + range.maxY) / 2;
  // Half the diagonal of the range: lines this long to either side of the centre, and offset this
  // far, cover the box at any angle. What sticks out is cut off by the clip path.
  const double reach = std::hypot(range.maxX - range.minX, range.maxY - range.minY) / 2;
  // Limits the lines on one side of the centre, so one direction has at most about twice this
  // number.
  if (reach / look_.valueB > kMostLines) return {};
  std::string data;
  auto lines = [&](double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    // Starts at a whole multiple of the spacing so that one line passes through the centre. A
    // range of 6 by 8 has reach 5; with spacing 2 the offsets are -4, -2, 0, 2 and 4.
    for (double offset = -std::floor(reach / look_.valueB) * look_.valueB; offset <= reach; offset += look_.valueB) {
      const double px = cx - uy * offset, py = cy + ux * offset;
      data += 'M';
      data += SvgPath::Number(px - ux * reach);
      data += ' ';
      data += SvgPath::Number(py - uy * reach);
      data += 'L';
      data += SvgPath::Number(px + ux * reach);
      data += ' ';
      data += SvgPath::Number(py + uy * reach);
    }
  };
  lines(look_.valueA);
  // Type 2 adds the second direction, at the same spacing; the other types above 0 get the first
  // one only.
  if (look_.patternType == 2) lines(look_.valueC);
  return data;
}

// Each list is preceded by its count, and curves go out as a kind byte followed by the whole
// record. A change to the layout of that record or to the order here changes the stored form, and
// ReadContent has to follow.
bool BoundaryFill::WriteContent(ContentWriter& out) const {
  out.Point(boundary_.seed);
  out.U32(static_cast<std::uint32_t>(boundary_.chains.size()));
  for (const auto& chain : boundary_.chains) {
    out.U32(static_cast<std::uint32_t>(chain.size()));
    for (const FillCurve& curve : chain) {
      out.U8(curve.kind);
      out.Record(curve.record);
    }
  }
  out.U32(static_cast<std::uint32_t>(boundary_.members.size()));
  for (const FillMember& member : boundary_.members) {
    out.I32(member.element);
    out.Record(member.curveIid);
    out.U32(member.flags);
  }
  out.U32(look_.fill);
  out.U32(look_.pattern);
  out.I32(look_.patternType);
  out.F64(look_.valueA);
  out.F64(look_.valueB);
  out.F64(look_.valueC);
  out.Text(look_.patternName);
  return true;
}

BoundaryFill* BoundaryFill::ReadContent(ContentReader& in) {
  FillBoundary boundary;
  boundary.seed = in.Point();
  const std::uint32_t chains = in.Count(4);
  for (std::uint32_t c = 0; c < chains && !in.Failed(); ++c) {
    // The argument is the size of one stored item: a kind byte and a record here, the chain's own
    // 4-byte count above, and two 4-byte numbers and a GUID for a member below.
    std::vector<FillCurve> chain(in.Count(1 + sizeof(tagGCurve2d)));
    for (FillCurve& curve : chain) {
      curve.kind = in.U8();
      curve.record = in.Record<tagGCurve2d>();
    }
    boundary.chains.push_back(std::move(chain));
  }
  boundary.members.resize(in.Count(8 + sizeof(GUID)));
  for (FillMember& member : boundary.members) {
    member.element = in.I32();
    member.curveIid = in.Record<GUID>();
    // Stored as 32 bits but held as 16, so only the low half is kept.
    member.flags = static_cast<unsigned short>(in.U32());
  }
  FillLook look;
  look.fill = in.U32();
  look.pattern = in.U32();
  look.patternType = in.I32();
  if (!in.AtEnd()) {  // the hatch values; a fill stored without them takes the defaults
    look.valueA = in.F64();
    look.valueB = in.F64();
    look.valueC = in.F64();
    look.patternName = in.Text();
  }
  // The spacing is checked even if the fill has no pattern, and also when it is a default, so the
  // default has to be above 0 for a fill stored without hatch values to load.
  if (in.Failed() || !(look.valueB > 0) || look.patternType < 0 || look.patternType > 3) return nullptr;
  return Create(boundary, look);
}

// The seed is the one key point, at index 0. Moving it changes the seed alone; the chains stay as
// they are.
bool BoundaryFill::KeyPointAt(LONG index, KeyPoint& point) const {
  if (index != 0) return false;
  point = {boundary_.seed.x, boundary_.seed.y, 0.0, kKeyPointDrag};
  return true;
}

HRESULT BoundaryFill::MoveKeyPoint(LONG index, double x, double y) {
  if (index != 0) return E_INVALIDARG;
  return Modify([&] {
    boundary_.seed = {x, y};
    return S_OK;
  });
}

}  // namespace drawcore
