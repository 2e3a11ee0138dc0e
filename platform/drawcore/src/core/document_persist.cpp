// The persistence manager, document and drawing-document interfaces of a document.
#include <cwchar>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "sheet_collection.h"
#include "drawcore/style_interfaces.h"
#include "variant_enum.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

// Carries out the calls made on a document through its COM interfaces, mostly by checking the
// arguments and passing the work to the member lists, undo_ or a field. Interface pointers go out
// mainly through AskFor, which clears the output first, answers E_FAIL for an absent object and
// lets QueryInterface add the caller's reference; methods that hand out a stored pointer directly
// call AddRef themselves. Objects coming in are turned from IUnknown into an Element, and
// containers into a MemberList by ListOf, before anything changes. Named objects and the default
// container are held with counted references.
HRESULT AskFor(IUnknown* object, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return E_FAIL;
  return object->QueryInterface(iid, out);
}

// On entry length is the buffer's size in characters, terminator included; on return it is the
// number copied without it. A text that doesn't fit is cut and still gives S_OK: "Drawing" with a
// length of 5 yields "Draw" and 4.
HRESULT CopyText(const std::wstring& text, LPOLESTR buffer, LONG* length) {
  if (!buffer || !length) return E_POINTER;
  if (*length <= 0) return E_INVALIDARG;
  size_t count = std::min(text.size(), static_cast<size_t>(*length - 1));
  wmemcpy(buffer, text.c_str(), count);
  buffer[count] = 0;
  *length = static_cast<LONG>(count);
  return S_OK;
}

// The member list that container stands for (the sheet or a holding element) in document.
MemberList* ListOf(IUnknown* container, Document* document) {
  MemberList* list = nullptr;
  if (Sheet* sheet = Sheet::From(container)) list = &sheet->Members();
  else if (Element* holder = Element::From(container)) list = holder->OwnMembers();
  // A container of another document, or one without a member list, comes out as null, which the
  // callers report as E_INVALIDARG.
  return list && list->OwnerDocument() == document ? list : nullptr;
}

}  // namespace

// ---- IVexPersistManager -----------------------------------------------------------------------

HRESULT Document::GetDocument(REFIID iid, void** out) { return AskFor(Identity(), iid, out); }

HRESULT Document::GetApplication(REFIID iid, void** out) { return EngGetApplication(iid, out); }

// Counts the entries of byId_, so objects known only to objectIndex_ are left out.
HRESULT Document::GetObjectCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(byId_.Size());
  return S_OK;
}

// Both answers are success codes, so a caller must compare with S_OK; SUCCEEDED is true either
// way. IsReadOnly and IsUndoGroupOpen work the same way.
HRESULT Document::IsModified() { return modified_ ? S_OK : S_FALSE; }

HRESULT Document::SetModified(LONG modified) {
  modified_ = modified != 0;
  return S_OK;
}

HRESULT Document::IsReadOnly() { return readOnly_ ? S_OK : S_FALSE; }

HRESULT Document::GetNamedObject(LPCOLESTR name, IUnknown** out) {
  if (!name || !out) return E_POINTER;
  *out = nullptr;
  auto it = namedObjects_.find(name);
  if (it == namedObjects_.end()) return E_FAIL;
  *out = it->second;
  (*out)->AddRef();
  return S_OK;
}

// The map owns one reference for each name. An existing entry is released and erased first, so a
// null object simply removes the name and another object replaces what was there.
HRESULT Document::SetNamedObject(LPCOLESTR name, IUnknown* object) {
  if (!name) return E_POINTER;
  auto it = namedObjects_.find(name);
  if (it != namedObjects_.end()) {
    it->second->Release();
    namedObjects_.erase(it);
  }
  if (object) {
    object->AddRef();
    namedObjects_[name] = object;
  }
  return S_OK;
}

// Lists the names alone, as strings; the object behind one is fetched with GetNamedObject.
HRESULT Document::EnumNamedObjects(IEnumVARIANT** names) {
  if (!names) return E_POINTER;
  std::vector<VARIANT> values;
  for (const auto& [name, object] : namedObjects_) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(name.c_str());
    values.push_back(value);
  }
  *names = VariantEnum::Create(values);
  ClearAll(values);
  return S_OK;
}

// While no container is set, the answer follows whichever sheet is active at the time of the call.
HRESULT Document::GetDefaultContainer(IUnknown** container) {
  if (!container) return E_POINTER;
  *container = defaultContainer_ ? defaultContainer_ : ActiveSheet()->Identity();
  (*container)->AddRef();
  return S_OK;
}

HRESULT Document::SetDefaultContainer(IUnknown* container) {
  if (container && !ListOf(container, this)) return E_INVALIDARG;
  // The new reference is taken before the old one is released, so setting the same container again
  // can't destroy it. A null container goes back to the active sheet.
  if (container) container->AddRef();
  if (defaultContainer_) defaultContainer_->Release();
  defaultContainer_ = container;
  return S_OK;
}

