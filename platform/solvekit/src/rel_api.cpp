// The engine's relationship calls and the library's C++ entry points.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "com/ref.h"
#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "document_solver.h"
#include "element_entities.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/json_writer.h"
#include "relationship_equations.h"
#include "relationship_store.h"
#include "set_relationship.h"

namespace solvekit {
namespace {

// 0 stands for a member with no element behind it, so the written list still has one entry per
// member.
LONG MemberElementId(IUnknown* member) {
  const drawcore::Element* element = MemberElement(member);
  return element ? element->Id() : 0;
}

// MemberSide is negative for a member that is no side, so a single member at 0 or above makes this
// true.
bool NamesSide(const Relationship& r) {
  return std::any_of(r.Members().begin(), r.Members().end(),
                     [](const RelationshipMember& m) { return MemberSide(m.element) >= 0; });
}

}  // namespace

// Checks the members, tries the equations on a scratch sketch and only then adds to the document's
// store, so a refused spec adds no relationship. It works on its own copy of the spec because the
// kind and the member pointers may be replaced on the way. Set is refused here;
// RelCreateSetRelationship makes those.
HRESULT CreateRelationship(const RelationshipSpec& spec, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("CreateRelationship"); FAILED(hr)) return hr;
  if (spec.members.empty() || spec.kind == RelKind::Set) return E_INVALIDARG;
  RelationshipSpec own = spec;
  // The stored kind can depend on the number of members, so the trial and the creation below must
  // both use own and not spec.
  own.kind = StoredKind(spec.kind, spec.members.size());
  drawcore::Document* document = nullptr;
  for (RelationshipMember& m : own.members) {
    drawcore::Element* element = MemberElement(m.element);
    // The first member decides the document and each later one must have the same owner; members
    // from two documents are refused.
    if (!element || element->IsFree() || (document && element->OwnerDocument() != document)) return E_INVALIDARG;
    document = element->OwnerDocument();
    // With one pointer per element, later code such as Collect and JoinInfo can find a member by
    // comparing pointers.
    if (MemberSide(m.element) < 0) m.element = element->Identity();  // a side stays named as itself
  }
  // The members must fit the kind: try its equations on a scratch sketch.
  Sketch scratch;
  ElementEntities entities(scratch);
  std::vector<int> equations;
  // Only whether the equations can be built counts here. No solve is run, so a relationship that
  // fits its members but cannot be satisfied still gets through.
  if (!AddRelationshipEquations(own, entities, scratch, &equations)) return E_INVALIDARG;
  RelationshipStore* store = RelationshipStore::Of(document->Identity(), true);
  // The reference that comes with the new object is dropped at the end whatever Add returns; the
  // caller gets a separate one, and only when Add succeeded.
  Relationship* made = Relationship::Create(own);
  HRESULT hr = store->Add(made);
  if (SUCCEEDED(hr) && relationship) {
    *relationship = static_cast<IVexRelationship*>(made);
    made->AddRef();
  }
  made->Release();
  return hr;
}

// Gives one description for both things that constrain a drawing: a relationship hands over its
// stored spec, and anything else is tried as a driving dimension. Collect relies on false to skip
// an object that is neither.
bool DescribeRelationship(IUnknown* relationship, RelationshipSpec* spec) {
  if (!relationship || !spec) return false;
  if (Relationship* r = Relationship::From(relationship)) {
    *spec = r->Spec();
    return true;
  }
  return DrivingDimensionSpec(relationship, spec);
}

HRESULT SolveDocument(IUnknown* document) {
  // Made on the first solve: driving dimensions need it even where no relationship was made.
  RelationshipStore* store = RelationshipStore::Of(document, true);
  // Without a store there is nothing to solve, which counts as success.
  if (!store) return S_OK;
  return store->Solver().Run();
}

// The store is made when missing, so the setting can be given before the document has its first
// relationship.
void KeepSolveSketches(IUnknown* document, bool keep) {
  if (RelationshipStore* store = RelationshipStore::Of(document, true)) store->Solver().KeepSketches(keep);
}

// Asks without making a store; a document that has none gets a default outcome.
SolveOutcome LastSolve(IUnknown* document) {
  RelationshipStore* store = RelationshipStore::Of(document, false);
  return store ? store->LastOutcome() : SolveOutcome{};
}

