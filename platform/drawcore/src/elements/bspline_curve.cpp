/*
 * Holds a B-spline curve twice: curve_ as it was given and bezier_, the same curve with each knot
 * span as a Bezier curve of its own. Pole methods, length, parameters and storage use curve_;
 * nodes, key points and the range use bezier_. An edit changes a copy of either and passes it to
 * Assign, which checks it, derives the Bezier form and replaces both together. Editing a node or
 * key point thus makes the Bezier form the new curve_, usually with more poles than before. Pole
 * and node numbers start at 1, key point indices at 0.
 */
#include "drawcore/elements/bspline_curve.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bezier_edit.h"
#include "com/interface_among.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

namespace {

constexpr LONG kKeyPointPole = 2;  // interior nodes and tangent poles
constexpr int kSamplesPerSpan = 24;
// The tolerance at which a chord and its two halves count as equal; SpanArcLength halves it at
// each step down, as the two parts share it.
constexpr double kLengthTolerance = 1e-10;  // model units, per knot span
constexpr int kLengthDepth = 24;            // halvings of a knot span at most

tagGPosition2d CurvePointAt(const G2dBspline& curve, double t) {
  tagGPosition2d point{};
  int status = 0;
  G2dBsplinePointAtParam(&curve, t, &point, &status);
  return point;
}

double Chord(const tagGPosition2d& a, const tagGPosition2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The length of the curve between two parameters: chords halved until two halves agree
// with their whole to the tolerance, each estimate improved by Richardson's step.
double SpanArcLength(const G2dBspline& curve, double t0, const tagGPosition2d& p0, double t1,
                     const tagGPosition2d& p1, double tolerance, int depth) {
  double tm = 0.5 * (t0 + t1);
  tagGPosition2d pm = CurvePointAt(curve, tm);
  double whole = Chord(p0, p1), halves = Chord(p0, pm) + Chord(pm, p1);
  // Two chords are never shorter than the one they replace, so the difference needs no absolute
  // value. Halving a chord cuts its error to about a quarter, so a third of the gain is still to
  // come: whole 10 and halves 10.3 give 10.4.
  if (depth == 0 || halves - whole <= tolerance) return halves + (halves - whole) / 3.0;
  return SpanArcLength(curve, t0, p0, tm, pm, tolerance / 2, depth - 1) +
         SpanArcLength(curve, tm, pm, t1, p1, tolerance / 2, depth - 1);
}

}  // namespace

// ---- Curve --------------------------------------------------------------------------------

G2dBspline BsplineCurve::Curve::View() const {
  G2dBspline view{};
  view.order = order;
  view.poleCount = static_cast<int>(poles.size());
  view.rational = weights.empty() ? 0 : 1;
  view.capacity = view.poleCount;
  view.poles = const_cast<tagGPosition2d*>(poles.data());
  view.knots = const_cast<double*>(knots.data());
  view.weights = weights.empty() ? nullptr : const_cast<double*>(weights.data());
  return view;
}

bool BsplineCurve::Curve::IsValid() const {
  // The sizes are settled before the library is called, because the view hands it bare pointers
  // with no length for knots or weights. Order 4 with 7 poles needs 11 knots.
  if (order < 2 || poles.size() < static_cast<size_t>(order) || knots.size() != poles.size() + order ||
      (!weights.empty() && weights.size() != poles.size()))
    return false;
  G2dBspline view = View();
  int valid = 0, status = 0;
  G2dBsplineIsValid(&view, &valid, &status);
  return status == 0 && valid == 1;
}

// Poles are compared bit by bit, knots and weights by value, so 0.0 and -0.0 differ in a pole but
// not in a knot. The test for empty keeps memcmp away from null pointers.
bool BsplineCurve::Curve::operator==(const Curve& other) const {
  auto samePoles = [](const std::vector<tagGPosition2d>& a, const std::vector<tagGPosition2d>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
  };
  return order == other.order && samePoles(poles, other.poles) && knots == other.knots && weights == other.weights &&
         endCondition == other.endCondition;
}

// Copies a record into *curve, which is changed only on success. The record carries no end
// condition, so the one already in *curve is kept and *curve has to be initialised by the caller.
bool BsplineCurve::Read(const G2dBspline& record, Curve* curve) {
  if (record.order < 2 || record.poleCount < record.order || !record.poles || !record.knots ||
      (record.rational && !record.weights))
    return false;
  Curve read;
  read.order = record.order;
  read.poles.assign(record.poles, record.poles + record.poleCount);
  read.knots.assign(record.knots, record.knots + record.poleCount + record.order);
  if (record.rational) read.weights.assign(record.weights, record.weights + record.poleCount);
  if (!read.IsValid()) return false;
  read.endCondition = curve->endCondition;
  *curve = std::move(read);
  return true;
}

// Makes a copy that belongs to the caller, record and arrays both. Null means that either the
// record or its arrays couldn't be allocated, and in that case nothing is left behind.
G2dBspline* BsplineCurve::Allocate(const Curve& curve) {
  auto* record = static_cast<G2dBspline*>(std::calloc(1, sizeof(G2dBspline)));
  if (!record) return nullptr;
  int status = 0;
  int count = static_cast<int>(curve.poles.size());
  G2dBsplineAlloc(count, curve.order, curve.weights.empty() ? 0 : 1, record, &status);
  if (status != 0) {
    std::free(record);
    return nullptr;
  }
  std::memcpy(record->poles, curve.poles.data(), count * sizeof(tagGPosition2d));
  std::memcpy(record->knots, curve.knots.data(), curve.knots.size() * sizeof(double));
  if (!curve.weights.empty()) std::memcpy(record->weights, curve.weights.data(), count * sizeof(double));
  return record;
}

// Converts a curve to the form bezier_edit works on; *bezier is written only on success.
bool BsplineCurve::BezierForm(const Curve& curve, Curve* bezier) {
  int spans = 0;
  // Counts the knot spans of nonzero length, since repeated knots give no Bezier span. Order 4
  // with 0,0,0,0,1,2,2,2,2 has two of them, so the form needs 2 · 3 + 1 = 7 poles in place of 5.
  for (size_t i = curve.order - 1; i < curve.poles.size(); ++i)
    if (curve.knots[i] < curve.knots[i + 1]) ++spans;
  G2dBspline form{};
  int status = 0;
  G2dBsplineAlloc(spans * (curve.order - 1) + 1, curve.order, curve.weights.empty() ? 0 : 1, &form, &status);
  if (status != 0) return false;
  G2dBspline view = curve.View();
  G2dBsplineToBezierForm(&view, &form, &status);
  Curve made;
  made.endCondition = curve.endCondition;
  // Read copies the arrays out of the form, so it has to come before they are freed. The outcome
  // is kept in a variable of its own because freeing writes to status again.
  bool read = status == 0 && Read(form, &made);
  G2dBsplineFreeArrays(&form, &status);
  if (read) *bezier = std::move(made);
  return read;
}

// ---- The element --------------------------------------------------------------------------

BsplineCurve::BsplineCurve(Curve curve) : curve_(std::move(curve)) { BezierForm(curve_, &bezier_); }

BsplineCurve* BsplineCurve::Create(const G2dBspline& record) {
  Curve curve;
  Curve bezier;
  if (!Read(record, &curve) || !BezierForm(curve, &bezier)) return nullptr;
  return new BsplineCurve(std::move(curve));
}

const CLSID& BsplineCurve::ClassId() const { return CLSID_BsplineCurve2d; }

void* BsplineCurve::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexBsplineCurveGeometry, IVexBspline2d>(
      this, iid, {IID_IVexBsplineCurveGeometry, IID_IVexBspline2d});
}

