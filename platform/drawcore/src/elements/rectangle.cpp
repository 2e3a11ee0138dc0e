/*
 * Implements a rectangle kept as an origin, a width, a height and an angle; corners, sides and key
 * points are computed from these when asked for. Setters change a copy of the record and hand it
 * to Assign as a whole. The four sides are also objects of their own, made on first request, kept
 * in sides_ and given out by the named member and container methods.
 */
#include "drawcore/elements/rectangle.h"

#include <cmath>

#include "com/bstr.h"
#include "com/interface_among.h"
#include "com/unknown_enum.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/rectangle_side.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/lines.h"
#include "planar/rects.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

namespace {

tagGPosition2d UnitAt(double angle) { return NumVector2dMake(std::cos(angle), std::sin(angle)); }

// The side index that names "l0".."l3", or -1.
int SideIndexOfName(const tagVexSTRING* name) {
  if (!name || !name->text) return -1;
  // The length is given in bytes and may include closing zeros, which are cut off before the
  // comparison. With two-byte characters, "l2" and one zero take 6 bytes, make 3 characters and
  // shrink to "l2", index 2.
  std::wstring text(name->text, name->bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (text.size() != 2 || text[0] != L'l' || text[1] < L'0' || text[1] > L'3') return -1;
  return text[1] - L'0';
}

}  // namespace

bool Rectangle::IsValid(const G2dRect& r) {
  int valid = 0, status = 0;
  G2dRectIsValid(&r, &valid, &status);
  return status == 0 && valid == 1;
}

// The order around the outline matters: side i runs from corner i to the next one, and KeyPointOf
// and MoveKeyPoint number their points by it.
std::array<tagGPosition2d, 4> Rectangle::Corners(const G2dRect& r) {
  tagGPosition2d u = NumVector2dScale(UnitAt(r.angle), r.width);
  tagGPosition2d v = NumVector2dScale(NumVector2dNormal(UnitAt(r.angle)), r.height);
  tagGPosition2d far = NumPointPlusVector(NumPointPlusVector(r.origin, u), v);
  return {r.origin, NumPointPlusVector(r.origin, u), far, NumPointPlusVector(r.origin, v)};
}

// A client may still hold a side when the rectangle goes, so each side is detached before the
// rectangle gives up its own reference. Sides nobody asked for are null.
Rectangle::~Rectangle() {
  for (RectangleSide* side : sides_) {
    if (!side) continue;
    side->Detach();
    side->Release();
  }
}

// The five parameter names stand in the order in which Parameters gives the values and
// AssignParameters takes them.
const ShapeFacts Rectangle::kFacts{
    "rectangle", CLSID_Rectangle2d, {"corner0", "corner1", "corner2", "corner3", "l0", "l1", "l2", "l3"},
    {"x", "y", "width", "height", "angle"}, false, false};

void* Rectangle::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexRectangleGeometry, IVexRectangle2d, IVexNamedMembers,
                             IVexGraphicContainer>(
      this, iid,
      {IID_IVexRectangleGeometry, IID_IVexRectangle2d, IID_IVexNamedMembers,
       IID_IVexGraphicContainer});
}

HRESULT Rectangle::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexRectangleElement>(this, IID_IVexRectangleElement, iid, out);
}

// The last side closes the outline: for index 3 the end is corner (3 + 1) % 4 = 0. The index must
// be from 0 to 3.
G2dLine Rectangle::SideLine(int index) const {
  auto corners = Corners(Record());
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &corners[index], &corners[(index + 1) % 4], &status);
  return line;
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Rectangle::ComputeRange() const {
  Extent2d range;
  for (const tagGPosition2d& corner : Corners(Record())) range.Add(corner.x, corner.y);
  return range;
}

// A transform is accepted only if the two side directions stay perpendicular. Doubling x is fine
// at angle 0, but at 45 degrees the directions get a dot product of size 1.5 and the matrix is
// refused. The tolerance is scaled by both lengths, so the size of the matrix doesn't matter.
// Singular matrices go first, since a direction of length 0 would pass the test.
bool Rectangle::AcceptsTransform(const tagGMatrix2d& m) const {
  if (IsSingular(m)) return false;
  tagGPosition2d u = NumVector2dTransformed(UnitAt(Record().angle), m);
  tagGPosition2d v = NumVector2dTransformed(NumVector2dNormal(UnitAt(Record().angle)), m);
  return std::abs(NumVector2dDot(u, v)) <= NumZeroTolerance() * NumVector2dLength(u) * NumVector2dLength(v);
}

