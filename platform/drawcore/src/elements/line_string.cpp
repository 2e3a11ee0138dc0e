/*
 * Keeps a chain of vertices and a closed flag, and presents them as key points, a flat parameter
 * list, allocated curve records, an SVG path or separate lines. Edits build a complete new vertex
 * list first and check it before it replaces the old one inside Modify, so a refused edit leaves
 * the string unchanged. The vertex count is held fixed by these edits, which keeps key point
 * indexes and parameter positions stable. Drop replaces the string in its document with one line
 * per segment.
 */
#include "drawcore/elements/line_string.h"

#include <algorithm>
#include <cmath>

#include "../core/engine_state.h"
#include "com/interface_among.h"
#include "drawcore/document.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/line.h"
#include "drawcore/member_list.h"
#include "drawcore/select_set.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"
#include "svg_path.h"
#include "geometry_records.h"

namespace drawcore {

namespace {

bool FiniteVertex(const tagGPosition2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The minimum of two vertices is what lets other methods use front() and size() - 1 without
// checking for an empty list.
bool ValidVertices(const std::vector<tagGPosition2d>& vertices) {
  if (vertices.size() < 2) return false;
  for (const tagGPosition2d& p : vertices)
    if (!FiniteVertex(p)) return false;
  return true;
}

// The line from a to b; a marker line where the two meet.
G2dLine SegmentRecord(const tagGPosition2d& a, const tagGPosition2d& b) {
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &a, &b, &status);
  // The direction (1, 0) satisfies the non-zero rule of Line::IsValid, and both parameters at 0
  // put the start and the end on a.
  if (status != 0) line = {a, {1.0, 0.0}, 0.0, 0.0};
  return line;
}

// A malformed record gives an empty list, which ValidVertices then refuses, so callers need no
// separate error path.
std::vector<tagGPosition2d> PolylinePoints(const G2dPolyline& polyline) {
  if (!polyline.points || polyline.count < 2 || polyline.count > polyline.capacity) return {};
  return {polyline.points, polyline.points + polyline.count};
}

}  // namespace

// Returns null when there are fewer than two vertices or one of them is not finite.
LineString* LineString::Create(const std::vector<tagGPosition2d>& vertices, bool closed) {
  return ValidVertices(vertices) ? new LineString(vertices, closed) : nullptr;
}

LineString* LineString::Create(const G2dPolyline& polyline) {
  return Create(PolylinePoints(polyline), polyline.closed != 0);
}

const CLSID& LineString::ClassId() const { return CLSID_LineString; }

void* LineString::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexLineString, IVexLineStringGeometry, IVexLineString2d, IVexGeometry2d>(
      this, iid, {IID_IVexLineString, IID_IVexLineStringGeometry, IID_IVexLineString2d, IID_IVexGeometry2d});
}

// On success the array and the record in it, both from G2dAlloc, pass to the caller. The outputs
// stay 0 and null until everything has been allocated.
HRESULT LineString::GetCurves(LONG, LONG, ULONG* count, G2dCurveRef** curves) {
  if (!count || !curves) return E_POINTER;
  *count = 0;
  *curves = nullptr;
  // The record is a whole curve buffer: readers copy the 88 bytes of any record.
  auto* array = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef)));
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  // Starting from the failure value sends a failed allocation of either block into the cleanup
  // below, without a call to G2dKindHAlloc.
  int status = G2D_NO_MEMORY;
  if (array && record) {
    *record = tagGCurve2d{};
    G2dKindHAlloc(static_cast<int>(vertices_.size()), &record->polyline, &status);
  }
  if (status != G2D_OK) {
    G2dFree(array);
    G2dFree(record);
    return E_OUTOFMEMORY;
  }
  std::copy(vertices_.begin(), vertices_.end(), record->polyline.points);
  record->polyline.closed = closed_ ? 1 : 0;
  array[0] = G2dCurveRef{record, G2D_KIND_POLYLINE};
  *count = 1;
  *curves = array;
  return S_OK;
}

HRESULT LineString::AssignVertices(const std::vector<tagGPosition2d>& vertices) {
  // Edits may move vertices but not add or remove them.
  if (vertices.size() != vertices_.size() || !ValidVertices(vertices)) return E_INVALIDARG;
  return Modify([&] {
    vertices_ = vertices;
    return S_OK;
  });
}

// ---- Element ------------------------------------------------------------------------------

Extent2d LineString::ComputeRange() const {
  Extent2d range;
  for (const tagGPosition2d& p : vertices_) range.Add(p.x, p.y);
  return range;
}

