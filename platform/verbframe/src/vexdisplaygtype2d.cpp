/*
 * Keeps 2D curves shown in a view and turns them into SVG shapes or a list of kinds for the dump.
 * DisplayElements checks its input, copies each record together with its pole, knot, weight or
 * point arrays, and enters the object in a shared list of showing objects. SvgOfShown goes through
 * ShownIn to collect the curves of one view and through Shape to write each of them. Ellipses,
 * arcs and B-splines are written as chains of 64 straight segments.
 */
#include "verbframe/vexdisplaygtype2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "com/unknown.h"
#include "verbframe/displaydump.h"
#include "vexidentity.h"

namespace {

// Lists that show something, in the order they were shown.
std::vector<VexDisplayGType2d*>& ShownLists() {
  static std::vector<VexDisplayGType2d*> lists;
  return lists;
}

// Has to agree with the cases of Shape: a kind accepted here but absent there would be kept and
// drawn as nothing.
bool Drawable(unsigned char kind) {
  switch (kind) {
    case G2D_KIND_LINE: case G2D_KIND_RECT: case G2D_KIND_ELLIPSE: case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC: case G2D_KIND_CIRCLE: case G2D_KIND_BSPLINE: case G2D_KIND_POLYLINE:
    case VexDisplayGType2d::kPointMarker:
      return true;
    default:
      return false;
  }
}

VexDisplayGType2d::Curve CopyCurve(const tagGCurve2d& record, unsigned char kind, int style, int weight,
                                   COLORREF colour) {
  VexDisplayGType2d::Curve curve;
  curve.record = record;
  curve.kind = kind;
  curve.style = style;
  curve.weight = weight;
  curve.colour = colour;
  if (kind == G2D_KIND_BSPLINE) {
    const G2dBspline& b = record.bspline;
    // A negative count is treated as zero, so the copies below never run backwards.
    int poles = std::max(b.poleCount, 0);
    if (b.poles) curve.poles.assign(b.poles, b.poles + poles);
    // A B-spline has as many knots as poles plus its order: 5 poles of order 4 need 9 knots.
    if (b.knots) curve.knots.assign(b.knots, b.knots + poles + std::max(b.order, 0));
    if (b.weights) curve.weights.assign(b.weights, b.weights + poles);
    // The copied record still points at the caller's arrays, so its pointers are turned to the
    // curve's own vectors. Code that resizes or copies these vectors must set them again.
    curve.record.bspline.poles = curve.poles.empty() ? nullptr : curve.poles.data();
    curve.record.bspline.knots = curve.knots.empty() ? nullptr : curve.knots.data();
    curve.record.bspline.weights = curve.weights.empty() ? nullptr : curve.weights.data();
    curve.record.bspline.capacity = poles;
  }
  if (kind == G2D_KIND_POLYLINE) {
    const G2dPolyline& p = record.polyline;
    // Polyline points share the poles vector with the B-spline poles. With null points or no count
    // it stays empty, and the record's pointer becomes null.
    if (p.points && p.count > 0) curve.poles.assign(p.points, p.points + p.count);
    curve.record.polyline.points = curve.poles.empty() ? nullptr : curve.poles.data();
    curve.record.polyline.capacity = static_cast<int>(curve.poles.size());
  }
  return curve;
}

std::string Colour(COLORREF c) {
  char text[8];
  // A COLORREF has red in its lowest byte, so 0x000000FF gives #FF0000. The text fills the eight
  // characters exactly, end mark included.
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// Widths and dashes are pixels of the view, written in model units (pixel: the model size of
// one pixel) so that every renderer draws them alike.
std::string Stroke(const VexDisplayGType2d::Curve& c, double pixel) {
  // Half a pixel is added so that weight 0 is still visible: weight 2 at a pixel size of 0.01
  // gives a width of 0.025.
  std::string s = " fill=\"none\" stroke=\"" + Colour(c.colour) + "\" stroke-width=\"" +
                  Number((0.5 + c.weight) * pixel) + "\"";
  // Style 1 draws dashes of four pixels with gaps of three; other styles give a solid line.
  if (c.style == 1) s += " stroke-dasharray=\"" + Number(4 * pixel) + " " + Number(3 * pixel) + "\"";
  return s;
}

std::string Polyline(const std::vector<tagGPosition2d>& points, const VexDisplayGType2d::Curve& c, bool closed,
                     double pixel) {
  std::string s = closed ? "<polygon points=\"" : "<polyline points=\"";
  for (const auto& p : points) s += Number(p.x) + "," + Number(p.y) + " ";
  return s + "\"" + Stroke(c, pixel) + "/>";
}

tagGPosition2d EllipsePoint(const G2dEllipse& e, double angle) {
  // The axes are vectors, so a tilted ellipse needs no rotation of its own. Angle 0 gives the tip
  // of the major axis and a quarter turn the tip of the minor one.
  return {e.centre.x + std::cos(angle) * e.major.x + std::sin(angle) * e.minor.x,
          e.centre.y + std::cos(angle) * e.major.y + std::sin(angle) * e.minor.y};
}

std::vector<tagGPosition2d> EllipsePoints(const G2dEllipse& e, double from, double to) {
  constexpr int kSegments = 64;
  std::vector<tagGPosition2d> points;
  // Both ends are included, which makes 65 points. From 0 to pi, step 32 lies at pi / 2. An end
  // below the start walks backwards.
  for (int i = 0; i <= kSegments; ++i) points.push_back(EllipsePoint(e, from + (to - from) * i / kSegments));
  return points;
}

// De Boor evaluation of a (possibly rational) B-spline at u.
tagGPosition2d BsplinePoint(const G2dBspline& b, double u) {
  int k = b.order, n = b.poleCount;
  // Looks for the knot span holding u and stops at the last one, so the end of the curve still has
  // a span. With order 4, 5 poles and knots 0 0 0 0 0.5 1 1 1 1, u = 0.2 gives span 3, while 0.5
  // and 1 give span 4. The caller must ensure at least as many poles as the order.
  int span = k - 1;
  while (span < n - 1 && u >= b.knots[span + 1]) ++span;
  std::vector<double> x(k), y(k), w(k);
  for (int j = 0; j < k; ++j) {
    int i = span - k + 1 + j;
    double wi = b.rational && b.weights ? b.weights[i] : 1.0;
    // Poles are multiplied by their weights here and the result divided by the blended weight at
    // the end, which makes rational curves come out right. Without weights the factor is 1.
    x[j] = b.poles[i].x * wi, y[j] = b.poles[i].y * wi, w[j] = wi;
  }
  // Works in place, so j runs downward: x[j - 1] must still hold the value of the round before.
  // For order 2 with knots 0 0 1 1 and u = 0.25, one round gives 0.75 of the first pole plus 0.25
  // of the second.
  for (int r = 1; r < k; ++r)
    for (int j = k - 1; j >= r; --j) {
      int i = span - k + 1 + j;
      double d = b.knots[i + k - r] - b.knots[i];
      // Repeated knots make the interval zero; the factor is then 0 instead of a division by zero.
      double a = d > 0 ? (u - b.knots[i]) / d : 0.0;
      x[j] = (1 - a) * x[j - 1] + a * x[j], y[j] = (1 - a) * y[j - 1] + a * y[j], w[j] = (1 - a) * w[j - 1] + a * w[j];
    }
  double wk = w[k - 1] != 0.0 ? w[k - 1] : 1.0;
  return {x[k - 1] / wk, y[k - 1] / wk};
}

std::string Shape(const VexDisplayGType2d::Curve& c, double pixel) {
  const tagGCurve2d& r = c.record;
  switch (c.kind) {
    case G2D_KIND_LINE: {
      const G2dLine& l = r.line;
      // The ends are parameters along the direction: base x 1, direction x 2 and t from 0 to 3 run
      // from x 1 to x 7.
      tagGPosition2d a{l.base.x + l.t0 * l.direction.x, l.base.y + l.t0 * l.direction.y};
      tagGPosition2d b{l.base.x + l.t1 * l.direction.x, l.base.y + l.t1 * l.direction.y};
      return "<line x1=\"" + Number(a.x) + "\" y1=\"" + Number(a.y) + "\" x2=\"" + Number(b.x) + "\" y2=\"" +
             Number(b.y) + "\"" + Stroke(c, pixel) + "/>";
    }
    case G2D_KIND_ELLIPSE: case G2D_KIND_CIRCLE:
      return Polyline(EllipsePoints(r.ellipse, 0.0, 2 * std::numbers::pi), c, true, pixel);
    case G2D_KIND_ARC: case G2D_KIND_ELLIPTICAL_ARC:
      // Arc ends are stored as fractions of a full turn, so 0.25 becomes pi / 2.
      return Polyline(EllipsePoints(r.arc.ellipse, 2 * std::numbers::pi * r.arc.start, 2 * std::numbers::pi * r.arc.end),
                      c, false, pixel);
    case G2D_KIND_RECT: {
      const G2dRect& q = r.rect;
      // v is u turned a quarter turn counterclockwise. The corners are listed around the edge, so
      // the polygon does not cross itself.
      tagGPosition2d u{std::cos(q.angle), std::sin(q.angle)}, v{-u.y, u.x};
      tagGPosition2d o = q.origin;
      return Polyline({o,
                       {o.x + q.width * u.x, o.y + q.width * u.y},
                       {o.x + q.width * u.x + q.height * v.x, o.y + q.width * u.y + q.height * v.y},
                       {o.x + q.height * v.x, o.y + q.height * v.y}},
                      c, true, pixel);
    }
    case G2D_KIND_BSPLINE: {
      const G2dBspline& b = r.bspline;
      // Keeps BsplinePoint within its arrays; such a curve is written as an empty shape.
      if (!b.poles || !b.knots || b.order < 2 || b.poleCount < b.order) return "";
      // The curve is defined between these two knots only: for order 4 and 5 poles, from knot 3 to
      // knot 5.
      double u0 = b.knots[b.order - 1], u1 = b.knots[b.poleCount];
      std::vector<tagGPosition2d> points;
      constexpr int kSegments = 64;
      for (int i = 0; i <= kSegments; ++i) points.push_back(BsplinePoint(b, u0 + (u1 - u0) * i / kSegments));
      return Polyline(points, c, false, pixel);
    }
    case G2D_KIND_POLYLINE:
      return Polyline(c.poles, c, r.polyline.closed != 0, pixel);
    case VexDisplayGType2d::kPointMarker: {
      const tagGPosition2d& p = r.line.base;
      // A marker is a filled dot around the line's base point, with a radius of one pixel plus its
      // weight; weight 2 gives 3 pixels. Its style is not used.
      return "<circle cx=\"" + Number(p.x) + "\" cy=\"" + Number(p.y) + "\" r=\"" + Number((1 + c.weight) * pixel) +
             "\" fill=\"" + Colour(c.colour) + "\" stroke=\"none\"/>";
    }
    default:
      return "";
  }
}


}  // namespace

VexDisplayGType2d::~VexDisplayGType2d() { Forget(); }

void VexDisplayGType2d::Forget() { std::erase(ShownLists(), this); }

HRESULT VexDisplayGType2d::DisplayElements(IUnknown* view, LONG mode, const tagGCurve2d* curves,
                                           const unsigned char* kinds, int count, const int* styles,
                                           const int* weights, const COLORREF* colours) {
  if (count < 0) return E_INVALIDARG;
  if (!view || (count > 0 && (!curves || !kinds || !styles || !weights || !colours))) return E_POINTER;
  // The kinds are checked before anything is changed, so a refused call leaves the earlier showing
  // as it was.
  for (int i = 0; i < count; ++i)
    if (!Drawable(kinds[i])) return E_INVALIDARG;
  // The list's room is kept from one showing to the next: dynamics are shown anew at every
  // pointer move, mostly with as many curves as before.
  m_curves.clear();
  m_curves.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) m_curves.push_back(CopyCurve(curves[i], kinds[i], styles[i], weights[i], colours[i]));
  m_pView = VexIdentity(view);
  // Rejoining at the end keeps the list in the order of the latest showing and free of double
  // entries. An empty showing stays out of it.
  Forget();
  if (!m_curves.empty()) ShownLists().push_back(this);
  return S_OK;
}