// The list is written as text by the overload below and parsed back, so both forms carry the same
// fields.
void WriteRelationships(IUnknown* document, nlohmann::json& list) {
  std::string text;
  drawcore::JsonWriter json(text, -1);
  WriteRelationships(document, json);
  list = nlohmann::json::parse(text);
}

// Writes one object per relationship with its keys in alphabetical order, the optional ones at
// their places in it. The arrays elements, keyPoints and sides run parallel to the members: the
// same index means the same member in each.
void WriteRelationships(IUnknown* document, drawcore::JsonWriter& json) {
  static const std::vector<drawcore::Element*> kNoMembers;
  json.BeginArray();
  RelationshipStore* store = RelationshipStore::Of(document, false);
  for (drawcore::Element* element : store ? store->List().Members() : kNoMembers) {
    Relationship* r = Relationship::From(element->Identity());
    // The store's list is one of plain elements, so an entry that is no relationship is passed
    // over.
    if (!r) continue;
    const bool offset = r->Kind() == RelKind::Offset;
    json.BeginObject();
    // An offset writes its distance even at 0.0, while value at the end is left out for zero. An
    // offset of 2.5 has both keys with 2.5; one of 0.0 has only distance.
    if (offset) json.Key("distance").Value(r->Value());
    json.Key("elements").BeginArray();
    for (const RelationshipMember& m : r->Members()) json.Value(MemberElementId(m.element));
    json.EndArray().Key("id").Value(r->Id()).Key("keyPoints").BeginArray();
    for (const RelationshipMember& m : r->Members()) json.Value(m.keyPoint);
    json.EndArray().Key("kind").Value(RelKindName(r->Kind())).Key("satisfied").Value(r->Satisfied());
    if (offset) json.Key("side").Value(r->Spec().side);
    if (NamesSide(*r)) {
      // A member that is a rectangle's side is listed as its rectangle; this says which side.
      json.Key("sides").BeginArray();
      for (const RelationshipMember& m : r->Members()) json.Value(MemberSide(m.element));
      json.EndArray();
    }
    if (r->Value() != 0.0) json.Key("value").Value(r->Value());
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace solvekit

using solvekit::Relationship;
using solvekit::RelationshipMember;
using solvekit::RelationshipSpec;
using solvekit::RelationshipStore;
using solvekit::RelKind;

namespace {

// A null member gets E_POINTER here, before CreateRelationship could answer E_INVALIDARG, so
// AddOrRefuse does not report it as kRelCannotAdd.
HRESULT AddSpec(const RelationshipSpec& spec, IUnknown** relationship) {
  for (const RelationshipMember& m : spec.members)
    if (!m.element) return E_POINTER;
  return solvekit::CreateRelationship(spec, relationship);
}

// A builder's relationship, or kRelCannotAdd when its members cannot take it.
// The relationship made, its satisfied flag saying at once whether the solve can hold it.
HRESULT AddOrRefuse(const RelationshipSpec& spec, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  com::Ref<IUnknown> made;
  const HRESULT hr = AddSpec(spec, made.put());
  // Only E_INVALIDARG, the answer for members that do not fit, becomes kRelCannotAdd; other
  // failures pass through as they are.
  if (FAILED(hr)) return hr == E_INVALIDARG ? kRelCannotAdd : hr;
  // Asked once the relationship is in the store. A no only clears the flag: the relationship stays
  // and the call still succeeds.
  if (Relationship* r = Relationship::From(made.get())) r->SetSatisfied(solvekit::ComponentCanHold(r));
  // When the caller wants no pointer, made gives its reference back on return.
  if (relationship) *relationship = made.detach();
  return hr;
}

// Whether element has that key point.
bool HasKeyPoint(IUnknown* element, LONG keyPoint) {
  IVexKeypoints* points = nullptr;
  if (!element || FAILED(element->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points)))) return false;
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  // Only the success of the call matters; the coordinates and the type are dropped.
  const bool has = SUCCEEDED(points->GetKeyPoint(keyPoint, &x, &y, &z, &type, nullptr));
  points->Release();
  return has;
}

// A relationship between two key points, or kRelCannotAdd when either is missing.
HRESULT AddPointsOrRefuse(RelKind kind, IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  if (!a || !b) return E_POINTER;
  // Tested before anything is made. Null elements have already been answered, so this refusal
  // means that an element lacks the key point asked for.
  if (!HasKeyPoint(a, kpA) || !HasKeyPoint(b, kpB)) return kRelCannotAdd;
  return AddOrRefuse({kind, {{a, kpA}, {b, kpB}}}, relationship);
}

// Whether the mirror image (member 2) can be brought to hold a symmetric relationship
// while the axis, the original and everything else stay where they are: its own
// one-element relationships (a fix, a driving dimension) go with it.
bool MirrorCanHold(const RelationshipSpec& symmetric) {
  solvekit::Sketch sketch;
  solvekit::ElementEntities entities(sketch);
  solvekit::BindMembers(symmetric, entities);
  for (const RelationshipMember& m : symmetric.members) {
    const solvekit::EntityId entity = entities.Of(m.element);
    if (entity < 0) return false;
    // The axis and the original are locked and the image is free, so the solve can succeed only by
    // moving the image.
    sketch.SetTier(entity, m.element == symmetric.members[2].element ? solvekit::ParamTier::Free : solvekit::ParamTier::Locked);
  }
  std::vector<int> equations;
  drawcore::Element* element = drawcore::Element::From(symmetric.members[2].element);
  if (RelationshipStore* store = RelationshipStore::OfElement(element->Identity(), false))
    for (const RelationshipStore::Linked* link : store->Of(element)) {
      RelationshipSpec own;
      // Only relationships with a single member are added, since one with more would bring in
      // elements that have to stay put. A horizontal on the image counts in the trial; a
      // connection from its end to another line does not.
      if (solvekit::DescribeRelationship(link->relation->Identity(), &own) && own.members.size() == 1)
        solvekit::AddRelationshipEquations(own, entities, sketch, &equations);
    }
  if (!solvekit::AddRelationshipEquations(symmetric, entities, sketch, &equations)) return false;
  // The solve runs on the local sketch, and only its status is used.
  return sketch.Solve().status == solvekit::SolveStatus::Solved;
}

// Every relationship-like object of element: permanent relationships and driving dimensions.
struct Found {
  // Index i means the same relationship in all three lists, except in GetElementDimensions, which
  // fills this one alone. The pointers are not counted here; GiveLists adds the references for
  // those it hands out.
  std::vector<IUnknown*> relationships;
  std::vector<LONG> keyPoints;
  std::vector<LONG> types;
};

// Appends what the store links to element. seen is shared between calls for several elements, so a
// relationship reached from two of them is listed once, with the key point of the element that was
// met first.
void Collect(drawcore::Element* element, Found& found, std::set<drawcore::Element*>& seen) {
  RelationshipStore* store = RelationshipStore::OfElement(element->Identity(), false);
  if (!store) return;
  for (const RelationshipStore::Linked* link : store->Of(element)) {
    drawcore::Element* relation = link->relation;
    if (!seen.insert(relation).second) continue;
    RelationshipSpec spec;
    if (!solvekit::DescribeRelationship(relation->Identity(), &spec)) continue;
    // -1 remains when no member is the element's own identity pointer, as with a member that names
    // a side; it is also the value for an element taken as a whole.
    LONG keyPoint = -1;
    for (const RelationshipMember& m : spec.members)
      if (m.element == element->Identity()) keyPoint = m.keyPoint;
    found.relationships.push_back(relation->Identity());
    found.keyPoints.push_back(keyPoint);
    found.types.push_back(static_cast<LONG>(spec.kind));
  }
}

template <class T>
T* CopyOut(const std::vector<T>& values) {
  // An empty list still gets room for one item, so callers can take null to mean out of memory.
  // The caller frees the block with CoTaskMemFree.
  auto* out = static_cast<T*>(CoTaskMemAlloc(std::max<size_t>(values.size(), 1) * sizeof(T)));
  if (out) std::copy(values.begin(), values.end(), out);
  return out;
}

// Hands the lists out as separate blocks and skips those passed as null. count is written without
// a check, so a caller must supply it even when nobody wants the number, as GiveSetLists does with
// tieCount.
HRESULT GiveLists(const Found& found, LONG* count, IUnknown*** relationships, LONG** keyPoints, LONG** types) {
  *count = static_cast<LONG>(found.relationships.size());
  if (relationships) {
    *relationships = CopyOut(found.relationships);
    if (!*relationships) return E_OUTOFMEMORY;
    // One reference for each pointer in the copy, to be given back by ReleaseList. They are added
    // once the allocation has succeeded, so a failed one leaves no counts behind.
    for (IUnknown* r : found.relationships) r->AddRef();
  }
  if (keyPoints && !(*keyPoints = CopyOut(found.keyPoints))) return E_OUTOFMEMORY;
  if (types && !(*types = CopyOut(found.types))) return E_OUTOFMEMORY;
  return S_OK;
}

// Releases the objects but leaves the array itself to the caller; a null array and null entries
// are passed over.
void ReleaseList(LONG count, IUnknown** objects) {
  if (!objects) return;
  for (LONG i = 0; i < count; ++i)
    if (objects[i]) objects[i]->Release();
}

// The elements of a select set (IVexSelectSet) or enumerator, each with a reference.
HRESULT SetElements(IUnknown* set, std::vector<IUnknown*>* elements) {
  IEnumUnknown* items = nullptr;
  IVexSelectSet* selectSet = nullptr;
  // A select set is asked for its enumerator; anything else has to be an enumerator itself, or the
  // set is refused.
  if (SUCCEEDED(set->QueryInterface(IID_IVexSelectSet, reinterpret_cast<void**>(&selectSet)))) {
    selectSet->Enumerate(&items);
    // The enumerator is held separately in items, so the select set can go before the items are
    // read.
    selectSet->Release();
  } else if (FAILED(set->QueryInterface(IID_IEnumUnknown, reinterpret_cast<void**>(&items)))) {
    return E_INVALIDARG;
  }
  *elements = com::Drain(items);
  if (items) items->Release();
  return S_OK;
}

// A relationship that holds an element to a place on the sheet: moving the element breaks it.
bool PinsToPlace(const RelationshipSpec& spec) {
  // A Fix pins only when it is on a key point and its value is exactly 1.0. A Fix with key point
  // -1 does not count, so it stays with the relationships inside a moving set.
  return spec.kind == RelKind::Through || (spec.kind == RelKind::Fix && spec.members[0].keyPoint >= 0 && spec.value == 1.0);
}

// Splits what touches the set: the relationships among its elements (first), and what ties
// it to the rest of the drawing (second): relationships reaching outside it and, for a set
// about to move, relationships that pin it to a place.
void SplitSetRelationships(const std::vector<IUnknown*>& elements, bool moving, Found& inside, Found& ties) {
  // Identity pointers are stored because the members are compared by identity further down; the
  // pointers in elements may be other interfaces of the same objects.
  std::set<IUnknown*> inSet;
  for (IUnknown* m : elements)
    if (drawcore::Element* e = drawcore::Element::From(m)) inSet.insert(e->Identity());
  Found found;
  // Shared by all the Collect calls below, so a relationship between two elements of the set
  // appears once in found.
  std::set<drawcore::Element*> seen;
  for (IUnknown* m : elements)
    if (drawcore::Element* e = drawcore::Element::From(m)) Collect(e, found, seen);
  for (size_t i = 0; i < found.relationships.size(); ++i) {
    RelationshipSpec spec;
    // The result needs no test, since Collect lists only objects that this call has already
    // described.
    solvekit::DescribeRelationship(found.relationships[i], &spec);
    // One member outside is enough, and a member with no element behind it counts as outside. With
    // lines A and B in the set, a connection of A to B is inside, while one of A to a line C is a
    // tie.
    const bool reachesOut = std::any_of(spec.members.begin(), spec.members.end(),
                                        [&](const RelationshipMember& m) {
                                          drawcore::Element* e = solvekit::MemberElement(m.element);
                                          return !e || !inSet.count(e->Identity());
                                        });
    // Reaching outside makes a tie whether or not the set moves; pinning to a place makes one only
    // for a set about to move.
    Found& list = reachesOut || (moving && PinsToPlace(spec)) ? ties : inside;
    list.relationships.push_back(found.relationships[i]);
    list.keyPoints.push_back(found.keyPoints[i]);
    list.types.push_back(found.types[i]);
  }
}

// The shared body of the two set calls, which differ only in moving. Counts and lists are cleared
// before the set is read, so a set that cannot be read leaves zeros and nulls. Each list has its
// own count: count for the relationships inside, relatedCount for the ties.
HRESULT GiveSetLists(IUnknown* set, bool moving, LONG* count, IUnknown*** relationships, LONG** types,
                     LONG* relatedCount, IUnknown*** related, LONG** extra) {
  if (!set || !count) return E_POINTER;
  *count = 0;
  if (relatedCount) *relatedCount = 0;
  for (IUnknown*** out : {relationships, related})
    if (out) *out = nullptr;
  for (LONG** out : {types, extra})
    if (out) *out = nullptr;
  std::vector<IUnknown*> elements;
  HRESULT hr = SetElements(set, &elements);
  if (FAILED(hr)) return hr;
  Found inside, ties;
  SplitSetRelationships(elements, moving, inside, ties);
  // The elements were needed only for the split; what is handed out from here on are
  // relationships.
  com::ReleaseAll(elements);
  LONG tieCount = 0;
  // Key points are left out, because for a set they would belong to whichever element Collect
  // happened to meet first.
  hr = GiveLists(inside, count, relationships, nullptr, types);
  if (SUCCEEDED(hr)) hr = GiveLists(ties, &tieCount, related, nullptr, extra);
  if (relatedCount) *relatedCount = tieCount;
  return hr;
}

// The relationship of kind on element as its first member, with its other two members.
HRESULT JoinInfo(RelKind kind, IUnknown* object, LONG* is, IUnknown** relationship, IUnknown** a, IUnknown** b) {
  if (!object || !is) return E_POINTER;
  *is = 0;
  for (IUnknown** out : {relationship, a, b})
    if (out) *out = nullptr;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  RelationshipStore* store = RelationshipStore::OfElement(object, false);
  // No store means no join, which is a valid answer: S_OK with is at 0.
  if (!store) return S_OK;
  for (Relationship* r : store->RelationshipsOf(element)) {
    // The element has to be member 0 of a relationship with exactly three members. Asking with one
    // of the two joined elements, member 1 or 2, matches nothing and gives 0 with S_OK.
    if (r->Kind() != kind || r->Members().size() != 3 || r->Members()[0].element != element->Identity()) continue;
    *is = 1;
    // Same order as targets below; the two arrays are walked with one index.
    IUnknown* outs[] = {static_cast<IVexRelationship*>(r), r->Members()[1].element, r->Members()[2].element};
    IUnknown** targets[] = {relationship, a, b};
    // Each output that was asked for gets its own reference. The first match ends the search.
    for (int i = 0; i < 3; ++i)
      if (targets[i]) {
        *targets[i] = outs[i];
        outs[i]->AddRef();
      }
    return S_OK;
  }
  return S_OK;
}

}  // namespace

