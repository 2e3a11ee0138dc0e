// The engine's exported functions.
#include "drawcore/eng.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <cwchar>

#include "afx/modstate.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "drawcore/application.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "attribute_set_object.h"
#include "dimension_style_catalog.h"
#include "text_style_table.h"
#include "engine_state.h"
#include "layer_group_handle.h"
#include "layer_handle.h"
#include "numerics/numerics.h"
#include "object_copier.h"
#include "resfile/utf8.h"
#include "win/host.h"
#include "win/windows.h"

using drawcore::Describe;
using drawcore::Document;
using drawcore::Element;
using drawcore::EngineState;
using drawcore::MemberList;

namespace {

// Logs the call and gives the failure a test injected for it (S_OK when none).
HRESULT Log(const char* name, std::string arguments = {}) {
  // The call is logged before a failure is injected, so a test finds it in the log even when it is
  // made to fail. Most callers return the injected failure before they look at their arguments.
  EngineState::Get().Log(name, std::move(arguments));
  return drawcore::InjectedEngineFailure(name);
}

// The call logged and one more nesting of the engine's count opened.
HRESULT OpenNesting(const char* name, LONG EngineState::*count) {
  // The member pointer picks the count, so calc groups and update holds share this code. After an
  // injected failure the count is unchanged and the caller has nothing to close.
  HRESULT injected = Log(name);
  if (FAILED(injected)) return injected;
  ++(EngineState::Get().*count);
  return S_OK;
}

// The call logged and one nesting of the count closed: S_OK when it was the last,
// S_FALSE while others stay open, E_UNEXPECTED when none was open.
HRESULT CloseNesting(const char* name, LONG EngineState::*count) {
  HRESULT injected = Log(name);
  if (FAILED(injected)) return injected;
  LONG& open = EngineState::Get().*count;
  // Refusing here keeps the count from going below zero, which would make a later opening look
  // like none.
  if (open == 0) return E_UNEXPECTED;
  // With two open, the first close leaves 1 and gives S_FALSE, the second leaves 0 and gives S_OK.
  // Callers act on S_OK alone as the outermost close.
  return --open == 0 ? S_OK : S_FALSE;
}

// Sized once: the log joins the arguments of nearly every engine call.
std::string Join(std::initializer_list<std::string> parts) {
  size_t size = 0;
  // The two extra bytes per part are room for the separator: "ab" and "c" reserve 7 and give "ab,
  // c", which needs 5.
  for (const std::string& part : parts) size += part.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& part : parts) {
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

// The document an object belongs to (or was made for): elements, sheets, select sets and
// documents themselves.
Document* DocumentOf(IUnknown* object) {
  // The result is a borrowed pointer without a reference of its own; a caller that hands it out
  // must add one. The concrete classes are tried first, and the query for IVexObjectDocument is
  // left for objects that none of them claims.
  if (!object) return nullptr;
  if (Document* document = Document::From(object)) return document;
  if (Element* element = Element::From(object)) {
    // A member has an owner document. A free element falls back to the document it was inserted
    // into, then to the document of its home list, and may have none of the three.
    if (element->OwnerDocument()) return element->OwnerDocument();
    if (element->InsertedInto()) return element->InsertedInto();
    return element->Home() ? element->Home()->OwnerDocument() : nullptr;
  }
  // A side is resolved through its rectangle, which goes through the element branch above; a side
  // without a rectangle has no document.
  if (drawcore::RectangleSide* side = drawcore::RectangleSide::From(object))
    return side->Owner() ? DocumentOf(side->Owner()->Identity()) : nullptr;
  if (drawcore::View* view = drawcore::View::From(object)) return view->OwnerDocument();
  if (drawcore::LayerManager* layers = drawcore::LayerManager::From(object)) return layers->OwnerDocument();
  if (drawcore::LayerHandle* layer = drawcore::LayerHandle::From(object)) return layer->Manager()->OwnerDocument();
  if (drawcore::LayerGroupHandle* group = drawcore::LayerGroupHandle::From(object))
    return group->Manager()->OwnerDocument();
  // When the sheet gives no manager, control falls through to the general query below instead of
  // failing here.
  if (drawcore::Sheet* sheet = drawcore::Sheet::From(object)) {
    com::Ref<IVexPersistManager> manager;
    if (SUCCEEDED(sheet->GetDocument(IID_IVexPersistManager, reinterpret_cast<void**>(manager.put()))))
      return Document::From(manager.get());
  }
  com::Ref<IVexObjectDocument> member;
  if (SUCCEEDED(object->QueryInterface(IID_IVexObjectDocument, reinterpret_cast<void**>(member.put())))) {
    com::Ref<IUnknown> manager;
    if (SUCCEEDED(member->GetObjectDocument(manager.put()))) return Document::From(manager.get());
  }
  return nullptr;
}

// Every aspect that a change through iid can touch.
std::vector<drawcore::Aspect> AspectsOf(REFIID iid) {
  using drawcore::Aspect;
  // The result decides what EngNotifyModify records. A style change counts as a symbology change
  // too. IUnknown and IDispatch don't tell which part was changed, so they stand for six aspects,
  // while an interface not named here counts as geometry.
  if (iid == IID_IVexDisplayFlags) return {Aspect::Display};
  if (iid == IID_IVexLinearSymbology) return {Aspect::Symbology};
  if (iid == IID_IVexAttributeSets) return {Aspect::Attributes};
  if (iid == IID_IVexStyled || iid == IID_IVexOwnStyle) return {Aspect::Style, Aspect::Symbology};
  if (iid == IID_IUnknown || iid == IID_IDispatch)
    return {Aspect::Geometry, Aspect::Symbology, Aspect::Style, Aspect::Layer, Aspect::Display, Aspect::Attributes};
  return {Aspect::Geometry};
}

// objects and copier given in either order.
HRESULT SortCopyArguments(IUnknown* a, IUnknown* b, IEnumUnknown** objects, drawcore::ObjectCopier** copier) {
  if (!a || !b) return E_POINTER;
  // After the swap b has to be the copier. If a is the copier already, the two change places; if
  // neither is one, the test below gives E_INVALIDARG.
  if (drawcore::ObjectCopier::From(a)) std::swap(a, b);
  *copier = drawcore::ObjectCopier::From(b);
  if (!*copier) return E_INVALIDARG;
  // The enumerator comes back with a reference that the caller releases, while the copier is only
  // borrowed from the argument.
  return a->QueryInterface(IID_IEnumUnknown, reinterpret_cast<void**>(objects));
}

// The member list copies of source land in: the copier's target for its container, else
// the target document's default container, else next to the source.
MemberList* CopyTarget(drawcore::ObjectCopier& copier, Element& source) {
  // A free element has no owner, so its home list takes that place. With neither, there is no
  // target and CopyAll leaves the copy without a home.
  MemberList* home = source.Owner() ? source.Owner() : source.Home();
  if (!home) return nullptr;
  // The copier may map the source's container to a sheet or to an element that holds members. A
  // target of another kind is passed over, and the document's mapping is tried next.
  if (IUnknown* target = copier.TargetOf(home->Self())) {
    if (drawcore::Sheet* sheet = drawcore::Sheet::From(target)) return &sheet->Members();
    if (Element* holder = Element::From(target)) return holder->OwnMembers();
  }
  if (Document* document = home->OwnerDocument())
    if (IUnknown* target = copier.TargetOf(document->Identity()))
      if (Document* other = Document::From(target)) return &other->Root();
  return home;
}

// Copies every object into the copier's list; the copies of document members join the
// target container.
HRESULT CopyAll(IEnumUnknown* objects, drawcore::ObjectCopier& copier) {
  // The enumerator may have been read before; without the rewind, objects already passed would be
  // left out.
  if (objects) objects->Reset();
  // The drained pointers carry references that ReleaseAll gives back after the loop. That is why
  // the loop leaves by break and not by return.
  std::vector<IUnknown*> sources = com::Drain(objects);
  HRESULT hr = S_OK;
  for (IUnknown* source : sources) {
    Element* element = Element::From(source);
    if (!element) continue;
    // Adopt takes over the reference that Clone returns, so the copy goes away at the end of the
    // pass unless a list or the copier has kept it.
    com::Ref<Element> copy = com::Ref<Element>::Adopt(element->Clone());
    if (!copy) {
      hr = E_OUTOFMEMORY;
      break;
    }
    MemberList* target = CopyTarget(copier, *element);
    DWORD flags = 0;
    // Only the copy of an element that is in a document becomes a member at once, and its entry is
    // then marked kVexCopyRegister. The copy of a free element stays free and just remembers the
    // target as its home, from where EngRegisterNewObject can add it later.
    if (target && !element->IsFree()) {
      hr = target->OwnerDocument()->AddMember(*target, copy.get());
      if (FAILED(hr)) break;
      flags = kVexCopyRegister;
    } else {
      copy->SetHome(target);
    }
    copier.AddEntry(element->Identity(), copy->Identity(), flags);
  }
  com::ReleaseAll(sources);
  // The relationship copier runs last and only after success, because by then the copier lists
  // each source with its copy.
  if (SUCCEEDED(hr) && EngineState::Get().relationshipCopier) hr = EngineState::Get().relationshipCopier(&copier);
  return hr;
}

}  // namespace

// The result is no HRESULT, so the failure that Log may return is dropped; the same holds for the
// other functions here that return a count, flag or handle.
AFX_MODULE_STATE* EngGetModuleState() {
  Log("EngGetModuleState");
  return AfxGetAppModuleState();
}

HRESULT EngGetApplication(REFIID iid, void** out) {
  HRESULT injected = Log("EngGetApplication", Describe(iid));
  if (FAILED(injected)) return injected;
  if (!out) return E_POINTER;
  return drawcore::Application::Get().QueryInterface(iid, out);
}

HRESULT EngGetApplicationClsid(CLSID* clsid) {
  HRESULT injected = Log("EngGetApplicationClsid");
  if (FAILED(injected)) return injected;
  if (!clsid) return E_POINTER;
  return drawcore::Application::Get().GetClassId(clsid);
}

HRESULT EngGetObjectDocument(IUnknown* object, IVexPersistManager** manager) {
  HRESULT injected = Log("EngGetObjectDocument", Describe(object));
  if (FAILED(injected)) return injected;
  if (!manager) return E_POINTER;
  *manager = nullptr;
  if (!object) return E_POINTER;
  // The object's own class is asked first. Only when that gives no document are the open documents
  // searched, and the first whose index knows the object wins, since the !document test skips the
  // rest.
  Document* document = DocumentOf(object);
  // An object of a library's index (a variable) belongs to the document that indexes it.
  for (Document* open : drawcore::Application::Get().Documents())
    if (!document && open->IndexedId(object) != 0) document = open;
  if (!document) return E_FAIL;
  *manager = document;
  // DocumentOf and the document list give borrowed pointers, so the caller's reference is added
  // here.
  document->AddRef();
  return S_OK;
}

// Gives 0 both for a free element and for an object that is no element at all.
LONG EngIsInDocument(IUnknown* object) {
  Log("EngIsInDocument", Describe(object));
  Element* element = Element::From(object);
  return element && !element->IsFree() ? 1 : 0;
}

// The context is optional: when it is null or leads to no document, the active document answers.
// E_FAIL means that there is no active document either.
HRESULT EngGetAddContainer(IUnknown* context, IUnknown** container) {
  HRESULT injected = Log("EngGetAddContainer", Describe(context));
  if (FAILED(injected)) return injected;
  if (!container) return E_POINTER;
  *container = nullptr;
  Document* document = context ? DocumentOf(context) : nullptr;
  if (!document) document = drawcore::Application::Get().ActiveDocument();
  return document ? document->GetDefaultContainer(container) : E_FAIL;
}

HRESULT EngGetDocumentRoot(IVexPersistManager* manager, REFIID iid, void** out) {
  HRESULT injected = Log("EngGetDocumentRoot", Join({Describe(manager), Describe(iid)}));
  if (FAILED(injected)) return injected;
  if (!out) return E_POINTER;
  *out = nullptr;
  Document* document = Document::From(manager);
  if (!manager) return E_POINTER;
  // A null manager has given E_POINTER by now, so a missing document here means that the manager
  // is not one of this engine's documents.
  return document ? document->GetRootContainer(iid, out) : E_INVALIDARG;
}

namespace {

// Every owner is a container here (the sheet or an element holding members); level 2 climbs
// until one answers iid.
HRESULT QueryOwners(MemberList* owner, LONG level, REFIID iid, void** out) {
  // Levels 0 and 1 stop at the nearest owner, whatever it answers. At level 2, take a line in a
  // group on a sheet and an iid that only the sheet knows: the group refuses, its own owner is the
  // sheet's list, and the sheet answers. A sheet is no element, so the climb ends there, and
  // running out of owners gives E_FAIL.
  while (owner) {
    HRESULT hr = owner->Self()->QueryInterface(iid, out);
    if (SUCCEEDED(hr) || level != 2) return hr;
    Element* holder = Element::From(owner->Self());
    owner = holder ? holder->Owner() : nullptr;
  }
  return E_FAIL;
}

// A rectangle's side is no element: its owner is its rectangle, then the rectangle's owners.
HRESULT QueryRectangleOfSide(IUnknown* object, LONG level, REFIID iid, void** out) {
  // Also the place where an object that is neither element, sheet nor side ends up, with
  // E_INVALIDARG. At level 2 a rectangle that lacks the interface passes the question on to its
  // own owners.
  drawcore::RectangleSide* side = drawcore::RectangleSide::From(object);
  drawcore::Rectangle* rectangle = side ? side->Owner() : nullptr;
  if (!rectangle) return E_INVALIDARG;
  HRESULT hr = rectangle->QueryInterface(iid, out);
  if (SUCCEEDED(hr) || level != 2) return hr;
  return QueryOwners(rectangle->Owner(), level, iid, out);
}

}  // namespace

// A sheet gives S_FALSE with *out null, which still passes SUCCEEDED, so a caller has to look at
// the pointer too.
HRESULT EngGetObjectOwner(IUnknown* object, LONG level, REFIID iid, void** out) {
  HRESULT injected = Log("EngGetObjectOwner", Join({Describe(object), std::to_string(level), Describe(iid)}));
  if (FAILED(injected)) return injected;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return E_POINTER;
  if (level < 0 || level > 2) return E_INVALIDARG;
  if (Element* element = Element::From(object)) return QueryOwners(element->Owner(), level, iid, out);
  if (drawcore::Sheet::From(object)) return S_FALSE;  // the root of its document: no owner
  return QueryRectangleOfSide(object, level, iid, out);
}

// Makes a free element a member of its home list. It may be called again for the same element: one
// that is already a member, like an object that is no element, gives S_OK with nothing done.
HRESULT EngRegisterNewObject(IUnknown* object) {
  HRESULT injected = Log("EngRegisterNewObject", Describe(object));
  if (FAILED(injected)) return injected;
  if (!object) return E_POINTER;
  Element* element = Element::From(object);
  if (!element || !element->IsFree()) return S_OK;
  MemberList* home = element->Home();
  // An element that was inserted into a document but has no home list needs no adding; without a
  // home and such an insertion it is refused below.
  if (!home && element->InsertedInto()) return S_OK;
  if (!home || !home->OwnerDocument()) return E_INVALIDARG;
  return home->OwnerDocument()->AddMember(*home, element);
}

HRESULT EngGetUngroupTarget(IUnknown* object, IUnknown** target) {
  HRESULT injected = Log("EngGetUngroupTarget", Describe(object));
  if (FAILED(injected)) return injected;
  if (!target) return E_POINTER;
  *target = nullptr;
  if (!object) return E_POINTER;
  Element* element = Element::From(object);
  if (!element) return E_INVALIDARG;
  MemberList* owner = element->Owner();
  // An owner that is itself an element is stepped over once. A line in a group on a sheet gives
  // the sheet, a line in a group inside another group gives the outer group, and a line directly
  // on the sheet keeps the sheet.
  if (Element* group = owner ? Element::From(owner->Self()) : nullptr) owner = group->Owner();
  // A free element has no owner: S_FALSE, with *target left null.
  if (!owner) return S_FALSE;
  *target = owner->Self();
  (*target)->AddRef();
  return S_OK;
}

// Leaves the document itself alone; the mark only goes into the host's event list.
HRESULT EngMarkDocument(IVexDocument* document, LONG mark) {
  HRESULT injected = Log("EngMarkDocument", Join({Describe(document), std::to_string(mark)}));
  if (FAILED(injected)) return injected;
  if (!document) return E_POINTER;
  win::Event marked;
  marked.type = "markDocument";
  marked.flags = mark;
  win::Host::Current().Events().Append(std::move(marked));
  return S_OK;
}

LONG EngIsReadOnly(IUnknown* object) {
  Log("EngIsReadOnly", Describe(object));
  Document* document = DocumentOf(object);
  // The comparison is with S_OK because S_FALSE would pass SUCCEEDED as well. An object without a
  // document counts as writable.
  return document && document->IsReadOnly() == S_OK ? 1 : 0;
}

HRESULT EngDocumentChanged(IUnknown* object) {
  HRESULT injected = Log("EngDocumentChanged", Describe(object));
  if (FAILED(injected)) return injected;
  Document* document = DocumentOf(object);
  if (!document) return E_INVALIDARG;
  // The document is marked modified before the event is appended, so the event stands for a change
  // already noted.
  document->SetModified(1);
  win::Event changed;
  changed.type = "documentChanged";
  win::Host::Current().Events().Append(std::move(changed));
  return S_OK;
}

// Takes back an element that was just made, by one of three ways: a free one loses its home, one
// whose insertion the undo record can forget is erased raw, and another is removed like any
// deleted member.
HRESULT EngDiscardNewObject(IUnknown* object) {
  HRESULT injected = Log("EngDiscardNewObject", Describe(object));
  if (FAILED(injected)) return injected;
  if (!object) return E_POINTER;
  Element* element = Element::From(object);
  if (!element) return S_OK;
  if (element->IsFree()) {
    // With the home gone, a later EngRegisterNewObject has no list to put the element in.
    element->SetHome(nullptr);
    return S_OK;
  }
  Document* document = element->OwnerDocument();
  // When the insertion is forgotten, the erase below must not go through RemoveMember, the way an
  // ordinary deletion takes. When there is no insertion to forget, the ordinary removal is the
  // right one.
  if (!document->Undo().ForgetInsertion(element)) return document->RemoveMember(element);
  MemberList* list = element->Owner();
  document->EraseRaw(*list, static_cast<size_t>(list->IndexOf(element)));
  return S_OK;
}

HRESULT EngDeleteObject(IUnknown* object) {
  HRESULT injected = Log("EngDeleteObject", Describe(object));
  if (FAILED(injected)) return injected;
  if (!object) return E_POINTER;
  // A layer or layer group goes through its manager (a layer's elements to the active layer).
  if (drawcore::LayerHandle* layer = drawcore::LayerHandle::From(object)) return layer->Manager()->DeleteLayer(layer->Id());
  if (drawcore::LayerGroupHandle* group = drawcore::LayerGroupHandle::From(object))
    return group->Manager()->DeleteGroup(group->Id());
  // Unlike EngDiscardNewObject, this refuses an object that is no element, layer or layer group. A
  // free element is in no list, so there is nothing to remove and the call succeeds.
  Element* element = Element::From(object);
  if (!element) return E_INVALIDARG;
  if (element->IsFree()) return S_OK;
  return element->OwnerDocument()->RemoveMember(element);
}

HRESULT EngDetachBeforeDelete(IUnknown* service, LONG* data, IVexPersistManager* manager, LONG flags) {
  // The call is logged before the pointers are checked, so data needs its own null test here.
  HRESULT injected = Log("EngDetachBeforeDelete",
      Join({Describe(service), data ? std::to_string(*data) : "null", Describe(manager), std::to_string(flags)}));
  if (FAILED(injected)) return injected;
  if (!service || !data || !manager) return E_POINTER;
  auto& detacher = EngineState::Get().relationshipDetacher;
  // Without a registered detacher there are no relationships to undo, and the call succeeds.
  return detacher ? detacher(manager, *data) : S_OK;
}

HRESULT EngNotifyModify(IUnknown* object, REFIID iid) {
  HRESULT injected = Log("EngNotifyModify", Join({Describe(object), Describe(iid)}));
  if (FAILED(injected)) return injected;
  if (!object) return E_POINTER;
  Element* element = Element::From(object);
  // A change to an attribute set is recorded on the element that owns it. A set without an owner
  // goes to the watchers, like any object that is no element.
  if (drawcore::AttributeSetObject* set = drawcore::AttributeSetObject::From(object)) element = set->Owner();
  if (element) {
    for (drawcore::Aspect aspect : AspectsOf(iid)) element->RecordChange(aspect);
    return S_OK;
  }
  // The watchers are called from a copy of the list, so one that adds or removes a watcher while
  // it runs doesn't disturb this loop.
  for (const auto& [cookie, watcher] : std::vector(EngineState::Get().modifyWatchers)) watcher(object);
  return S_OK;
}

namespace {
// Shared by the open and close calls, which differ only in name and caption. The bracket is
// recorded as an event; no count is kept, so nothing here checks that opens and closes pair up.
HRESULT RecordBracket(const char* name, IVexPersistManager* manager, const wchar_t* caption) {
  HRESULT injected = Log(name, Describe(manager));
  if (FAILED(injected)) return injected;
  if (!manager) return E_POINTER;
  win::Event event;
  event.type = "documentBracket";
  event.caption = caption;
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}
}  // namespace

HRESULT EngDocumentBracketOpen(IVexPersistManager* manager) {
  return RecordBracket("EngDocumentBracketOpen", manager, L"open");
}

HRESULT EngDocumentBracketClose(IVexPersistManager* manager) {
  return RecordBracket("EngDocumentBracketClose", manager, L"close");
}

HRESULT EngEnableModeless(BOOL enable) {
  HRESULT injected = Log("EngEnableModeless", std::to_string(enable));
  return FAILED(injected) ? injected : S_OK;
}

// Only the pointer is checked; no change is recorded on the container, unlike EngNotifyModify with
// an element.
HRESULT EngNotifyModifyContainer(IUnknown* container) {
  HRESULT injected = Log("EngNotifyModifyContainer", Describe(container));
  if (FAILED(injected)) return injected;
  return container ? S_OK : E_POINTER;
}

HRESULT EngUpdateLibrarian(IUnknown* librarian) {
  HRESULT injected = Log("EngUpdateLibrarian", Describe(librarian));
  if (FAILED(injected)) return injected;
  return librarian ? S_OK : E_POINTER;
}

HRESULT EngRecompute() {
  HRESULT injected = Log("EngRecompute");
  if (FAILED(injected)) return injected;
  EngineState& state = EngineState::Get();
  // Without a solver nothing can have been recomputed, so nobody is notified.
  if (!state.solver) return S_OK;
  // The loop runs over a copy of the document list, because a solver that opens or closes a
  // document would otherwise change the list under it.
  for (Document* document : std::vector(drawcore::Application::Get().Documents())) {
    HRESULT hr = state.solver(document);
    // The first failure ends the run before the notification below, and later documents stay
    // unsolved.
    if (FAILED(hr)) return hr;
  }
  // Inside a calc group the change is only remembered, for EngEndCalcGroup to report. Outside a
  // group it is reported at once, unless updates are held; then the last EngReleaseUpdates does
  // it.
  if (state.calcGroups > 0) state.calcChanged = true;
  else if (state.holds == 0) state.NotifyUpdates();
  return S_OK;
}

HRESULT EngBeginCalcGroup() { return OpenNesting("EngBeginCalcGroup", &EngineState::calcGroups); }

HRESULT EngEndCalcGroup() {
  const HRESULT closed = CloseNesting("EngEndCalcGroup", &EngineState::calcGroups);
  // Only the outermost close goes on. S_FALSE from an inner one is turned into S_OK, so callers
  // don't see how deep the nesting is.
  if (closed != S_OK) return FAILED(closed) ? closed : S_OK;
  EngineState& state = EngineState::Get();
  if (!state.calcChanged) return S_OK;
  // The flag is cleared before the notification, so a recompute started from it in a new group is
  // remembered afresh. Two recomputes in one group thus give a single notification.
  state.calcChanged = false;
  // While a hold is open nothing is sent here, since the last EngReleaseUpdates notifies anyway.
  if (state.holds == 0) state.NotifyUpdates();
  return S_OK;
}

HRESULT EngHoldUpdates() { return OpenNesting("EngHoldUpdates", &EngineState::holds); }

HRESULT EngReleaseUpdates() {
  const HRESULT closed = CloseNesting("EngReleaseUpdates", &EngineState::holds);
  // The last release notifies whether or not anything changed during the hold; an inner release
  // gives S_FALSE and stays silent.
  if (closed == S_OK) EngineState::Get().NotifyUpdates();
  return FAILED(closed) ? closed : S_OK;
}

HRESULT EngFlushUpdates(LONG flags) {
  HRESULT injected = Log("EngFlushUpdates", std::to_string(flags));
  if (FAILED(injected)) return injected;
  EngineState& state = EngineState::Get();
  // A hold is stronger than a flush: with one open the call succeeds without notifying.
  if (state.holds == 0) state.NotifyUpdates();
  return S_OK;
}

LONG EngGetUpdateHoldCount(LONG flags) {
  Log("EngGetUpdateHoldCount", std::to_string(flags));
  return EngineState::Get().holds;
}

// The list and the copier may come in either order, as SortCopyArguments tells them apart.
HRESULT EngDuplicateObjects(IUnknown* objects, IUnknown* copier, LONG flags) {
  HRESULT injected = Log("EngDuplicateObjects", Join({Describe(objects), Describe(copier), std::to_string(flags)}));
  if (FAILED(injected)) return injected;
  com::Ref<IEnumUnknown> items;
  drawcore::ObjectCopier* target = nullptr;
  HRESULT hr = SortCopyArguments(objects, copier, items.put(), &target);
  return FAILED(hr) ? hr : CopyAll(items.get(), *target);
}

// Copies like EngDuplicateObjects and also collects the copies of several calls in one series. The
// caller passes a null *running to start a series and the same pointer again to continue it.
HRESULT EngCopyObjects(IUnknown* objects, IUnknown* copier, IUnknown** running, LONG flags) {
  HRESULT injected = Log("EngCopyObjects", Join({Describe(objects), Describe(copier), std::to_string(flags)}));
  if (FAILED(injected)) return injected;
  if (!running) return E_POINTER;
  com::Ref<IEnumUnknown> items;
  drawcore::ObjectCopier* target = nullptr;
  HRESULT hr = SortCopyArguments(objects, copier, items.put(), &target);
  if (FAILED(hr)) return hr;
  // The series: a copier of its own that lists every copy made in it.
  if (!*running) *running = static_cast<IVexObjectCopier*>(drawcore::ObjectCopier::Create());
  drawcore::ObjectCopier* series = drawcore::ObjectCopier::From(*running);
  if (!series) return E_INVALIDARG;
  // The copier may hold entries from earlier calls, and only the new ones belong in the series.
  // With 3 entries before and 2 objects copied, the loop below adds those at 3 and 4.
  size_t before = target->Entries().size();
  hr = CopyAll(items.get(), *target);
  // Runs after a failure too, so the series also lists the copies made before it; hr still reports
  // the failure.
  for (size_t i = before; i < target->Entries().size(); ++i) {
    const auto& entry = target->Entries()[i];
    series->AddEntry(entry.source.get(), entry.copy.get(), entry.flags);
  }
  return hr;
}

HRESULT EngEndCopies(IUnknown* running) {
  HRESULT injected = Log("EngEndCopies", Describe(running));
  if (FAILED(injected)) return injected;
  if (!running) return E_POINTER;
  // Only checks that the pointer is a copier. The series is not released here; that stays with the
  // caller who holds it.
  return drawcore::ObjectCopier::From(running) ? S_OK : E_INVALIDARG;
}

namespace {

// The session's engine settings; a new session (host generation) starts from the defaults.
struct EngineSessionSettings {
  unsigned long long generation = 0;
  // Null until the host window mode is switched on. The window can be destroyed elsewhere, so
  // readers test the handle with IsWindow.
  HWND hostWindow = nullptr;
  LONG helpMode = 0;
  std::wstring environmentName = L"Draft";
  LONG draftingMachineHides = 0;
};

EngineSessionSettings& SessionSettings() {
  static EngineSessionSettings settings;
  // The reset happens on the first access after the generation changes, so the settings must be
  // reached through this function; a reference kept across a change of session would show the old
  // values until then. The generation is stamped after the reset, which sets it to 0.
  if (settings.generation != win::Host::Generation()) {
    settings = {};
    settings.generation = win::Host::Generation();
  }
  return settings;
}

}  // namespace

namespace drawcore {

void SetHostWindowMode(BOOL on) {
  HWND& host = SessionSettings().hostWindow;
  // Testing the handle and not the mode makes a second switch-on keep the living window, while a
  // handle whose window was destroyed is replaced.
  if (on && !IsWindow(host))
    host = CreateWindowEx(0, L"STATIC", L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                          nullptr);
  if (!on && host) {
    DestroyWindow(host);
    host = nullptr;
  }
}

HWND HostWindow() {
  HWND host = SessionSettings().hostWindow;
  // A window destroyed elsewhere counts as none, so EngIsHostWindowMode then answers no without
  // the mode having been switched off.
  return IsWindow(host) ? host : nullptr;
}

void SetHelpMode(LONG mode) { SessionSettings().helpMode = mode; }

void SetEnvironmentName(const std::wstring& name) { SessionSettings().environmentName = name; }

// The reference is to the shared settings, so its text changes with SetEnvironmentName or a new
// session; copy it to keep it.
const std::wstring& EnvironmentName() { return SessionSettings().environmentName; }

void RaiseDraftingMachineHideCount() { ++SessionSettings().draftingMachineHides; }

void LowerDraftingMachineHideCount() {
  LONG& hides = SessionSettings().draftingMachineHides;
  // A lowering without a matching raise is ignored, so the count stays at zero or above.
  if (hides > 0) --hides;
}

LONG DraftingMachineHideCount() { return SessionSettings().draftingMachineHides; }

}  // namespace drawcore

BOOL EngIsHostWindowMode() {
  Log("EngIsHostWindowMode");
  return drawcore::HostWindow() != nullptr;
}

LONG EngGetHelpMode() {
  Log("EngGetHelpMode");
  return SessionSettings().helpMode;
}

HBITMAP EngLoadBitmap(HINSTANCE resources, LPCWSTR name) {
  Log("EngLoadBitmap", Describe(resources));
  if (!resources || !name) return nullptr;
  // The bitmap is the caller's to delete with DeleteObject.
  return LoadBitmap(resources, name);
}

namespace {

// The holder's former text is overwritten without being freed, so it must be new or emptied by
// EngStringFree. bytes leaves out the terminator: with a two-byte wchar_t, "abc" gives 6 bytes and
// an allocation of 8.
HRESULT InitHolder(tagVexSTRING* holder, std::wstring text) {
  holder->bytes = static_cast<ULONG>(text.size() * sizeof(wchar_t));
  holder->text = static_cast<wchar_t*>(CoTaskMemAlloc(holder->bytes + sizeof(wchar_t)));
  if (!holder->text) {
    // A failed allocation leaves a null text with a length of zero, so the two fields still agree.
    holder->bytes = 0;
    return E_OUTOFMEMORY;
  }
  // Copies by count, terminator included, so zeros inside the text survive.
  std::wmemcpy(holder->text, text.c_str(), text.size() + 1);
  return S_OK;
}

}  // namespace

HRESULT EngStringInitA(tagVexSTRING* holder, LPCSTR text, ULONG byteLength) {
  HRESULT injected = Log("EngStringInitA", text ? text : "null");
  if (FAILED(injected)) return injected;
  if (!holder || !text) return E_POINTER;
  // A byteLength with all bits set means that the text ends at its terminator.
  size_t length = byteLength == ~0u ? std::strlen(text) : byteLength;
  return InitHolder(holder, resfile::Utf8ToWideLossy(std::string_view(text, length)));
}

HRESULT EngStringInitW(tagVexSTRING* holder, LPCWSTR text, ULONG byteLength) {
  HRESULT injected = Log("EngStringInitW");
  if (FAILED(injected)) return injected;
  if (!holder || !text) return E_POINTER;
  // The length is in bytes here too, so it is divided down to characters: with a two-byte wchar_t,
  // 6 bytes are 3 characters, and an odd byte at the end is dropped.
  size_t length = byteLength == ~0u ? std::wcslen(text) : byteLength / sizeof(wchar_t);
  return InitHolder(holder, std::wstring(text, length));
}

HRESULT EngStringFree(tagVexSTRING* holder) {
  HRESULT injected = Log("EngStringFree");
  if (FAILED(injected)) return injected;
  if (!holder) return E_POINTER;
  CoTaskMemFree(holder->text);
  // Clearing both fields lets the holder be freed again, since CoTaskMemFree ignores null, or be
  // filled anew.
  holder->text = nullptr;
  holder->bytes = 0;
  return S_OK;
}

HRESULT EngCreateDocumentObject(IUnknown* document, REFCLSID clsid, REFIID iid, void** out) {
  HRESULT injected = Log("EngCreateDocumentObject", Describe(document));
  // Here *out is cleared before an injected failure is returned, so the caller finds null in that
  // case as well.
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(injected)) return injected;
  if (clsid != CLSID_DimensionStyleCatalog) return CLASS_E_CLASSNOTAVAILABLE;
  com::Ref<IVexDimensionStyleCatalog> catalog;
  HRESULT hr = drawcore::DimensionStyleCatalog::Create(document, catalog.put());
  if (FAILED(hr)) return hr;
  // The local reference ends with the function; the object lives on through the one that
  // QueryInterface gives the caller, and goes away if the iid is refused.
  return catalog->QueryInterface(iid, out);
}

