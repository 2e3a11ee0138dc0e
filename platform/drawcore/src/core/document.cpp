/*
 * Holds a drawing document as a COM object: its sheets with their member lists, an index from id
 * to element, the layer manager, the undo recorder, and the views and listeners attached to it. An
 * edit such as AddMember checks its arguments, records the change for undo, then calls a Raw
 * method, which changes the list, keeps the id index in step and tells the listeners. Loading
 * enters through InsertLoaded and skips the undo record. The first sheet is made with the document
 * and its list is the root that top-level elements join. The rest writes the state as JSON and
 * takes the document apart in a fixed order.
 */
#include "drawcore/document.h"

#include "com/query_among.h"
#include "drawcore/display_filter.h"
#include "drawcore/layer_manager.h"
#include "drawcore/member_walk.h"
#include "drawcore/site_objects.h"
#include "afx/oledoc.h"
#include "ole_document_face.h"
#include "attribute_contents.h"

#include <algorithm>
#include <array>
#include <vector>
#include <nlohmann/json.hpp>

#include "drawcore/select_set.h"
#include "resfile/utf8.h"
#include "drawcore/sheet.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/viewdocument.h"
#include "../views/view_display_filter.h"

namespace drawcore {

Document* Document::Create(const std::wstring& title) { return new Document(title); }

Document::Document(const std::wstring& title)
    : title_(title), undo_(this), layerManager_(LayerManager::Create(this)) {
  // sheet_ and sheets_[0] are the same object under one reference, so the destructor releases it
  // through sheets_ alone, and loops over added sheets start at index 1.
  sheet_ = new Sheet(this, L"Sheet1");
  sheets_.push_back(sheet_);
  selectSet_ = new SelectSet(this);
}

Document::~Document() {
  // Close has to come first: it still uses the sheets, the select set and the undo recorder, which
  // are let go of below.
  Close();
  // The view side hears the select set: it lets go of it before the set goes.
  if (viewSide_) {
    viewSide_->Detach();
    viewSide_->Release();
  }
  // Release gives up just the document's own reference. A sheet that someone else still holds
  // lives on, so it is told beforehand that its document is gone.
  for (Sheet* sheet : sheets_) {
    sheet->DetachDocument();
    sheet->Release();
  }
  selectSet_->Release();
  if (sites_) sites_->Release();
  layerManager_->DetachDocument();
  layerManager_->Release();
}

// Made on first use. The document keeps the creator's reference until its destructor, so the
// caller gets a borrowed object.
SiteObjects& Document::Sites() {
  if (!sites_) sites_ = new SiteObjects(this);
  return *sites_;
}

// Asking for the view side creates it. Code that merely wants to know whether there is one tests
// viewSide_ instead, as Highlighted and Unselect do.
ViewDocument& Document::ViewSide() {
  if (!viewSide_) viewSide_ = new ViewDocument(this);
  return *viewSide_;
}

// Null until the view side exists and has a highlighted set, so a dump can ask without bringing
// either into being.
const SelectSet* Document::Highlighted() const { return viewSide_ ? viewSide_->Highlighted() : nullptr; }

// An element that leaves the document leaves both sets its views show.
void Document::Unselect(IUnknown* element) {
  selectSet_->Remove(element);
  if (viewSide_ && viewSide_->Highlighted()) viewSide_->HighlightSet().Remove(element);
}

Document* Document::From(IUnknown* object) { return com::FromPrivate<Document>(object, IID_DrawcoreDocument); }

HRESULT Document::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreDocument, out)) return S_OK;
  // The document stands for its root container to the commands that name members.
  if (iid == IID_IVexGraphicContainer && sheet_) return sheet_->QueryInterface(iid, out);
  // These interfaces are answered by other objects, so they are picked out before the general
  // lookup over the document's own bases.
  if (iid == IID_IVexViewCollection) return ViewSide().QueryInterface(iid, out);
  if (iid == IID_IVexDisplayFilter && out) {
    *out = static_cast<IVexDisplayFilter*>(new ViewDisplayFilter(this));  // made with its reference
    return S_OK;
  }
  if (iid == IID_IVexOleDocument && out) {
    *out = static_cast<IVexOleDocument*>(new OleDocumentFace(this));  // made with its reference
    return S_OK;
  }
  // Types and ids pair up by position, and a new interface needs an entry at the same place in
  // both lists. IPersistStorage stands twice because IPersist is a base of both IPersistStorage
  // and IPersistFile: the second entry settles that IID_IPersist is answered through
  // IPersistStorage.
  return com::QueryAmong<IVexPersistManager, IVexDocument, IVexDrawingDocument, IVexDataTransfer, IVexNumberFormat,
                         IPersistStorage, IPersistStorage, IPersistFile, IDispatch>(
      this, iid, out,
      {IID_IVexPersistManager, IID_IVexDocument, IID_IVexDrawingDocument, IID_IVexDataTransfer, IID_IVexNumberFormat,
       IID_IPersistStorage, IID_IPersist, IID_IPersistFile, IID_IDispatch});
}

