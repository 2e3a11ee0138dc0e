/*
 * Implements a placed symbol: an origin, points stored as unscaled offsets from it, a size, a
 * right-click command and a block of settings. The scale is applied when a point is read, so the
 * range, picture, key points and JSON all follow a scale change, and code that stores a point
 * divides the scale out again. Setters pass their change to EditSettings, and whole blocks enter
 * through SetSettings. Parameters and representations are optional and decide which interfaces the
 * symbol answers. WriteContent and ReadContent must keep the same field order.
 */
#include "drawcore/elements/symbol.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "com/bstr.h"
#include "com/interface_among.h"
#include "com/runtime.h"
#include "com/simple_object.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/shape.h"
#include "drawcore/parameter_contents.h"
#include "../core/variant_enum.h"
#include "geometry_json.h"
#include "out_values.h"
#include "svg_path.h"
#include "resfile/utf8.h"
#include "win/host.h"

namespace drawcore {

namespace {

bool FinitePoint(const tagGPosition2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

tagGPosition2d Plus(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x + b.x, a.y + b.y}; }

tagGPosition2d Minus(const tagGPosition2d& a, const tagGPosition2d& b) { return {a.x - b.x, a.y - b.y}; }

// A task-allocated copy for the caller to free; null for an empty text.
LPOLESTR TaskCopy(const std::wstring& text) {
  if (text.empty()) return nullptr;
  // The extra character is the terminator, which c_str provides, so the copy needs no separate
  // step to end the text.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
  if (copy) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

}  // namespace

// Points arrive in model coordinates and are stored relative to the origin: origin (10, 5) and
// point (13, 9) give the offset (3, 4). One non-finite value or a negative size gives null instead
// of a symbol, while a size of zero and an empty point list are accepted.
Symbol* Symbol::Create(const tagGPosition2d& origin, const std::vector<tagGPosition2d>& points, double size) {
  if (!FinitePoint(origin) || !std::isfinite(size) || size < 0) return nullptr;
  std::vector<tagGPosition2d> offsets;
  for (const tagGPosition2d& point : points) {
    if (!FinitePoint(point)) return nullptr;
    offsets.push_back(Minus(point, origin));
  }
  return new Symbol(origin, std::move(offsets), size);
}

// The copy lists its members by hand, so a new member of Symbol has to be added here or duplicates
// will lose it.
Symbol::Symbol(const Symbol* source)
    : Element(source),
      origin_(source->origin_),
      offsets_(source->offsets_),
      size_(source->size_),
      rightClick_(source->rightClick_),
      settings_(source->settings_) {}

const CLSID& Symbol::ClassId() const { return CLSID_Symbol; }

// An offset (3, 4) at scale 2 answers (6, 8). An index out of range throws from at(), so callers
// check it first or loop over offsets_.
tagGPosition2d Symbol::ScaledOffset(size_t index) const {
  const tagGPosition2d& offset = offsets_.at(index);
  return {offset.x * settings_.scale, offset.y * settings_.scale};
}

tagGPosition2d Symbol::PointAt(size_t index) const { return Plus(origin_, ScaledOffset(index)); }

// Most interfaces are answered for every symbol, but the last two depend on the current settings.
// Changing the settings can therefore change what a later query finds.
void* Symbol::KindInterface(REFIID iid) {
  if (void* found = com::InterfaceAmong<IVexSymbol, IVexSymbolProperties, IVexCommandInfo, IVexSymbolLink,
                                        IVexSymbolScale, IVexSymbolScaleFactor, IVexSymbolInstance,
                                        IVexSymbolDisplayOption, IVexSymbolParameters, IVexRelatedObjects>(
          this, iid,
          {IID_IVexSymbol, IID_IVexSymbolProperties, IID_IVexCommandInfo, IID_IVexSymbolLink, IID_IVexSymbolScale,
           IID_IVexSymbolScaleFactor, IID_IVexSymbolInstance, IID_IVexSymbolDisplayOption, IID_IVexSymbolParameters,
           IID_IVexRelatedObjects}))
    return found;
  // The same condition decides whether GetDescription answers and whether WriteParametersJson
  // writes anything, so the three should be changed together.
  const bool parametric = !settings_.parameters.empty() || !settings_.representations.empty();
  if (iid == IID_IVexParameterDescription && parametric) return static_cast<IVexParameterDescription*>(this);
  if (iid == IID_IVexParameterDrivers && !DrivenParameters().empty()) return static_cast<IVexParameterDrivers*>(this);
  return nullptr;
}

Extent2d Symbol::ComputeRange() const {
  Extent2d range;
  // The size is half the side of the square: size 2 at scale 1.5 spans 3 on each side of the
  // origin, 6 in all. SvgShape draws the same square.
  const double half = size_ * settings_.scale;
  range.Add(origin_.x - half, origin_.y - half);
  range.Add(origin_.x + half, origin_.y + half);
  for (size_t i = 0; i < offsets_.size(); ++i) range.Add(PointAt(i).x, PointAt(i).y);
  return range;
}

// Moves the origin and points by the matrix and stores the points as offsets again. The scale
// setting is left alone, so scaling in the matrix ends up in the offsets.
HRESULT Symbol::TransformGeometry(const void* matrix3d) {
  const tagGMatrix2d m = Shape::Matrix2dOf(matrix3d);
  return Modify([&] {
    // The new origin is held in a local until the loop ends, because PointAt still adds the old
    // origin_ to each offset.
    const tagGPosition2d origin = NumPoint2dTransformed(origin_, m);
    for (size_t i = 0; i < offsets_.size(); ++i) {
      const tagGPosition2d moved = Minus(NumPoint2dTransformed(PointAt(i), m), origin);
      // PointAt multiplies by the scale, so it is divided out here. At scale 2 a moved difference
      // of (6, 8) is stored as (3, 4). This relies on the scale being above zero, which
      // ValidSymbolSettings demands.
      offsets_[i] = {moved.x / settings_.scale, moved.y / settings_.scale};
    }
    origin_ = origin;
    return S_OK;
  });
}

// The settings are saved with the offsets because the offsets give the right points only together
// with the scale they were stored under. RestoreGeometry must be given exactly this type, or
// any_cast throws.
std::any Symbol::SaveGeometry() const { return Geometry{origin_, offsets_, settings_}; }

void Symbol::RestoreGeometry(const std::any& state) {
  const Geometry& geometry = std::any_cast<const Geometry&>(state);
  origin_ = geometry.origin;
  offsets_ = geometry.offsets;
  settings_ = geometry.settings;
}

void Symbol::WriteGeometry(JsonWriter& json) const {
  json.Key("displayOption").Value(settings_.displayOption);
  json.Key("file").Value(resfile::WideToUtf8Lossy(settings_.path));
  json.Key("kindFlags").Value(static_cast<int>(settings_.kindFlags));
  json.Key("linkKind").Value(static_cast<int>(settings_.linkKind));
  json.Key("option").Value(settings_.option);
  WritePoint(json.Key("origin"), origin_);
  json.Key("placementValue").Value(settings_.placementValue);
  json.Key("points").BeginArray();
  // Points are written in model coordinates with the scale applied, unlike WriteContent, which
  // stores the raw offsets.
  for (size_t i = 0; i < offsets_.size(); ++i) WritePoint(json, PointAt(i));
  json.EndArray();
  json.Key("scale").Value(settings_.scale);
  json.Key("scaleLocked").Value(settings_.scaleLocked);
  json.Key("size").Value(size_);
  json.Key("updateChoice").Value(static_cast<int>(settings_.updateChoice));
  WriteParametersJson(json);
}

// Only a parametric symbol writes its parameters and representation.
void Symbol::WriteParametersJson(JsonWriter& json) const {
  if (settings_.parameters.empty() && settings_.representations.empty()) return;
  json.Key("parameters").BeginArray();
  for (const Parameter& p : settings_.parameters) {
    json.BeginObject().Key("name").Value(resfile::WideToUtf8Lossy(p.name));
    // A unit type of zero or more marks a number with a unit, and a negative one marks a text.
    // Only the member that applies is written.
    if (p.unitType >= 0) json.Key("unitType").Value(static_cast<int>(p.unitType)).Key("value").Value(p.value);
    else json.Key("text").Value(resfile::WideToUtf8Lossy(p.text));
    json.EndObject();
  }
  json.EndArray();
  json.Key("representation").Value(static_cast<int>(settings_.representation));
}

std::string Symbol::SvgShape(const std::string& strokeAttributes) const {
  SvgPath path;
  const double half = size_ * settings_.scale;
  path.MoveTo({origin_.x - half, origin_.y - half})
      .LineTo({origin_.x + half, origin_.y - half})
      .LineTo({origin_.x + half, origin_.y + half})
      .LineTo({origin_.x - half, origin_.y + half})
      .Close();
  // Each point is joined to the origin by its own line, and the move before it starts a new
  // subpath so that the lines are not chained.
  for (size_t i = 0; i < offsets_.size(); ++i) path.MoveTo(origin_).LineTo(PointAt(i));
  return path.Element(strokeAttributes);
}

// Key point 0 is the origin and key point n is offsets_[n - 1]. MoveKeyPoint uses the same
// numbering.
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
    // Moving the origin carries the whole symbol along, since the points are offsets from it.
    if (index == 0) origin_ = {x, y};
    else {
      // Only this point moves. With origin (10, 10) and scale 2, dragging it to (16, 10) gives the
      // difference (6, 0) and stores (3, 0).
      const tagGPosition2d offset = Minus({x, y}, origin_);
      offsets_[static_cast<size_t>(index - 1)] = {offset.x / settings_.scale, offset.y / settings_.scale};
    }
    return S_OK;
  });
}

