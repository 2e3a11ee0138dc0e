#include "view_display_filter.h"

#include <new>
#include <vector>

#include "com/simple_object.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

void CopyRecord(VexFilterEntry& to, const VexFilterEntry& from) {
  to = {SysAllocString(from.name), from.id, SysAllocString(from.text)};
}
void FreeRecord(VexFilterEntry& entry) {
  SysFreeString(entry.name);
  SysFreeString(entry.text);
}
void CopyRecord(VexFilterCategory& to, const VexFilterCategory& from) {
  to = from;
  to.name = SysAllocString(from.name);
}
void FreeRecord(VexFilterCategory& category) { SysFreeString(category.name); }
void CopyRecord(VexFilterChild& to, const VexFilterChild& from) {
  to = {SysAllocString(from.name), from.kind, from.object};
  if (to.object) to.object->AddRef();
}
void FreeRecord(VexFilterChild& child) {
  SysFreeString(child.name);
  if (child.object) child.object->Release();
}

// An enumerator over records it owns; Next hands out copies.
template <class Interface, class Record, const IID& kIid>
class RecordEnum final : public com::SimpleObject<Interface> {
 public:
  explicit RecordEnum(std::vector<Record> records, size_t position = 0)
      : com::SimpleObject<Interface>(kIid), records_(std::move(records)), position_(position) {}

  HRESULT Next(ULONG count, Record* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
    ULONG given = 0;
    for (; given < count && position_ < records_.size(); ++given) CopyRecord(out[given], records_[position_++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    size_t left = records_.size() - position_;
    position_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(Interface** copy) override {
    if (!copy) return E_POINTER;
    std::vector<Record> records(records_.size());
    for (size_t i = 0; i < records.size(); ++i) CopyRecord(records[i], records_[i]);
    *copy = new (std::nothrow) RecordEnum(std::move(records), position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~RecordEnum() {
    for (Record& record : records_) FreeRecord(record);
  }
  std::vector<Record> records_;
  size_t position_;
};

using EntryEnum = RecordEnum<IEnumVexFilterEntries, VexFilterEntry, IID_IEnumVexFilterEntries>;
using ChildEnum = RecordEnum<IEnumVexFilterChildren, VexFilterChild, IID_IEnumVexFilterChildren>;
using CategoryEnum = RecordEnum<IEnumVexFilterCategories, VexFilterCategory, IID_IEnumVexFilterCategories>;

// Every column of both categories is editable.
constexpr LONG kEditableColumns = kVexCategoryDisplay | kVexCategorySecond | kVexCategoryStyleWeight | kVexCategoryColor;

template <class Entry>
VexFilterEntry FilterEntryOf(const Entry& entry) {
  return {SysAllocString(entry.name.c_str()), entry.id, SysAllocString(entry.text.c_str())};
}

}  // namespace

ViewDisplayFilter::ViewDisplayFilter(View* view) : owner_(static_cast<IVexView*>(view)), view_(view) {
  owner_->AddRef();
}

ViewDisplayFilter::ViewDisplayFilter(Document* document)
    : owner_(static_cast<IVexPersistManager*>(document)), document_(document) {
  owner_->AddRef();
}

ViewDisplayFilter::~ViewDisplayFilter() { owner_->Release(); }

Document* ViewDisplayFilter::Shown() const { return view_ ? view_->OwnerDocument() : document_; }

HRESULT ViewDisplayFilter::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IVexDisplayFilter) return owner_->QueryInterface(iid, out);
  *out = static_cast<IVexDisplayFilter*>(this);
  AddRef();
  return S_OK;
}

HRESULT ViewDisplayFilter::GetCategoryCount(LONG* count) { return GiveValue(2, count); }

HRESULT ViewDisplayFilter::EnumCategories(IEnumVexFilterCategories** categories) {
  if (!categories) return E_POINTER;
  *categories = nullptr;
  std::vector<VexFilterCategory> records{
      {CATID_VexFilterLayers, {}, kEditableColumns, SysAllocString(L"Layers")},
      {CATID_VexFilterLayerGroups, {}, kEditableColumns, SysAllocString(L"Layer Groups")}};
  *categories = new (std::nothrow) CategoryEnum(std::move(records));
  return *categories ? S_OK : E_OUTOFMEMORY;
}

HRESULT ViewDisplayFilter::EnumEntries(LONG category, IEnumVexFilterEntries** entries) {
  if (!entries) return E_POINTER;
  *entries = nullptr;
  if (category != 0 && category != 1) return E_INVALIDARG;
  Document* document = Shown();
  if (!document) return E_FAIL;
  const LayerManager& layers = document->LayerTable();
  std::vector<VexFilterEntry> records;
  if (category == 0)
    for (const LayerEntry& layer : layers.Layers()) records.push_back(FilterEntryOf(layer));
  else
    for (const LayerGroupEntry& group : layers.Groups()) records.push_back(FilterEntryOf(group));
  *entries = new (std::nothrow) EntryEnum(std::move(records));
  return *entries ? S_OK : E_OUTOFMEMORY;
}

HRESULT ViewDisplayFilter::EnumChildren(IEnumVexFilterChildren** children) {
  if (!children) return E_POINTER;
  *children = nullptr;
  if (document_) {
    *children = new (std::nothrow) ChildEnum({});
    return *children ? S_OK : E_OUTOFMEMORY;
  }
  Document* document = Shown();
  if (!document) return E_FAIL;
  IUnknown* object = static_cast<IVexPersistManager*>(document);
  object->AddRef();
  std::vector<VexFilterChild> records{{SysAllocString(document->Title().c_str()), 2, object}};
  *children = new (std::nothrow) ChildEnum(std::move(records));
  return *children ? S_OK : E_OUTOFMEMORY;
}

HRESULT ViewDisplayFilter::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  Document* document = Shown();
  *name = document ? SysAllocString(document->Title().c_str()) : nullptr;
  return document ? S_OK : E_FAIL;
}

}  // namespace drawcore