HRESULT EngCreateAggregate(REFCLSID clsid, IUnknown* document, REFIID iid, void** out) {
  HRESULT injected = Log("EngCreateAggregate", Describe(document));
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(injected)) return injected;
  com::Ref<IVexStyleTable> table;
  // The class id isn't checked here but passed on, so TextStyleTable::Create decides which ids it
  // accepts.
  HRESULT hr = drawcore::TextStyleTable::Create(document, clsid, table.put());
  if (FAILED(hr)) return hr;
  return table->QueryInterface(iid, out);
}

HRESULT EngRollbackSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz) {
  HRESULT injected = Log("EngRollbackSteps", Join({Describe(manager), std::to_string(count)}));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document || !range || !fuzz) return E_POINTER;
  // Collects the area the rollback touched. If it stays empty, the range is returned with low (1,
  // 1) above high (0, 0), which UpdateAllViewsA takes as nothing to redraw; a zero box would
  // instead mean the point at the origin.
  drawcore::Extent2d touched;
  HRESULT hr = document->RollbackSteps(count, &touched);
  if (FAILED(hr)) return hr;
  *range = touched.Empty() ? tagGBox{{1, 1, 0}, {0, 0, 0}}
                           : tagGBox{{touched.minX, touched.minY, 0}, {touched.maxX, touched.maxY, 0}};
  *fuzz = tagVexFUZZDEFN{};
  return S_OK;
}

