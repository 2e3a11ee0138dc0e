/*
 * Holds the table of layers and layer groups and answers IVexLayerManager on top of it. Interface
 * methods turn names, positions and objects into 16-bit ids and leave the work to the id-based
 * methods. An undoable change follows one pattern: check, Record the old table, edit, bring the
 * indexes up to date, then tell the sink through Changed. The indexes hold positions in the
 * vectors, so whatever moves entries must call Reindex. Objects for layers and groups are made on
 * demand, one per id for as long as somebody holds it.
 */
#include "drawcore/layer_manager.h"

#include <algorithm>
#include <cwctype>

#include "com/unknown_enum.h"
#include "com/query_among.h"
#include "drawcore/document.h"
#include "layer_group_handle.h"
#include "layer_handle.h"
#include "wrapper_query.h"

// Private to this engine: asked of any IUnknown, answers the manager itself (no reference).
VEX_IID(IID_DrawcoreLayerManager, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF4);

namespace drawcore {

namespace {

constexpr wchar_t kInternalIdPrefix[] = L"__INT";
// Marks "no layer" or "no group" in results and arguments, so no entry may carry it as its id.
constexpr uint16_t kNoId = 0;

// The result points into the vector and goes stale when entries are added or erased, so it must
// not be kept across such a change.
template <class Entry>
const Entry* Lookup(const std::vector<Entry>& entries, const std::unordered_map<uint16_t, size_t>& index,
                    uint16_t id) {
  auto found = index.find(id);
  return found == index.end() ? nullptr : &entries[found->second];
}

template <class Entry>
const Entry* Lookup(const std::vector<Entry>& entries, const std::unordered_map<std::wstring, size_t>& index,
                    const std::wstring& folded) {
  auto found = index.find(folded);
  return found == index.end() ? nullptr : &entries[found->second];
}

}  // namespace

LayerManager* LayerManager::Create(Document* document) { return new LayerManager(document); }

LayerManager::LayerManager(Document* document) : document_(document) {
  // A new manager starts with one layer that is also the active one. DeleteLayer refuses the
  // active layer, so the table cannot be emptied that way.
  table_.layers.push_back({table_.nextLayer++, L"Default", L"", 0, 0});
  table_.active = table_.layers.front().id;
  Reindex();
}

LayerManager* LayerManager::From(IUnknown* object) { return com::FromPrivate<LayerManager>(object, IID_DrawcoreLayerManager); }

// The key form of the name indexes: "Walls" and "WALLS" both become "walls" and thus count as the
// same name.
std::wstring LayerManager::Fold(const std::wstring& name) {
  std::wstring folded = name;
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(c));
  return folded;
}

void LayerManager::Reindex() {
  // The remembered position may belong to another layer by now.
  lastFound_.reset();
  layerByName_.clear();
  layerById_.clear();
  groupByName_.clear();
  groupById_.clear();
  for (size_t i = 0; i < table_.layers.size(); ++i) {
    // If two names fold alike, the later entry wins the index; FindLayerExactly can still reach
    // the earlier one.
    layerByName_[Fold(table_.layers[i].name)] = i;
    layerById_[table_.layers[i].id] = i;
  }
  for (size_t i = 0; i < table_.groups.size(); ++i) {
    groupByName_[Fold(table_.groups[i].name)] = i;
    groupById_[table_.groups[i].id] = i;
  }
}

// Must run before the edit, since SaveState copies the table as it stands. Without a document
// there is no undo to record to.
void LayerManager::Record() {
  if (document_) document_->Undo().RecordState(this, static_cast<IVexLayerManager*>(this));
}

void LayerManager::Changed(LONG kind) {
  if (sink_) sink_(kind, sinkContext_);
}

// ---- Layers -------------------------------------------------------------------------------

const LayerEntry* LayerManager::FindLayer(uint16_t id) const { return Lookup(table_.layers, layerById_, id); }

const LayerEntry* LayerManager::FindLayer(const std::wstring& name) const {
  // Repeated lookups of the same spelling skip the folding and the hash lookup. Only hits are
  // remembered, so a layer created after a miss is found.
  if (lastFound_ && name == lastAsked_) return &table_.layers[*lastFound_];
  const LayerEntry* found = Lookup(table_.layers, layerByName_, Fold(name));
  if (found) {
    lastAsked_ = name;
    // Kept as a position and not a pointer, so it survives the vector growing when a layer is
    // added.
    lastFound_ = static_cast<size_t>(found - table_.layers.data());
  }
  return found;
}

