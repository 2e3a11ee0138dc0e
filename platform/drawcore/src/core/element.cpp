/*
 * Implements what elements have in common: interface lookup, layer, symbology, style key,
 * attributes, key points and undo state. Public edits hand a lambda to Modify, mostly with the
 * aspect they touch, while WillChange and Changed record the old state and announce the result to
 * the document. State that few elements need sits in extras_, made on first use, so readers have
 * to cope with its absence. The layer is an id while the element is in a document and a name while
 * it is free; JoinLayers and LeaveLayers convert between the two.
 */
#include "drawcore/element.h"

#include "com/query_among.h"
#include "attribute_contents.h"

#include <nlohmann/json.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "drawcore/document.h"
#include "drawcore/element_heap.h"
#include "drawcore/eng.h"
#include "drawcore/member_list.h"
#include "drawcore/style_interfaces.h"
#include "numerics/numerics.h"
#include "resfile/utf8.h"
#include "element_extension.h"
#include "element_tear_off.h"
#include "../elements/attachment_targets.h"
#include "../elements/svg_path.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/layer_manager.h"
#include "engine_state.h"
#include "variant_json.h"
#include "../elements/key_point_out.h"
#include "../elements/out_values.h"

namespace drawcore {

void* Element::operator new(std::size_t bytes) { return element_heap::Take(bytes); }

// The heap keeps no size with a block, so bytes must equal what operator new was given; otherwise
// the block would land in the free list of another size.
void Element::operator delete(void* element, std::size_t bytes) noexcept { element_heap::GiveBack(element, bytes); }

Element::Element() = default;

// Document, owner, id and home are not taken over. The layer is copied by name, because a layer id
// means something only in its own document's table.
Element::Element(const Element* source)
    : symbology_(source->symbology_),
      displayFlags_(source->displayFlags_),
      styleKey_(source->styleKey_),
      ownSymbology_(source->ownSymbology_) {
  SetFreeLayer(source->LayerName());
  if (!source->Attributes().empty()) OwnExtras().attributes = source->Attributes();
}

Element::~Element() {
  // Home and callback are counted by hand: freeing extras_ alone would leave both references
  // behind.
  if (!extras_) return;
  SetHome(nullptr);
  if (extras_->keyPointCallback) extras_->keyPointCallback->Release();
}

Element::Extras& Element::OwnExtras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

const std::wstring& Element::FreeLayer() const {
  // The shared empty string is never destroyed, so the reference handed out stays valid even while
  // statics are torn down at process end.
  static const std::wstring* none = new std::wstring();
  return extras_ ? extras_->freeLayer : *none;
}

void Element::SetFreeLayer(std::wstring layer) {
  // Clearing a name that was never set allocates nothing, but once extras exist the empty name has
  // to overwrite the old one.
  if (!layer.empty() || extras_) OwnExtras().freeLayer = std::move(layer);
}

const AttributeSets& Element::Attributes() const {
  static const AttributeSets* none = new AttributeSets();
  return extras_ ? extras_->attributes : *none;
}

void Element::SetHome(MemberList* home) {
  if (!home && !extras_) return;
  MemberList*& kept = OwnExtras().home;
  // AddRef comes before Release: when the home is set to the one already held, releasing first
  // could drop its last reference.
  if (home) home->Self()->AddRef();
  if (kept) kept->Self()->Release();
  kept = home;
}

void Element::MarkInserted(Document* document) {
  if (document || extras_) OwnExtras().insertedInto = document;
}

Element* Element::From(IUnknown* object) { return com::FromPrivate<Element>(object, IID_DrawcoreElement); }

// Writes a refusal only. For an unprotected element *allow keeps the value it came with, so the
// caller has to set it beforehand.
HRESULT Element::QueryDelete(IUnknown* selectSet, LONG* allow) {
  if (!allow) return E_POINTER;
  if (deleteProtected_) *allow = 0;
  return S_OK;
}

// The order decides who answers: the private interface, then the extension and face manager,
// tear-offs or the element's own interfaces, attachment targets, the concrete kind, and last the
// registered providers. IVexElementUpdate is the exception: the providers come first for it, and
// the lookup goes on only if they have nothing.
HRESULT Element::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreElement, out)) return S_OK;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IVexElementUpdate && RelationshipInterfaceOf(iid, out) == S_OK) return S_OK;
  if (iid == IID_IVexObjectExtension) return MakeElementExtension(this, out);
  if (iid == IID_IVexFaceManager) return MakeFaceManager(this, out);
  if (IsTearOffInterface(iid)) {
    // An element without linear symbology does not fail here; the request falls through to the
    // kind and the providers.
    if (iid != IID_IVexLinearSymbology || HasLinearSymbology()) return MakeElementTearOff(this, iid, out);
  } else {
    HRESULT hr = com::QueryAmong<IVexGraphic, IVexTransformable, IVexKeypoints>(
        this, iid, out, {IID_IVexGraphic, IID_IVexTransformable, IID_IVexKeypoints});
    // Just E_NOINTERFACE lets the search go on; another failure is final.
    if (hr != E_NOINTERFACE) return hr;
  }
  if (AnswersAttachmentTarget(ClassId(), iid)) return com::GivePart(this, static_cast<IVexGraphic*>(this), out);
  if (KindTearOff(iid, out) == S_OK) return S_OK;
  if (void* kind = KindInterface(iid)) return com::GivePart(this, kind, out);
  return RelationshipInterfaceOf(iid, out);
}