// Both sides are transformed as full-length vectors; the first gives the new width and angle. Any
// part of the second along the first is lost, so the result is a true image only for matrices that
// AcceptsTransform takes.
HRESULT Rectangle::TransformGeometry(const void* matrix3d) {
  tagGMatrix2d m = Matrix2dOf(matrix3d);
  tagGPosition2d u = NumVector2dTransformed(NumVector2dScale(UnitAt(Record().angle), Record().width), m);
  tagGPosition2d v =
      NumVector2dTransformed(NumVector2dScale(NumVector2dNormal(UnitAt(Record().angle)), Record().height), m);
  G2dRect rectangle{};
  rectangle.origin = NumPoint2dTransformed(Record().origin, m);
  rectangle.width = NumVector2dLength(u);
  rectangle.angle = std::atan2(u.y, u.x);
  // The height is measured along the new normal and keeps its sign, which is how a mirror image is
  // recorded: a 4 by 2 rectangle at angle 0 mirrored in the x axis keeps width 4 and angle 0 and
  // gets height -2.
  rectangle.height = NumVector2dDot(v, NumVector2dNormal(NumVector2dUnit(u)));
  return Assign(rectangle);
}

void Rectangle::WriteGeometry(JsonWriter& json) const {
  json.Key("angle").Value(Record().angle);
  json.Key("height").Value(Record().height);
  WritePoint(json.Key("origin"), Record().origin);
  json.Key("width").Value(Record().width);
}

std::string Rectangle::SvgShape(const std::string& strokeAttributes) const {
  auto c = Corners(Record());
  return SvgPath().MoveTo(c[0]).LineTo(c[1]).LineTo(c[2]).LineTo(c[3]).Close().Element(strokeAttributes);
}

bool Rectangle::KeyPointOf(const G2dRect& rectangle, LONG index, KeyPoint& point) {
  if (index < 0 || index > 7) return false;
  auto c = Corners(rectangle);
  // Indices 0 to 3 are the corners, 4 to 7 the midpoints of the sides. Index 7 lies between corner
  // 3 and corner (7 - 3) % 4 = 0.
  tagGPosition2d p = index < 4 ? c[index] : NumPointBetween(0.5, c[index - 4], c[(index - 3) % 4]);
  point = {p.x, p.y, 0.0, index < 4 ? kKeyPointEnd : kKeyPointOnCurve};
  return true;
}

// A corner moves the two sides that meet in it, a midpoint only its own side; the opposite sides
// stay where they are.
HRESULT Rectangle::MoveKeyPoint(LONG index, double x, double y) {
  // In the rectangle's frame the corners are (0, 0), (w, 0), (w, h), (0, h).
  tagGPosition2d u = UnitAt(Record().angle), v = NumVector2dNormal(u);
  tagGPosition2d d = NumVector2dBetween(Record().origin, NumVector2dMake(x, y));
  // The target is expressed along the rectangle's own axes, so the rest works alike at any angle.
  double du = NumVector2dDot(d, u), dv = NumVector2dDot(d, v);
  double u0 = 0.0, u1 = Record().width, v0 = 0.0, v1 = Record().height;
  bool movesU0 = index == 0 || index == 3 || index == 7, movesU1 = index == 1 || index == 2 || index == 5;
  bool movesV0 = index == 0 || index == 1 || index == 4, movesV1 = index == 2 || index == 3 || index == 6;
  if (movesU0) u0 = du;
  if (movesU1) u1 = du;
  if (movesV0) v0 = dv;
  if (movesV1) v1 = dv;
  G2dRect rectangle = Record();
  // Moving corner 0 of a 4 by 2 rectangle to (1, 0.5) in its frame shifts the origin there and
  // leaves 3 by 1.5, with corner 2 unmoved. Pulling a side past the opposite one makes a size
  // negative: index 1 at -1 gives width -1.
  rectangle.origin =
      NumPointPlusVector(Record().origin, NumPointPlusVector(NumVector2dScale(u, u0), NumVector2dScale(v, v0)));
  rectangle.width = u1 - u0;
  rectangle.height = v1 - v0;
  return Assign(rectangle);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Rectangle::Parameters() const {
  return {Record().origin.x, Record().origin.y, Record().width, Record().height, Record().angle};
}

// Computes a key point for trial values without changing the rectangle. The values must be exactly
// five.
bool Rectangle::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 5) return false;
  return KeyPointOf({NumVector2dMake(values[0], values[1]), values[2], values[3], values[4]}, index, point);
}

// Reads five entries without checking the count, so the caller must supply them.
HRESULT Rectangle::AssignParameters(const std::vector<double>& values) {
  return Assign({NumVector2dMake(values[0], values[1]), values[2], values[3], values[4]});
}