const LayerEntry* LayerManager::FindLayerExactly(const std::wstring& name) const {
  const LayerEntry* folded = FindLayer(name);
  if (!folded || folded->name == name) return folded;
  // Restore takes names as given, so "Walls" and "walls" can both be present; the index knows one
  // of them and the scan finds the other.
  for (const LayerEntry& entry : table_.layers)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The cast is sound because table_ is not const in this non-const method. Whoever changes the name
// through the pointer must also update layerByName_.
LayerEntry* LayerManager::EditLayer(uint16_t id) { return const_cast<LayerEntry*>(FindLayer(id)); }

std::wstring LayerManager::NameOf(uint16_t id) const {
  const LayerEntry* entry = FindLayer(id);
  return entry ? entry->name : std::wstring();
}

std::vector<std::wstring> LayerManager::Names() const {
  std::vector<std::wstring> names;
  names.reserve(table_.layers.size());
  for (const LayerEntry& entry : table_.layers) names.push_back(entry.name);
  return names;
}

bool LayerManager::IsUsableName(const std::wstring& name, bool group, uint16_t self) const {
  // rfind with position 0 tests for a leading prefix. Both sides are folded, so "__int5" is
  // refused just like "__INT5".
  if (name.empty() || Fold(name).rfind(Fold(kInternalIdPrefix), 0) == 0) return false;
  if (std::any_of(name.begin(), name.end(), [](wchar_t c) { return std::iswcntrl(c) != 0; })) return false;
  if (group) {
    const LayerGroupEntry* taken = FindGroup(name);
    // self lets an entry keep its own name, so "walls" can be renamed to "Walls". Creation passes
    // kNoId, which matches no entry, and any taken name is refused.
    return !taken || taken->id == self;
  }
  const LayerEntry* taken = FindLayer(name);
  return !taken || taken->id == self;
}

HRESULT LayerManager::CreateLayer(const std::wstring& name, uint16_t* id) {
  if (!IsUsableName(name, false, kNoId)) return E_INVALIDARG;
  if (table_.nextLayer == 0) return E_OUTOFMEMORY;  // every 16-bit id was given out
  Record();
  table_.layers.push_back({table_.nextLayer++, name, L"", 0, 0});
  // Appending moves no other entry, so two index insertions replace a full Reindex and creating
  // many layers stays cheap.
  layerByName_[Fold(name)] = table_.layers.size() - 1;
  layerById_[table_.layers.back().id] = table_.layers.size() - 1;
  if (id) *id = table_.layers.back().id;
  Changed(kLayerCreated);
  return S_OK;
}

HRESULT LayerManager::RenameLayer(uint16_t id, const std::wstring& name) {
  LayerEntry* entry = EditLayer(id);
  if (!entry) return E_FAIL;
  // Layers and groups are checked apart, so a layer and a group may share a name.
  if (!IsUsableName(name, false, id)) return E_INVALIDARG;
  // An unchanged name leaves no undo step and sends no notice.
  if (entry->name == name) return S_OK;
  Record();
  size_t index = layerById_[id];
  // The old key has to go while entry->name still holds the old name.
  layerByName_.erase(Fold(entry->name));
  // Otherwise the old spelling would still be answered from the remembered lookup.
  lastFound_.reset();
  entry->name = name;
  layerByName_[Fold(name)] = index;
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::SetLayerText(uint16_t id, const std::wstring& text) {
  LayerEntry* entry = EditLayer(id);
  if (!entry) return E_FAIL;
  Record();
  entry->text = text;
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::SetLayerProtection(uint16_t id, LONG flag) {
  LayerEntry* entry = EditLayer(id);
  if (!entry) return E_FAIL;
  Record();
  entry->protection = flag;
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::SetLayerValue(uint16_t id, LONG value) {
  LayerEntry* entry = EditLayer(id);
  if (!entry) return E_FAIL;
  Record();
  entry->value = value;
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::DeleteLayer(uint16_t id) {
  if (!FindLayer(id)) return E_FAIL;
  // The active layer takes over the elements of the deleted one, so it cannot be deleted itself.
  if (id == table_.active) return E_FAIL;
  Record();
  // Elements move before the entry goes, so none is left on a layer that no longer exists.
  if (document_) document_->MoveLayerMembers(id, table_.active);
  std::erase_if(table_.layers, [id](const LayerEntry& entry) { return entry.id == id; });
  // Groups store bare ids, so the deleted one is taken out of every member list.
  for (LayerGroupEntry& group : table_.groups) std::erase(group.members, id);
  // Erasing shifted the later entries: deleting position 1 of 4 turns 2 and 3 into 1 and 2.
  Reindex();
  Changed(kLayerDeleted);
  return S_OK;
}

HRESULT LayerManager::Activate(uint16_t id) {
  if (!FindLayer(id)) return E_INVALIDARG;
  // Activating the active layer again is a success without undo step or notice.
  if (id == table_.active) return S_OK;
  Record();
  table_.active = id;
  Changed(kLayerActivated);
  return S_OK;
}

// Replaces the whole table: groups, texts, values and protections are gone and ids are dealt out
// afresh in the order of names. It records no undo and sends no notice.
void LayerManager::Restore(const std::vector<std::wstring>& names, const std::wstring& active) {
  table_ = {};
  for (const std::wstring& name : names) table_.layers.push_back({table_.nextLayer++, name, L"", 0, 0});
  Reindex();
  // The lookup needs the new index, hence after Reindex. With an unknown name no layer is active,
  // and GetActiveLayer then answers E_FAIL.
  const LayerEntry* activeEntry = FindLayer(active);
  table_.active = activeEntry ? activeEntry->id : kNoId;
}

// ---- Groups -------------------------------------------------------------------------------

const LayerGroupEntry* LayerManager::FindGroup(uint16_t id) const { return Lookup(table_.groups, groupById_, id); }

const LayerGroupEntry* LayerManager::FindGroup(const std::wstring& name) const {
  return Lookup(table_.groups, groupByName_, Fold(name));
}

LayerGroupEntry* LayerManager::EditGroup(uint16_t id) { return const_cast<LayerGroupEntry*>(FindGroup(id)); }

HRESULT LayerManager::CreateGroup(const std::wstring& name, uint16_t* id) {
  if (!IsUsableName(name, true, kNoId)) return E_INVALIDARG;
  if (table_.nextGroup == 0) return E_OUTOFMEMORY;
  Record();
  table_.groups.push_back({table_.nextGroup++, name, L"", {}});
  // Changes to groups rebuild the indexes as a whole; only layers are updated one by one.
  Reindex();
  if (id) *id = table_.groups.back().id;
  Changed(kLayerGroupChanged);
  return S_OK;
}

HRESULT LayerManager::RenameGroup(uint16_t id, const std::wstring& name) {
  LayerGroupEntry* entry = EditGroup(id);
  if (!entry) return E_FAIL;
  if (!IsUsableName(name, true, id)) return E_INVALIDARG;
  if (entry->name == name) return S_OK;
  Record();
  // The group index still has the old name as its key until Reindex rebuilds it.
  entry->name = name;
  Reindex();
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::SetGroupText(uint16_t id, const std::wstring& text) {
  LayerGroupEntry* entry = EditGroup(id);
  if (!entry) return E_FAIL;
  Record();
  entry->text = text;
  Changed(kLayerChanged);
  return S_OK;
}

HRESULT LayerManager::DeleteGroup(uint16_t id) {
  if (!FindGroup(id)) return E_FAIL;
  Record();
  std::erase_if(table_.groups, [id](const LayerGroupEntry& entry) { return entry.id == id; });
  Reindex();
  Changed(kLayerGroupChanged);
  return S_OK;
}

HRESULT LayerManager::AddToGroup(uint16_t group, uint16_t layer) {
  LayerGroupEntry* entry = EditGroup(group);
  if (!entry || !FindLayer(layer)) return E_FAIL;
  // Keeps member lists free of duplicates, so RemoveFromGroup can stop at the first match.
  if (std::find(entry->members.begin(), entry->members.end(), layer) != entry->members.end()) return S_FALSE;
  Record();
  // Member lists are not indexed, so no Reindex follows here or in RemoveFromGroup.
  entry->members.push_back(layer);
  Changed(kLayerGroupChanged);
  return S_OK;
}

HRESULT LayerManager::RemoveFromGroup(uint16_t group, uint16_t layer) {
  LayerGroupEntry* entry = EditGroup(group);
  if (!entry) return E_FAIL;
  auto member = std::find(entry->members.begin(), entry->members.end(), layer);
  if (member == entry->members.end()) return S_FALSE;
  Record();
  entry->members.erase(member);
  Changed(kLayerGroupChanged);
  return S_OK;
}

// ---- Objects of layers and groups ---------------------------------------------------------

IUnknown* LayerManager::LayerObject(uint16_t id) {
  // Checked before the map, since a handle somebody still holds may outlive its layer.
  if (!FindLayer(id)) return nullptr;
  auto held = layerObjects_.find(id);
  if (held != layerObjects_.end()) {
    // The same object is given out again with a new reference, so a layer keeps one identity for
    // its callers.
    held->second->AddRef();
    return static_cast<IVexLayer*>(held->second);
  }
  LayerHandle* handle = LayerHandle::Create(this, id);
  // The map holds the pointer without counting a reference, as the one from Create belongs to the
  // caller. The handle's destructor calls Forget so that the map does not keep a dead pointer.
  layerObjects_[id] = handle;
  return static_cast<IVexLayer*>(handle);
}

IUnknown* LayerManager::GroupObject(uint16_t id) {
  if (!FindGroup(id)) return nullptr;
  auto held = groupObjects_.find(id);
  if (held != groupObjects_.end()) {
    held->second->AddRef();
    return static_cast<IVexLayerGroup*>(held->second);
  }
  LayerGroupHandle* handle = LayerGroupHandle::Create(this, id);
  groupObjects_[id] = handle;
  return static_cast<IVexLayerGroup*>(handle);
}

uint16_t LayerManager::LayerIdOf(IUnknown* object) const {
  LayerHandle* handle = LayerHandle::From(object);
  // Managers number their layers independently, so an id means something only together with its
  // manager. A handle whose layer was deleted also gives kNoId.
  return handle && handle->Manager() == this && FindLayer(handle->Id()) ? handle->Id() : kNoId;
}

uint16_t LayerManager::GroupIdOf(IUnknown* object) const {
  LayerGroupHandle* handle = LayerGroupHandle::From(object);
  return handle && handle->Manager() == this && FindGroup(handle->Id()) ? handle->Id() : kNoId;
}

// ---- UndoableState ------------------------------------------------------------------------

std::any LayerManager::SaveState() const { return table_; }

void LayerManager::RestoreState(const std::any& state) {
  // state must come from SaveState, as any_cast throws on another type. Active layer and id
  // counters live in the table and go back with it.
  table_ = std::any_cast<const Table&>(state);
  // The indexes are not part of the saved state and are rebuilt from the table.
  Reindex();
  Changed(kLayerChanged);
}

// ---- IVexLayerManager ---------------------------------------------------------------------

HRESULT LayerManager::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreLayerManager, out)) return S_OK;
  // Only E_NOINTERFACE passes on to the collections' wrappers below.
  HRESULT hr = com::QueryAmong<IVexLayerManager>(this, iid, out, {IID_IVexLayerManager});
  if (hr != E_NOINTERFACE) return hr;
  // Its collections' wrappers: the layers answer IDispatch; either answers what it has.
  IUnknown* self = static_cast<IVexLayerManager*>(this);
  hr = AnswerThroughWrapper(CLSID_LayersCollection, self, self, DIID_Layers, iid, out);
  if (FAILED(hr)) hr = AnswerThroughWrapper(CLSID_LayerGroupsCollection, self, self, DIID_LayerGroups, iid, out);
  return hr;
}

// There is one sink at a time: a new one replaces the old, and null stops the notices.
HRESULT LayerManager::SetChangeSink(VexLayerChangeSink sink, void* context) {
  sink_ = sink;
  sinkContext_ = context;
  return S_OK;
}

// Passes the reference that object carries on to the caller; null becomes S_FALSE, which is no
// failure.
HRESULT LayerManager::Found(IUnknown* object, IUnknown** out) {
  *out = object;
  return object ? S_OK : S_FALSE;
}

template <class Entry>
HRESULT LayerManager::EnumObjects(const std::vector<Entry>& entries, ObjectOfId object, IEnumUnknown** out) {
  if (!out) return E_POINTER;
  std::vector<IUnknown*> objects;
  // object is LayerObject or GroupObject, whose results carry a reference that ReleaseAll gives
  // back below.
  for (const Entry& entry : entries) objects.push_back((this->*object)(entry.id));
  *out = com::UnknownEnum::Create(objects);
  com::ReleaseAll(objects);
  return S_OK;
}

// Shared by layers and groups: create adds the entry and object turns its id into the object,
// which is then asked for iid.
HRESULT LayerManager::CreateObject(LPCOLESTR name, HRESULT (LayerManager::*create)(const std::wstring&, uint16_t*),
                                   ObjectOfId object, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!name) return E_INVALIDARG;
  uint16_t id = kNoId;
  HRESULT hr = (this->*create)(std::wstring(name), &id);
  if (FAILED(hr)) return hr;
  // Takes over the reference from object and drops it on return, while QueryInterface adds the
  // caller's own.
  com::Ref<IUnknown> made = com::Ref<IUnknown>::Adopt((this->*object)(id));
  return made->QueryInterface(iid, out);
}

template <class Entry>
HRESULT LayerManager::ObjectByName(LPCOLESTR name, const Entry* (LayerManager::*find)(const std::wstring&) const,
                                   ObjectOfId object, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!name) return E_POINTER;
  const Entry* entry = (this->*find)(std::wstring(name));
  return Found(entry ? (this->*object)(entry->id) : nullptr, out);
}

HRESULT LayerManager::EnumLayers(IEnumUnknown** layers) {
  return EnumObjects(table_.layers, &LayerManager::LayerObject, layers);
}

HRESULT LayerManager::CreateLayer(LPCOLESTR name, LONG, REFIID iid, void** layer) {
  // The typed pointer picks the overload that works on names and ids from the two called
  // CreateLayer.
  HRESULT (LayerManager::*create)(const std::wstring&, uint16_t*) = &LayerManager::CreateLayer;
  return CreateObject(name, create, &LayerManager::LayerObject, iid, layer);
}

HRESULT LayerManager::DeleteLayer(IUnknown* layer) {
  uint16_t id = LayerIdOf(layer);
  return id ? DeleteLayer(id) : E_INVALIDARG;
}

HRESULT LayerManager::LayerByName(LPCOLESTR name, IUnknown** layer) {
  const LayerEntry* (LayerManager::*find)(const std::wstring&) const = &LayerManager::FindLayer;
  return ObjectByName(name, find, &LayerManager::LayerObject, layer);
}

HRESULT LayerManager::LayerById(LONG id, IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  // Ids from kLayerGroupEngineIdBase upwards belong to groups; without this test their low 16 bits
  // could match some layer.
  if (id < 0 || id >= kLayerGroupEngineIdBase) return S_FALSE;
  return Found(LayerObject(static_cast<uint16_t>(id & 0xFFFF)), layer);
}

HRESULT LayerManager::LayerByPosition(LONG position, IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  // Positions count from 1 in table order, so with three layers 1 to 3 are valid and 0 or 4 give
  // S_FALSE.
  if (position < 1 || static_cast<size_t>(position) > table_.layers.size()) return S_FALSE;
  return Found(LayerObject(table_.layers[static_cast<size_t>(position) - 1].id), layer);
}

HRESULT LayerManager::GetActiveLayer(IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = LayerObject(table_.active);
  return *layer ? S_OK : E_FAIL;
}

HRESULT LayerManager::SetActiveLayer(IUnknown* layer) {
  // kNoId is 0, so objects that are not live layers of this manager end in E_INVALIDARG.
  uint16_t id = LayerIdOf(layer);
  return id ? Activate(id) : E_INVALIDARG;
}

HRESULT LayerManager::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(table_.layers.size());
  return S_OK;
}