HRESULT BsplineCurve::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexBsplineCurveElement>(this, IID_IVexBsplineCurveElement, iid, out);
}

// The Bezier form is made before Modify is entered, so a curve that is invalid or can't be
// converted changes nothing. Inside, both members are set together, since node and pole methods
// would otherwise speak of different curves.
HRESULT BsplineCurve::Assign(const Curve& curve) {
  Curve bezier;
  if (!curve.IsValid() || !BezierForm(curve, &bezier)) return E_INVALIDARG;
  return Modify([&] {
    curve_ = curve;
    bezier_ = std::move(bezier);
    return S_OK;
  });
}

void BsplineCurve::RestoreGeometry(const std::any& state) {
  // The state holds only the curve itself, so the Bezier form is derived again. Another type in
  // the state makes any_cast throw.
  curve_ = std::any_cast<const Curve&>(state);
  BezierForm(curve_, &bezier_);
}

bool BsplineCurve::Closed() const {
  G2dBspline view = curve_.View();
  int closed = 0, status = 0;
  G2dBsplineIsClosed(&view, &closed, &status);
  return status == 0 && closed == 1;
}

// A closed curve's last node lies on its first and is counted once: 4 spans have 4 nodes when
// closed and 5 when open.
LONG BsplineCurve::NodeCount() const { return bezier::Spans(bezier_) + (Closed() ? 0 : 1); }