// Goes through AddSpec alone, unlike the other adders: the key points are not tested beforehand,
// members that do not fit give E_INVALIDARG and not kRelCannotAdd, and the satisfied flag is not
// worked out here.
HRESULT RelAddConnectPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container, IUnknown** relationship,
                            LONG flags) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelAddConnectPoints"); FAILED(hr)) return hr;
  return AddSpec({RelKind::Connect, {{a, kpA}, {b, kpB}}}, relationship);
}

HRESULT RelAddTangent(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  // Key point -1 takes the curve as a whole and not a point on it; the other adders without key
  // point arguments pass it too.
  return AddOrRefuse({RelKind::Tangent, {{a, -1}, {b, -1}}}, relationship);
}

HRESULT RelAddHorizontal(IUnknown* line, IUnknown* container, IUnknown** relationship, LONG flags) {
  return AddOrRefuse({RelKind::Horizontal, {{line, -1}}}, relationship);
}

HRESULT RelAddVertical(IUnknown* line, IUnknown* container, IUnknown** relationship, LONG flags) {
  return AddOrRefuse({RelKind::Vertical, {{line, -1}}}, relationship);
}

HRESULT RelAddHorizontalPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container,
                               IUnknown** relationship, LONG flags) {
  return AddPointsOrRefuse(RelKind::HorizontalPoints, a, kpA, b, kpB, relationship);
}

