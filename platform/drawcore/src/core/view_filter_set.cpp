// The display filter sets of views (drawcore/display_filter.h).
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "com/counted.h"
#include "com/query_among.h"
#include "com/ref.h"
#include "drawcore/display_filter.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/json_writer.h"
#include "drawcore/layer_manager.h"
#include "drawcore/sheet.h"
#include "drawcore/views/view.h"
#include "layer_handle.h"
#include "resfile/utf8.h"
#include "wrapper_query.h"
#include "win/host.h"

// Private to this engine: asked of any IUnknown, answers the filter set itself (no reference).
VEX_IID(IID_DrawcoreViewFilterSet, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF3);

namespace drawcore {

namespace {

// The overrides of one layer, one group or the whole set. An unset optional means that the
// property is not overridden. A default-constructed entry means no override at all; Write compares
// against it, so a new field needs a default that changes nothing.
struct FilterEntry {
  bool display = true;
  bool second = false;
  std::optional<COLORREF> color;
  std::optional<double> weight;
  std::optional<std::wstring> style;  // present and empty: no style
  bool operator==(const FilterEntry&) const = default;
};

using EntryKey = std::pair<LONG, uint16_t>;

// The part of a filter set that undo saves and restores, copied as one value.
struct FilterState {
  std::map<EntryKey, FilterEntry> entries;
  bool ownFlag = false;
};

// The overrides of one view, stored by kind and id. Each method that changes state_ calls Record
// first, after its input checks, so that undo gets the state from before the change and a refused
// call leaves no undo record.
class ViewFilterSet final : public com::Counted<IVexDisplayFilterSet>, public UndoableState {
 public:
  explicit ViewFilterSet(Document* document) : document_(document->Identity()), owner_(document) {}

  static ViewFilterSet* From(IUnknown* object) { return com::FromPrivate<ViewFilterSet>(object, IID_DrawcoreViewFilterSet); }

  const FilterEntry* Find(LONG kind, uint16_t id) const {
    auto found = state_.entries.find({kind, id});
    return found == state_.entries.end() ? nullptr : &found->second;
  }

  // Asks in three steps: the private id, the set's own interface, then the automation wrapper.
  // Only E_NOINTERFACE moves on from the second step; any other result is final.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (com::AnswerPrivate(this, iid, IID_DrawcoreViewFilterSet, out)) return S_OK;
    HRESULT hr = com::QueryAmong<IVexDisplayFilterSet>(this, iid, out, {IID_IVexDisplayFilterSet});
    if (hr != E_NOINTERFACE) return hr;
    return AnswerThroughWrapper(CLSID_ViewLayerOverridesObject, static_cast<IVexDisplayFilterSet*>(this), nullptr,
                                DIID_ViewLayerOverrides, iid, out);
  }

  HRESULT SetEntry(LONG kind, LONG id, BOOL* display, BOOL* second, LONG, VexOverrideRecord* record, BSTR style,
                   LONG mask) override {
    if (HRESULT hr = InjectedEngineFailure("IVexDisplayFilterSet::SetEntry"); FAILED(hr)) return hr;
    std::optional<EntryKey> key = KeyOf(kind, id);
    // An unknown kind, or a layer or group that does not exist, gives S_FALSE. That is a success
    // code, so SUCCEEDED does not tell a caller that nothing was written.
    if (!key) return S_FALSE;
    if (mask && !record) return E_POINTER;
    Record();
    Write(*key, display, second, record, style, mask);
    return S_OK;
  }

  // A valid id without a stored entry reads as the defaults (display true, second false, nothing
  // overridden) and still returns S_OK. Each output pointer may be null. Reading goes through
  // Find, so it never adds an entry to the map.
  HRESULT GetEntry(LONG kind, LONG id, BOOL* display, BOOL* second, LONG, VexOverrideRecord* record,
                   BSTR* style) override {
    std::optional<EntryKey> key = KeyOf(kind, id);
    if (!key) return S_FALSE;
    const FilterEntry* found = Find(key->first, key->second);
    FilterEntry entry = found ? *found : FilterEntry{};
    if (display) *display = entry.display;
    if (second) *second = entry.second;
    if (record) {
      *record = VexOverrideRecord{};
      // The comma expression keeps both assignments under the same if.
      if (entry.color) record->present |= kVexOverrideColor, record->color = static_cast<LONG>(*entry.color);
      if (entry.weight) record->present |= kVexOverrideWeight, record->weight = *entry.weight;
      if (entry.style) record->present |= kVexOverrideStyle;
    }
    // A null string has two meanings: with the style bit set in record->present it is an override
    // to no style, without the bit the style is not overridden. A non-null string belongs to the
    // caller.
    if (style) *style = entry.style && !entry.style->empty() ? SysAllocString(entry.style->c_str()) : nullptr;
    return S_OK;
  }