// Turns a node number into the index of its pole in bezier_: for order 4, node 3 is pole 6.
// Numbers out of range give -1, which the callers use as their check.
LONG BsplineCurve::NodeKeyPoint(LONG node) const {
  return node >= 1 && node <= NodeCount() ? (node - 1) * (bezier_.order - 1) : -1;
}

// Names in the order x1, y1, x2, y2, the same order in which Parameters gives the values and
// AssignParameters takes them.
std::vector<std::string> BsplineCurve::ParameterNames() const {
  std::vector<std::string> names;
  for (size_t i = 1; i <= curve_.poles.size(); ++i) {
    for (char axis : {'x', 'y'}) {
      std::string name(1, axis);
      name += std::to_string(i);
      names.push_back(std::move(name));
    }
  }
  return names;
}

const char* BsplineCurve::KeyPointLabel(LONG index) const {
  if (index == 0 || index + 1 == static_cast<LONG>(bezier_.poles.size())) return "end";
  // With order 4 the poles after the first go tangent, tangent, node. With order 2 there are no
  // tangent poles and each index is a node.
  return index % (bezier_.order - 1) == 0 ? "node" : "tangent";
}

// ---- Element ------------------------------------------------------------------------------

Extent2d BsplineCurve::ComputeRange() const {
  Extent2d range;  // the curve lies within its Bezier poles' hull
  for (const tagGPosition2d& p : bezier_.poles) range.Add(p.x, p.y);
  return range;
}

HRESULT BsplineCurve::TransformGeometry(const void* matrix3d) {
  tagGMatrix2d m = Matrix2dOf(matrix3d);
  Curve curve = curve_;
  // Moving the poles is enough for an affine transform; knots and weights stay, and Assign derives
  // the Bezier form from the moved poles.
  for (tagGPosition2d& p : curve.poles) p = NumPoint2dTransformed(p, m);
  return Assign(curve);
}

void BsplineCurve::WriteGeometry(JsonWriter& json) const {
  json.Key("closed").Value(Closed());
  WriteNumbers(json.Key("knots"), curve_.knots);
  json.Key("order").Value(curve_.order);
  json.Key("poles").BeginArray();
  for (const tagGPosition2d& p : curve_.poles) WritePoint(json, p);
  json.EndArray();
  json.Key("rational").Value(!curve_.weights.empty());
  WriteNumbers(json.Key("weights"), curve_.weights);
}

std::string BsplineCurve::SvgShape(const std::string& strokeAttributes) const {
  SvgPath path;
  path.MoveTo(bezier_.poles.front());
  // A curve of order 2 without weights is a polyline, so its corners are drawn exactly instead of
  // being sampled.
  if (curve_.order == 2 && curve_.weights.empty()) {
    for (size_t i = 1; i < bezier_.poles.size(); ++i) path.LineTo(bezier_.poles[i]);
    return path.Element(strokeAttributes);
  }
  G2dBspline view = curve_.View();
  // Samples are taken span by span, the last of each falling on the node, so a corner there isn't
  // cut off. The breakpoints come from bezier_ but are used on curve_, as both forms share the
  // same parameters.
  std::vector<double> breakpoints = bezier::Breakpoints(bezier_);
  for (size_t s = 0; s + 1 < breakpoints.size(); ++s) {
    for (int i = 1; i <= kSamplesPerSpan; ++i) {
      double t = breakpoints[s] + (breakpoints[s + 1] - breakpoints[s]) * i / kSamplesPerSpan;
      tagGPosition2d p{};
      int status = 0;
      G2dBsplinePointAtParam(&view, t, &p, &status);
      if (status == 0) path.LineTo(p);
    }
  }
  return path.Element(strokeAttributes);
}