// Each output may be null and is then skipped. The texts returned are separate task allocations
// that the caller frees, and an empty text comes back as null.
HRESULT Symbol::GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                           LPOLESTR* arguments) {
  // All outputs get their empty values before the usage is checked, so a caller that fails here
  // does not read or free stale pointers.
  if (kind) *kind = -1;
  if (clsid) *clsid = CLSID{};
  for (LPOLESTR* text : {library, macro, arguments})
    if (text) *text = nullptr;
  // The right-click command is the single command a symbol holds, and it is answered for usage 2
  // alone.
  if (usage != 2) return E_FAIL;
  if (kind) *kind = rightClick_.kind;
  if (clsid) *clsid = rightClick_.clsid;
  if (library) *library = TaskCopy(rightClick_.library);
  if (macro) *macro = TaskCopy(rightClick_.macro);
  if (arguments) *arguments = TaskCopy(rightClick_.arguments);
  return S_OK;
}

namespace {

// The scale must be above zero because stored offsets are divided by it. SetSettings and
// ReadSettings share this check, so a file cannot bring in a block that SetSettings would refuse.
// Link kind 2 lies inside the accepted range of 0 to 4 but is refused.
bool ValidSymbolSettings(const Symbol::Settings& s) {
  const bool linkKind = s.linkKind == 0 || s.linkKind == 1 || s.linkKind == 3 || s.linkKind == 4;
  return std::isfinite(s.scale) && s.scale > 0 && linkKind && s.updateChoice >= 0 && s.updateChoice <= 2 &&
         std::isfinite(s.placementValue);
}

HRESULT SymbolAnswerText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

// VARIANT_TRUE is -1, not 1, so a plain cast of a bool would give a value that fails a comparison
// with it.
VARIANT_BOOL SymbolVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

HRESULT Symbol::SetSettings(const Settings& settings) {
  if (!ValidSymbolSettings(settings)) return E_INVALIDARG;
  // Setting equal values succeeds without entering Modify, so it does not count as a change.
  if (settings == settings_) return S_OK;
  return Modify([&] {
    settings_ = settings;
    return S_OK;
  });
}

HRESULT Symbol::GetGraphicFlags(BYTE* flags) { return GiveValue(settings_.kindFlags, flags); }

// The caller's array must have room for three doubles. The symbol is flat, so the third is zero.
HRESULT Symbol::GetOrigin(double* position) {
  if (!position) return E_POINTER;
  position[0] = origin_.x;
  position[1] = origin_.y;
  position[2] = 0.0;
  return S_OK;
}

HRESULT Symbol::GetLayer(BSTR* layer) { return KindGetLayer(layer); }
HRESULT Symbol::SetLayer(LPCOLESTR layer) { return KindSetLayer(layer); }
HRESULT Symbol::GetOption(VARIANT_BOOL* option) { return GiveValue(SymbolVariantBool(settings_.option), option); }
HRESULT Symbol::SetOption(VARIANT_BOOL option) {
  // Compared with VARIANT_FALSE rather than VARIANT_TRUE, so callers that pass 1 for true are
  // understood as well.
  return EditSettings([&](Settings& s) { s.option = option != VARIANT_FALSE; });
}

HRESULT Symbol::GetPath(BSTR* path) { return SymbolAnswerText(settings_.path, path); }
HRESULT Symbol::GetLinkKind(LONG* kind) { return GiveValue(settings_.linkKind, kind); }
HRESULT Symbol::SetLinkKind(LONG kind) {
  return EditSettings([&](Settings& s) { s.linkKind = kind; });
}
HRESULT Symbol::GetUpdateChoice(LONG* index) { return GiveValue(settings_.updateChoice, index); }
HRESULT Symbol::SetUpdateChoice(LONG index) {
  return EditSettings([&](Settings& s) { s.updateChoice = index; });
}

// Nothing is carried out here: the verb is appended to the host's events with the symbol's id, and
// the answer is S_OK whatever its number.
HRESULT Symbol::RunVerb(LONG verb) {
  win::Event event;
  event.type = "symbolVerb";
  event.textId = Id();
  event.answer = verb;
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT Symbol::GetScale(double* scale) { return GiveValue(settings_.scale, scale); }
HRESULT Symbol::SetScale(double scale) {
  // The lock stops this setter, but not SetScaleLock, so a locked scale can be unlocked again.
  if (settings_.scaleLocked) return E_ACCESSDENIED;
  return EditSettings([&](Settings& s) { s.scale = scale; });
}

HRESULT Symbol::GetPlacementValue(double* value) { return GiveValue(settings_.placementValue, value); }
HRESULT Symbol::SetPlacementValue(double value) {
  return EditSettings([&](Settings& s) { s.placementValue = value; });
}
HRESULT Symbol::GetScaleLock(VARIANT_BOOL* locked) {
  return GiveValue(SymbolVariantBool(settings_.scaleLocked), locked);
}
HRESULT Symbol::SetScaleLock(VARIANT_BOOL locked) {
  return EditSettings([&](Settings& s) { s.scaleLocked = locked != VARIANT_FALSE; });
}
HRESULT Symbol::GetReadOnly(VARIANT_BOOL* readOnly) {
  return GiveValue(SymbolVariantBool(settings_.readOnly), readOnly);
}

HRESULT Symbol::GetDisplayOption(BOOL* option) { return GiveValue(settings_.displayOption ? TRUE : FALSE, option); }
HRESULT Symbol::SetDisplayOption(BOOL option) {
  return EditSettings([&](Settings& s) { s.displayOption = option != FALSE; });
}

// Both outputs are optional, so a caller can ask for the representation alone by passing null
// contents. A symbol without parameters answers S_OK with a null enumerator, which callers must
// expect.
HRESULT Symbol::GetContents(IVexEnumParameterContent** contents, USHORT* representation, LONG) {
  if (representation) *representation = settings_.representation;
  if (!contents) return S_OK;
  *contents = nullptr;
  if (settings_.parameters.empty()) return S_OK;
  std::vector<VexParameterContent> current(settings_.parameters.size());
  for (size_t i = 0; i < current.size(); ++i) {
    const Parameter& parameter = settings_.parameters[i];
    if (parameter.unitType >= 0) current[i].SetUomValue(parameter.unitType, parameter.value);
    else current[i].SetString(parameter.text.c_str());
  }
  return CInputParameterContents::Create(static_cast<LONG>(current.size()), current.data(), contents, 0);
}

// Takes new parameter values by position, in the order GetContents lists them. Everything is
// checked before the edit begins, so one bad item leaves all parameters and the representation
// unchanged.
HRESULT Symbol::Apply(IVexEnumParameterContent* contents, USHORT representation, IUnknown*) {
  std::vector<VexParameterContent> given;
  if (!DrainParameterContents(contents, given)) return E_INVALIDARG;
  // Given contents must cover all parameters, which also keeps the index into settings_.parameters
  // in range in the loops below.
  if (contents && given.size() != settings_.parameters.size()) return E_INVALIDARG;
  const auto& listed = settings_.representations;
  // A symbol that lists no representations accepts only 0. Otherwise the number must be one of the
  // listed ids.
  const bool known = listed.empty() ? representation == 0
                                    : std::any_of(listed.begin(), listed.end(),
                                                  [&](const Representation& r) { return r.id == representation; });
  if (!known) return E_INVALIDARG;
  for (size_t i = 0; i < given.size(); ++i) {
    const bool uom = settings_.parameters[i].unitType >= 0;
    // A value must keep its parameter's kind and unit type: a text cannot replace a number, and a
    // number in another unit is refused, not converted.
    if (given[i].IsUomValue() != uom || (uom && (given[i].UnitType() != settings_.parameters[i].unitType ||
                                                 !std::isfinite(given[i].Value()))))
      return E_INVALIDARG;
  }
  return EditSettings([&](Settings& s) {
    s.representation = representation;
    for (size_t i = 0; i < given.size(); ++i) {
      if (given[i].IsUomValue()) s.parameters[i].value = given[i].Value();
      else s.parameters[i].text = given[i].Text();
    }
  });
}

HRESULT Symbol::GetDescription(IUnknown** description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  if (settings_.parameters.empty() && settings_.representations.empty()) return E_NOTIMPL;
  // The description is the symbol itself under another interface, so the caller gets a reference
  // to release, not a new object.
  return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(description));
}

// Names come in parameter order, so the position of a name is also the index that IsShown takes.
HRESULT Symbol::EnumNames(IEnumVARIANT** names) {
  if (!names) return E_POINTER;
  std::vector<VARIANT> values;
  for (const Parameter& parameter : settings_.parameters) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(parameter.name.c_str());
    values.push_back(value);
  }
  *names = VariantEnum::Create(values);
  ClearAll(values);
  return S_OK;
}