HRESULT Element::RelationshipInterfaceOf(REFIID iid, void** out) {
  const RelationshipInterface& provider = EngineState::Get().relationshipInterface;
  // Either provider may be unset. The variable provider is asked only when the relationship
  // provider is unset or gives null.
  IUnknown* part = provider ? provider(Identity(), iid) : nullptr;
  const VariableInterface& variables = EngineState::Get().variableInterface;
  if (!part && variables) part = variables(Identity(), iid);
  *out = part;  // the provider's reference is the caller's
  return part ? S_OK : E_NOINTERFACE;
}

// ---- Engine-side state ------------------------------------------------------------------

std::wstring Element::LayerName() const {
  // Layer id 0 means that no layer is assigned yet, so an element that has a document but has not
  // been through JoinLayers still answers with its free name.
  if (!document_ || layerId_ == 0) return FreeLayer();
  return document_->LayerTable().NameOf(layerId_);
}

// A free element accepts a non-empty name unchecked, as there is no table to ask. In a document
// the name has to be in the layer table, or the call fails with E_INVALIDARG.
HRESULT Element::SetLayerName(const std::wstring& layer) {
  if (layer.empty()) return E_INVALIDARG;
  if (!document_) {
    SetFreeLayer(layer);
    return S_OK;
  }
  const LayerEntry* entry = document_->LayerTable().FindLayer(layer);
  return entry ? SetLayerId(entry->id) : E_INVALIDARG;
}

HRESULT Element::SetLayerId(uint16_t id) {
  if (!document_ || !document_->LayerTable().FindLayer(id)) return E_INVALIDARG;
  // Setting the present layer succeeds without reaching Modify.
  if (id == layerId_) return S_OK;
  return Modify([&] { layerId_ = id; return S_OK; }, Aspect::Layer);
}

// Turns the name carried while free into an id. An unknown name ends on the active layer, as does
// an element with neither name nor id; an id without a name is kept. The id is written directly,
// not through Modify.
void Element::JoinLayers() {
  if (!document_) return;
  LayerManager& layers = document_->LayerTable();
  if (const std::wstring& name = FreeLayer(); !name.empty()) {
    const LayerEntry* asked = layers.FindLayer(name);
    layerId_ = asked ? asked->id : layers.ActiveId();
    // The reference called name points into this string and reads empty from here on. extras_ is
    // sure to exist, since a non-empty free name can only come from it.
    extras_->freeLayer = std::wstring();  // its memory goes too: a document holds many elements
  } else if (layerId_ == 0) {
    layerId_ = layers.ActiveId();
  }
}