// Takes the curve as an argument so that KeyPointWith can ask about one that isn't assigned. On a
// closed curve the last pole repeats the first: it is left out and no pole counts as an end.
bool BsplineCurve::KeyPointOf(const Curve& bezier, bool closed, LONG index, KeyPoint& point) {
  LONG count = static_cast<LONG>(bezier.poles.size()) - (closed ? 1 : 0);
  if (index < 0 || index >= count) return false;
  bool end = !closed && (index == 0 || index == count - 1);
  point = {bezier.poles[index].x, bezier.poles[index].y, 0.0, end ? kKeyPointEnd : kKeyPointPole};
  return true;
}

LONG BsplineCurve::KeyPointCount() const { return static_cast<LONG>(bezier_.poles.size()) - (Closed() ? 1 : 0); }

bool BsplineCurve::KeyPointAt(LONG index, KeyPoint& point) const { return KeyPointOf(bezier_, Closed(), index, point); }

// Moves one Bezier pole alone; SetNode, by contrast, takes the tangent poles along with the node.
HRESULT BsplineCurve::MoveKeyPoint(LONG index, double x, double y) {
  Curve bezier = bezier_;
  bezier.poles[index] = NumVector2dMake(x, y);
  // The seam's pole is stored at both ends, and moving just one of them would open the curve.
  if (index == 0 && Closed()) bezier.poles.back() = bezier.poles[0];
  return Assign(bezier);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> BsplineCurve::Parameters() const {
  std::vector<double> values;
  for (const tagGPosition2d& p : curve_.poles) {
    values.push_back(p.x);
    values.push_back(p.y);
  }
  return values;
}

// Tells where a key point would lie if the poles had these values, without changing the element.
// Closure is asked of the trial curve, as other values can open or close it.
bool BsplineCurve::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 2 * curve_.poles.size()) return false;
  Curve curve = curve_;
  for (size_t i = 0; i < curve.poles.size(); ++i) curve.poles[i] = NumVector2dMake(values[2 * i], values[2 * i + 1]);
  Curve bezier;
  if (!BezierForm(curve, &bezier)) return false;
  G2dBspline view = curve.View();
  int closed = 0, status = 0;
  G2dBsplineIsClosed(&view, &closed, &status);
  return KeyPointOf(bezier, closed == 1, index, point);
}

HRESULT BsplineCurve::AssignParameters(const std::vector<double>& values) {
  Curve curve = curve_;
  for (size_t i = 0; i < curve.poles.size(); ++i) curve.poles[i] = NumVector2dMake(values[2 * i], values[2 * i + 1]);
  return Assign(curve);
}

// ---- IVexBsplineCurveGeometry -------------------------------------------------------------

HRESULT BsplineCurve::GetOrder(LONG* order) { return GiveValue(curve_.order, order); }

HRESULT BsplineCurve::IsClosed(LONG* closed) { return GiveValue(Closed() ? 1 : 0, closed); }

HRESULT BsplineCurve::GetLength(double* length) {
  if (!length) return E_POINTER;
  G2dBspline view = curve_.View();
  double total = 0.0;
  // Goes knot span by knot span, as the curve is smooth within one but may have a corner at a
  // knot. Spans of length zero, from repeated knots, are skipped.
  for (int span = curve_.order - 1; span < static_cast<int>(curve_.poles.size()); ++span) {
    double t0 = curve_.knots[span], t1 = curve_.knots[span + 1];
    if (t1 <= t0) continue;
    total += SpanArcLength(view, t0, CurvePointAt(view, t0), t1, CurvePointAt(view, t1), kLengthTolerance,
                           kLengthDepth);
  }
  *length = total;
  return S_OK;
}

HRESULT BsplineCurve::GetEndCondition(LONG* condition) { return GiveValue(curve_.endCondition, condition); }

HRESULT BsplineCurve::SetEndCondition(LONG condition) {
  Curve curve = curve_;
  curve.endCondition = condition;
  return Assign(curve);
}

HRESULT BsplineCurve::GetPoleCount(LONG* count) { return GiveValue(curve_.poles.size(), count); }

HRESULT BsplineCurve::GetNodeCount(LONG* count) { return GiveValue(NodeCount(), count); }

// Nodes are looked up in the Bezier form, whereas GetPole numbers the poles of curve_; the same
// number generally means different points.
HRESULT BsplineCurve::GetNode(LONG node, double* x, double* y) {
  if (!x || !y) return E_POINTER;
  LONG index = NodeKeyPoint(node);
  if (index < 0) return E_INVALIDARG;
  *x = bezier_.poles[index].x;
  *y = bezier_.poles[index].y;
  return S_OK;
}

