/*
 * Holds a polyline with a terminator at its start, whose two ends may each be attached to another
 * object. path_ stores the vertices, but an attached end is worked out on demand from the object's
 * anchor plus a stored offset, so range, drawing, dump and key points use Points() and not the raw
 * vertices. Attach and Place move the ends and share justAttached_, which lets a placement
 * straight after an attachment keep it. Saving has two steps: the content first, then the links to
 * the attached objects.
 */
#include "drawcore/elements/leader.h"
#include "element_links.h"

#include <algorithm>
#include <cmath>

#include "drawcore/document.h"
#include "drawcore/elements/shape.h"
#include "drawcore/eng.h"
#include "dimension_style_read.h"
#include "geometry_json.h"
#include "out_values.h"
#include "resfile/utf8.h"
#include "svg_path.h"
#include "terminator_svg.h"

namespace drawcore {

namespace {

// Added to a key point index to move an end without detaching it: 500 is the start with its
// attachment kept, 0 the start without that request.
constexpr LONG kLeaderAnchoredIndex = 500;

// An object that is no element gives an empty range, which ClampedInto and OutlineToward take as
// having no box.
Extent2d RangeOfObject(IUnknown* object) {
  Element* element = Element::From(object);
  return element ? element->Range() : Extent2d();
}

tagGPosition2d ClampedInto(const Extent2d& box, const tagGPosition2d& p) {
  // std::clamp requires its lower bound not to exceed the upper, so an empty box has to return
  // first.
  if (box.Empty()) return p;
  return {std::clamp(p.x, box.minX, box.maxX), std::clamp(p.y, box.minY, box.maxY)};
}

// Where the line from outside to the centre of box crosses the box's outline.
tagGPosition2d OutlineToward(const Extent2d& box, const tagGPosition2d& outside, const tagGPosition2d& fallback) {
  if (box.Empty()) return fallback;
  const tagGPosition2d centre{0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY)};
  const tagGPosition2d d = NumVector2dBetween(centre, outside);
  const double hx = 0.5 * (box.maxX - box.minX), hy = 0.5 * (box.maxY - box.minY);
  if (std::abs(d.x) <= hx && std::abs(d.y) <= hy) return fallback;  // inside: nothing to meet
  // t is the share of the way from the centre at which the line first reaches a side. For a box 4
  // wide and 2 high around the origin and a point at (8, 2), t is min(2/8, 1/2) = 0.25 and the
  // crossing is (2, 0.5). A zero component is skipped, as it would divide by zero.
  double t = 1.0;
  if (std::abs(d.x) > 0) t = std::min(t, hx / std::abs(d.x));
  if (std::abs(d.y) > 0) t = std::min(t, hy / std::abs(d.y));
  return NumPointPlusVector(centre, NumVector2dScale(d, t));
}

// COM gives the same IUnknown pointer for an object whichever interface is asked, so Attach can
// compare the result with the leader's own identity.
IUnknown* LeaderIdentityOf(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return nullptr;
  return identity;  // with a reference
}

// An end with no element behind it is written with element 0.
void WriteEnd(JsonWriter& json, IUnknown* object, LONG flags) {
  Element* element = Element::From(object);
  json.BeginObject();
  json.Key("element").Value(element ? element->Id() : 0);
  json.Key("flags").Value(flags);
  json.EndObject();
}

}  // namespace

// The point that offsets are measured from: the first key point, else the corner of least x and y
// of the range, else the origin. Attach and Place subtract it and EndPoint adds it, and the
// offsets are saved, so a different choice here would shift the attached ends of stored leaders.
tagGPosition2d AttachmentAnchor(IUnknown* object) {
  Element* element = Element::From(object);
  if (!element) return {0.0, 0.0};
  KeyPoint key;
  if (element->KeyPointCount() > 0 && element->KeyPointAt(0, key)) return {key.x, key.y};
  Extent2d range = element->Range();
  return range.Empty() ? tagGPosition2d{0.0, 0.0} : tagGPosition2d{range.minX, range.minY};
}

Leader* Leader::Create(const tagGPosition2d& start, const tagGPosition2d& connect) {
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(connect.x) || !std::isfinite(connect.y))
    return nullptr;
  return new Leader(start, connect);
}