// Has to run while document_ is still set, because the id is turned back into a name through that
// document's table.
void Element::LeaveLayers() {
  if (!document_) return;
  // The name is fetched before the id is zeroed: with id 0, LayerName would return the old free
  // name instead.
  SetFreeLayer(LayerName());
  layerId_ = 0;
}

HRESULT Element::KindGetLayer(BSTR* layer) const {
  if (!layer) return E_POINTER;
  *layer = SysAllocString(LayerName().c_str());
  return S_OK;
}

HRESULT Element::KindSetLayer(LPCOLESTR layer) { return layer ? SetLayerName(layer) : E_POINTER; }

HRESULT Element::SetSymbology(const Symbology& symbology) {
  return SetSymbology(SharedSymbology(symbology));
}

HRESULT Element::SetSymbology(SharedSymbology symbology) {
  // Marks the symbology as the element's own, which makes ElementPlaced leave it alone afterwards.
  // The colour, width, style and dash setters all end here.
  return Modify([&] { symbology_ = std::move(symbology); ownSymbology_ = true; return S_OK; }, Aspect::Symbology);
}

HRESULT Element::SetAttributes(const AttributeSets& sets) {
  return Modify([&] { if (!sets.empty() || extras_) OwnExtras().attributes = sets; return S_OK; }, Aspect::Attributes);
}

void Element::RecordChange(Aspect aspect) {
  // Without both a document and an owner there is no undo record.
  if (document_ && owner_) document_->Undo().RecordAspect(this, aspect);
}

// Must come before the edit, since it saves the old state. Only the outermost call measures the
// range; a nested one returns an empty extent but still records its aspect, which may differ from
// the outer one. With one edit inside another, the depth goes 0, 1, 2 and back 1, 0, and only the
// last step announces, with the extent measured first.
Extent2d Element::WillChange(Aspect aspect) {
  Extent2d before;
  if (changeDepth_++ == 0) before = Range();
  RecordChange(aspect);
  return before;
}

void Element::Changed(const Extent2d& before, Aspect aspect) {
  // The decrement happens inside the condition. A call without its WillChange finds depth 0 and
  // announces at once instead of driving the count negative.
  if (changeDepth_ > 0 && --changeDepth_ > 0) return;
  if (document_ && owner_) document_->AnnounceChanged(this, before);
}

namespace {
// Value and ownership are saved together: if undo brought back the old symbology but left the own
// mark set, ElementPlaced would skip the element from then on.
struct SymbologyState {
  SharedSymbology symbology;
  bool own;
};
}  // namespace

// The type put into the std::any for an aspect must be exactly the one RestoreAspect casts to; if
// the two switches drift apart, any_cast throws.
std::any Element::SaveAspect(Aspect aspect) const {
  switch (aspect) {
    case Aspect::Geometry: return SaveGeometry();
    case Aspect::Symbology: return SymbologyState{symbology_, ownSymbology_};
    case Aspect::Style: return styleKey_;
    case Aspect::Layer: return layerId_;
    case Aspect::Display: return displayFlags_;
    case Aspect::Attributes: return Attributes();
  }
  return {};
}

void Element::SaveAspectInto(Aspect aspect, std::any& state) const {
  // Geometry is handed the existing state to save into; the other aspects replace it.
  if (aspect == Aspect::Geometry) return SaveGeometryInto(state);
  state = SaveAspect(aspect);
}

// Aspects other than geometry are written straight to their fields, so restoring them makes no
// undo record and no announcement of its own.
void Element::RestoreAspect(Aspect aspect, const std::any& state) {
  switch (aspect) {
    case Aspect::Geometry: RestoreGeometry(state); break;
    case Aspect::Symbology: {
      const auto& saved = std::any_cast<const SymbologyState&>(state);
      symbology_ = saved.symbology;
      ownSymbology_ = saved.own;
      break;
    }
    case Aspect::Style: styleKey_ = std::any_cast<LONG>(state); break;
    case Aspect::Layer: layerId_ = std::any_cast<uint16_t>(state); break;
    case Aspect::Display: displayFlags_ = std::any_cast<DWORD>(state); break;
    case Aspect::Attributes: {
      const auto& saved = std::any_cast<const AttributeSets&>(state);
      // An empty saved set still has to be written once extras exist, or attributes added since
      // the save would survive the undo.
      if (!saved.empty() || extras_) OwnExtras().attributes = saved;
      break;
    }
  }
}