HRESULT BsplineCurve::GetPole(LONG pole, double* x, double* y) {
  if (!x || !y) return E_POINTER;
  if (pole < 1 || pole > static_cast<LONG>(curve_.poles.size())) return E_INVALIDARG;
  *x = curve_.poles[pole - 1].x;
  *y = curve_.poles[pole - 1].y;
  return S_OK;
}

HRESULT BsplineCurve::SetPole(LONG pole, double x, double y) {
  if (pole < 1 || pole > static_cast<LONG>(curve_.poles.size())) return E_INVALIDARG;
  Curve curve = curve_;
  curve.poles[pole - 1] = NumVector2dMake(x, y);
  return Assign(curve);
}

HRESULT BsplineCurve::SetNode(LONG node, double x, double y) {
  LONG index = NodeKeyPoint(node);
  if (index < 0) return E_INVALIDARG;
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  Curve bezier = bezier_;
  // The node and its neighbouring tangent poles move by the same shift, which keeps the tangent's
  // direction and length. For order 4, node 2 moves poles 2, 3 and 4. With order 2 the neighbours
  // are nodes themselves and stay.
  tagGPosition2d shift = NumVector2dBetween(bezier.poles[index], NumVector2dMake(x, y));
  auto move = [&](size_t i) { bezier.poles[i] = NumPointPlusVector(bezier.poles[i], shift); };
  size_t last = bezier.poles.size() - 1;
  move(index);
  if (bezier.order > 2 && index > 0) move(index - 1);
  if (bezier.order > 2 && static_cast<size_t>(index) < last) move(index + 1);
  // At the seam the node's other copy is the last pole, and its incoming tangent is the pole
  // before that; both have to follow to keep the curve closed.
  if (index == 0 && Closed()) {
    move(last);
    if (bezier.order > 2) move(last - 1);
  }
  return Assign(bezier);
}

HRESULT BsplineCurve::DeleteNode(LONG node) {
  LONG index = NodeKeyPoint(node);
  int spans = bezier::Spans(bezier_);
  // At least one span must remain, so the only span of a curve can't lose a node.
  if (index < 0 || spans < 2) return E_INVALIDARG;
  int at = static_cast<int>(node - 1);
  if (Closed()) {
    // A closed curve keeps two spans or more after the merge.
    if (spans < 3) return E_INVALIDARG;
    // Turn the seam away from the node so that it becomes an interior one.
    bezier::Curve turned = at == 0 ? bezier::Rotate(bezier_, 1) : bezier_;
    // After turning to node 1 the old seam is the last interior node: with 4 spans the nodes run
    // 1, 2, 3, 0, 1, which puts node 0 at index 3.
    return Assign(bezier::Merge(turned, at == 0 ? spans - 1 : at));
  }
  // Removing an end node shortens the curve by its span; removing an inner one merges its two
  // spans, which can change their shape.
  if (at == 0 || at == spans) return Assign(bezier::DropEnd(bezier_, at));
  return Assign(bezier::Merge(bezier_, at));
}

// Adds a node at the curve's point nearest to x, y without changing the curve's shape. Returns
// S_FALSE with the existing node's number if one lies there already.
HRESULT BsplineCurve::InsertNode(double x, double y, LONG* node) {
  if (!node) return E_POINTER;
  *node = 0;
  G2dBspline view = curve_.View();
  G2dCurveRef ref{reinterpret_cast<tagGCurve2d*>(&view), G2D_KIND_BSPLINE};
  tagGPosition2d at = NumVector2dMake(x, y), nearest{};
  double t = 0.0, distance = 0.0;
  int status = 0;
  G2dCurveNearestPoint(&ref, &at, &t, &nearest, &distance, &status);
  if (status != 0) return E_FAIL;
  std::vector<double> breakpoints = bezier::Breakpoints(bezier_);
  for (size_t s = 0; s + 1 < breakpoints.size(); ++s) {
    // The last span is taken even if t lies past its end, so rounding at the end of the curve
    // doesn't leave the point without a span.
    if (t > breakpoints[s + 1] && s + 2 < breakpoints.size()) continue;
    double f = (t - breakpoints[s]) / (breakpoints[s + 1] - breakpoints[s]);
    if (f <= NumZeroTolerance() || f >= 1.0 - NumZeroTolerance()) {  // on a node already
      *node = static_cast<LONG>(f < 0.5 ? s : s + 1) + 1;
      // The last node of a closed curve is the seam, whose number is 1.
      if (Closed() && *node > NodeCount()) *node = 1;
      return S_FALSE;
    }
    HRESULT hr = Assign(bezier::Split(bezier_, static_cast<int>(s), f));
    // The new node follows the start of span s, which is node s + 1 when counted from 1: a split
    // in span 0 makes node 2.
    if (SUCCEEDED(hr)) *node = static_cast<LONG>(s) + 2;
    return hr;
  }
  return E_FAIL;
}