HRESULT RelAddVerticalPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container, IUnknown** relationship,
                             LONG flags) {
  return AddPointsOrRefuse(RelKind::VerticalPoints, a, kpA, b, kpB, relationship);
}

HRESULT RelAddParallel(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  // An injected failure comes back unchanged and before anything is made.
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelAddParallel"); FAILED(hr)) return hr;
  return AddOrRefuse({RelKind::Parallel, {{a, -1}, {b, -1}}}, relationship);
}

// The order of the members is a rule: axis, original, image. MirrorCanHold frees member 2 and
// locks the others, so exchanging a and b changes which of them has to give way.
HRESULT RelAddSymmetric(IUnknown* axis, IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship,
                        LONG flags) {
  if (relationship) *relationship = nullptr;
  const RelationshipSpec spec{RelKind::Symmetric, {{axis, -1}, {a, -1}, {b, -1}}};
  IUnknown* made = nullptr;
  // made is always asked for, even when the caller wants no pointer, because the flag is set once
  // more below.
  HRESULT hr = AddOrRefuse(spec, &made);
  if (FAILED(hr)) return hr;
  // Replaces the flag AddOrRefuse has just set: what counts here is whether the image alone can
  // follow. The stored spec is used because its members have become identity pointers, which
  // MirrorCanHold compares and looks up.
  Relationship::From(made)->SetSatisfied(MirrorCanHold(Relationship::From(made)->Spec()));
  if (relationship) *relationship = made;
  else made->Release();
  return S_OK;
}

