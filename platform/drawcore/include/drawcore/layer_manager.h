// The layer manager of a document (drawcore/layer_interfaces.h states its contract): the
// layers with their ids, names, texts, flags and values, the layer groups and the active
// layer. The document owns it; the engine and the shell use the C++ side, modules the
// IVexLayerManager side. Each layer and group is handed out as one object per id (the same
// object for every look-up while anyone holds it), which works on the manager's entry of
// that id and answers E_FAIL once the entry is gone.
//
//   LayerManager& layers = document->LayerTable();
//   uint16_t walls = 0;
//   layers.CreateLayer(L"Walls", &walls);
//   element->SetLayerName(L"Walls");          // the element keeps the id
//   layers.RenameLayer(walls, L"Outer walls");  // the element stays on it
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/counted.h"
#include "drawcore/layer_interfaces.h"
#include "drawcore/undo_recorder.h"

namespace drawcore {

class Document;
class LayerHandle;
class LayerGroupHandle;

struct LayerEntry {
  uint16_t id = 0;
  std::wstring name;
  std::wstring text;
  LONG protection = 0;
  LONG value = 0;
};

struct LayerGroupEntry {
  uint16_t id = 0;
  std::wstring name;
  std::wstring text;
  std::vector<uint16_t> members;  // layer ids, in the order they joined
};

inline constexpr LONG kLayerEngineIdBase = 0x10000;
inline constexpr LONG kLayerGroupEngineIdBase = 0x20000;

class LayerManager final : public com::Counted<IVexLayerManager>, public UndoableState {
 public:
  // A new manager with layer "Default" active, one reference for the caller.
  static LayerManager* Create(Document* document);
  static LayerManager* From(IUnknown* object);  // no reference; null when it is none
  // The document is going: changes are no longer recorded nor elements moved.
  void DetachDocument() { document_ = nullptr; }
  Document* OwnerDocument() const { return document_; }

  // ---- Layers ---------------------------------------------------------------------------
  const std::vector<LayerEntry>& Layers() const { return table_.layers; }
  const LayerEntry* FindLayer(uint16_t id) const;
  const LayerEntry* FindLayer(const std::wstring& name) const;  // without regard to case
  // The layer of exactly this name (a file may hold names that differ only in case).
  const LayerEntry* FindLayerExactly(const std::wstring& name) const;
  uint16_t ActiveId() const { return table_.active; }
  std::wstring NameOf(uint16_t id) const;  // empty for an unknown id
  std::vector<std::wstring> Names() const;
  HRESULT CreateLayer(const std::wstring& name, uint16_t* id);
  HRESULT RenameLayer(uint16_t id, const std::wstring& name);
  HRESULT SetLayerText(uint16_t id, const std::wstring& text);
  HRESULT SetLayerProtection(uint16_t id, LONG flag);
  HRESULT SetLayerValue(uint16_t id, LONG value);
  HRESULT DeleteLayer(uint16_t id);
  HRESULT Activate(uint16_t id);
  // Replaces every layer and group by the named layers (ids from 1, in order), without undo:
  // a document read from a file. An active name that is none of them leaves none active.
  void Restore(const std::vector<std::wstring>& names, const std::wstring& active);

  // ---- Groups ---------------------------------------------------------------------------
  const std::vector<LayerGroupEntry>& Groups() const { return table_.groups; }
  const LayerGroupEntry* FindGroup(uint16_t id) const;
  const LayerGroupEntry* FindGroup(const std::wstring& name) const;
  HRESULT CreateGroup(const std::wstring& name, uint16_t* id);
  HRESULT RenameGroup(uint16_t id, const std::wstring& name);
  HRESULT SetGroupText(uint16_t id, const std::wstring& text);
  HRESULT DeleteGroup(uint16_t id);
  HRESULT AddToGroup(uint16_t group, uint16_t layer);       // S_FALSE when already a member
  HRESULT RemoveFromGroup(uint16_t group, uint16_t layer);  // S_FALSE when no member

  // E_INVALIDARG when name can not name a layer or group (see layer_interfaces.h); taken
  // by another than `self` counts as well.
  bool IsUsableName(const std::wstring& name, bool group, uint16_t self) const;