// ---- IVexRectangleGeometry ----------------------------------------------------------------

HRESULT Rectangle::GetRectangleWidth(double* width) { return GiveValue(Record().width, width); }

// The origin and angle stay, so the rectangle grows or shrinks at the side away from the origin.
HRESULT Rectangle::SetRectangleWidth(double width) {
  G2dRect rectangle = Record();
  rectangle.width = width;
  return Assign(rectangle);
}

// Sizes can be negative, so the lengths are added without their signs; GetRectangleWidth and
// GetHeight return them with the sign.
HRESULT Rectangle::GetPerimeter(double* length) {
  return GiveValue(2.0 * (std::fabs(Record().width) + std::fabs(Record().height)), length);
}

HRESULT Rectangle::GetArea(double* area) { return GiveValue(std::fabs(Record().width * Record().height), area); }

HRESULT Rectangle::GetHeight(double* height) { return GiveValue(Record().height, height); }

HRESULT Rectangle::SetHeight(double height) {
  G2dRect rectangle = Record();
  rectangle.height = height;
  return Assign(rectangle);
}

// Turns the rectangle about its origin corner, not about its centre.
HRESULT Rectangle::SetAngle(double angle) {
  G2dRect rectangle = Record();
  rectangle.angle = angle;
  return Assign(rectangle);
}

HRESULT Rectangle::GetAngle(double* angle) { return GiveValue(Record().angle, angle); }

HRESULT Rectangle::GetOrigin(double* x, double* y) { return PutPoint(Record().origin, x, y); }

HRESULT Rectangle::SetOrigin(double x, double y) {
  G2dRect rectangle = Record();
  rectangle.origin = NumVector2dMake(x, y);
  return Assign(rectangle);
}


// ---- Sides --------------------------------------------------------------------------------

RectangleSide* Rectangle::Side(int index) {
  // Made once and then reused, so repeated requests give the same object. sides_ keeps one
  // reference until the destructor; methods that hand a side out must add another for the caller.
  if (!sides_[index]) sides_[index] = new RectangleSide(this, index);
  return sides_[index];
}

// A side of another rectangle counts as a stranger and gives -1, even if its index would fit.
int Rectangle::SideIndexOf(IUnknown* member) {
  RectangleSide* side = RectangleSide::From(member);
  return side && side->Owner() == this ? side->Index() : -1;
}

HRESULT Rectangle::GetNamedMember(const tagVexSTRING* name, IUnknown** member) {
  if (!member) return E_POINTER;
  *member = nullptr;
  if (!name) return E_POINTER;
  int index = SideIndexOfName(name);
  // A name that fits no side isn't an error: the caller gets S_FALSE and a null member.
  if (index < 0) return S_FALSE;
  *member = Side(index)->Identity();
  (*member)->AddRef();
  return S_OK;
}

HRESULT Rectangle::GetNamedMemberCount(LONG* count) { return GetCount(count); }

HRESULT Rectangle::GetMemberName(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (index < 0 || index > 3) return E_INVALIDARG;
  *name = SysAllocString(Side(index)->Name().c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Rectangle::GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  int index = SideIndexOfName(name);
  // A null name ends here with S_FALSE, whereas the overload without an interface id returns
  // E_POINTER.
  if (index < 0) return S_FALSE;
  // QueryInterface adds the caller's reference itself, so there is no AddRef as in the other
  // overload.
  return Side(index)->QueryInterface(iid, out);
}

HRESULT Rectangle::GetCount(LONG* count) { return GiveValue(4, count); }

HRESULT Rectangle::Contains(IUnknown* member) { return SideIndexOf(member) >= 0 ? S_OK : S_FALSE; }

HRESULT Rectangle::EnumMembers(IEnumUnknown** out) {
  if (!out) return E_POINTER;
  std::vector<IUnknown*> sides;
  // Asking for each side creates those that don't exist yet. The list itself adds no references.
  for (int i = 0; i < 4; ++i) sides.push_back(Side(i)->Identity());
  *out = com::UnknownEnum::Create(sides);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Rectangle::GetMember(LONG index, IUnknown** member) {
  if (!member) return E_POINTER;
  *member = nullptr;
  if (index < 0 || index > 3) return E_INVALIDARG;
  *member = Side(index)->Identity();
  (*member)->AddRef();
  return S_OK;
}

// For a member that isn't a side of this rectangle, index is set to -1 along with S_FALSE.
HRESULT Rectangle::IndexOf(IUnknown* member, LONG* index) {
  if (!index) return E_POINTER;
  *index = SideIndexOf(member);
  return *index >= 0 ? S_OK : S_FALSE;
}

}  // namespace drawcore