  // Removes the entries of one kind; the other kinds and the own flag stay.
  HRESULT ResetKind(LONG kind) override {
    if (kind != kVexFilterWhole && kind != kVexFilterLayer && kind != kVexFilterGroup) return S_FALSE;
    Record();
    std::erase_if(state_.entries, [kind](const auto& entry) { return entry.first.first == kind; });
    return S_OK;
  }

  // Collects the ids before writing, so an unknown kind returns before Record, and the change to
  // all layers or groups follows a single recorded state.
  HRESULT SetAll(LONG kind, BOOL* display, BOOL* second, VexOverrideRecord* record, BSTR style, LONG mask) override {
    if (mask && !record) return E_POINTER;
    LayerManager& layers = owner_->LayerTable();
    std::vector<uint16_t> ids;
    // The whole-set kind has one entry, under id 0, the same key that KeyOf builds.
    if (kind == kVexFilterWhole) ids.push_back(0);
    else if (kind == kVexFilterLayer)
      for (const LayerEntry& layer : layers.Layers()) ids.push_back(layer.id);
    else if (kind == kVexFilterGroup)
      for (const LayerGroupEntry& group : layers.Groups()) ids.push_back(group.id);
    else
      return S_FALSE;
    Record();
    for (uint16_t id : ids) Write({kind, id}, display, second, record, style, mask);
    return S_OK;
  }

  HRESULT SetOwnFlag(BOOL flag) override {
    Record();
    state_.ownFlag = flag != FALSE;
    return S_OK;
  }
  HRESULT GetOwnFlag(BOOL* flag) override {
    if (!flag) return E_POINTER;
    *flag = state_.ownFlag;
    return S_OK;
  }
  // Looks at the entries alone, so a set with only the own flag counts as having no overrides.
  // This relies on Write erasing entries that are back at their defaults.
  HRESULT HasOverrides() override { return state_.entries.empty() ? S_FALSE : S_OK; }
  // The owner given out is the document's root sheet, with a reference for the caller; without a
  // root sheet the call fails.
  HRESULT GetOwner(IUnknown** owner) override {
    if (!owner) return E_POINTER;
    *owner = nullptr;
    if (!owner_->RootSheet()) return E_FAIL;
    return owner_->RootSheet()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(owner));
  }

  std::any SaveState() const override { return state_; }
  // Replaces the entries and the own flag together. state must hold a FilterState, as SaveState
  // makes it; any_cast throws on another type.
  void RestoreState(const std::any& state) override { state_ = std::any_cast<const FilterState&>(state); }

  const FilterState& State() const { return state_; }

 private:
  ~ViewFilterSet() = default;

  // Only the low 16 bits of id count, so 0x10003 means layer or group 3. The layer or group must
  // exist at the time of the call; for the whole-set kind id is ignored.
  std::optional<EntryKey> KeyOf(LONG kind, LONG id) const {
    uint16_t own = static_cast<uint16_t>(id & 0xFFFF);
    const LayerManager& layers = owner_->LayerTable();
    if (kind == kVexFilterWhole) return EntryKey{kind, 0};
    if (kind == kVexFilterLayer && layers.FindLayer(own)) return EntryKey{kind, own};
    if (kind == kVexFilterGroup && layers.FindGroup(own)) return EntryKey{kind, own};
    return std::nullopt;
  }

  void Record() { owner_->Undo().RecordState(this, static_cast<IVexDisplayFilterSet*>(this)); }

  // A null display or second leaves that flag alone. For the other properties mask selects what to
  // touch, and record->present decides between setting and removing. With the color and weight
  // bits in mask but only color in present, color is set, weight is removed and style stays.
  void Write(const EntryKey& key, BOOL* display, BOOL* second, const VexOverrideRecord* record, BSTR style,
             LONG mask) {
    // Creates a default entry when the key is new, so untouched fields start from the defaults.
    FilterEntry& entry = state_.entries[key];
    if (display) entry.display = *display != FALSE;
    if (second) entry.second = *second != FALSE;
    const LONG present = record ? record->present : 0;
    if (mask & kVexOverrideColor) {
      if (present & kVexOverrideColor) entry.color = static_cast<COLORREF>(record->color);
      else entry.color.reset();
    }
    if (mask & kVexOverrideWeight) {
      if (present & kVexOverrideWeight) entry.weight = record->weight;
      else entry.weight.reset();
    }
    if (mask & kVexOverrideStyle) {
      // A null style is stored as an empty string, which means an override to no style; reset()
      // below means no override.
      if (present & kVexOverrideStyle) entry.style = std::wstring(style ? style : L"");
      else entry.style.reset();
    }
    // Keeps the map free of entries that override nothing. The reference entry is dangling after
    // the erase, so this must stay the last step.
    if (entry == FilterEntry{}) state_.entries.erase(key);
  }

  com::Ref<IUnknown> document_;  // keeps owner_ alive
  Document* owner_;
  FilterState state_;
};