namespace {
// An attribute with the engine's description of it.
nlohmann::json DumpAttribute(const std::string& name, const AttributeValue& value) {
  const AttributeDescription& description = value.Description();
  nlohmann::json entry = {{"flags", description.flags}, {"name", name}, {"type", description.type},
                          {"value", VariantToJson(value.Value())}};
  if (!description.typeText.empty()) entry["typeText"] = resfile::WideToUtf8Lossy(description.typeText);
  return entry;
}
}  // namespace

// Rare and small; a later value of the same name wins, as in any JSON object.
nlohmann::json AttributeSetsJson(const AttributeSets& attributes) {
  nlohmann::json sets = nlohmann::json::array();
  for (const AttributeSet& set : attributes) {
    nlohmann::json values = nlohmann::json::object();
    nlohmann::json described = nlohmann::json::array();
    for (const AttributeValue& value : set.Values()) {
      std::string name = resfile::WideToUtf8Lossy(value.Name());
      values[name] = VariantToJson(value.Value());
      // Two attributes of one name share a key in values, but each keeps its own entry here.
      described.push_back(DumpAttribute(name, value));
    }
    sets.push_back({{"attributes", described}, {"name", resfile::WideToUtf8Lossy(set.name)}, {"values", values}});
  }
  return sets;
}

// Keys are written in alphabetical order, the order in which a default nlohmann::json object sorts
// them, so this text and the parsed entry of the other overload agree. A new key belongs in its
// sorted place.
void Element::WriteDump(JsonWriter& json) const {
  json.BeginObject();
  if (!Attributes().empty()) json.Key("attributeSets").Value(AttributeSetsJson(Attributes()));
  json.Key("geometry").BeginObject();
  WriteGeometry(json);
  json.EndObject();
  json.Key("hidden").Value(IsHidden());
  json.Key("id").Value(id_);
  json.Key("kind").Value(KindName());
  json.Key("layer").Value(resfile::WideToUtf8Lossy(LayerName()));
  json.Key("symbology").BeginObject();
  json.Key("color").Value(symbology_->color);
  json.Key("style").Value(resfile::WideToUtf8Lossy(symbology_->styleName));
  json.Key("width").Value(symbology_->width);
  json.EndObject();
  json.EndObject();
}

Extent2d Element::PictureExtent() const {
  SvgExtentRecorder recorder;
  // The returned shape is dropped: the call is made for the extent the recorder picks up, so the
  // recorder has to exist before it.
  SvgShape(std::string());
  Extent2d extent = recorder.Extent();
  extent.Add(Range());
  return extent;
}

void Element::WriteDump(nlohmann::json& entry) const {
  std::string text;
  JsonWriter json(text, -1);
  WriteDump(json);
  entry = nlohmann::json::parse(text);
}

// ---- IVexGraphic ----------------------------------------------------------------------------

HRESULT Element::GetGraphicFlags(BYTE* flags) {
  // The bits add up: 1 for hidden and 2 for free, so a hidden free element gives 3.
  if (!flags) return E_POINTER;
  *flags = static_cast<BYTE>((IsHidden() ? 1 : 0) | (IsFree() ? 2 : 0));
  return S_OK;
}