HRESULT BsplineCurve::FindNode(double x, double y, LONG* node) {
  if (!node) return E_POINTER;
  *node = 0;
  Extent2d range = ComputeRange();
  // Only nodes within a tenth of the range's diagonal count: a range of 30 by 40 gives a reach of
  // 5. With none that near, the result is S_FALSE and node 0.
  double reach = 0.1 * std::hypot(range.maxX - range.minX, range.maxY - range.minY);
  double best = reach;
  for (LONG m = 1; m <= NodeCount(); ++m) {
    const tagGPosition2d& p = bezier_.poles[NodeKeyPoint(m)];
    double d = std::hypot(p.x - x, p.y - y);
    // At equal distances the later node wins, but an exact hit ends the search at once, so of
    // several nodes on the very point the first is given.
    if (d <= best) {
      best = d;
      *node = m;
      if (d == 0.0) break;
    }
  }
  return *node ? S_OK : S_FALSE;
}

HRESULT BsplineCurve::GetGeometry(void** record) {
  if (!record) return E_POINTER;
  *record = Allocate(curve_);
  return *record ? S_OK : E_OUTOFMEMORY;
}

HRESULT BsplineCurve::SetGeometry(const void* record) {
  if (!record) return E_POINTER;
  // Starts from the present curve so that Read finds the end condition to carry over.
  Curve curve = curve_;
  if (!Read(*static_cast<const G2dBspline*>(record), &curve)) return E_INVALIDARG;
  return Assign(curve);
}

// ---- IVexBspline2d ------------------------------------------------------------------------

HRESULT BsplineCurve::GetCurveKind(LONG* kind) { return GiveValue(G2D_KIND_BSPLINE, kind); }

HRESULT BsplineCurve::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  return Element::GetRange2d(x0, y0, x1, y1);
}

}  // namespace drawcore

namespace drawcore {

bool BsplineCurve::CurveRecord(tagGCurve2d& record, unsigned char& kind) const {
  record = {};
  // The record points into curve_ and is good only until the curve is changed or destroyed.
  record.bspline = curve_.View();
  kind = G2D_KIND_BSPLINE;
  return true;
}

}  // namespace drawcore

namespace drawcore {

// Stores curve_ only, as the Bezier form can be derived again. A weight count of 0 marks a curve
// that isn't rational.
bool BsplineCurve::WriteContent(ContentWriter& out) const {
  out.I32(curve_.order);
  out.I32(curve_.endCondition);
  out.Points(curve_.poles);
  out.U32(static_cast<std::uint32_t>(curve_.knots.size()));
  for (double knot : curve_.knots) out.F64(knot);
  out.U32(static_cast<std::uint32_t>(curve_.weights.size()));
  for (double weight : curve_.weights) out.F64(weight);
  return true;
}

BsplineCurve* BsplineCurve::ReadContent(ContentReader& in) {
  Curve curve;
  curve.order = in.I32();
  curve.endCondition = in.I32();
  curve.poles = in.Points();
  curve.knots.resize(in.Count(sizeof(double)));
  for (double& knot : curve.knots) knot = in.F64();
  curve.weights.resize(in.Count(sizeof(double)));
  for (double& weight : curve.weights) weight = in.F64();
  Curve bezier;
  // Stored data passes the same two tests as in Assign, the validity check first, because
  // BezierForm indexes the knots by order and pole count.
  if (in.Failed() || !curve.IsValid() || !BezierForm(curve, &bezier)) return nullptr;
  return new BsplineCurve(std::move(curve));
}

}  // namespace drawcore