  // The object of a layer or group, with a reference (null for an unknown id).
  IUnknown* LayerObject(uint16_t id);
  IUnknown* GroupObject(uint16_t id);
  // The 16-bit id of a layer or group object of this manager; 0 when it is none.
  uint16_t LayerIdOf(IUnknown* object) const;
  uint16_t GroupIdOf(IUnknown* object) const;

  // ---- UndoableState ----------------------------------------------------------------------
  std::any SaveState() const override;
  void RestoreState(const std::any& state) override;

  // ---- IVexLayerManager -------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT SetChangeSink(VexLayerChangeSink sink, void* context) override;
  HRESULT EnumLayers(IEnumUnknown** layers) override;
  HRESULT CreateLayer(LPCOLESTR name, LONG flags, REFIID iid, void** layer) override;
  HRESULT DeleteLayer(IUnknown* layer) override;
  HRESULT LayerByName(LPCOLESTR name, IUnknown** layer) override;
  HRESULT LayerById(LONG id, IUnknown** layer) override;
  HRESULT LayerByPosition(LONG position, IUnknown** layer) override;
  HRESULT GetActiveLayer(IUnknown** layer) override;
  HRESULT SetActiveLayer(IUnknown* layer) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT EnumGroups(IEnumUnknown** groups) override;
  HRESULT CreateGroup(LPCOLESTR name, LONG flags, REFIID iid, void** group) override;
  HRESULT DeleteGroup(IUnknown* group) override;
  HRESULT GroupByName(LPCOLESTR name, IUnknown** group) override;
  HRESULT GroupById(LONG id, IUnknown** group) override;
  HRESULT GroupByPosition(LONG position, IUnknown** group) override;
  HRESULT GetGroupCount(LONG* count) override;

 private:
  friend class LayerHandle;
  friend class LayerGroupHandle;
  struct Table {
    std::vector<LayerEntry> layers;
    std::vector<LayerGroupEntry> groups;
    uint16_t active = 0;
    uint16_t nextLayer = 1;
    uint16_t nextGroup = 1;
  };

  explicit LayerManager(Document* document);
  ~LayerManager() = default;

  LayerEntry* EditLayer(uint16_t id);
  LayerGroupEntry* EditGroup(uint16_t id);
  // Before a change: recorded for undo; after it: the indexes follow and the sink hears it.
  void Record();
  void Changed(LONG kind);
  void Reindex();
  static std::wstring Fold(const std::wstring& name);
  HRESULT Found(IUnknown* object, IUnknown** out);
  // The slots of the layers and of the groups take the same steps over their own table;
  // object makes (or finds) the object of an id of that table.
  using ObjectOfId = IUnknown* (LayerManager::*)(uint16_t);
  template <class Entry>
  HRESULT EnumObjects(const std::vector<Entry>& entries, ObjectOfId object, IEnumUnknown** out);
  HRESULT CreateObject(LPCOLESTR name, HRESULT (LayerManager::*create)(const std::wstring&, uint16_t*),
                       ObjectOfId object, REFIID iid, void** out);
  template <class Entry>
  HRESULT ObjectByName(LPCOLESTR name, const Entry* (LayerManager::*find)(const std::wstring&) const, ObjectOfId object,
                       IUnknown** out);
  void Forget(LayerHandle* handle, uint16_t id) { layerObjects_.erase(id); }
  void Forget(LayerGroupHandle* handle, uint16_t id) { groupObjects_.erase(id); }

  Document* document_;
  Table table_;
  std::unordered_map<std::wstring, size_t> layerByName_, groupByName_;  // folded name -> index
  // The name FindLayer last found and the index it found it at, until a layer's name or place
  // changes: a drawing read from a file asks the same name for each of its elements.
  mutable std::wstring lastAsked_;
  mutable std::optional<size_t> lastFound_;
  std::unordered_map<uint16_t, size_t> layerById_, groupById_;
  std::map<uint16_t, LayerHandle*> layerObjects_;  // not counted: each leaves when released
  std::map<uint16_t, LayerGroupHandle*> groupObjects_;
  VexLayerChangeSink sink_ = nullptr;
  void* sinkContext_ = nullptr;
};

}  // namespace drawcore