// Two vertices are the least a leader may have: EndPoint, SvgPolyline and others read the
// neighbour of an end without a test. RemoveVertex and ReadPath keep to the same minimum.
Leader::Leader(const tagGPosition2d& start, const tagGPosition2d& connect) { path_.vertices = {start, connect}; }

const CLSID& Leader::ClassId() const { return CLSID_Leader; }

void* Leader::KindInterface(REFIID iid) {
  if (iid == IID_IVexLeader) return static_cast<IVexLeader*>(this);
  if (iid == IID_IVexLeaderSupport) return static_cast<IVexLeaderSupport*>(this);
  if (iid == IID_IVexKeypointEdit) return static_cast<IVexKeypointEdit*>(this);
  if (iid == IID_IVexDimensionFormat) return FormatFace();
  return nullptr;
}

// Made at the first request and then kept, so a leader whose format nobody asks for does not carry
// the object.
IVexDimensionFormat* Leader::FormatFace() {
  if (!format_) format_ = std::make_unique<DimensionFormat>(static_cast<FormatOwner*>(this));
  return format_.get();
}

// A free end is its stored vertex. An attached end is the object's anchor plus the offset, so it
// follows the object: with offset (10, 5), an anchor moved from (0, 0) to (3, 0) puts the end at
// (13, 5).
tagGPosition2d Leader::EndPoint(const End& end, size_t vertex) const {
  if (!end.object) return path_.vertices[vertex];
  const tagGPosition2d at = NumPointPlusVector(AttachmentAnchor(end.object.get()), end.offset);
  const bool connectEnd = vertex + 1 == path_.vertices.size();
  // Compares with the whole constant, so every bit in it must be set. Only the connect end is led
  // to the outline.
  if (connectEnd && (end.flags & kLeaderAutoShapeConnection) == kLeaderAutoShapeConnection) {
    const size_t before = vertex - 1;
    // In a leader of two vertices the point before is the start, which may be attached itself and
    // so is resolved too. The recursion stops there, because vertex 0 is not the connect end.
    const tagGPosition2d from = before == 0 ? EndPoint(path_.start, 0) : path_.vertices[before];
    return OutlineToward(RangeOfObject(end.object.get()), from, at);
  }
  return at;
}

std::vector<tagGPosition2d> Leader::Points() const {
  std::vector<tagGPosition2d> points = path_.vertices;
  points.front() = EndPoint(path_.start, 0);
  points.back() = EndPoint(path_.connect, points.size() - 1);
  return points;
}

HRESULT Leader::Attach(Which which, IUnknown* object) {
  if (!object) return E_POINTER;
  com::Ref<IUnknown> identity = com::Ref<IUnknown>::Adopt(LeaderIdentityOf(object));
  // A leader attached to itself would need its own position to work out its position.
  if (!identity || identity.get() == Identity()) return E_INVALIDARG;
  const size_t vertex = VertexOf(which);
  // Taken before the change: once the new object is set, Points() would resolve the end through it
  // with the old offset.
  const tagGPosition2d here = Points()[vertex];
  HRESULT hr = Modify([&] {
    End& end = EndOf(which);
    // The end goes to the nearest point of the object's box, or stays if it is inside. With a box
    // from (0, 0) to (10, 10), an end at (14, 5) lands on (10, 5), and an anchor at (0, 0) makes
    // the offset (10, 5).
    const tagGPosition2d on = ClampedInto(RangeOfObject(identity.get()), here);
    end.object = identity;
    end.offset = NumVector2dBetween(AttachmentAnchor(identity.get()), on);
    path_.vertices[vertex] = on;
    return S_OK;
  });
  justAttached_ = which;
  return hr;
}

