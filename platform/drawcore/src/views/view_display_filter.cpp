/*
 * Lists, for a view or a document, the layers, layer groups and child document that a display
 * filter offers. A request finds its document through Shown, copies the names, ids and texts it
 * needs into a vector, and hands that vector to an enumerator whose policy struct turns one item
 * at a time into a record for the caller. An enumerator already given out therefore does not
 * follow later changes of the layer table. The filter holds its owner by a reference from
 * construction to destruction and passes queries for other interfaces on to it.
 */
#include "view_display_filter.h"

#include <string>
#include <utility>
#include <vector>

#include "com/list_enum.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

// Every column of both categories is editable.
constexpr LONG kEditableColumns = kVexCategoryDisplay | kVexCategorySecond | kVexCategoryStyleWeight | kVexCategoryColor;

// The enumerators hold their texts as strings and a child's object by reference; every
// record Next hands out carries strings (and a reference) of the caller's own.
struct FilterEntryItem {
  std::wstring name;
  LONG id;
  std::wstring text;
};
struct FilterCategoryItem {
  GUID id;
  const wchar_t* name;
};
struct FilterChildItem {
  std::wstring name;
  com::Ref<IUnknown> object;
};

// Item is what the list stores, Record what the caller receives and kIid the interface the
// enumerator answers to; a derived policy adds Give, which fills one record from one item.
template <class Item, class Record, const IID& kIid>
struct FilterItems : com::ListCopy<Item, Record> {
  static constexpr HRESULT kNoItems = E_INVALIDARG;
  static const IID& Iid() { return kIid; }
};
struct EntryItems : FilterItems<FilterEntryItem, VexFilterEntry, IID_IEnumVexFilterEntries> {
  static HRESULT Give(const FilterEntryItem& item, VexFilterEntry* to) {
    *to = {SysAllocString(item.name.c_str()), item.id, SysAllocString(item.text.c_str())};
    return S_OK;
  }
};
struct CategoryItems : FilterItems<FilterCategoryItem, VexFilterCategory, IID_IEnumVexFilterCategories> {
  static HRESULT Give(const FilterCategoryItem& item, VexFilterCategory* to) {
    *to = {item.id, {}, kEditableColumns, SysAllocString(item.name)};
    return S_OK;
  }
};
struct ChildItems : FilterItems<FilterChildItem, VexFilterChild, IID_IEnumVexFilterChildren> {
  static HRESULT Give(const FilterChildItem& item, VexFilterChild* to) {
    *to = {SysAllocString(item.name.c_str()), 2, item.object.get()};
    // The record carries a bare pointer, so this reference is the caller's to release; the item
    // keeps its own.
    to->object->AddRef();
    return S_OK;
  }
};

// A new enumerator of the items in out: E_OUTOFMEMORY when none could be made.
template <class Interface, class Policy>
HRESULT GiveEnum(std::vector<typename Policy::Item> items, Interface** out) {
  *out = com::ListEnum<Interface, Policy>::Create(std::move(items));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Serves layers and layer groups alike, since both have name, id and text members.
template <class Entry>
FilterEntryItem FilterEntryOf(const Entry& entry) {
  return {entry.name, entry.id, entry.text};
}
}  // namespace

// Only one of view_ and document_ is set; the other stays null, and that is how the methods tell
// the two kinds of owner apart.
ViewDisplayFilter::ViewDisplayFilter(View* view) : owner_(static_cast<IVexView*>(view)), view_(view) {
  owner_->AddRef();
}

ViewDisplayFilter::ViewDisplayFilter(Document* document)
    : owner_(static_cast<IVexPersistManager*>(document)), document_(document) {
  owner_->AddRef();
}

ViewDisplayFilter::~ViewDisplayFilter() { owner_->Release(); }

// A view is asked anew at each call, so the filter follows the document it shows at that moment.
// The result can be null, and callers must test it.
Document* ViewDisplayFilter::Shown() const { return view_ ? view_->OwnerDocument() : document_; }

HRESULT ViewDisplayFilter::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A query for IUnknown goes to the owner too, so the filter shares the owner's identity, and the
  // reference given out is then counted on the owner.
  if (iid != IID_IVexDisplayFilter) return owner_->QueryInterface(iid, out);
  *out = static_cast<IVexDisplayFilter*>(this);
  AddRef();
  return S_OK;
}

// The count must agree with the two categories EnumCategories lists and the indexes 0 and 1 that
// EnumEntries takes.
HRESULT ViewDisplayFilter::GetCategoryCount(LONG* count) { return GiveValue(2, count); }

HRESULT ViewDisplayFilter::EnumCategories(IEnumVexFilterCategories** categories) {
  if (!categories) return E_POINTER;
  *categories = nullptr;
  return GiveEnum<IEnumVexFilterCategories, CategoryItems>(
      {{CATID_VexFilterLayers, L"Layers"}, {CATID_VexFilterLayerGroups, L"Layer Groups"}}, categories);
}

HRESULT ViewDisplayFilter::EnumEntries(LONG category, IEnumVexFilterEntries** entries) {
  if (!entries) return E_POINTER;
  *entries = nullptr;
  // The category is a position in the list of EnumCategories, 0 for layers and 1 for layer groups,
  // not its GUID.
  if (category != 0 && category != 1) return E_INVALIDARG;
  Document* document = Shown();
  if (!document) return E_FAIL;
  const LayerManager& layers = document->LayerTable();
  std::vector<FilterEntryItem> records;
  if (category == 0)
    for (const LayerEntry& layer : layers.Layers()) records.push_back(FilterEntryOf(layer));
  else
    for (const LayerGroupEntry& group : layers.Groups()) records.push_back(FilterEntryOf(group));
  return GiveEnum<IEnumVexFilterEntries, EntryItems>(std::move(records), entries);
}

HRESULT ViewDisplayFilter::EnumChildren(IEnumVexFilterChildren** children) {
  if (!children) return E_POINTER;
  *children = nullptr;
  // Having no children is a success here: the caller gets an empty enumerator and S_OK.
  if (document_) return GiveEnum<IEnumVexFilterChildren, ChildItems>({}, children);
  Document* document = Shown();
  if (!document) return E_FAIL;
  com::Ref<IUnknown> object(static_cast<IVexPersistManager*>(document));
  return GiveEnum<IEnumVexFilterChildren, ChildItems>({{document->Title(), std::move(object)}}, children);
}

HRESULT ViewDisplayFilter::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  // A view's filter bears the title of the document shown, the same name that document's own
  // filter gives.
  Document* document = Shown();
  *name = document ? SysAllocString(document->Title().c_str()) : nullptr;
  return document ? S_OK : E_FAIL;
}

}  // namespace drawcore