HRESULT RelCreateSetRelationship(IEnumUnknown* elements, LONG flags, IUnknown** setRelationship) {
  if (!elements || !setRelationship) return E_POINTER;
  *setRelationship = nullptr;
  std::vector<IUnknown*> items = com::Drain(elements);
  RelationshipStore* store = nullptr;
  std::vector<IUnknown*> members;
  // Items without a store are left out, and the first store found serves the whole set. When no
  // item has one, nothing is created and the call gives E_INVALIDARG.
  for (IUnknown* item : items) {
    if (RelationshipStore* s = RelationshipStore::OfElement(item, true)) {
      store = store ? store : s;
      members.push_back(drawcore::Element::From(item)->Identity());
    }
  }
  HRESULT hr = store ? S_OK : E_INVALIDARG;
  if (store) *setRelationship = solvekit::SetRelationship::Create(store, members);
  // Gives back the reference held for each drained item, on the failing path too.
  for (IUnknown* item : items) item->Release();
  return hr;
}

HRESULT RelDelete(IUnknown* relationship) {
  if (!relationship) return E_POINTER;
  // Tried first, because a set relationship ends by Detach and does not go through the store's
  // Remove.
  if (solvekit::SetRelationship* set = solvekit::SetRelationship::From(relationship)) {
    set->Detach();
    return S_OK;
  }
  Relationship* r = Relationship::From(relationship);
  // IsFree has to be asked before the store is looked up, as that goes through OwnerDocument
  // without a further check.
  if (!r || r->IsFree()) return E_INVALIDARG;
  RelationshipStore* store = RelationshipStore::Of(r->OwnerDocument()->Identity(), false);
  return store ? store->Remove(r) : E_INVALIDARG;
}