HRESULT VexDisplayGType2d::DisplayElement(IUnknown* view, LONG mode, const tagGCurve2d& curve, unsigned char kind,
                                          int style, int weight, COLORREF colour) {
  return DisplayElements(view, mode, &curve, &kind, 1, &style, &weight, &colour);
}

HRESULT VexDisplayGType2d::ClearElements(IUnknown* view, LONG mode) {
  m_curves.clear();
  Forget();
  return S_OK;
}

std::vector<const VexDisplayGType2d::Curve*> VexDisplayGType2d::ShownIn(IUnknown* view) {
  std::vector<const Curve*> curves;
  view = VexIdentity(view);
  for (const VexDisplayGType2d* list : ShownLists())
    if (!view || list->m_pView == view)
      for (const Curve& c : list->m_curves) curves.push_back(&c);
  return curves;
}

std::string VexDisplayGType2d::SvgOfShown(IUnknown* view, double pixel) {
  std::string svg;
  for (const Curve* c : ShownIn(view)) svg += Shape(*c, pixel) + "\n";
  return svg;
}

namespace {

// Per list shown in the dumped view, the kinds of its curves.
nlohmann::json DynamicsJson() {
  nlohmann::json lists = nlohmann::json::array();
  auto* view = static_cast<IUnknown*>(verbframe::DisplayDumpView());
  for (const VexDisplayGType2d* list : ShownLists()) {
    if (list->View() != view || list->Curves().empty()) continue;
    nlohmann::json kinds = nlohmann::json::array();
    for (const auto& curve : list->Curves()) kinds.push_back(curve.kind);
    // One inner array per list: a list of two curves and a list of one give two arrays, of two
    // kinds and one kind.
    lists.push_back(kinds);
  }
  return lists;
}

const bool dynamicsRegistered = verbframe::RegisterDisplayEntry("dynamics", DynamicsJson);

}  // namespace