// Moves an end and decides whether its attachment survives. It does when the call directly follows
// Attach for the same end, when the caller asks for it, or when the end's lock flag is set;
// otherwise the object is let go. A point that is not finite is refused before justAttached_ is
// touched.
HRESULT Leader::Place(Which which, const tagGPosition2d& point, bool keepAttachment) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return E_INVALIDARG;
  const bool justAttached = justAttached_ == which;
  // Cleared whichever end is placed, so the allowance covers one placement only.
  justAttached_ = Which::None;
  return Modify([&] {
    End& end = EndOf(which);
    path_.vertices[VertexOf(which)] = point;
    const bool locked = (end.flags & kLeaderAttachmentLock) != 0;
    // A kept attachment needs a new offset, since EndPoint ignores the stored vertex while an
    // object is set.
    if (end.object && (justAttached || keepAttachment || locked))
      end.offset = NumVector2dBetween(AttachmentAnchor(end.object.get()), point);
    else
      end.object = nullptr;
    return S_OK;
  });
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Leader::ComputeRange() const {
  Extent2d range;
  for (const tagGPosition2d& p : Points()) range.Add(p.x, p.y);
  return range;
}

HRESULT Leader::TransformGeometry(const void* matrix3d) {
  const tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  return Modify([&] {
    // Offsets are left alone, so an attached end goes on following its object.
    for (tagGPosition2d& p : path_.vertices) p = NumPoint2dTransformed(p, m);
    return S_OK;
  });
}

// Each entry writes only its value; WriteGeometry writes the key just before calling it. The
// entries hold references to json and the leader, so they must run while both exist.
void Leader::AddDumpFields(DumpFields& fields, JsonWriter& json) const {
  fields["breakLength"] = [&] { json.Value(path_.breakLength); };
  fields["breakLine"] = [&] { json.Value(path_.breakLine); };
  fields["connect"] = [&] { WriteEnd(json, path_.connect.object.get(), path_.connect.flags); };
  fields["directionLock"] = [&] { json.Value(path_.directionLock); };
  fields["leaderLine"] = [&] { json.Value(path_.leaderLine); };
  fields["start"] = [&] { WriteEnd(json, path_.start.object.get(), path_.start.flags); };
  fields["style"] = [&] { json.Value(resfile::WideToUtf8Lossy(path_.styleName)); };
  fields["terminator"] = [&] { json.Value(static_cast<int>(path_.format.terminatorType)); };
  fields["vertices"] = [&] {
    json.BeginArray();
    for (const tagGPosition2d& p : Points()) WritePoint(json, p);
    json.EndArray();
  };
}

void Leader::WriteGeometry(JsonWriter& json) const {
  DumpFields fields;
  AddDumpFields(fields, json);
  for (const auto& [key, write] : fields) {
    json.Key(key);
    write();
  }
}

double Leader::DrawnHeight() const { return PlotScaledTextHeight(*this, path_.format); }

// The record's size at the drawing's plot scale, but never more than a fifth of the leader:
// a short leader in a wide drawing keeps a readable line behind its arrowhead.
double Leader::TerminatorHeight(const std::vector<tagGPosition2d>& points) const {
  double length = 0.0;
  for (size_t i = 1; i < points.size(); ++i) length += NumVector2dLength(NumVector2dBetween(points[i - 1], points[i]));
  // A leader 10 long limits the height to 2.
  return std::min(DrawnHeight(), 0.2 * length);
}

// Needs at least two points, as it reads points[1] and the last but one.
std::string Leader::SvgPolyline(const std::string& stroke, const std::vector<tagGPosition2d>& points) const {
  SvgPath path;
  path.MoveTo(points.front());
  for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i]);
  std::string svg = path.Element(stroke);
  const double height = TerminatorHeight(points);
  // Runs from the second point to the start, so the terminator points outward. If the two coincide
  // there is no direction and no terminator is drawn.
  const tagGPosition2d along = NumVector2dUnit(NumVector2dBetween(points[1], points[0]));
  if (NumVector2dLength(along) > 0)
    svg += SvgDimensionTerminator(path_.format.terminatorType, points[0], along, height, path_.format, stroke);
  if (path_.breakLine) {
    // A short horizontal shoulder at the connect end, away from the vertex before it.
    const tagGPosition2d& end = points.back();
    // A break length of 0 stands for twice the terminator's height: a height of 2 gives a shoulder
    // of 4.
    const double length = path_.breakLength > 0 ? path_.breakLength : 2.0 * height;
    // A connect end straight above or below the vertex before it gets its shoulder to the right.
    const double side = end.x >= points[points.size() - 2].x ? 1.0 : -1.0;
    svg += SvgPath().MoveTo(end).LineTo({end.x + side * length, end.y}).Element(stroke + " class=\"break-line\"");
  }
  return svg;
}