MemberList& Document::Root() const { return sheet_->Members(); }

HRESULT Document::AddSheet(const std::wstring& name, bool background, Sheet** out) {
  if (out) *out = nullptr;
  if (name.empty()) return E_INVALIDARG;
  // Sheet names are unique within a document, since FindSheet and the saved background links go by
  // name.
  if (FindSheet(name)) return TYPE_E_NAMECONFLICT;
  // sheets_ has at least the first sheet, so back() is valid. Sheets are appended with rising ids
  // and the added ones are dropped together, so the last id is the highest: after a sheet with id
  // 3 comes 4.
  LONG id = sheets_.back()->Id() + 1;
  sheets_.push_back(new Sheet(this, name, id, background));
  // The caller gets a borrowed pointer; the reference stays with sheets_.
  if (out) *out = sheets_.back();
  return S_OK;
}

Sheet* Document::FindSheet(const std::wstring& name) const {
  for (Sheet* sheet : sheets_)
    if (sheet->Name() == name) return sheet;
  return nullptr;
}

Sheet* Document::SheetById(LONG id) const {
  for (Sheet* sheet : sheets_)
    if (sheet->Id() == id) return sheet;
  return nullptr;
}

// Falls back to the first sheet when there is no active view, when the view does not show a sheet,
// or when the sheet it shows belongs to another document. The result carries no reference for the
// caller.
Sheet* Document::ActiveSheet() const {
  com::Ref<IVexSheetView> view;
  com::Ref<IUnknown> shown;
  if (activeView_ && SUCCEEDED(activeView_->QueryInterface(IID_IVexSheetView, view.put_void())) &&
      SUCCEEDED(view->GetSheet(IID_IUnknown, shown.put_void())))
    if (Sheet* sheet = Sheet::From(shown.get()); sheet && sheet->Members().OwnerDocument() == this) return sheet;
  return sheet_;
}

void Document::DropAddedSheets() {
  // Starts at 1 to spare the first sheet. The nested lists are emptied while the sheet's list
  // still leads to them, and the sheet is detached before its reference is given up.
  for (size_t i = 1; i < sheets_.size(); ++i) {
    ClearNested(sheets_[i]->Members());
    sheets_[i]->Members().Clear();
    sheets_[i]->DetachDocument();
    sheets_[i]->Release();
  }
  // One entry must remain, because AddSheet reads sheets_.back() without a test.
  sheets_.resize(1);
}

// Top-level elements of the first sheet. Members of groups and elements on added sheets are not in
// this list.
const std::vector<Element*>& Document::Elements() const { return Root().Members(); }

// The index also covers members inside groups and elements on added sheets, so this finds more
// than a walk over Elements would.
Element* Document::FindElement(LONG id) const {
  // Past the highest id (each element of a file being read) nothing is looked for.
  if (byId_.Empty() || id > byId_.Highest()) return nullptr;
  return byId_.Find(id);
}

// ---- Membership -------------------------------------------------------------------------------

HRESULT Document::AddMember(MemberList& list, Element* element, size_t index) {
  if (!element) return E_POINTER;
  // An element has one owner at a time: it must be free before it joins, and the list must belong
  // to this document.
  if (!element->IsFree() || list.OwnerDocument() != this) return E_INVALIDARG;
  // An index past the end means append: 99 in a list of 3 becomes 3. It is clamped before the undo
  // record is made, so the record holds the place really used.
  index = std::min(index, list.Size());
  undo_.RecordInsert(&list, element, index, L"");
  InsertRaw(list, element, index, L"");
  return S_OK;
}