HRESULT Element::GetRange(tagGBox* range, tagVexFUZZDEFN* fuzz) {
  if (!range) return E_POINTER;
  Extent2d extent = Range();
  // An empty extent is reported as a point at the origin, whereas GetRange2d fails for the same
  // element.
  if (extent.Empty()) extent.Add(0.0, 0.0);
  range->low = {extent.minX, extent.minY, 0.0};
  range->high = {extent.maxX, extent.maxY, 0.0};
  // Half the line width lies on each side of the line: a width of 0.5 gives a fuzz of 0.25.
  if (fuzz) *fuzz = {0, symbology_->width * 0.5, 0.0};
  return S_OK;
}

// ---- IVexTransformable ----------------------------------------------------------------------

HRESULT Element::Transform(const void* matrix3d, LONG flags) {
  if (!matrix3d) return E_POINTER;
  return Modify([&] { return TransformGeometry(matrix3d); });
}

// ---- IVexDisplayFlags -----------------------------------------------------------------------

HRESULT Element::GetDisplayFlags(DWORD* flags) { return GiveValue(displayFlags_, flags); }

// The value is a switch, not a bit pattern: non-zero sets every bit of mask, zero clears them, and
// bits outside mask stay. With flags 0101 and mask 0110 in binary, value 1 gives 0111 and value 0
// gives 0001.
HRESULT Element::SetDisplayFlags(DWORD mask, DWORD value) {
  return Modify(
      [&] {
        displayFlags_ = value ? (displayFlags_ | mask) : (displayFlags_ & ~mask);
        return S_OK;
      },
      Aspect::Display);
}

// ---- IVexLinearSymbology --------------------------------------------------------------------

namespace {

// The symbology with one field given a new value.
template <class Field>
Symbology SymbologyWith(Symbology symbology, Field Symbology::*field, Field value) {
  symbology.*field = std::move(value);
  return symbology;
}

}  // namespace


// The present value is copied, changed in one field and set as a whole, because elements may share
// one symbology object. Even setting the same colour again marks the symbology as the element's
// own.
HRESULT Element::SetColor(COLORREF color) { return SetSymbology(SymbologyWith(*symbology_, &Symbology::color, color)); }

HRESULT Element::GetColor(COLORREF* color) { return GiveValue(symbology_->color, color); }

HRESULT Element::GetWidth(double* width) { return GiveValue(symbology_->width, width); }

HRESULT Element::SetWidth(double width) {
  // The negated comparison refuses NaN along with negative widths; a width of 0 passes.
  if (!(width >= 0.0)) return E_INVALIDARG;
  return SetSymbology(SymbologyWith(*symbology_, &Symbology::width, width));
}

HRESULT Element::GetStyleName(BSTR* name) { return PutText(symbology_->styleName, name); }

HRESULT Element::SetStyleName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  // Comes before the edit, so a failure leaves the symbology as it was.
  if (HRESULT hr = InjectedEngineFailure("IVexLinearSymbology::SetStyleName"); FAILED(hr)) return hr;
  return SetSymbology(SymbologyWith(*symbology_, &Symbology::styleName, std::wstring(name)));
}

HRESULT Element::GetDashName(BSTR* name) { return PutText(symbology_->dashName, name); }

HRESULT Element::SetDashName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  return SetSymbology(SymbologyWith(*symbology_, &Symbology::dashName, std::wstring(name)));
}

// Gives a placed element the document's active symbology unless it has one of its own.
// ownSymbology_ stays false, so a later call adopts whatever is active then.
HRESULT Element::ElementPlaced(LONG flags) {
  // An element without a document of its own uses the one its home belongs to.
  Document* document = document_ ? document_ : (Home() ? Home()->OwnerDocument() : nullptr);
  if (!document || ownSymbology_) return S_OK;
  return Modify(
      [&] {
        const Symbology& active = document->ActiveSymbology();
        // Equal values keep the present shared object instead of making another.
        if (!IdenticalSymbology(*symbology_, active)) symbology_ = SharedSymbology(active);
        return S_OK;
      },
      Aspect::Symbology);
}

// ---- IVexStyled -----------------------------------------------------------------------------