HRESULT RelRemoveRelationships(IUnknown* object) {
  if (!object) return E_POINTER;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  // An element without a store has nothing to remove, and the call still succeeds.
  if (RelationshipStore* store = RelationshipStore::OfElement(object, false)) store->DeleteRelationshipsOf(element);
  return S_OK;
}

HRESULT RelTransformElement(IUnknown* object, const tagGMatrix2d* matrix) {
  if (!object || !matrix) return E_POINTER;
  IVexTransformable* transformable = nullptr;
  if (FAILED(object->QueryInterface(IID_IVexTransformable, reinterpret_cast<void**>(&transformable)))) return E_INVALIDARG;
  const tagGTransform3d transform = NumMatrix3dFrom2d(*matrix);
  // Sent before Transform, while the element still has its old geometry; it goes out even when the
  // transform then fails.
  EngNotifyModify(object, IID_IVexTransformable);
  HRESULT hr = transformable->Transform(&transform, 0);
  // Released before the result is tested, so the failing path gives it back as well.
  transformable->Release();
  if (FAILED(hr)) return hr;
  // The element moved as a whole: the solve holds it there while its relations follow.
  RelationshipStore* store = RelationshipStore::OfElement(object, false);
  // The solve's result becomes the answer, so a failure code can also mean that the element has
  // moved but the solve after it failed. Without a store the solve is skipped.
  return store ? solvekit::SolveDocument(store->OwnerDocument()->Identity()) : S_OK;
}

