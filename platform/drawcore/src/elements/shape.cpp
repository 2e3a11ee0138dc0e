/*
 * Holds what the shape kinds have in common: matrix tests, interface lookup, key points and
 * parameter checks. Key-point reads and moves, whichever overload they enter by, are offered to
 * the running command's callback first and fall back to the shape's own points. A flag marks the
 * time in which the command is answering, so a call it makes back into the shape reaches the
 * shape's own points instead of recursing. Transforms and parameter values are checked here before
 * the kind-specific methods change anything.
 */
#include "drawcore/elements/shape.h"

#include <algorithm>
#include <cmath>

#include "com/bstr.h"
#include "key_point_out.h"
#include "out_values.h"
#include "shape_tear_off.h"

namespace drawcore {

namespace {

// Marks a call from the command's key-point interface for as long as it runs.
class AnsweringCommand {
 public:
  explicit AnsweringCommand(bool& flag) : flag_(flag) { flag_ = true; }
  ~AnsweringCommand() { flag_ = false; }

 private:
  bool& flag_;
};

// The indices under which the command is asked for key point index: the index itself,
// then, for one of the element's own key points, the index past the element's count.
std::vector<LONG> CommandIndices(LONG index, LONG count) {
  if (index >= 0 && index < count) return {index, index + count};
  return {index};
}

}  // namespace

// Keeps the x and y parts of a 3D transform that stores its translation in the fourth row: t->m[3]
// becomes m.m[2]. The z row and column are dropped.
tagGMatrix2d Shape::Matrix2dOf(const void* matrix3d) {
  const auto* t = static_cast<const tagGTransform3d*>(matrix3d);
  tagGMatrix2d m{};
  m.m[0][0] = t->m[0][0];
  m.m[0][1] = t->m[0][1];
  m.m[1][0] = t->m[1][0];
  m.m[1][1] = t->m[1][1];
  m.m[2][0] = t->m[3][0];
  m.m[2][1] = t->m[3][1];
  return m;
}

bool Shape::IsSingular(const tagGMatrix2d& m) {
  double scale = std::max({std::abs(m.m[0][0]), std::abs(m.m[0][1]), std::abs(m.m[1][0]), std::abs(m.m[1][1])});
  double det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
  // The determinant is compared with the square of the largest entry, so a uniformly tiny matrix
  // is not mistaken for a singular one: scaling by 0.001 gives 1e-6 against a limit of 1e-18. The
  // negated comparison also catches a scale that is NaN.
  return !(scale > 0.0) || !std::isfinite(det) || std::abs(det) <= 1e-12 * scale * scale;
}

// True when both rows have the same length and are perpendicular, so circles stay circles. Rows
// (0, 2) and (-2, 0) give xx = yy = 4 and xy = 0 and pass; scaling x by 2 alone gives 4 against 1
// and fails. Mirrored matrices pass too, because the determinant's sign is not tested.
bool Shape::IsSimilarity(const tagGMatrix2d& m) {
  if (IsSingular(m)) return false;
  double xx = m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1];
  double yy = m.m[1][0] * m.m[1][0] + m.m[1][1] * m.m[1][1];
  double xy = m.m[0][0] * m.m[1][0] + m.m[0][1] * m.m[1][1];
  double tolerance = NumZeroTolerance() * std::max(xx, yy);
  return std::abs(xx - yy) <= tolerance && std::abs(xy) <= tolerance;
}

void* Shape::KindInterface(REFIID iid) {
  if (iid == IID_IVexGeometry2d) {
    // Only a shape with a curve record answers it (the record itself is not kept).
    tagGCurve2d record;
    unsigned char kind = 0;
    if (CurveRecord(record, kind)) return static_cast<IVexGeometry2d*>(this);
  }
  return ShapeInterface(iid);
}

HRESULT Shape::KindTearOff(REFIID iid, void** out) {
  // Trimming and extending are offered only while the shape says it supports them; key-point
  // editing has no such condition.
  if ((iid == IID_IVexTrimmable && Trimmable()) || (iid == IID_IVexExtendable && Extendable()) ||
      iid == IID_IVexKeypointEdit)
    return MakeShapeTearOff(this, iid, out);
  return KindElementTearOff(iid, out);
}