HRESULT LineString::TransformGeometry(const void* matrix3d) {
  tagGMatrix2d m = Matrix2dOf(matrix3d);
  // The moved points are gathered apart, so one non-finite result refuses the whole transform
  // before any vertex changes.
  std::vector<tagGPosition2d> moved;
  for (const tagGPosition2d& p : vertices_) moved.push_back(NumPoint2dTransformed(p, m));
  return AssignVertices(moved);
}

void LineString::RestoreGeometry(const std::any& state) {
  // The state must hold exactly a State, otherwise any_cast throws. The values are put back
  // directly, without the checks or the Modify call that edits use.
  const auto& saved = std::any_cast<const State&>(state);
  vertices_ = saved.vertices;
  closed_ = saved.closed;
}

void LineString::WriteGeometry(JsonWriter& json) const {
  json.Key("closed").Value(closed_);
  json.Key("vertices").BeginArray();
  for (const tagGPosition2d& p : vertices_) WritePoint(json, p);
  json.EndArray();
}

std::string LineString::SvgShape(const std::string& strokeAttributes) const {
  SvgPath path;
  path.MoveTo(vertices_.front());
  for (size_t i = 1; i < vertices_.size(); ++i) path.LineTo(vertices_[i]);
  // The closing side is not stored as a repeated vertex, so the path has to be closed explicitly.
  if (closed_) path.Close();
  return path.Element(strokeAttributes);
}

// Read straight from the vertices: a click senses every key point of a string, and a list of
// its parameters made for each would cost the whole string per key point.
bool LineString::KeyPointAt(LONG index, KeyPoint& point) const {
  if (index < 0 || index >= KeyPointCount()) return false;
  const tagGPosition2d& vertex = vertices_[static_cast<size_t>(index)];
  point = {vertex.x, vertex.y, 0.0, kKeyPointEnd};
  return true;
}

HRESULT LineString::MoveKeyPoint(LONG index, double x, double y) {
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  // Working on a copy lets AssignVertices check the new position before the string takes it.
  std::vector<tagGPosition2d> moved = vertices_;
  moved[static_cast<size_t>(index)] = NumVector2dMake(x, y);
  return AssignVertices(moved);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> LineString::Parameters() const {
  std::vector<double> values;
  // The order is x1, y1, x2, y2 and so on, which ParameterName, KeyPointWith and AssignParameters
  // rely on.
  for (const tagGPosition2d& p : vertices_) values.insert(values.end(), {p.x, p.y});
  return values;
}

// Even indexes are x and odd ones y, with vertices numbered from 1: index 0 is "x1" and index 3 is
// "y2". Past the end the name is empty.
std::string LineString::ParameterName(size_t index) const {
  if (index >= 2 * vertices_.size()) return {};
  std::string name(1, index % 2 == 0 ? 'x' : 'y');
  name += std::to_string(index / 2 + 1);
  return name;
}

std::vector<std::string> LineString::ParameterNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < 2 * vertices_.size(); ++i) names.push_back(ParameterName(i));
  return names;
}

bool LineString::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  // KeyPointAt checks the index and fills in the z value and the kind; only the position is then
  // replaced from the given values.
  if (values.size() != 2 * vertices_.size() || !KeyPointAt(index, point)) return false;
  point.x = values[2 * static_cast<size_t>(index)];
  point.y = values[2 * static_cast<size_t>(index) + 1];
  return true;
}

HRESULT LineString::AssignParameters(const std::vector<double>& values) {
  std::vector<tagGPosition2d> vertices;
  // Values are taken in pairs. AssignVertices refuses the list if the number of pairs differs from
  // the vertex count.
  for (size_t i = 0; i + 1 < values.size(); i += 2) vertices.push_back(NumVector2dMake(values[i], values[i + 1]));
  return AssignVertices(vertices);
}

// ---- IVexLineString ---------------------------------------------------------------------

HRESULT LineString::GetVertexCount(LONG* count) { return GiveValue(KeyPointCount(), count); }

// Any non-zero value closes the string. No vertex is added, since the closing side is derived
// where it is needed.
HRESULT LineString::SetClosed(LONG closed) {
  return Modify([&] {
    closed_ = closed != 0;
    return S_OK;
  });
}

HRESULT LineString::IsClosed(LONG* closed) { return GiveValue(closed_ ? 1L : 0L, closed); }

// ---- IVexLineStringGeometry ---------------------------------------------------------------

