/*
 * Cuts, joins and reorders curves whose poles fall into spans that share their end poles. An edit
 * takes slices of the poles (Before, SpanPoles, After), changes the span concerned, works out the
 * new list of node parameters and hands both to Joined, which drops the doubled poles and builds
 * the knots anew. Part is put together from the others: it adds nodes with Split, turns the seam
 * with Rotate and trims with DropEnd. Each edit returns a new curve and leaves its argument alone.
 */
#include "bezier_edit.h"

#include <cmath>

namespace drawcore::bezier {

namespace {

struct Homogeneous {
  double x, y, w;
};

// Pole i times its weight, the form in which a rational curve can be interpolated linearly. A
// curve without weights counts as having weight 1 throughout.
Homogeneous Lift(const Curve& b, size_t i) {
  double w = b.weights.empty() ? 1.0 : b.weights[i];
  return {b.poles[i].x * w, b.poles[i].y * w, w};
}

// Poles [from, to) of b with their weights, as a curve of the same order (knots left out).
Curve Slice(const Curve& b, size_t from, size_t to) {
  Curve part;
  part.order = b.order;
  part.poles.assign(b.poles.begin() + from, b.poles.begin() + to);
  if (!b.weights.empty()) part.weights.assign(b.weights.begin() + from, b.weights.begin() + to);
  return part;
}

void Append(Curve& to, const Curve& part, size_t from = 0) {
  to.poles.insert(to.poles.end(), part.poles.begin() + from, part.poles.end());
  if (!part.weights.empty()) to.weights.insert(to.weights.end(), part.weights.begin() + from, part.weights.end());
}

// Each part begins with the pole the part before ended on, so the first pole of every part but the
// first is skipped. The parts must be all rational or all not, or weights and poles would differ
// in number.
Curve Joined(const Curve& b, std::vector<Curve> parts, const std::vector<double>& breakpoints) {
  Curve joined;
  joined.order = b.order;
  joined.endCondition = b.endCondition;
  for (size_t i = 0; i < parts.size(); ++i) Append(joined, parts[i], i == 0 ? 0 : 1);
  joined.knots = KnotsFor(b.order, breakpoints);
  return joined;
}

// Poles of span s (order poles).
Curve SpanPoles(const Curve& b, int s) {
  // For order 4, span 2 starts at pole 6 and takes poles 6 to 9; pole 9 is also the first of span
  // 3.
  size_t first = static_cast<size_t>(s) * (b.order - 1);
  return Slice(b, first, first + b.order);
}

// The spans of b before s, as one part (just the first pole when s is 0).
Curve Before(const Curve& b, int s) { return Slice(b, 0, static_cast<size_t>(s) * (b.order - 1) + 1); }

// With s equal to the number of spans this is just the last pole, which Joined then skips as a
// double. That lets Split and Merge treat the last span like the others.
Curve After(const Curve& b, int s) {  // from the first pole of span s to the end
  return Slice(b, static_cast<size_t>(s) * (b.order - 1), b.poles.size());
}

// b with a node at parameter t: b itself when one lies there already.
Curve WithNode(const Curve& b, double t, double tolerance) {
  std::vector<double> points = Breakpoints(b);
  for (size_t s = 0; s + 1 < points.size(); ++s) {
    if (std::abs(t - points[s]) <= tolerance || std::abs(t - points[s + 1]) <= tolerance) return b;
    if (t < points[s + 1]) return Split(b, static_cast<int>(s), (t - points[s]) / (points[s + 1] - points[s]));
  }
  return b;
}

// The index of the node nearest parameter t.
int NodeNear(const Curve& b, double t) {
  std::vector<double> points = Breakpoints(b);
  int nearest = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (std::abs(points[i] - t) < std::abs(points[nearest] - t)) nearest = static_cast<int>(i);
  return nearest;
}

}  // namespace

int Spans(const Curve& b) { return (static_cast<int>(b.poles.size()) - 1) / (b.order - 1); }

std::vector<double> Breakpoints(const Curve& b) {
  std::vector<double> points;
  // Only the knots from order - 1 to the pole count bound the curve. Order 4 with
  // 0,0,0,0,1,1,1,2,2,2,2 has 7 poles, so knots 3 to 7 are looked at and give 0, 1, 2.
  for (size_t i = b.order - 1; i < b.poles.size() + 1 && i < b.knots.size(); ++i)
    if (points.empty() || b.knots[i] > points.back()) points.push_back(b.knots[i]);
  return points;
}

std::vector<double> KnotsFor(int order, const std::vector<double>& breakpoints) {
  std::vector<double> knots;
  for (size_t i = 0; i < breakpoints.size(); ++i) {
    // Order 4 with nodes 0, 1, 2 gives 4 + 3 + 4 = 11 knots, which is the 7 poles of two spans
    // plus the order.
    int multiplicity = (i == 0 || i + 1 == breakpoints.size()) ? order : order - 1;
    knots.insert(knots.end(), multiplicity, breakpoints[i]);
  }
  return knots;
}

Curve Split(const Curve& b, int span, double f) {
  int k = b.order;
  Curve poles = SpanPoles(b, span);
  std::vector<Homogeneous> q;
  for (size_t i = 0; i < poles.poles.size(); ++i) q.push_back(Lift(poles, i));
  std::vector<Homogeneous> left, right(k);
  for (int level = 0; level < k; ++level) {  // de Casteljau: the outer points of each level
    left.push_back(q[0]);
    right[k - 1 - level] = q[k - 1 - level];
    // Works in place: q[i] needs the old q[i + 1], so i has to run upwards. For order 3 with x
    // values 0, 4, 0 and f = 0.5 the levels are 0 4 0, then 2 2, then 2, which leaves 0, 2, 2, 2,
    // 0 as the poles of the two halves.
    for (int i = 0; i + 1 < k - level; ++i)
      q[i] = {q[i].x + f * (q[i + 1].x - q[i].x), q[i].y + f * (q[i + 1].y - q[i].y),
              q[i].w + f * (q[i + 1].w - q[i].w)};
  }
  Curve middle;
  middle.order = k;
  for (const Homogeneous& h : left) middle.poles.push_back({h.x / h.w, h.y / h.w}), middle.weights.push_back(h.w);
  // Starts at 1 because right[0] is the split point itself, already added as the last of left.
  for (int i = 1; i < k; ++i)
    middle.poles.push_back({right[i].x / right[i].w, right[i].y / right[i].w}), middle.weights.push_back(right[i].w);
  if (b.weights.empty()) middle.weights.clear();
  std::vector<double> breakpoints = Breakpoints(b);
  breakpoints.insert(breakpoints.begin() + span + 1,
                     breakpoints[span] + f * (breakpoints[span + 1] - breakpoints[span]));
  return Joined(b, {Before(b, span), middle, After(b, span + 1)}, breakpoints);
}

Curve Merge(const Curve& b, int node) {
  // The merged span takes its first poles from the first span and the rest from the second. For
  // order 4 that is poles 0, 1 and 2, 3, so the tangents at the outer ends stay and the node goes
  // with its two neighbours.
  int k = b.order, keep = (k + 1) / 2;
  Curve first = SpanPoles(b, node - 1), second = SpanPoles(b, node);
  Curve merged = Slice(first, 0, keep);
  Append(merged, Slice(second, keep, k));
  std::vector<double> breakpoints = Breakpoints(b);
  breakpoints.erase(breakpoints.begin() + node);
  return Joined(b, {Before(b, node - 1), merged, After(b, node + 1)}, breakpoints);
}

Curve DropEnd(const Curve& b, int node) {
  std::vector<double> breakpoints = Breakpoints(b);
  breakpoints.erase(breakpoints.begin() + (node == 0 ? 0 : node));
  if (node == 0) return Joined(b, {After(b, 1)}, breakpoints);
  return Joined(b, {Before(b, node - 1)}, breakpoints);
}

Curve Rotate(const Curve& b, int node) {
  std::vector<double> breakpoints = Breakpoints(b);
  std::vector<double> turned;
  // The nodes passed over come back one period later, so the parameters keep rising: 0, 1, 3, 4
  // turned to node 1 becomes 1, 3, 4, 5.
  double period = breakpoints.back() - breakpoints.front();
  for (size_t i = node; i < breakpoints.size(); ++i) turned.push_back(breakpoints[i]);
  for (size_t i = 1; i <= static_cast<size_t>(node); ++i) turned.push_back(breakpoints[i] + period);
  return Joined(b, {After(b, node), Slice(b, 0, static_cast<size_t>(node) * (b.order - 1) + 1)}, turned);
}

Curve Part(const Curve& b, double from, double to) {
  std::vector<double> points = Breakpoints(b);
  double period = points.back() - points.front();
  double tolerance = 1e-9 * period;
  bool wraps = to > points.back() + tolerance;
  double end = wraps ? to - period : to;
  Curve part = WithNode(WithNode(b, from, tolerance), end, tolerance);
  // Looked up only after both nodes are in, since adding the second can shift the index of the
  // first.
  int first = NodeNear(part, from), last = NodeNear(part, end);
  // The number of spans to keep, fixed before any are dropped. On a closed curve with nodes 0 to
  // 4, the stretch from 3 to 5 ends at 1 after the wrap: 4 - 3 + 1 = 2 spans, which are 3 to 5
  // once the seam is turned.
  int kept = wraps ? Spans(part) - first + last : last - first;
  if (wraps) {
    part = Rotate(part, first);
  } else {
    for (int i = 0; i < first; ++i) part = DropEnd(part, 0);
  }
  while (Spans(part) > kept) part = DropEnd(part, Spans(part));
  return part;
}

}  // namespace drawcore::bezier