HRESULT Document::FindObject(LONG id, REFIID iid, void** out) {
  Element* element = FindElement(id);
  // Elements come first; objectIndex_ is asked only when no element has the id, and only if its
  // lookup has been supplied.
  IUnknown* other = !element && objectIndex_.find ? objectIndex_.find(id) : nullptr;
  if (!element && !other) {
    if (out) *out = nullptr;
    return out ? E_INVALIDARG : E_POINTER;
  }
  return AskFor(element ? element->Identity() : other, iid, out);
}

HRESULT Document::AddObject(IUnknown* graphic, LONG passA, IUnknown* container, LONG passB) {
  if (!graphic) return E_POINTER;
  Element* element = Element::From(graphic);
  if (!element) return E_INVALIDARG;
  // An element that already belongs to this document is a success and is not moved, even when
  // another container is given. One that belongs to another document is refused.
  if (!element->IsFree()) return element->OwnerDocument() == this ? S_OK : E_INVALIDARG;
  // Null and kVexNoContainer both mean the default container, which then goes through the same
  // ListOf check as one the caller names.
  if (!container || container == kVexNoContainer)
    container = defaultContainer_ ? defaultContainer_ : ActiveSheet()->Identity();
  MemberList* list = ListOf(container, this);
  if (!list) return E_INVALIDARG;
  return AddMember(*list, element);
}

// Unlike AddObject, this puts the element in no member list: it only marks it as inserted into
// this document. Repeating the call for the same document is accepted while the element is free.
// The checks come before the first change, so a refused element is left as it was.
HRESULT Document::InsertObject(IUnknown* graphic, LONG flags, LONG kind, REFGUID category) {
  if (!graphic) return E_POINTER;
  Element* element = Element::From(graphic);
  if (!element || !element->IsFree() || flags != 0 || kind != 2 || category != kVexGraphicCategory)
    return E_INVALIDARG;
  MemberList* own = element->OwnMembers();
  if (own && own->OwnerDocument() && own->OwnerDocument() != this) return E_INVALIDARG;
  if (element->InsertedInto() && element->InsertedInto() != this) return E_INVALIDARG;
  // The element's own members are tied to the document here, since no list of the document takes
  // the element in.
  if (own) own->AttachDocument(this);
  element->SetHome(nullptr);
  element->MarkInserted(this);
  return S_OK;
}

HRESULT Document::RemoveObject(IUnknown* graphic) {
  if (!graphic) return E_POINTER;
  Element* element = Element::From(graphic);
  if (!element || element->OwnerDocument() != this) return E_INVALIDARG;
  return RemoveMember(element);
}

HRESULT Document::GetObjectId(IUnknown* object, LONG* id, LONG flags) {
  if (!object || !id) return E_POINTER;
  Element* element = Element::From(object);
  *id = element && element->OwnerDocument() == this ? element->Id() : 0;
  // The index is asked only about objects that aren't elements. A free element, or one of another
  // document, therefore gives id 0 and S_FALSE, as does an unknown object.
  if (!element && objectIndex_.idOf) *id = objectIndex_.idOf(object);
  return *id ? S_OK : S_FALSE;
}

HRESULT Document::GetDetachService(IUnknown** service) {
  if (!service) return E_POINTER;
  *service = Identity();  // the document detaches relationships itself
  (*service)->AddRef();
  return S_OK;
}

// The undo steps and groups live in undo_; a null text gives the group an empty name.
HRESULT Document::BeginUndoGroup(LONG textId, LPCOLESTR text, LONG flags) {
  return undo_.BeginGroup(textId, text ? text : L"");
}

HRESULT Document::EndUndoGroup(LONG discard) { return undo_.EndGroup(discard != 0); }

HRESULT Document::IsUndoGroupOpen() { return undo_.GroupOpen() ? S_OK : S_FALSE; }

HRESULT Document::UndoSteps(LONG count) { return undo_.Undo(count); }

HRESULT Document::RedoSteps(LONG count) { return undo_.Redo(count); }

HRESULT Document::RollbackSteps(LONG count) { return undo_.Rollback(count); }

HRESULT Document::GetUndoCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(undo_.UndoSteps().size());
  return S_OK;
}

HRESULT Document::GetRedoCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(undo_.RedoSteps().size());
  return S_OK;
}

namespace {

// Shared by the undo and redo lists. Indexes count from 0, so three steps accept 0 to 2; outside
// that the name is null and textId is left alone. The caller frees the returned name with
// SysFreeString.
HRESULT StepAt(const std::vector<UndoRecorder::StepInfo>& steps, LONG index, LONG* textId, BSTR* name) {
  if (!textId || !name) return E_POINTER;
  *name = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= steps.size()) return E_INVALIDARG;
  *textId = steps[index].textId;
  *name = SysAllocString(steps[index].name.c_str());
  return S_OK;
}

}  // namespace

HRESULT Document::GetUndoStep(LONG index, LONG* textId, BSTR* name) {
  return StepAt(undo_.UndoSteps(), index, textId, name);
}

HRESULT Document::GetRedoStep(LONG index, LONG* textId, BSTR* name) {
  return StepAt(undo_.RedoSteps(), index, textId, name);
}

// ---- IVexDocument -----------------------------------------------------------------------------