HRESULT Document::RemoveMember(Element* element) {
  if (!element) return E_POINTER;
  MemberList* list = element->Owner();
  if (!list || list->OwnerDocument() != this) return E_INVALIDARG;
  // Place and name are read before the erase, since afterwards the list can no longer give them
  // for the undo record. The cast is sound because the list is the element's owner.
  size_t index = static_cast<size_t>(list->IndexOf(element));
  const std::wstring* name = list->NameOf(element);
  undo_.RecordErase(list, element, index, name ? *name : L"");
  EraseRaw(*list, index);
  return S_OK;
}

HRESULT Document::MoveMember(Element* element, size_t to) {
  if (!element) return E_POINTER;
  MemberList* list = element->Owner();
  if (!list || list->OwnerDocument() != this) return E_INVALIDARG;
  size_t from = static_cast<size_t>(list->IndexOf(element));
  // The list holds at least the element itself, so Size() - 1 does not wrap. With 4 members a
  // target of 9 becomes 3, the last place.
  to = std::min(to, list->Size() - 1);
  // Staying in place counts as success but leaves no undo step, sends no announcement and does not
  // mark the document modified.
  if (from == to) return S_FALSE;
  undo_.RecordMove(list, element, from, to);
  MoveRaw(*list, from, to);
  return S_OK;
}

HRESULT Document::NameMember(Element* element, const std::wstring& name) {
  if (!element) return E_POINTER;
  MemberList* list = element->Owner();
  if (!list || list->OwnerDocument() != this) return E_INVALIDARG;
  const std::wstring* current = list->NameOf(element);
  // Copied, because the string belongs to the list and SetName below may change it.
  std::wstring before = current ? *current : L"";
  // When another member holds the name, its loss is recorded ahead of the gain. Giving A the name
  // "Gate" that B holds records B from "Gate" to empty, then A from empty to "Gate". An empty name
  // takes away the element's name and needs no search for a holder.
  if (Element* holder = name.empty() ? nullptr : list->Named(name); holder && holder != element)
    undo_.RecordName(list, holder, name, L"");
  undo_.RecordName(list, element, before, name);
  list->SetName(element, name);
  return S_OK;
}

// Adds or removes an element together with everything nested in it, so that a group and its
// members enter and leave the index as one.
void Document::IndexIds(Element* element, bool add) {
  auto index = [&](Element* indexed) {
    if (add) {
      // An id once given is kept, also after removal, so an element put back is found under its
      // old id. Only those with id 0 draw a new one: with nextId_ at 7, a new group of two new
      // members uses 7, 8 and 9 and leaves 10.
      if (indexed->id_ == 0) indexed->id_ = nextId_++;
      byId_.Set(indexed->id_, indexed);
    } else {
      byId_.Erase(indexed->id_);
    }
    return true;
  };
  index(element);
  if (const MemberList* members = element->OwnMembers()) WalkMembers(*members, index);
}

// Changes the list without an undo record; callers that want one make it first. The announcement
// comes last so that listeners see the element in its place, with its id and name.
void Document::InsertRaw(MemberList& list, Element* element, size_t index, const std::wstring& name) {
  list.Insert(element, index);
  IndexIds(element, true);
  if (!name.empty()) list.SetName(element, name);
  AnnounceAdded(list, element);
}

HRESULT Document::InsertLoaded(MemberList& list, Element* element, LONG id, const std::wstring& name) {
  if (!element || !element->IsFree() || list.OwnerDocument() != this) return E_INVALIDARG;
  // A file must not bring an id already in use or a name already taken in this list. Ids start at
  // 1, as 0 marks an element without one.
  if (id <= 0 || FindElement(id) || (!name.empty() && list.Named(name))) return E_INVALIDARG;
  // Set before InsertRaw, so that IndexIds finds an id and does not hand out a new one. nextId_ is
  // not moved here; the archive raises it once reading ends, so a stored 5 with a highest id of 9
  // gives 10.
  element->id_ = id;
  InsertRaw(list, element, list.Size(), name);
  return S_OK;
}