std::string Leader::SvgShape(const std::string& strokeAttributes) const {
  return "<g class=\"leader\">" + SvgPolyline(strokeAttributes, Points()) + "</g>";
}

bool Leader::KeyPointAt(LONG index, KeyPoint& point) const {
  const std::vector<tagGPosition2d> points = Points();
  if (index < 0 || index >= static_cast<LONG>(points.size())) return false;
  point = {points[index].x, points[index].y, 0.0, kKeyPointEnd};
  return true;
}

// On a leader of three vertices, 2 places the connect end and 502 does so with its attachment
// kept. For a middle vertex both forms do the same, as it has nothing attached.
HRESULT Leader::MoveKeyPoint(LONG index, double x, double y) {
  const bool anchored = index >= kLeaderAnchoredIndex;
  if (anchored) index -= kLeaderAnchoredIndex;
  const LONG last = KeyPointCount() - 1;
  if (index < 0 || index > last) return E_INVALIDARG;
  if (index == 0) return Place(Which::Start, {x, y}, anchored);
  if (index == last) return Place(Which::Connect, {x, y}, anchored);
  return Modify([&] {
    path_.vertices[static_cast<size_t>(index)] = {x, y};
    return S_OK;
  });
}

// ---- FormatOwner --------------------------------------------------------------------------

HRESULT Leader::ChangeFormat(const std::function<void(DimensionStyleData&)>& change) {
  return Modify([&] {
    change(path_.format);
    return S_OK;
  });
}

HRESULT Leader::TakeStyle(const wchar_t* name) {
  // A leader without an owner document of its own looks for the style in its home's.
  Document* document = OwnerDocument() ? OwnerDocument() : Home() ? Home()->OwnerDocument() : nullptr;
  return AdoptDimensionStyle(*this, document, name, path_.format, path_.styleName, path_.styleKey);
}

// ---- IVexLeader ---------------------------------------------------------------------------

HRESULT Leader::GetBreakLength(double* length) { return GiveValue(path_.breakLength, length); }

HRESULT Leader::SetBreakLength(double length) {
  // Asked before the length is checked, so an injected failure takes precedence over E_INVALIDARG.
  if (HRESULT hr = InjectedEngineFailure("IVexLeader::SetBreakLength"); FAILED(hr)) return hr;
  if (!std::isfinite(length) || length < 0) return E_INVALIDARG;
  return Modify([&] {
    path_.breakLength = length;
    return S_OK;
  });
}

// On is reported as -1, like COM's VARIANT_TRUE, while SetBreakLine takes any nonzero value as on.
HRESULT Leader::GetBreakLine(LONG* flag) { return GiveValue(path_.breakLine ? -1L : 0L, flag); }

HRESULT Leader::SetBreakLine(LONG flag) {
  if (HRESULT hr = InjectedEngineFailure("IVexLeader::SetBreakLine"); FAILED(hr)) return hr;
  return Modify([&] {
    path_.breakLine = flag != 0;
    return S_OK;
  });
}

HRESULT Leader::GetLeaderLine(LONG* flag) { return GiveValue(path_.leaderLine ? -1L : 0L, flag); }

HRESULT Leader::SetLeaderLine(LONG flag) {
  return Modify([&] {
    path_.leaderLine = flag != 0;
    return S_OK;
  });
}