HRESULT Element::SetStyle(IUnknown* style) {
  // Null ends with key 0, which means no style. An object with IVexStyle supplies its own key;
  // another object has to be known to the document, whose id for it becomes the key. A key still 0
  // after either lookup is refused, so a failed lookup cannot quietly clear the style.
  LONG key = 0;
  IVexStyle* librarianStyle = nullptr;
  if (style && SUCCEEDED(style->QueryInterface(IID_IVexStyle, reinterpret_cast<void**>(&librarianStyle)))) {
    librarianStyle->GetStyleKey(&key);  // a style of the document's librarian: its key
    librarianStyle->Release();
    if (key == 0) return E_INVALIDARG;
  } else if (style) {
    Document* document = document_ ? document_ : (Home() ? Home()->OwnerDocument() : nullptr);
    if (!document || document->GetObjectId(style, &key, 0) != S_OK || key == 0) return E_INVALIDARG;
  }
  return Modify([&] { styleKey_ = key; return S_OK; }, Aspect::Style);
}

HRESULT Element::SetStyleKey(LONG key) {
  // Zero is allowed and removes the style, as SetStyle does for null.
  if (key < 0) return E_INVALIDARG;
  return Modify([&] { styleKey_ = key; return S_OK; }, Aspect::Style);
}

HRESULT Element::GetStyleKey(LONG* key) { return GiveValue(styleKey_, key); }

// ---- IVexClassInfo, IPersist ----------------------------------------------------------------

HRESULT Element::GetClassId(CLSID* out) {
  if (!out) return E_POINTER;
  *out = ClassId();
  return S_OK;
}

HRESULT Element::GetOwnerRecord(LONG* out) { return GiveValue(id_, out); }

HRESULT Element::GetClassID(CLSID* out) { return GetClassId(out); }

// ---- IVexElementUpdate ----------------------------------------------------------------------

HRESULT Element::RemoveSelf() { return EngDeleteObject(Identity()); }

HRESULT Element::GetDescription(VARIANT, BSTR* text) {
  if (!text) return E_POINTER;
  const std::string kind = KindName();
  // Widens byte by byte, which is correct for ASCII kind names only.
  const std::wstring wide(kind.begin(), kind.end());
  *text = SysAllocString(wide.c_str());
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT Element::MoveByPoints(const tagGPosition2d* from, const tagGPosition2d* to) {
  if (!from || !to) return E_POINTER;
  tagGTransform3d shift = NumMatrix3dTranslation(NumPositionFrom2d(*from), NumPositionFrom2d(*to));
  // Going through Transform gives a move the same change handling as other transformations.
  return Transform(&shift, 0);
}

HRESULT Element::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  if (!x0 || !y0 || !x1 || !y1) return E_POINTER;
  Extent2d extent = Range();
  // Here an empty range is an error, and the four outputs stay untouched.
  if (extent.Empty()) return E_FAIL;
  *x0 = extent.minX;
  *y0 = extent.minY;
  *x1 = extent.maxX;
  *y1 = extent.maxY;
  return S_OK;
}

// ---- IVexKeypoints --------------------------------------------------------------------------

HRESULT Element::GetKeyPointCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = KeyPointCount();
  return S_OK;
}

HRESULT Element::GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) {
  // Cleared up front, so the caller finds null there even when the index is refused.
  if (out) *out = nullptr;
  return PutKeyPoint([&](KeyPoint& point) { return KeyPointAt(index, point); }, x, y, z, type);
}

HRESULT Element::SetKeyPoint(LONG index, double x, double y, double z) {
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  // Key points move in the plane: z is not passed on.
  return Modify([&] { return MoveKeyPoint(index, x, y); });
}

HRESULT Element::SetKeyPointCallback(IVexKeypointEdit* callback) {
  // Clearing a callback that was never set must not allocate extras.
  if (!callback && !extras_) return S_OK;
  IVexKeypointEdit*& kept = OwnExtras().keyPointCallback;
  // The new callback is counted before the old one is released, for they may be the same object.
  if (callback) callback->AddRef();
  if (kept) kept->Release();
  kept = callback;
  return S_OK;
}

}  // namespace drawcore
