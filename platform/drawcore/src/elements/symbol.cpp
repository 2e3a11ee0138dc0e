#include "drawcore/elements/symbol.h"

#include <cmath>
#include <cstring>

#include "com/runtime.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/shape.h"
#include "geometry_json.h"
#include "svg_path.h"

namespace drawcore {

namespace {

bool FinitePoint(const tagGPosition2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

tagGPosition2d Plus(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x + b.x, a.y + b.y}; }

tagGPosition2d Minus(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x - b.x, a.y - b.y}; }

// A task-allocated copy for the caller to free; null for an empty text.
LPOLESTR TaskCopy(const std::wstring& text) {
  if (text.empty()) return nullptr;
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
  if (copy) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

}  // namespace

Symbol* Symbol::Create(const tagGPosition2d& origin, const std::vector<tagGPosition2d>& points, double size) {
  if (!FinitePoint(origin) || !std::isfinite(size) || size < 0) return nullptr;
  std::vector<tagGPosition2d> offsets;
  for (const tagGPosition2d& point : points) {
    if (!FinitePoint(point)) return nullptr;
    offsets.push_back(Minus(point, origin));
  }
  return new Symbol(origin, std::move(offsets), size);
}

Symbol::Symbol(const Symbol* source)
    : Element(source),
      origin_(source->origin_),
      offsets_(source->offsets_),
      size_(source->size_),
      rightClick_(source->rightClick_) {}

const CLSID& Symbol::ClassId() const { return CLSID_Symbol; }

tagGPosition2d Symbol::PointAt(size_t index) const { return Plus(origin_, offsets_.at(index)); }

void* Symbol::KindInterface(REFIID iid) {
  if (iid == IID_IVexSymbol) return static_cast<IVexSymbol*>(this);
  if (iid == IID_IVexSymbolProperties) return static_cast<IVexSymbolProperties*>(this);
  if (iid == IID_IVexCommandInfo) return static_cast<IVexCommandInfo*>(this);
  return nullptr;
}

Extent2d Symbol::ComputeRange() const {
  Extent2d range;
  range.Add(origin_.x - size_, origin_.y - size_);
  range.Add(origin_.x + size_, origin_.y + size_);
  for (size_t i = 0; i < offsets_.size(); ++i) range.Add(PointAt(i).x, PointAt(i).y);
  return range;
}

HRESULT Symbol::TransformGeometry(const void* matrix3d) {
  const tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  return Modify([&] {
    const tagGPosition2d origin = NumPoint2dTransformed(origin_, m);
    for (size_t i = 0; i < offsets_.size(); ++i) offsets_[i] = Minus(NumPoint2dTransformed(PointAt(i), m), origin);
    origin_ = origin;
    return S_OK;
  });
}

std::any Symbol::SaveGeometry() const { return Geometry{origin_, offsets_}; }

void Symbol::RestoreGeometry(const std::any& state) {
  const Geometry& geometry = std::any_cast<const Geometry&>(state);
  origin_ = geometry.origin;
  offsets_ = geometry.offsets;
}

void Symbol::WriteGeometry(JsonWriter& json) const {
  WritePoint(json.Key("origin"), origin_);
  json.Key("points").BeginArray();
  for (size_t i = 0; i < offsets_.size(); ++i) WritePoint(json, PointAt(i));
  json.EndArray();
  json.Key("size").Value(size_);
}

std::string Symbol::SvgShape(const std::string& strokeAttributes) const {
  SvgPath path;
  path.MoveTo({origin_.x - size_, origin_.y - size_})
      .LineTo({origin_.x + size_, origin_.y - size_})
      .LineTo({origin_.x + size_, origin_.y + size_})
      .LineTo({origin_.x - size_, origin_.y + size_})
      .Close();
  for (size_t i = 0; i < offsets_.size(); ++i) path.MoveTo(origin_).LineTo(PointAt(i));
  return path.Element(strokeAttributes);
}

bool Symbol::KeyPointAt(LONG index, KeyPoint& point) const {
  if (index < 0 || index >= KeyPointCount()) return false;
  const tagGPosition2d at = index == 0 ? origin_ : PointAt(static_cast<size_t>(index - 1));
  point = {at.x, at.y, 0.0, index == 0 ? kKeyPointCenter : kKeyPointEnd};
  return true;
}

HRESULT Symbol::MoveKeyPoint(LONG index, double x, double y) {
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  return Modify([&] {
    if (index == 0) origin_ = {x, y};
    else offsets_[static_cast<size_t>(index - 1)] = Minus({x, y}, origin_);
    return S_OK;
  });
}

HRESULT Symbol::GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                           LPOLESTR* arguments) {
  if (kind) *kind = -1;
  if (clsid) *clsid = CLSID{};
  for (LPOLESTR* text : {library, macro, arguments})
    if (text) *text = nullptr;
  if (usage != 2) return E_FAIL;
  if (kind) *kind = rightClick_.kind;
  if (clsid) *clsid = rightClick_.clsid;
  if (library) *library = TaskCopy(rightClick_.library);
  if (macro) *macro = TaskCopy(rightClick_.macro);
  if (arguments) *arguments = TaskCopy(rightClick_.arguments);
  return S_OK;
}

}  // namespace drawcore

namespace drawcore {

bool Symbol::WriteContent(ContentWriter& out) const {
  out.Point(origin_);
  out.Points(offsets_);
  out.F64(size_);
  out.I32(rightClick_.kind);
  out.Record(rightClick_.clsid);
  out.Text(rightClick_.library);
  out.Text(rightClick_.macro);
  out.Text(rightClick_.arguments);
  return true;
}

Symbol* Symbol::ReadContent(ContentReader& in) {
  tagGPosition2d origin = in.Point();
  std::vector<tagGPosition2d> offsets = in.Points();
  double size = in.F64();
  Command command;
  command.kind = in.I32();
  command.clsid = in.Record<CLSID>();
  command.library = in.Text();
  command.macro = in.Text();
  command.arguments = in.Text();
  bool finite = FinitePoint(origin) && std::isfinite(size) && size >= 0;
  for (const tagGPosition2d& offset : offsets) finite = finite && FinitePoint(offset);
  if (in.Failed() || !finite || command.kind < -1 || command.kind > 2) return nullptr;
  auto* symbol = new Symbol(origin, std::move(offsets), size);
  symbol->rightClick_ = std::move(command);
  return symbol;
}

}  // namespace drawcore