// Puts the vertex into the segment nearest to the point. For (0, 0), (10, 0), (10, 10) and the
// point (9, 6), the distances are 6 and 1, so it goes between the second and third vertices. The
// insert position is at least 1 and at most the last index, so both ends keep their places.
HRESULT Leader::InsertVertex(double x, double y, double) {
  const std::vector<tagGPosition2d> points = Points();
  const tagGPosition2d p{x, y};
  size_t best = 1;
  double bestDistance = INFINITY;
  for (size_t i = 1; i < points.size(); ++i) {
    const tagGPosition2d d = NumVector2dBetween(points[i - 1], points[i]);
    const double squared = d.x * d.x + d.y * d.y;
    const tagGPosition2d w = NumVector2dBetween(points[i - 1], p);
    // The clamp holds the foot of the perpendicular on the segment. A segment of no length has no
    // direction, so its first point is used.
    const double t = squared > 0 ? std::clamp((w.x * d.x + w.y * d.y) / squared, 0.0, 1.0) : 0.0;
    const double distance = NumVector2dLength(NumVector2dBetween(NumPointPlusVector(points[i - 1], NumVector2dScale(d, t)), p));
    // With equal distances the earlier segment wins.
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  return Modify([&] {
    path_.vertices.insert(path_.vertices.begin() + static_cast<long>(best), p);
    return S_OK;
  });
}

// Removes the middle vertex nearest to the point. The ends are not candidates, so a leader of two
// vertices is refused.
HRESULT Leader::RemoveVertex(double x, double y, double) {
  if (path_.vertices.size() < 3) return E_INVALIDARG;
  size_t nearest = 1;
  for (size_t i = 1; i + 1 < path_.vertices.size(); ++i)
    if (NumVector2dLength(NumVector2dBetween(path_.vertices[i], {x, y})) <
        NumVector2dLength(NumVector2dBetween(path_.vertices[nearest], {x, y})))
      nearest = i;
  return Modify([&] {
    path_.vertices.erase(path_.vertices.begin() + static_cast<long>(nearest));
    return S_OK;
  });
}

HRESULT Leader::MoveOpenEnd(double x, double y, double, LONG) { return Place(Which::Connect, {x, y}, false); }

// Gives the first vertex within reach, which need not be the nearest. The library's distance
// tolerance is the least reach, so a tolerance of 0 still finds a vertex at the point.
HRESULT Leader::VertexAt(double x, double y, double tolerance, LONG* index) {
  if (!index) return E_POINTER;
  *index = -1;
  const std::vector<tagGPosition2d> points = Points();
  for (size_t i = 0; i < points.size(); ++i)
    if (NumVector2dLength(NumVector2dBetween(points[i], {x, y})) <= std::max(tolerance, NumDistanceTolerance())) {
      *index = static_cast<LONG>(i);
      break;
    }
  return *index >= 0 ? S_OK : S_FALSE;
}

HRESULT Leader::GetDirectionLock(LONG* value) { return GiveValue(path_.directionLock, value); }

HRESULT Leader::SetDirectionLock(LONG value) {
  return Modify([&] {
    path_.directionLock = value;
    return S_OK;
  });
}

HRESULT Leader::SetConnectFlags(LONG flags) { return SetEndFlags(Which::Connect, flags); }

HRESULT Leader::GetConnectFlags(LONG* flags) { return GiveValue(path_.connect.flags, flags); }

HRESULT Leader::AttachConnect(IDispatch* object) { return Attach(Which::Connect, object); }

HRESULT Leader::GetConnectObject(IUnknown** object) { return GetEndObject(Which::Connect, object); }

HRESULT Leader::SetConnectPoint(tagGPosition2d point) { return Place(Which::Connect, point, false); }

HRESULT Leader::SetStartFlags(LONG flags) { return SetEndFlags(Which::Start, flags); }

HRESULT Leader::GetStartFlags(LONG* flags) { return GiveValue(path_.start.flags, flags); }

HRESULT Leader::GetConnectPoint(double* x, double* y) { return PutPoint(Points().back(), x, y); }

HRESULT Leader::GetStartPoint(double* x, double* y) { return PutPoint(Points().front(), x, y); }

HRESULT Leader::AttachStart(IDispatch* element) { return Attach(Which::Start, element); }

HRESULT Leader::GetStartObject(IUnknown** element) { return GetEndObject(Which::Start, element); }

HRESULT Leader::SetEndFlags(Which which, LONG flags) {
  // Setting flags ends the allowance from Attach, so the next Place keeps the object only by
  // request or by lock.
  justAttached_ = Which::None;
  return Modify([&] {
    EndOf(which).flags = flags;
    return S_OK;
  });
}

// The caller gets a reference of its own and must release it. A free end gives null with S_OK.
HRESULT Leader::GetEndObject(Which which, IUnknown** object) {
  if (!object) return E_POINTER;
  *object = EndOf(which).object.get();
  if (*object) (*object)->AddRef();
  return S_OK;
}

HRESULT Leader::SetStartPoint(tagGPosition2d point) { return Place(Which::Start, point, false); }

// ---- IVexLeaderSupport --------------------------------------------------------------------

HRESULT Leader::AttachStartTo(IDispatch* object, double x, double y) {
  HRESULT hr = Attach(Which::Start, object);
  return SUCCEEDED(hr) ? Place(Which::Start, {x, y}, true) : hr;
}

HRESULT Leader::PlaceStart(double x, double y) { return Place(Which::Start, {x, y}, false); }

HRESULT Leader::AttachLastTo(IDispatch* object, double x, double y) {
  HRESULT hr = Attach(Which::Connect, object);
  return SUCCEEDED(hr) ? Place(Which::Connect, {x, y}, true) : hr;
}

HRESULT Leader::PlaceLast(double x, double y) { return Place(Which::Connect, {x, y}, false); }

HRESULT Leader::SetAutoShapeConnection(LONG on) {
  // Clears the connection's bits first, so the connect end's other flags survive either way.
  const LONG others = path_.connect.flags & ~kLeaderAutoShapeConnection;
  return SetConnectFlags(on ? (others | kLeaderAutoShapeConnection) : others);
}

// ---- IVexKeypointEdit ---------------------------------------------------------------------

HRESULT Leader::GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG) {
  if (!position) return E_POINTER;
  KeyPoint key;
  // Both index forms read the same point: 502 and 2 are alike here.
  if (!KeyPointAt(index >= kLeaderAnchoredIndex ? index - kLeaderAnchoredIndex : index, key)) return E_INVALIDARG;
  *position = {key.x, key.y, 0.0};
  if (type) *type = key.type;
  return S_OK;
}