namespace {

// Walks its own copy of the list, so later changes to the symbol's settings do not disturb an
// enumeration under way.
class SymbolRepresentationEnum final : public com::SimpleObject<IVexEnumRepresentation> {
 public:
  explicit SymbolRepresentationEnum(std::vector<Symbol::Representation> items)
      : SimpleObject(IID_IVexEnumRepresentation), items_(std::move(items)) {}
  HRESULT Next(ULONG count, USHORT* id, BSTR* name, ULONG* fetched) override {
    if ((!id || !name) && count > 0) return E_POINTER;
    ULONG given = 0;
    // The cursor stays between calls. With three items and a count of 2, the first call gives two
    // and S_OK, the second gives one and S_FALSE. The caller owns the name strings.
    for (; given < count && cursor_ < items_.size(); ++given, ++cursor_) {
      id[given] = items_[cursor_].id;
      name[given] = SysAllocString(items_[cursor_].name.c_str());
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<Symbol::Representation> items_;
  size_t cursor_ = 0;
};

}  // namespace

HRESULT Symbol::EnumRepresentations(IVexEnumRepresentation** representations) {
  if (!representations) return E_POINTER;
  *representations = new SymbolRepresentationEnum(settings_.representations);
  return S_OK;
}

// The answer is in the result code: S_OK for shown, S_FALSE for hidden. Both pass SUCCEEDED, so
// callers must compare with S_OK.
HRESULT Symbol::IsShown(LONG parameter) {
  if (parameter < 0 || static_cast<size_t>(parameter) >= settings_.parameters.size()) return E_INVALIDARG;
  return settings_.parameters[static_cast<size_t>(parameter)].shown ? S_OK : S_FALSE;
}

// Collects the indices of the driven parameters anew on each call. If parameters 1 and 3 of four
// are driven the result is {1, 3}, and GetCount and GetItem work on positions in that list.
std::vector<LONG> Symbol::DrivenParameters() const {
  std::vector<LONG> driven;
  for (size_t i = 0; i < settings_.parameters.size(); ++i)
    if (settings_.parameters[i].driven) driven.push_back(static_cast<LONG>(i));
  return driven;
}

HRESULT Symbol::GetRelated(IUnknown** related, REFGUID relation) {
  if (!related) return E_POINTER;
  *related = nullptr;
  if (relation != VexDriverRelationId) return E_INVALIDARG;
  // Checked before the query because KindInterface refuses the drivers interface when nothing is
  // driven. Having none is thus reported as S_FALSE, not as a failure.
  if (DrivenParameters().empty()) return S_FALSE;
  return QueryInterface(IID_IVexParameterDrivers, reinterpret_cast<void**>(related));
}

HRESULT Symbol::GetCount(USHORT* count) { return GiveValue(static_cast<USHORT>(DrivenParameters().size()), count); }

// The index counts driven parameters, while the answer in *parameter counts all of them: with {1,
// 3} driven, index 1 answers 3. The item is the symbol itself, asked for the interface the caller
// names.
HRESULT Symbol::GetItem(LONG index, REFIID iid, void** item, LONG* parameter) {
  if (!item || !parameter) return E_POINTER;
  *item = nullptr;
  const std::vector<LONG> driven = DrivenParameters();
  if (index < 0 || static_cast<size_t>(index) >= driven.size()) return E_INVALIDARG;
  *parameter = driven[static_cast<size_t>(index)];
  return QueryInterface(iid, item);
}

}  // namespace drawcore

namespace drawcore {

// ReadContent reads these fields back in this order without names or tags, so a field added or
// moved here must change there too. The settings come last because a reader may find the content
// ending before them.
bool Symbol::WriteContent(ContentWriter& out) const {
  out.Point(origin_);
  out.Points(offsets_);
  out.F64(size_);
  out.I32(rightClick_.kind);
  out.Record(rightClick_.clsid);
  out.Text(rightClick_.library);
  out.Text(rightClick_.macro);
  out.Text(rightClick_.arguments);
  WriteSettings(out);
  return true;
}

void Symbol::WriteSettings(ContentWriter& out) const {
  out.U8(settings_.kindFlags);
  out.Text(settings_.path);
  out.I32(settings_.linkKind);
  out.I32(settings_.updateChoice);
  out.F64(settings_.scale);
  out.Bool(settings_.scaleLocked);
  out.Bool(settings_.readOnly);
  out.F64(settings_.placementValue);
  out.Bool(settings_.option);
  out.Bool(settings_.displayOption);
  out.I32(settings_.representation);
  // Parameters stay at the end of the settings, since ReadSettings accepts content that stops just
  // before them.
  WriteParameters(out);
}

void Symbol::WriteParameters(ContentWriter& out) const {
  // The count goes first so that ReadParameters knows where the list ends. Number and text are
  // both written for each parameter, whichever its kind uses, which keeps the layout the same for
  // all.
  out.U32(static_cast<std::uint32_t>(settings_.parameters.size()));
  for (const Parameter& p : settings_.parameters) {
    out.Text(p.name);
    out.I32(p.unitType);
    out.F64(p.value);
    out.Text(p.text);
    out.Bool(p.shown);
    out.Bool(p.driven);
  }
  out.U32(static_cast<std::uint32_t>(settings_.representations.size()));
  for (const Representation& r : settings_.representations) {
    out.I32(r.id);
    out.Text(r.name);
  }
}

bool Symbol::ReadParameters(ContentReader& in, Settings& settings) {
  const std::uint32_t parameters = in.Count(16);
  // The failure test in the loop stops reading at the first broken item, instead of going on to
  // the count the content claims.
  for (std::uint32_t i = 0; i < parameters && !in.Failed(); ++i) {
    Parameter p;
    p.name = in.Text();
    p.unitType = in.I32();
    p.value = in.F64();
    p.text = in.Text();
    p.shown = in.Bool();
    p.driven = in.Bool();
    // A unit type of -1 marks a text parameter, so nothing lower is accepted.
    if (p.unitType < -1 || !std::isfinite(p.value)) return false;
    settings.parameters.push_back(std::move(p));
  }
  const std::uint32_t representations = in.Count(8);
  for (std::uint32_t i = 0; i < representations && !in.Failed(); ++i) {
    const LONG id = in.I32();
    // The id is checked while still 32 bits wide, before it is narrowed. Zero is refused because
    // it stands for the choice of a symbol that lists no representations.
    if (id <= 0 || id > 0xFFFF) return false;
    settings.representations.push_back({static_cast<USHORT>(id), in.Text()});
  }
  return !in.Failed();
}

// Fills settings field by field and may leave it half filled when it returns false, so the caller
// must drop it then.
bool Symbol::ReadSettings(ContentReader& in, Settings& settings) {
  settings.kindFlags = in.U8();
  settings.path = in.Text();
  settings.linkKind = in.I32();
  settings.updateChoice = in.I32();
  settings.scale = in.F64();
  settings.scaleLocked = in.Bool();
  settings.readOnly = in.Bool();
  settings.placementValue = in.F64();
  settings.option = in.Bool();
  settings.displayOption = in.Bool();
  const LONG representation = in.I32();
  // Narrowing happens before the check, but the check below uses the wide value: 65537 would
  // become 1 here and is still refused.
  settings.representation = static_cast<USHORT>(representation);
  if (!in.AtEnd() && !ReadParameters(in, settings)) return false;  // files written before parameters end here
  return !in.Failed() && representation >= 0 && representation <= 0xFFFF && ValidSymbolSettings(settings);
}

// Builds a symbol from what WriteContent wrote, or returns null. The points are already offsets,
// so it calls the constructor directly and repeats the checks of Create, which would subtract the
// origin again.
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
  // Kind -1 is the value GetCommand gives when it has no command to answer.
  if (in.Failed() || !finite || command.kind < -1 || command.kind > 2) return nullptr;
  Settings settings;
  if (!in.AtEnd() && !ReadSettings(in, settings)) return nullptr;  // files written before settings end here
  // The object is made only after the last check, so the early returns have nothing to delete.
  auto* symbol = new Symbol(origin, std::move(offsets), size);
  symbol->rightClick_ = std::move(command);
  symbol->settings_ = std::move(settings);
  return symbol;
}

}  // namespace drawcore