void Document::EraseRaw(MemberList& list, size_t index) {
  Element* element = list.At(index);
  // The list's reference goes with the erase, while the listeners are still to be told about the
  // element. This one keeps it alive until the end.
  element->AddRef();
  IndexIds(element, false);
  Unselect(element->Identity());
  list.Erase(index);
  AnnounceRemoved(list, element);
  element->Release();
}

void Document::MoveRaw(MemberList& list, size_t from, size_t to) {
  list.Move(from, to);
  // The target index is the place after the move, so the moved member is now found there.
  AnnounceMoved(list, list.At(to));
}

// ---- Layers -------------------------------------------------------------------------------------

std::vector<std::wstring> Document::Layers() const { return layerManager_->Names(); }

std::wstring Document::ActiveLayer() const { return layerManager_->NameOf(layerManager_->ActiveId()); }

HRESULT Document::AddLayer(const std::wstring& name) {
  // An existing layer is not an error: S_FALSE still passes SUCCEEDED, and the layer is left as it
  // is.
  if (layerManager_->FindLayer(name)) return S_FALSE;
  return layerManager_->CreateLayer(name, nullptr);
}

HRESULT Document::SetActiveLayer(const std::wstring& name) {
  const LayerEntry* layer = layerManager_->FindLayer(name);
  return layer ? layerManager_->Activate(layer->id) : E_INVALIDARG;
}

// Each element keeps its layer's name: it is then on the layer of that name, or on a layer
// the document does not list (as a file may hold).
void Document::RestoreLayers(const std::vector<std::wstring>& layers, const std::wstring& active) {
  // The names are gathered before the layer table is replaced, because an element on a listed
  // layer stores an id, and that id may stand for another layer afterwards.
  std::vector<std::pair<Element*, std::wstring>> named;
  named.reserve(byId_.Size());
  byId_.ForEach([&](LONG, Element* element) { named.emplace_back(element, element->LayerName()); });
  layerManager_->Restore(layers, active);
  for (auto& [element, name] : named) {
    const LayerEntry* layer = layerManager_->FindLayerExactly(name);
    // Either the id or the free name carries the layer. An element on "Walls" gets that layer's id
    // and an empty free name if the new table lists it; otherwise it gets id 0 and keeps "Walls"
    // as its own text.
    element->layerId_ = layer ? layer->id : 0;
    element->SetFreeLayer(layer ? std::wstring() : std::move(name));
  }
}

// Reaches the indexed elements, nested ones included. Elements that have left the document keep
// the layer id they had.
void Document::MoveLayerMembers(uint16_t from, uint16_t to) {
  byId_.ForEach([&](LONG, Element* element) {
    if (element->LayerId() == from) element->SetLayerId(to);
  });
}

// ---- Views --------------------------------------------------------------------------------------

void Document::AttachView(IUnknown* view) {
  // A view attached twice is kept once, so a single DetachView balances it.
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  view->AddRef();
  views_.push_back(view);
  // activeView_ borrows the reference held by views_, so it must point to an entry of that list or
  // be null.
  if (!activeView_) activeView_ = view;
}

void Document::DetachView(IUnknown* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  // With A, B and C attached and B active, detaching B makes A active. The switch comes before the
  // Release so that activeView_ does not outlast the view's reference.
  if (activeView_ == view) activeView_ = views_.empty() ? nullptr : views_.front();
  view->Release();
}

void Document::SetActiveView(IUnknown* view) {
  // A view that is not attached is ignored, as nothing would keep it alive for activeView_.
  if (std::find(views_.begin(), views_.end(), view) != views_.end()) activeView_ = view;
}

// ---- Listeners ----------------------------------------------------------------------------------

namespace {

// Tells each listener there is when the announcement starts (one may add or remove listeners as
// it is told). A document has a few, copied on the stack: a solve's write-back announces a
// change of each of thousands of elements.
template <class Tell>
void TellListeners(const std::vector<DocumentListener*>& listeners, Tell tell) {
  constexpr size_t kOnStack = 16;
  // Both branches walk a copy, since adding or removing a listener would upset a loop over the
  // live vector. A listener removed midway is still called from the copy and has to live until the
  // announcement ends.
  if (listeners.size() > kOnStack) {
    for (DocumentListener* listener : std::vector(listeners)) tell(listener);
    return;
  }
  std::array<DocumentListener*, kOnStack> copy;
  const size_t count = listeners.size();
  std::copy(listeners.begin(), listeners.end(), copy.begin());
  // Entries past count are uninitialised, so the loop stops at count and not at the array's size.
  for (size_t i = 0; i < count; ++i) tell(copy[i]);
}

}  // namespace