// The sets of the running session's views (counted), keyed by the view's identity.
struct FilterSets {
  unsigned long long generation = 0;
  std::map<IUnknown*, com::Ref<IVexDisplayFilterSet>> byView;
};

// The sets belong to one host session. When the host's generation has changed, the first access
// drops the sets of the earlier session before anything is looked up.
FilterSets& SessionFilterSets() {
  static FilterSets sets;
  if (sets.generation != win::Host::Generation()) {
    sets.byView.clear();
    sets.generation = win::Host::Generation();
  }
  return sets;
}

}  // namespace

// Without a set and with create false, the result is S_FALSE and a null *out, so callers compare
// with S_OK or test the pointer. Code that only reads passes false and leaves the view without a
// set.
HRESULT FilterSetOfView(IUnknown* view, bool create, IVexDisplayFilterSet** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  View* shown = View::From(view);
  if (!shown || !shown->OwnerDocument()) return E_INVALIDARG;
  auto& byView = SessionFilterSets().byView;
  auto found = byView.find(shown->Identity());
  if (found == byView.end()) {
    if (!create) return S_FALSE;
    auto* set = new ViewFilterSet(shown->OwnerDocument());
    // The map takes over the new object's first reference; the AddRef below is the caller's own.
    found = byView.emplace(shown->Identity(), com::Ref<IVexDisplayFilterSet>::Adopt(set)).first;
  }
  *out = found->second.get();
  (*out)->AddRef();
  return S_OK;
}

// Writes one object per view, also for a view without a set, which gets empty entries and own
// false. The keys are written in alphabetical order, and the entries come sorted by kind, then id,
// from the map.
void WriteFilterSets(JsonWriter& json, const Document& document) {
  json.BeginArray();
  for (IUnknown* view : document.Views()) {
    com::Ref<IVexDisplayFilterSet> set;
    FilterSetOfView(view, false, set.put());
    const ViewFilterSet* filter = ViewFilterSet::From(set.get());
    json.BeginObject().Key("entries").BeginArray();
    if (filter) {
      for (const auto& [key, entry] : filter->State().entries) {
        json.BeginObject().Key("color");
        if (entry.color) json.Value(static_cast<int>(*entry.color)); else json.Null();
        json.Key("display").Value(entry.display).Key("id").Value(static_cast<int>(key.second));
        json.Key("kind").Value(static_cast<int>(key.first)).Key("second").Value(entry.second).Key("style");
        if (entry.style) json.Value(resfile::WideToUtf8Lossy(*entry.style)); else json.Null();
        json.Key("weight");
        if (entry.weight) json.Value(*entry.weight); else json.Null();
        json.EndObject();
      }
    }
    json.EndArray().Key("own").Value(filter && filter->State().ownFlag).EndObject();
  }
  json.EndArray();
}

// Works out the look of each layer once, so Shown and Apply only look it up. A layer's own color
// and weight win; its groups fill in what is still unset, the first group in the manager's order
// first. If a layer has its own weight 0.5 and its group has color 255 and weight 1.0, the result
// is color 255 and weight 0.5.
LayerLooks::LayerLooks(IUnknown* view, const Document& document) {
  com::Ref<IVexDisplayFilterSet> set;
  if (!view || FilterSetOfView(view, false, set.put()) != S_OK) return;
  const ViewFilterSet* filter = ViewFilterSet::From(set.get());
  const LayerManager& layers = document.LayerTable();
  for (const LayerEntry& layer : layers.Layers()) {
    Look look;
    if (const FilterEntry* own = filter->Find(kVexFilterLayer, layer.id)) {
      look.shown = own->display;
      look.color = own->color;
      look.weight = own->weight;
    }
    for (const LayerGroupEntry& group : layers.Groups()) {
      if (std::find(group.members.begin(), group.members.end(), layer.id) == group.members.end()) continue;
      const FilterEntry* shared = filter->Find(kVexFilterGroup, group.id);
      if (!shared) continue;
      // A group can hide a layer but not show one that its own entry hides.
      if (!shared->display) look.shown = false;
      if (!look.color) look.color = shared->color;
      if (!look.weight) look.weight = shared->weight;
    }
    // Comes after the own entry and the groups, so that the active layer is shown whatever they
    // say.
    if (layer.id == layers.ActiveId()) look.shown = true;
    looks_[layer.id] = look;
  }
}

// A layer without a computed look counts as shown, which covers a view without a filter set.
bool LayerLooks::Shown(uint16_t layer) const {
  auto found = looks_.find(layer);
  return found == looks_.end() || found->second.shown;
}

// Replaces only the overridden properties; the others keep the symbology's own values.
void LayerLooks::Apply(uint16_t layer, Symbology& symbology) const {
  auto found = looks_.find(layer);
  if (found == looks_.end()) return;
  if (found->second.color) symbology.color = *found->second.color;
  if (found->second.weight) symbology.width = *found->second.weight;
}

}  // namespace drawcore