HRESULT Shape::Transform(const void* matrix3d, LONG flags) {
  if (!matrix3d) return E_POINTER;
  if (!AcceptsTransform(Matrix2dOf(matrix3d))) return E_INVALIDARG;
  return TransformGeometry(matrix3d);  // each kind records and announces its own change
}

// ---- Key points ---------------------------------------------------------------------------

bool Shape::CommandKeyPoint(LONG index, KeyPoint& point) {
  IVexKeypointEdit* command = KeyPointCallback();
  if (!command || CommandAnswering()) return false;
  // The extra reference keeps the command alive through its own calls, even if it is taken off the
  // shape meanwhile.
  command->AddRef();
  bool answered = false;
  {
    AnsweringCommand running(CommandAnsweringFlag());
    // With 4 own key points, index 1 is asked as 1 and then as 5, while index 6 is asked only as
    // 6. The first success ends the search.
    for (LONG asked : CommandIndices(index, KeyPointCount())) {
      tagGPosition position{};
      // This type stands if the command succeeds without writing one.
      LONG type = kKeyPointCommand;
      if (SUCCEEDED(command->GetKeyPoint(asked, &position, &type, 0))) {
        point = {position.x, position.y, position.z, type};
        answered = true;
        break;
      }
    }
  }
  command->Release();
  return answered;
}

bool Shape::MoveCommandKeyPoint(LONG index, double x, double y, double z) {
  IVexKeypointEdit* command = KeyPointCallback();
  if (!command || CommandAnswering()) return false;
  command->AddRef();
  bool moved = false;
  {
    AnsweringCommand running(CommandAnsweringFlag());
    tagGPosition position{x, y, z};
    for (LONG asked : CommandIndices(index, KeyPointCount())) {
      if (SUCCEEDED(command->SetKeyPoint(asked, &position))) {
        moved = true;
        break;
      }
    }
  }
  command->Release();
  return moved;
}

bool Shape::ResolveKeyPoint(LONG index, KeyPoint& point) {
  return CommandKeyPoint(index, point) || KeyPointAt(index, point);
}

HRESULT Shape::MoveResolved(LONG index, double x, double y, double z) {
  // Checked before the command is asked, so neither it nor the shape receives a non-finite x or y.
  // The z value goes to the command only, since MoveKeyPoint is planar.
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  if (MoveCommandKeyPoint(index, x, y, z)) return S_OK;
  // The range is tested after the command has declined, because a command may accept indices
  // beyond the shape's own count.
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  return MoveKeyPoint(index, x, y);
}

HRESULT Shape::GetKeyPointCount(LONG* count) { return GiveValue(KeyPointCount(), count); }

HRESULT Shape::GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) {
  if (out) *out = nullptr;
  return PutKeyPoint([&](KeyPoint& point) { return ResolveKeyPoint(index, point); }, x, y, z, type);
}

HRESULT Shape::SetKeyPoint(LONG index, double x, double y, double z) { return MoveResolved(index, x, y, z); }

HRESULT Shape::GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) {
  return PutKeyPoint([&](KeyPoint& point) { return ResolveKeyPoint(index, point); }, position, type);
}

HRESULT Shape::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (!position) return E_POINTER;
  return MoveResolved(index, position->x, position->y, position->z);
}

HRESULT Shape::GetKeyPointName(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  std::string label = KeyPointLabel(index);
  // Each char is widened by itself, so labels have to be plain ASCII.
  std::wstring wide(label.begin(), label.end());
  *name = SysAllocString(wide.c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}

// ---- Parameters ---------------------------------------------------------------------------

std::string Shape::ParameterName(size_t index) const {
  std::vector<std::string> names = ParameterNames();
  return index < names.size() ? names[index] : std::string();
}

HRESULT Shape::SetParameters(const std::vector<double>& values) {
  if (values.size() != ParameterCount()) return E_INVALIDARG;
  // All values are tested before any is assigned, so one bad number leaves the shape unchanged.
  for (double value : values)
    if (!std::isfinite(value)) return E_INVALIDARG;
  return AssignParameters(values);
}

}  // namespace drawcore