void Document::AddListener(DocumentListener* listener) {
  // Listeners are not owned. One that is added twice is kept once and hears each announcement a
  // single time.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Document::RemoveListener(DocumentListener* listener) { std::erase(listeners_, listener); }

void Document::AnnounceAdded(MemberList& list, Element* element) {
  // Set before the listeners run, so that one asking about the document's state finds it already
  // modified.
  modified_ = true;
  TellListeners(listeners_, [&](DocumentListener* listener) { listener->ElementAdded(list, element); });
}

Document::MemberEdits::~MemberEdits() {
  // Scopes may nest, and the outermost one reports. With two open, the first to end takes the
  // count from 2 to 1 and stays silent; the second takes it to 0 and tells the listeners.
  if (--document_.memberEdits_ > 0) return;
  TellListeners(document_.listeners_, [](DocumentListener* listener) { listener->MemberEditsEnded(); });
}

void Document::AnnounceRemoved(MemberList& list, Element* element) {
  modified_ = true;
  TellListeners(listeners_, [&](DocumentListener* listener) { listener->ElementRemoved(list, element); });
}

void Document::AnnounceChanged(Element* element, const Extent2d& before) {
  modified_ = true;
  TellListeners(listeners_, [&](DocumentListener* listener) { listener->ElementChanged(element, before); });
}

void Document::AnnounceOrder(MemberList& list) {
  modified_ = true;
  TellListeners(listeners_, [&](DocumentListener* listener) { listener->OrderChanged(list); });
}

void Document::AnnounceMoved(MemberList& list, Element* member) {
  modified_ = true;
  TellListeners(listeners_, [&](DocumentListener* listener) { listener->MemberMoved(list, member); });
}

// ---- Dump and closing ---------------------------------------------------------------------------

namespace {

void WriteSteps(JsonWriter& json, const std::vector<UndoRecorder::StepInfo>& steps) {
  json.BeginArray();
  for (const auto& step : steps)
    json.BeginObject().Key("name").Value(resfile::WideToUtf8Lossy(step.name)).Key("textId").Value(step.textId).EndObject();
  json.EndArray();
}

void WriteElements(JsonWriter& json, const std::vector<Element*>& elements) {
  json.BeginArray();
  for (const Element* element : elements) element->WriteDump(json);
  json.EndArray();
}

void WriteLayers(JsonWriter& json, const std::vector<std::wstring>& layers, const std::wstring& active) {
  json.BeginObject().Key("active").Value(resfile::WideToUtf8Lossy(active)).Key("names").BeginArray();
  for (const std::wstring& layer : layers) json.Value(resfile::WideToUtf8Lossy(layer));
  json.EndArray().EndObject();
}

// Each layer with its id, name, text, protection flag and value; the groups with their
// members' ids; the active layer's id (0: none).
void WriteLayerTable(JsonWriter& json, const LayerManager& manager) {
  // The dump writers put keys in alphabetical order by hand, which is also the order a default
  // nlohmann::json object keeps them in.
  json.BeginObject().Key("active").Value(static_cast<int>(manager.ActiveId())).Key("groups").BeginArray();
  for (const LayerGroupEntry& group : manager.Groups()) {
    json.BeginObject().Key("id").Value(static_cast<int>(group.id)).Key("members").BeginArray();
    for (uint16_t member : group.members) json.Value(static_cast<int>(member));
    json.EndArray().Key("name").Value(resfile::WideToUtf8Lossy(group.name));
    json.Key("text").Value(resfile::WideToUtf8Lossy(group.text)).EndObject();
  }
  json.EndArray().Key("layers").BeginArray();
  for (const LayerEntry& layer : manager.Layers()) {
    json.BeginObject().Key("id").Value(static_cast<int>(layer.id)).Key("name").Value(resfile::WideToUtf8Lossy(layer.name));
    json.Key("protection").Value(static_cast<int>(layer.protection)).Key("text").Value(resfile::WideToUtf8Lossy(layer.text));
    json.Key("value").Value(static_cast<int>(layer.value)).EndObject();
  }
  json.EndArray().EndObject();
}

// Items that are not elements are left out, so the array can be shorter than the set.
void WriteSelectSet(JsonWriter& json, const SelectSet& selectSet) {
  json.BeginArray();
  for (IUnknown* item : selectSet.Items())
    if (Element* element = Element::From(item)) json.Value(element->Id());
  json.EndArray();
}

void WriteOpenGroup(JsonWriter& json, const UndoRecorder::StepInfo* open) {
  if (!open) json.Null();
  else json.BeginObject().Key("textId").Value(open->textId).EndObject();
}

}  // namespace

// Each sheet with its id, name, group, setup, background sheet and the ids of its members.
void WriteSheetsJson(JsonWriter& json, const std::vector<Sheet*>& sheets) {
  json.BeginArray();
  for (const Sheet* sheet : sheets) {
    const SheetSetupValues& s = sheet->Setup();
    json.BeginObject();
    // Left out when the sheet has no attribute sets, unlike the background, which is written as
    // null when there is none.
    if (!sheet->Attributes().empty()) json.Key("attributeSets").Value(AttributeSetsJson(sheet->Attributes()));
    json.Key("background");
    if (sheet->Background()) json.Value(resfile::WideToUtf8Lossy(sheet->Background()->Name()));
    else json.Null();
    json.Key("backgroundVisible").Value(sheet->BackgroundVisible()).Key("elements").BeginArray();
    // Lists the ids of the sheet's direct members; what sits inside a group does not appear here.
    // The cast is there because Members() is not const, and the list is just read.
    for (const Element* member : const_cast<Sheet*>(sheet)->Members().Members()) json.Value(static_cast<int>(member->Id()));
    json.EndArray().Key("group").Value(sheet->IsBackground() ? "background" : "working");
    json.Key("height").Value(s.height).Key("id").Value(static_cast<int>(sheet->Id()));
    // The order is top, left, right, bottom.
    json.Key("margins").BeginArray().Value(s.topMargin).Value(s.leftMargin).Value(s.rightMargin).Value(s.bottomMargin).EndArray();
    json.Key("modelScale").Value(s.modelScale).Key("name").Value(resfile::WideToUtf8Lossy(sheet->Name()));
    json.Key("origin").BeginArray().Value(s.originX).Value(s.originY).EndArray();
    json.Key("paperScale").Value(s.paperScale).Key("paperUnits").Value(static_cast<int>(s.paperUnits));
    json.Key("scaleOption").Value(static_cast<int>(s.scaleOption)).Key("sizeOption").Value(static_cast<int>(s.sizeOption));
    json.Key("unitsPrecision").Value(static_cast<int>(s.unitsPrecision)).Key("width").Value(s.width).EndObject();
  }
  json.EndArray();
}

// Returns writers, not values: the state is read when a field is written. The document must
// therefore outlive the returned list, and a change made in between shows up in the output.
std::vector<JsonField> Document::DumpFields() {
  std::vector<JsonField> fields = {{"elements", [this](JsonWriter& json) { WriteElements(json, Elements()); }},
          {"layerTable", [this](JsonWriter& json) { WriteLayerTable(json, *layerManager_); }},
          {"layers", [this](JsonWriter& json) { WriteLayers(json, Layers(), ActiveLayer()); }},
          {"openUndoGroup", [this](JsonWriter& json) { WriteOpenGroup(json, undo_.OpenGroup()); }},
          {"redo", [this](JsonWriter& json) { WriteSteps(json, undo_.RedoSteps()); }},
          {"selectSet", [this](JsonWriter& json) { WriteSelectSet(json, *selectSet_); }},
          {"sheets", [this](JsonWriter& json) { WriteSheetsJson(json, sheets_); }},
          {"undo", [this](JsonWriter& json) { WriteSteps(json, undo_.UndoSteps()); }},
          {"viewFilters", [this](JsonWriter& json) { WriteFilterSets(json, *this); }}};
  // Once a command asked the views for it.
  if (const SelectSet* highlighted = Highlighted())
    fields.push_back({"highlightedSet", [highlighted](JsonWriter& json) { WriteSelectSet(json, *highlighted); }});
  return fields;
}

void Document::WriteDump(nlohmann::json& dump) {
  std::string text;
  JsonWriter(text, -1).Object(DumpFields());
  // The fields are written as one text and parsed back, since the writers work on a stream and the
  // caller has a json object.
  nlohmann::json fields = nlohmann::json::parse(text);
  // Keys already in dump stay unless a field of the same name replaces them.
  for (auto& [key, value] : fields.items()) dump[key] = std::move(value);
}

// Made on first request and kept until Close. The caller gets a borrowed pointer and must take its
// own reference to keep it longer.
IUnknown* Document::LibraryDocument() {
  if (!libraryDocument_) libraryDocument_ = (new COleDocument)->GetIDispatch(FALSE);  // takes the creator's reference
  return libraryDocument_;
}

void Document::Close() {
  if (libraryDocument_) libraryDocument_->Release();
  libraryDocument_ = nullptr;
  // Gives back the reference AttachView took for each view. activeView_ has none of its own and is
  // merely reset.
  for (IUnknown* view : views_) view->Release();
  views_.clear();
  activeView_ = nullptr;
  listeners_.clear();
  selectSet_->DetachDocument();
  // Undo records refer to elements and lists, so they go before the lists are emptied.
  undo_.Clear();
  for (auto& [name, object] : namedObjects_) object->Release();
  namedObjects_.clear();
  objectIndex_ = {};
  if (defaultContainer_) defaultContainer_->Release();
  defaultContainer_ = nullptr;
  // Nested lists come first: once Root() is cleared, the groups leading to them can no longer be
  // reached from here.
  ClearNested(Root());
  Root().Clear();
  // Index 0 is the root just emptied. The sheets themselves stay in place, and the destructor lets
  // go of them.
  for (size_t i = 1; i < sheets_.size(); ++i) {
    ClearNested(sheets_[i]->Members());
    sheets_[i]->Members().Clear();
  }
  ReleaseKeptFree();
  // The index adds no reference to its elements, so it must not outlive their release.
  byId_.Clear();
  storage_ = nullptr;
  foreign_ = nullptr;
}

// keptFree_ holds one reference for each entry. The archive puts free elements with members there
// when they were read from inside links and belong to no list.
void Document::ReleaseKeptFree() {
  for (Element* element : keptFree_) element->Release();
  keptFree_.clear();
}

// Takes the document back to one blank sheet and default settings, as after a failed read. Views,
// listeners and undo steps are left alone; the archive clears the undo steps itself.
void Document::Empty() {
  // The sets let go of their items while the elements are still in place.
  selectSet_->Clear();
  if (viewSide_ && viewSide_->Highlighted()) viewSide_->HighlightSet().Clear();
  ClearNested(Root());
  Root().Clear();
  DropAddedSheets();
  // Its background was one of the sheets just dropped, so the pointer must not remain.
  sheet_->backgroundSheet_ = nullptr;
  sheet_->backgroundVisible_ = false;
  ReleaseKeptFree();
  byId_.Clear();
  nextId_ = 1;
  // Called directly and not through RestoreLayers, since the index is empty by now and no element
  // has a layer to carry over.
  layerManager_->Restore({L"Default"}, L"Default");
  activeSymbology_ = Symbology();
  dragAllowed_ = 1;
  ribbonWanted_ = 1;
  limitHandOff_ = 0;
  numberDecimals_ = 2;
  symbolFile_ = false;
}

// Empties the member lists inside list's members, innermost first. A free element keeps a
// reference on the container it is to join, so a group and such a member would otherwise
// hold each other after the document let them go.
void Document::ClearNested(MemberList& list) {
  // Works on a copy of the pointers, which stay valid because list keeps its references until the
  // caller clears it.
  const std::vector<Element*> members = list.Members();
  // A few members ahead are asked from memory while one is looked at (a closing drawing's
  // elements have long left the cache).
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < members.size(); ++i) {
    // The test keeps the look-ahead inside the vector: with 10 members, it prefetches at i = 0 and
    // 1 and no further.
    if (i + kAhead < members.size()) __builtin_prefetch(members[i + kAhead]);
    Element* member = members[i];
    if (MemberList* inner = member->OwnMembers()) {
      // For a group G holding a group H, this empties H's list, then G's; list itself is left for
      // the caller to clear.
      ClearNested(*inner);
      inner->Clear();
    }
  }
}

}  // namespace drawcore