// keyPoint goes both ways: on entry it is the key point asked about, and for a point object it is
// overwritten.
HRESULT RelHasKeypointRelation(IUnknown* object, LONG flags, unsigned* keyPoint, LONG* related) {
  if (!object || !keyPoint || !related) return E_POINTER;
  *related = 0;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  Found found;
  std::set<drawcore::Element*> seen;
  Collect(element, found, seen);
  // For a point object the incoming index is ignored: it comes back as -1, and one relationship of
  // whatever kind is enough for a yes.
  if (com::QueryAs<IUnknown>(object, IID_IVexPointGeometry)) {
    *keyPoint = static_cast<unsigned>(-1);
    *related = found.relationships.empty() ? 0 : 1;
    return S_OK;
  }
  // Passed with all bits set, the unsigned value becomes -1 and matches relationships on the
  // element as a whole. With collected key points -1 and 1, asking for 1 gives 1 and asking for 0
  // gives 0.
  const LONG wanted = static_cast<LONG>(*keyPoint);
  *related = std::find(found.keyPoints.begin(), found.keyPoints.end(), wanted) != found.keyPoints.end() ? 1 : 0;
  return S_OK;
}

// Driving dimensions are listed along with the relationships. The arrays that were asked for are
// parallel, come from CoTaskMemAlloc and hold one reference per object.
HRESULT RelGetElementRelationships(IUnknown* object, LONG* count, IUnknown*** relationships, LONG** keyPoints,
                                   LONG** types) {
  if (!object || !count) return E_POINTER;
  *count = 0;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  Found found;
  std::set<drawcore::Element*> seen;
  Collect(element, found, seen);
  return GiveLists(found, count, relationships, keyPoints, types);
}

namespace solvekit {

// Takes the dimensions straight from the store's DimensionsOf, so they do not pass through
// DescribeRelationship as those from Collect do. The store is made when missing, since a document
// can have dimensions before its first relationship.
HRESULT GetElementDimensions(IUnknown* object, LONG* count, IUnknown*** dimensions) {
  if (!object || !count || !dimensions) return E_POINTER;
  *count = 0;
  *dimensions = nullptr;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  Found found;
  if (RelationshipStore* store = RelationshipStore::OfElement(element->Identity(), true))
    for (drawcore::Element* dimension : store->DimensionsOf(element)) found.relationships.push_back(dimension->Identity());
  return GiveLists(found, count, dimensions, nullptr, nullptr);
}

}  // namespace solvekit

// Takes back what the set calls gave out, with the counts they returned. Null lists are allowed,
// as CoTaskMemFree accepts null.
HRESULT RelFreeRelationshipLists(LONG count, IUnknown** relationships, LONG* types, LONG relatedCount,
                                 IUnknown** related, LONG* extra) {
  // The objects must be released before the blocks are freed, because their pointers are read from
  // those blocks. types and extra hold plain numbers and only need freeing.
  ReleaseList(count, relationships);
  ReleaseList(relatedCount, related);
  for (void* block : {static_cast<void*>(relationships), static_cast<void*>(types), static_cast<void*>(related),
                      static_cast<void*>(extra)})
    CoTaskMemFree(block);
  return S_OK;
}

// For a set that stays in place: a relationship pinning one of its elements is listed with those
// inside.
HRESULT RelGetSetRelationships(IUnknown* set, LONG* count, IUnknown*** relationships, LONG** types,
                               LONG* relatedCount, IUnknown*** related, LONG** extra) {
  return GiveSetLists(set, false, count, relationships, types, relatedCount, related, extra);
}

// For a set about to move: relationships pinning an element to its place go to related, next to
// those that reach outside the set.
HRESULT RelGetMovedSetRelationships(IUnknown* set, LONG* count, IUnknown*** relationships, LONG** types,
                                    LONG* relatedCount, IUnknown*** related, LONG** extra) {
  return GiveSetLists(set, true, count, relationships, types, relatedCount, related, extra);
}

HRESULT RelGetChamferInfo(IUnknown* element, LONG* isChamfer, IUnknown** relationship, IUnknown** a, IUnknown** b) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelGetChamferInfo"); FAILED(hr)) return hr;
  // The answer is yes only for the element that is member 0 of the chamfer relationship; a and b
  // are its members 1 and 2.
  return JoinInfo(RelKind::Chamfer, element, isChamfer, relationship, a, b);
}

HRESULT RelGetFilletInfo(IUnknown* element, LONG* isFillet, IUnknown** relationship, IUnknown** a, IUnknown** b) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelGetFilletInfo"); FAILED(hr)) return hr;
  return JoinInfo(RelKind::Fillet, element, isFillet, relationship, a, b);
}