HRESULT Leader::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (!position) return E_POINTER;
  return MoveKeyPoint(index, position->x, position->y);
}

}  // namespace drawcore

namespace drawcore {

// The order must match ReadPath field by field. Attached objects are not part of the content;
// WriteLinks stores them.
bool Leader::WriteContent(ContentWriter& out) const {
  const Path& p = path_;
  out.Points(p.vertices);
  for (const End* end : {&p.start, &p.connect}) {
    out.Point(end->offset);
    out.I32(end->flags);
  }
  out.Bool(p.breakLine);
  out.F64(p.breakLength);
  out.Bool(p.leaderLine);
  out.I32(p.directionLock);
  out.Record(p.format);
  out.Text(p.styleName);
  out.I32(p.styleKey);
  return true;
}

// Reads every field before judging any, then refuses a failed read, a vertex or break length that
// is not finite, fewer than two vertices or a negative style key.
bool Leader::ReadPath(ContentReader& in, Path* path) {
  Path& p = *path;
  p.vertices = in.Points();
  for (End* end : {&p.start, &p.connect}) {
    end->offset = in.Point();
    end->flags = in.I32();
  }
  p.breakLine = in.Bool();
  p.breakLength = in.F64();
  p.leaderLine = in.Bool();
  p.directionLock = in.I32();
  p.format = in.Record<DimensionStyleData>();
  p.styleName = in.Text();
  p.styleKey = in.I32();
  bool finite = std::isfinite(p.breakLength);
  for (const tagGPosition2d& v : p.vertices) finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
  return !in.Failed() && finite && p.vertices.size() >= 2 && p.styleKey >= 0;
}

Leader* Leader::ReadContent(ContentReader& in) {
  Path path;
  if (!ReadPath(in, &path)) return nullptr;
  // The constructor's two points only make a valid leader; the whole path then replaces them. Its
  // ends have no objects yet, so they stand at their stored vertices until ReadLinks runs.
  auto* leader = new Leader(path.vertices.front(), path.vertices.back());
  leader->path_ = std::move(path);
  return leader;
}

void Leader::WriteLinks(ContentWriter& out) const {
  WriteObjectLink(out, path_.start.object.get());
  WriteObjectLink(out, path_.connect.object.get());
}

// Reads start before connect, the order in which WriteLinks wrote them. From here on EndPoint
// resolves linked ends through the offsets read earlier.
void Leader::ReadLinks(ContentReader& in, const ElementLookup& find) {
  IUnknown* start = ReadObjectLink(in, find, true);
  IUnknown* connect = ReadObjectLink(in, find, true);
  path_.start.object = com::Ref<IUnknown>(start);
  path_.connect.object = com::Ref<IUnknown>(connect);
}

}  // namespace drawcore