HRESULT Document::GetPersistManager(IVexPersistManager** out) {
  return AskFor(Identity(), IID_IVexPersistManager, reinterpret_cast<void**>(out));
}

// The root container is sheet_ itself, whichever sheet is active; GetActiveEnvironment answers
// with the same one.
HRESULT Document::GetRootContainer(REFIID iid, void** out) { return AskFor(sheet_->Identity(), iid, out); }

HRESULT Document::GetTitle(LPOLESTR buffer, LONG* length) { return CopyText(title_, buffer, length); }

// Sets title_ alone and leaves modified_ as it was. The automation member Name reads the same
// field.
HRESULT Document::SetTitle(LPCOLESTR title) {
  if (!title) return E_POINTER;
  title_ = title;
  return S_OK;
}

HRESULT Document::GetSelectSetHost(REFIID iid, void** out) { return AskFor(selectSet_, iid, out); }

// With no active view this answers E_FAIL, through AskFor.
HRESULT Document::GetActiveView(REFIID iid, void** out) { return AskFor(activeView_, iid, out); }

HRESULT Document::GetViewCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(views_.size());
  return S_OK;
}

HRESULT Document::GetView(LONG index, REFIID iid, void** out) {
  // Views count from 0. A bad index still clears the output, and a null output is reported as
  // E_POINTER ahead of the bad index.
  if (index < 0 || static_cast<size_t>(index) >= views_.size()) {
    if (out) *out = nullptr;
    return out ? E_INVALIDARG : E_POINTER;
  }
  return AskFor(views_[index], iid, out);
}

HRESULT Document::GetActiveSheet(REFIID iid, void** out) {
  // This comes first, so an injected failure is returned before the sheet is asked for anything.
  if (HRESULT hr = InjectedEngineFailure("IVexDocument::GetActiveSheet"); FAILED(hr)) return hr;
  return AskFor(ActiveSheet()->Identity(), iid, out);
}

HRESULT Document::GetActiveLayerName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = SysAllocString(ActiveLayer().c_str());
  // SysAllocString gives a real, empty string for an empty name, so null here means that memory
  // ran out.
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Document::SetActiveLayerName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  return SetActiveLayer(name);
}

HRESULT Document::GetSelectSet(REFIID iid, void** out) { return AskFor(selectSet_, iid, out); }

// A named object that answers iid itself, or holds a librarian that does.
HRESULT Document::GetService(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The first object in the order of namedObjects_ that can answer wins, and each is asked itself
  // before its librarian. The librarian is tested for null as well, because GetLibrarian may
  // succeed without giving one.
  for (const auto& [name, object] : namedObjects_) {
    if (SUCCEEDED(object->QueryInterface(iid, out))) return S_OK;
    com::Ref<IVexLibrarianHolder> holder;
    com::Ref<IUnknown> librarian;
    if (SUCCEEDED(object->QueryInterface(IID_IVexLibrarianHolder, reinterpret_cast<void**>(holder.put()))) &&
        SUCCEEDED(holder->GetLibrarian(librarian.put())) && librarian &&
        SUCCEEDED(librarian->QueryInterface(iid, out)))
      return S_OK;
  }
  return E_NOINTERFACE;
}

// ---- IVexDrawingDocument ----------------------------------------------------------------------

HRESULT Document::GetSheetCollection(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A new collection is made for each call. The local reference ends on return, so the caller's
  // reference from QueryInterface is what keeps it alive; if iid isn't offered, the collection
  // goes away.
  auto sheets = com::Ref<IUnknown>::Adopt(NewSheetCollection(this));
  return sheets->QueryInterface(iid, out);
}

HRESULT Document::GetActiveEnvironment(REFIID iid, void** out) { return AskFor(sheet_->Identity(), iid, out); }

HRESULT Document::GetDragAllowed(LONG* allowed) { return GiveValue(dragAllowed_, allowed); }

HRESULT Document::SetDragAllowed(LONG allowed) { return StoreValue(allowed, dragAllowed_); }

HRESULT Document::GetRibbonWanted(LONG* wanted) { return GiveValue(ribbonWanted_, wanted); }

HRESULT Document::SetRibbonWanted(LONG wanted) { return StoreValue(wanted, ribbonWanted_); }

HRESULT Document::GetLimitHandOff(LONG* limit) { return GiveValue(limitHandOff_, limit); }

HRESULT Document::SetLimitHandOff(LONG limit) { return StoreValue(limit, limitHandOff_); }

// Only kind 1, the plain numbers, has a format of its own so far.
constexpr LONG kNumberFormatPlainKind = 1;

HRESULT Document::GetDecimals(LONG kind, LONG* decimals) {
  if (kind != kNumberFormatPlainKind) return E_INVALIDARG;
  return GiveValue(numberDecimals_, decimals);
}

HRESULT Document::SetDecimals(LONG kind, LONG decimals) {
  // Takes 0 to 12 decimals for the plain kind; SetDecimals(1, 13) is refused and the earlier
  // setting stays.
  if (kind != kNumberFormatPlainKind || decimals < 0 || decimals > 12) return E_INVALIDARG;
  numberDecimals_ = decimals;
  return S_OK;
}

}  // namespace drawcore
