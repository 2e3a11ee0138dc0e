/*
 * Draws, measures, stores and edits a leader path whose last point is the centre of a shape with a
 * text in it. The look (shape code, sides, height, text) is kept beside the leader's path, and its
 * height serves both as the shape's radius and as the font size. SvgShape puts out the shortened
 * leader, then SvgOutline, then the text, while SvgOutline and ComputeRange both take polygon
 * corners from Corners, so drawing and range agree. The setters check their value first and change
 * the look inside Modify.
 */
#include "drawcore/elements/balloon.h"

#include <cmath>
#include <numbers>

#include "out_values.h"
#include "resfile/utf8.h"
#include "svg_path.h"
#include "terminator_svg.h"
#include "drawcore/xml_text.h"

namespace drawcore {

namespace {

// The shape code whose corner count comes from the stored sides. Corners spells the same code as a
// literal 2, so the two have to change together.
constexpr LONG kBalloonPolygonCode = 2;

// A regular polygon of n corners on the circle of radius r, the first at angle start.
std::vector<tagGPosition2d> BalloonPolygon(const tagGPosition2d& c, double r, int n, double start) {
  // Corners run towards growing angle: n = 4, r = 1 and start = 0 around the origin give (1, 0),
  // (0, 1), (-1, 0), (0, -1). With n of 0 or less the loop doesn't run and the result is empty.
  std::vector<tagGPosition2d> corners;
  for (int i = 0; i < n; ++i) {
    const double a = start + 2.0 * std::numbers::pi * i / n;
    corners.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return corners;
}

std::vector<tagGPosition2d> BalloonBox(const tagGPosition2d& c, double halfWidth, double halfHeight) {
  return {{c.x - halfWidth, c.y - halfHeight}, {c.x + halfWidth, c.y - halfHeight},
          {c.x + halfWidth, c.y + halfHeight}, {c.x - halfWidth, c.y + halfHeight}};
}

}  // namespace

Balloon* Balloon::Create(const tagGPosition2d& position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return nullptr;
  return new Balloon(position);
}

const CLSID& Balloon::ClassId() const { return CLSID_Balloon; }

void* Balloon::KindInterface(REFIID iid) {
  if (iid == IID_IVexBalloon) return static_cast<IVexBalloon*>(this);
  return Leader::KindInterface(iid);
}

// The state has to hold exactly a State, since any_cast throws on another type. Path and look are
// put back together, directly and without Modify.
void Balloon::RestoreGeometry(const std::any& state) {
  const auto& saved = std::any_cast<const State&>(state);
  path_ = saved.path;
  balloon_ = saved.look;
}

// Corners of the shapes made of straight sides; 0, 1, 10 and 12 have none and are drawn by
// SvgOutline on its own.
std::vector<tagGPosition2d> Balloon::Corners(const tagGPosition2d& c) const {
  const double r = balloon_.height;
  constexpr double pi = std::numbers::pi;
  switch (balloon_.shape) {
    case 2: return BalloonPolygon(c, r, balloon_.sides, pi / 2);
    case 3: return BalloonBox(c, r, r);
    // A square standing on its corner. The factor √2 puts its sides, not its corners, at distance
    // r: for r = 10 the corners lie 14.14 out and the sides 10.
    case 4: return BalloonPolygon(c, r * std::sqrt(2.0), 4, 0.0);
    // A hexagon's sides lie at cos 30° of its corner radius, so 1.15 r brings them to about 0.996
    // r, close to the circle where the leader stops.
    case 5: return BalloonPolygon(c, r * 1.15, 6, 0.0);
    case 6: return BalloonPolygon(c, r * 1.15, 6, pi / 2);
    case 7: return BalloonPolygon(c, r * 1.6, 3, pi / 2);
    case 8: return BalloonPolygon(c, r * 1.6, 3, 0.0);
    case 9: return BalloonPolygon(c, r * 1.6, 3, pi);
    case 11: return BalloonBox(c, 1.6 * r, r);
    default: return {};
  }
}

std::string Balloon::SvgOutline(const std::string& stroke, const tagGPosition2d& c) const {
  const double r = balloon_.height;
  switch (balloon_.shape) {
    case 0: return std::string();
    case 1:
      return "<circle class=\"balloon-shape\" cx=\"" + SvgPath::Number(c.x) + "\" cy=\"" + SvgPath::Number(c.y) +
             "\" r=\"" + SvgPath::Number(r) + "\" fill=\"none\" " + stroke + "/>";
    case 10:
      // The corner radius is half the rectangle's height, which makes both ends half circles: r =
      // 5 gives a box 16 wide and 10 high with rx 5.
      return "<rect class=\"balloon-shape\" x=\"" + SvgPath::Number(c.x - 1.6 * r) + "\" y=\"" + SvgPath::Number(c.y - r) +
             "\" width=\"" + SvgPath::Number(3.2 * r) + "\" height=\"" + SvgPath::Number(2 * r) + "\" rx=\"" +
             SvgPath::Number(r) + "\" fill=\"none\" " + stroke + "/>";
    case 12:
      // The underline runs 0.7 r below the centre. The text's baseline is 0.35 r below it, so for
      // r = 10 the line passes 3.5 under the baseline.
      return SvgPath().MoveTo({c.x - 1.6 * r, c.y - 0.7 * r}).LineTo({c.x + 1.6 * r, c.y - 0.7 * r}).Element(stroke);
    default: {
      const std::vector<tagGPosition2d> corners = Corners(c);
      SvgPath path;
      path.MoveTo(corners.front());
      for (size_t i = 1; i < corners.size(); ++i) path.LineTo(corners[i]);
      return path.Close().Element(stroke);
    }
  }
}

// The leader and the shape as drawn: its corners, or the box of the circle (1), the rounded
// box (10) or the underline (12); the text stays inside a height around the centre.
Extent2d Balloon::ComputeRange() const {
  Extent2d range = Leader::ComputeRange();
  const tagGPosition2d c = Position();
  const double r = std::max(balloon_.height, 0.0);
  // The width for 10 and 12 must be given here because Corners returns nothing for them; the
  // equally wide box 11 gets its width from its corners below.
  const double halfWidth = balloon_.shape == 10 || balloon_.shape == 12 ? 1.6 * r : r;
  range.Add(c.x - halfWidth, c.y - r);
  range.Add(c.x + halfWidth, c.y + r);
  for (const tagGPosition2d& corner : Corners(c)) range.Add(corner.x, corner.y);
  return range;
}

std::string Balloon::SvgShape(const std::string& stroke) const {
  const std::vector<tagGPosition2d> points = Points();
  const tagGPosition2d c = points.back();
  std::string svg = "<g class=\"balloon\">";
  // The last leg is drawn only if it is longer than the height. Otherwise the point before the
  // centre already lies within the circle and the shortened leg would turn back on itself.
  if (path_.leaderLine && points.size() >= 2 &&
      NumVector2dLength(NumVector2dBetween(points[points.size() - 2], c)) > balloon_.height) {
    // The leader stops at the shape's circle, on the side it comes from.
    std::vector<tagGPosition2d> drawn = points;
    const tagGPosition2d back = NumVector2dUnit(NumVector2dBetween(c, points[points.size() - 2]));
    // Shape 0 has no outline to stop at, so its leader runs right up to the centre.
    drawn.back() = balloon_.shape == 0 ? c : NumPointPlusVector(c, NumVector2dScale(back, balloon_.height));
    svg += SvgPolyline(stroke, drawn);
  }
  svg += SvgOutline(stroke, c);
  if (!balloon_.text.empty()) {
    const double size = balloon_.height;
    // The scale(1 -1) turns the glyphs upright in a drawing whose y axis points up, and y is
    // negated to make up for it. With c.y = 10 and size 2 the attribute is -9.3, which the flip
    // brings to 9.3: a baseline 0.7 below the centre.
    svg += "<text class=\"balloon-text\" x=\"" + SvgPath::Number(c.x) + "\" y=\"" + SvgPath::Number(-c.y + 0.35 * size) +
           "\" font-size=\"" + SvgPath::Number(size) +
           "\" text-anchor=\"middle\" transform=\"scale(1 -1)\" font-family=\"DejaVu Sans\" fill=\"currentColor\">" +
           XmlText(balloon_.text) + "</text>";
  }
  return svg + "</g>";
}

void Balloon::AddDumpFields(DumpFields& fields, JsonWriter& json) const {
  Leader::AddDumpFields(fields, json);
  // These callbacks hold references to the writer and to this balloon, so they have to run while
  // both still exist.
  fields["height"] = [&] { json.Value(balloon_.height); };
  fields["shape"] = [&] { json.Value(balloon_.shape); };
  fields["sides"] = [&] { json.Value(balloon_.sides); };
  fields["text"] = [&] { json.Value(resfile::WideToUtf8Lossy(balloon_.text)); };
}

// ---- IVexBalloon --------------------------------------------------------------------------

HRESULT Balloon::SetShape(LONG shape) {
  if (shape < 0 || shape >= kShapeCount) return E_INVALIDARG;
  return Modify([&] {
    balloon_.shape = shape;
    return S_OK;
  });
}

HRESULT Balloon::GetShape(LONG* shape) { return GiveValue(balloon_.shape, shape); }

HRESULT Balloon::SetSides(LONG sides) {
  if (sides < kMinSides || sides > kMaxSides) return E_INVALIDARG;
  return Modify([&] {
    balloon_.sides = sides;
    return S_OK;
  });
}

// Only a polygon has sides: a balloon of another shape answers 0 (it keeps the number for
// when it becomes a polygon again).
HRESULT Balloon::GetSides(LONG* sides) { return GiveValue(balloon_.shape == kBalloonPolygonCode ? balloon_.sides : 0L, sides); }

HRESULT Balloon::SetHeight(double height) {
  if (!std::isfinite(height) || !(height > 0)) return E_INVALIDARG;
  return Modify([&] {
    balloon_.height = height;
    return S_OK;
  });
}

HRESULT Balloon::GetHeight(double* height) { return GiveValue(balloon_.height, height); }

HRESULT Balloon::SetText(BSTR text) {
  return Modify([&] {
    // SysStringLen takes the length stored with the BSTR, so a text with embedded null characters
    // is kept whole. A null BSTR means an empty text.
    balloon_.text.assign(text ? text : L"", text ? SysStringLen(text) : 0);
    return S_OK;
  });
}

HRESULT Balloon::GetText(BSTR* text) { return PutText(balloon_.text, text); }

// Fastens the leader's start to the element and moves the open end to the same x, y. The two
// unnamed arguments are ignored. If attaching fails, the end is left where it was.
HRESULT Balloon::AttachTo(IUnknown* element, double x, double y, double, LONG) {
  IDispatch* dispatch = nullptr;
  if (!element) return E_POINTER;
  HRESULT hr = element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) return hr;
  hr = AttachStartTo(dispatch, x, y);
  // Gives back the reference from QueryInterface, whether or not the attaching succeeded.
  dispatch->Release();
  return SUCCEEDED(hr) ? MoveOpenEnd(x, y, 0.0, 0) : hr;
}

HRESULT Balloon::PlaceFree(double x, double y, double) {
  HRESULT hr = PlaceStart(x, y);
  return SUCCEEDED(hr) ? MoveOpenEnd(x, y, 0.0, 0) : hr;
}

}  // namespace drawcore

namespace drawcore {

bool Balloon::WriteContent(ContentWriter& out) const {
  Leader::WriteContent(out);
  out.I32(balloon_.shape);
  out.I32(balloon_.sides);
  out.F64(balloon_.height);
  out.Text(balloon_.text);
  return true;
}

// Reads the fields in the order WriteContent puts them out, the leader's part first. Failure is
// tested once after the last field, and nothing is allocated before that test.
Balloon* Balloon::ReadContent(ContentReader& in) {
  Path path;
  bool read = ReadPath(in, &path);
  Look look;
  look.shape = in.I32();
  look.sides = in.I32();
  look.height = in.F64();
  look.text = in.Text();
  if (!read || in.Failed() || !std::isfinite(look.height) || look.sides < 0 || look.sides > 1000) return nullptr;
  // The position given here only gets the object built; the whole path that was read replaces it
  // on the next line.
  auto* balloon = new Balloon(path.vertices.front());
  balloon->path_ = std::move(path);
  balloon->balloon_ = std::move(look);
  return balloon;
}

}  // namespace drawcore