std::vector<Line*> LineString::SegmentLines() const {
  std::vector<Line*> lines;
  // Four vertices give four segments when closed and three when open. The modulo below joins the
  // last vertex back to the first in the closed case.
  size_t segments = closed_ ? vertices_.size() : vertices_.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    Line* line = Line::Create(SegmentRecord(vertices_[i], vertices_[(i + 1) % vertices_.size()]));
    // Each line takes over the layer, symbology and attributes of the string, so that dropping it
    // keeps them.
    line->SetLayerName(LayerName());
    line->SetSymbology(GetSymbology());
    line->SetAttributes(Attributes());
    lines.push_back(line);
  }
  return lines;
}

// Puts the lines in first, removes the string second and selects the lines last. The string thus
// stays in the document until every line has been added, and a failed step can be undone by
// removing lines.
HRESULT LineString::Drop() {
  if (IsFree()) return E_UNEXPECTED;
  Document* document = OwnerDocument();
  MemberList& list = *Owner();
  std::vector<Line*> lines = SegmentLines();
  // Taken before anything is inserted; at + i then gives the lines the string's place in the list,
  // in segment order.
  size_t at = static_cast<size_t>(list.IndexOf(this));
  HRESULT hr = S_OK;
  for (size_t i = 0; i < lines.size() && SUCCEEDED(hr); ++i) hr = document->AddMember(list, lines[i], at + i);
  if (SUCCEEDED(hr)) {
    // The detacher is optional, and it has to run while the string is still a member of the
    // document.
    if (auto& detach = EngineState::Get().relationshipDetacher) detach(document, Id());
    hr = document->RemoveMember(this);
  }
  // After the removal only the locals are used, not the string's own members.
  if (SUCCEEDED(hr)) {
    document->Selection()->Clear();
    for (Line* line : lines) document->Selection()->Add(line->Identity());
  }
  // After a failure, lines that already joined a list are taken out again; those never added are
  // free and skip that step. Either way the reference held since SegmentLines is released.
  for (Line* line : lines) {
    if (FAILED(hr) && !line->IsFree()) document->RemoveMember(line);
    line->Release();
  }
  return hr;
}

// ---- IVexLineString2d ---------------------------------------------------------------------

HRESULT LineString::GetCurveKind(LONG* kind) { return GiveValue(G2D_KIND_POLYLINE, kind); }

HRESULT LineString::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  return Element::GetRange2d(x0, y0, x1, y1);
}

HRESULT LineString::GetCurve(void* record) {
  if (!record) return E_POINTER;
  // The argument is the address of a pointer, not a record to fill. It receives a polyline from
  // G2dAlloc that the caller then owns, whereas SetCurve takes the polyline itself.
  auto** out = static_cast<G2dPolyline**>(record);
  *out = nullptr;
  auto* polyline = static_cast<G2dPolyline*>(G2dAlloc(sizeof(G2dPolyline)));
  int status = G2D_NO_MEMORY;
  if (polyline) G2dKindHAlloc(static_cast<int>(vertices_.size()), polyline, &status);
  if (status != G2D_OK) {
    G2dFree(polyline);
    return E_OUTOFMEMORY;
  }
  std::copy(vertices_.begin(), vertices_.end(), polyline->points);
  polyline->closed = closed_ ? 1 : 0;
  *out = polyline;
  return S_OK;
}

HRESULT LineString::SetCurve(const void* record) {
  if (!record) return E_POINTER;
  const auto& polyline = *static_cast<const G2dPolyline*>(record);
  std::vector<tagGPosition2d> vertices = PolylinePoints(polyline);
  // The vertex count must match the present one, as in AssignVertices, but here the closed flag
  // may change along with the points.
  if (vertices.size() != vertices_.size() || !ValidVertices(vertices)) return E_INVALIDARG;
  return Modify([&] {
    vertices_ = vertices;
    closed_ = polyline.closed != 0;
    return S_OK;
  });
}

}  // namespace drawcore

namespace drawcore {

std::vector<std::vector<tagGPosition2d>> LineString::Outline() const {
  std::vector<tagGPosition2d> points = vertices_;
  // The first point is repeated at the end, so a closed string of three vertices gives an outline
  // of four points.
  if (closed_ && !points.empty()) points.push_back(points.front());
  return {points};
}

HRESULT LineString::GetGeometry(ULONG* count, void** records, LONG what, LONG flags) {
  // Neither what nor flags affects the answer.
  return GeometryRecordsOf(this, count, records);
}

}  // namespace drawcore