// Redraws the views of a document, over the given range or, with a null range, without a limit.
// The range and fuzz that EngRollbackSteps fills in can be passed straight on.
HRESULT UpdateAllViewsA(IVexPersistManager* manager, const tagGBox* range, const tagVexFUZZDEFN* fuzz) {
  HRESULT injected = Log("UpdateAllViewsA", Describe(manager));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  if (range && (range->low.x > range->high.x || range->low.y > range->high.y)) return S_OK;  // nothing changed
  tagGBox widened{};
  if (range) {
    // The margin widens the box in x and y and leaves z alone: a range of 0 to 10 with a margin of
    // 0.5 becomes -0.5 to 10.5. Without a fuzz the box keeps its size.
    const double margin = fuzz ? fuzz->model : 0.0;
    widened = {{range->low.x - margin, range->low.y - margin, range->low.z},
               {range->high.x + margin, range->high.y + margin, range->high.z}};
  }
  for (IUnknown* view : document->Views()) {
    com::Ref<IVexGraphicView> asked;
    // A view without the graphic interface is skipped, but a view that fails to redraw ends the
    // loop, and those after it are not asked.
    if (FAILED(view->QueryInterface(IID_IVexGraphicView, reinterpret_cast<void**>(asked.put())))) continue;
    HRESULT hr = asked->Redraw(range ? &widened : nullptr, 0);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT EngGetDropRemovals(IUnknown* dragged, IEnumUnknown** removals) {
  HRESULT injected = Log("EngGetDropRemovals", Describe(dragged));
  if (FAILED(injected)) return injected;
  if (!removals) return E_POINTER;
  *removals = nullptr;
  com::Ref<IEnumUnknown> items;
  if (!dragged || FAILED(dragged->QueryInterface(IID_IEnumUnknown, items.put_void()))) return E_INVALIDARG;
  // The caller may have read part of the list already, so it is rewound to cover the whole drag.
  items->Reset();
  std::vector<IUnknown*> all = com::Drain(items.get());
  std::vector<IUnknown*> kept;
  for (IUnknown* item : all) {
    Element* element = Element::From(item);
    // Only elements lying directly on a sheet are listed. Members of a group and free elements are
    // left out.
    if (element && element->Owner() && drawcore::Sheet::From(element->Owner()->Self())) kept.push_back(item);
  }
  *removals = com::UnknownEnum::Create(kept);
  // kept borrows its pointers from all, so the references may go only after the enumerator has
  // been made from it.
  com::ReleaseAll(all);
  return S_OK;
}

HRESULT EngGetViewDocument(IUnknown* view, REFIID iid, void** out) {
  HRESULT injected = Log("EngGetViewDocument", Join({Describe(view), Describe(iid)}));
  if (FAILED(injected)) return injected;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!view) return E_POINTER;
  drawcore::View* asView = drawcore::View::From(view);
  // A null view has given E_POINTER above; this refuses an object that is not a view.
  if (!asView) return E_INVALIDARG;
  return asView->GetDocument(iid, out);
}

HRESULT EngGetViewService(IUnknown* object, REFIID iid, void** out) {
  HRESULT injected = Log("EngGetViewService", Join({Describe(object), Describe(iid)}));
  if (FAILED(injected)) return injected;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return E_POINTER;
  drawcore::View* asView = drawcore::View::From(object);
  // A view names its document directly, and another object is looked up through DocumentOf.
  Document* document = asView ? asView->OwnerDocument() : DocumentOf(object);
  if (!document) return E_INVALIDARG;
  if (document->Views().empty()) return E_FAIL;
  // The document's first view answers, even when the object passed in is another of its views.
  return document->Views().front()->QueryInterface(iid, out);
}

HRESULT EngBoxToRect(const tagGBox* box, RECT* rect) {
  HRESULT injected = Log("EngBoxToRect", "");
  if (FAILED(injected)) return injected;
  if (!box || !rect) return E_POINTER;
  // Casting a double that doesn't fit a LONG is undefined, so the value is clamped to the LONG
  // range first. NaN would pass through the clamp unchanged and is turned into 0 before it.
  auto whole = [](double value) {
    constexpr double kLow = static_cast<double>(std::numeric_limits<LONG>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<LONG>::max());
    if (std::isnan(value)) return LONG{0};
    return static_cast<LONG>(std::clamp(value, kLow, kHigh));
  };
  *rect = RECT{whole(std::floor(box->low.x)), whole(std::floor(box->low.y)), whole(std::ceil(box->high.x)),
               whole(std::ceil(box->high.y))};
  return S_OK;
}

HRESULT EngGetOwnerRecord(LONG value, LONG flags, VexOwnerRecord* record) {
  HRESULT injected = Log("EngGetOwnerRecord", Join({std::to_string(value), std::to_string(flags)}));
  if (FAILED(injected)) return injected;
  if (!record) return E_POINTER;
  *record = VexOwnerRecord{};
  // A value above zero has no owner record by definition; only zero and below go on to be decoded
  // as a rectangle side's owner value.
  if (value > 0) return VEX_E_NO_OWNER_RECORD;
  LONG owner = 0;
  int member = 0;
  if (!drawcore::RectangleSide::DecodeOwnerValue(value, &owner, &member)) return E_INVALIDARG;
  record->kind = kVexOwnedByObject;
  std::memcpy(record->ownerId, &owner, sizeof(owner));
  // Narrowed to a WORD first, so that the copy writes exactly the two bytes of the index and not
  // those of an int.
  const WORD index = static_cast<WORD>(member);
  std::memcpy(record->member, &index, sizeof(index));
  return S_OK;
}