HRESULT LayerManager::EnumGroups(IEnumUnknown** groups) {
  return EnumObjects(table_.groups, &LayerManager::GroupObject, groups);
}

HRESULT LayerManager::CreateGroup(LPCOLESTR name, LONG, REFIID iid, void** group) {
  HRESULT (LayerManager::*create)(const std::wstring&, uint16_t*) = &LayerManager::CreateGroup;
  return CreateObject(name, create, &LayerManager::GroupObject, iid, group);
}

HRESULT LayerManager::DeleteGroup(IUnknown* group) {
  uint16_t id = GroupIdOf(group);
  return id ? DeleteGroup(id) : E_INVALIDARG;
}

HRESULT LayerManager::GroupByName(LPCOLESTR name, IUnknown** group) {
  const LayerGroupEntry* (LayerManager::*find)(const std::wstring&) const = &LayerManager::FindGroup;
  return ObjectByName(name, find, &LayerManager::GroupObject, group);
}

HRESULT LayerManager::GroupById(LONG id, IUnknown** group) {
  if (!group) return E_POINTER;
  *group = nullptr;
  if (id < 0) return S_FALSE;
  // The low 16 bits pick the group, which undoes the base added by LayerGroupHandle::GetId as long
  // as the base leaves those bits zero.
  return Found(GroupObject(static_cast<uint16_t>(id & 0xFFFF)), group);
}

HRESULT LayerManager::GroupByPosition(LONG position, IUnknown** group) {
  if (!group) return E_POINTER;
  *group = nullptr;
  // Same counting from 1 as in LayerByPosition; deleting a group moves the later ones down by one.
  if (position < 1 || static_cast<size_t>(position) > table_.groups.size()) return S_FALSE;
  return Found(GroupObject(table_.groups[static_cast<size_t>(position) - 1].id), group);
}

HRESULT LayerManager::GetGroupCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(table_.groups.size());
  return S_OK;
}

}  // namespace drawcore
