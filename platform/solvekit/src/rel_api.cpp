// The engine's relationship calls and the library's C++ entry points.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "document_solver.h"
#include "drawcore/eng.h"
#include "drawcore/json_writer.h"
#include "relationship_equations.h"
#include "relationship_store.h"
#include "set_relationship.h"

namespace solvekit {

HRESULT CreateRelationship(const RelationshipSpec& spec, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  if (spec.members.empty() || spec.kind == RelKind::Set) return E_INVALIDARG;
  RelationshipSpec own = spec;
  drawcore::Document* document = nullptr;
  for (RelationshipMember& m : own.members) {
    drawcore::Element* element = drawcore::Element::From(m.element);
    if (!element || element->IsFree() || (document && element->OwnerDocument() != document)) return E_INVALIDARG;
    document = element->OwnerDocument();
    m.element = element->Identity();
  }
  // The members must fit the kind: try its equations on a scratch sketch.
  Sketch scratch;
  ElementEntities entities(scratch);
  std::vector<int> equations;
  if (!AddRelationshipEquations(own, entities, scratch, &equations)) return E_INVALIDARG;
  RelationshipStore* store = RelationshipStore::Of(document->Identity(), true);
  Relationship* made = Relationship::Create(own);
  HRESULT hr = store->Add(made);
  if (SUCCEEDED(hr) && relationship) {
    *relationship = static_cast<IVexRelationship*>(made);
    made->AddRef();
  }
  made->Release();
  return hr;
}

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
  if (!store) return S_OK;
  return DocumentSolver(*store).Run();
}

SolveOutcome LastSolve(IUnknown* document) {
  RelationshipStore* store = RelationshipStore::Of(document, false);
  return store ? store->LastOutcome() : SolveOutcome{};
}

void WriteRelationships(IUnknown* document, nlohmann::json& list) {
  std::string text;
  drawcore::JsonWriter json(text, -1);
  WriteRelationships(document, json);
  list = nlohmann::json::parse(text);
}

void WriteRelationships(IUnknown* document, drawcore::JsonWriter& json) {
  static const std::vector<drawcore::Element*> kNoMembers;
  json.BeginArray();
  RelationshipStore* store = RelationshipStore::Of(document, false);
  for (drawcore::Element* element : store ? store->List().Members() : kNoMembers) {
    Relationship* r = Relationship::From(element->Identity());
    if (!r) continue;
    json.BeginObject().Key("elements").BeginArray();
    for (const RelationshipMember& m : r->Members()) json.Value(drawcore::Element::From(m.element)->Id());
    json.EndArray().Key("id").Value(r->Id()).Key("keyPoints").BeginArray();
    for (const RelationshipMember& m : r->Members()) json.Value(m.keyPoint);
    json.EndArray().Key("kind").Value(RelKindName(r->Kind())).Key("satisfied").Value(r->Satisfied());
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

HRESULT AddSpec(const RelationshipSpec& spec, IUnknown** relationship) {
  for (const RelationshipMember& m : spec.members)
    if (!m.element) return E_POINTER;
  return solvekit::CreateRelationship(spec, relationship);
}

// Every relationship-like object of element: permanent relationships and driving dimensions.
struct Found {
  std::vector<IUnknown*> relationships;
  std::vector<LONG> keyPoints;
  std::vector<LONG> types;
};

void Collect(drawcore::Element* element, Found& found, std::set<drawcore::Element*>& seen) {
  RelationshipStore* store = RelationshipStore::OfElement(element->Identity(), false);
  if (!store) return;
  for (drawcore::Element* relation : store->Of(element)) {
    if (!seen.insert(relation).second) continue;
    RelationshipSpec spec;
    if (!solvekit::DescribeRelationship(relation->Identity(), &spec)) continue;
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
  auto* out = static_cast<T*>(CoTaskMemAlloc(std::max<size_t>(values.size(), 1) * sizeof(T)));
  if (out) std::copy(values.begin(), values.end(), out);
  return out;
}

HRESULT GiveLists(const Found& found, LONG* count, IUnknown*** relationships, LONG** keyPoints, LONG** types) {
  *count = static_cast<LONG>(found.relationships.size());
  if (relationships) {
    *relationships = CopyOut(found.relationships);
    if (!*relationships) return E_OUTOFMEMORY;
    for (IUnknown* r : found.relationships) r->AddRef();
  }
  if (keyPoints && !(*keyPoints = CopyOut(found.keyPoints))) return E_OUTOFMEMORY;
  if (types && !(*types = CopyOut(found.types))) return E_OUTOFMEMORY;
  return S_OK;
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
  if (!store) return S_OK;
  for (Relationship* r : store->RelationshipsOf(element)) {
    if (r->Kind() != kind || r->Members().size() != 3 || r->Members()[0].element != element->Identity()) continue;
    *is = 1;
    IUnknown* outs[] = {static_cast<IVexRelationship*>(r), r->Members()[1].element, r->Members()[2].element};
    IUnknown** targets[] = {relationship, a, b};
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

HRESULT RelAddConnectPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container, IUnknown** relationship,
                            LONG flags) {
  return AddSpec({RelKind::Connect, {{a, kpA}, {b, kpB}}}, relationship);
}

HRESULT RelAddTangent(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  HRESULT hr = AddSpec({RelKind::Tangent, {{a, -1}, {b, -1}}}, relationship);
  return hr == E_INVALIDARG ? kRelCannotAdd : hr;
}

HRESULT RelCreateSetRelationship(IEnumUnknown* elements, LONG flags, IUnknown** setRelationship) {
  if (!elements || !setRelationship) return E_POINTER;
  *setRelationship = nullptr;
  std::vector<IUnknown*> items = com::Drain(elements);
  RelationshipStore* store = nullptr;
  std::vector<IUnknown*> members;
  for (IUnknown* item : items) {
    if (RelationshipStore* s = RelationshipStore::OfElement(item, true)) {
      store = store ? store : s;
      members.push_back(drawcore::Element::From(item)->Identity());
    }
  }
  HRESULT hr = store ? S_OK : E_INVALIDARG;
  if (store) *setRelationship = solvekit::SetRelationship::Create(store, members);
  for (IUnknown* item : items) item->Release();
  return hr;
}

HRESULT RelDelete(IUnknown* relationship) {
  if (!relationship) return E_POINTER;
  if (solvekit::SetRelationship* set = solvekit::SetRelationship::From(relationship)) {
    set->Detach();
    return S_OK;
  }
  Relationship* r = Relationship::From(relationship);
  if (!r || r->IsFree()) return E_INVALIDARG;
  RelationshipStore* store = RelationshipStore::Of(r->OwnerDocument()->Identity(), false);
  return store ? store->Remove(r) : E_INVALIDARG;
}

HRESULT RelRemoveRelationships(IUnknown* object) {
  if (!object) return E_POINTER;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  if (RelationshipStore* store = RelationshipStore::OfElement(object, false)) store->DeleteRelationshipsOf(element);
  return S_OK;
}

HRESULT RelTransformElement(IUnknown* object, const tagGMatrix2d* matrix) {
  if (!object || !matrix) return E_POINTER;
  IVexTransformable* transformable = nullptr;
  if (FAILED(object->QueryInterface(IID_IVexTransformable, reinterpret_cast<void**>(&transformable)))) return E_INVALIDARG;
  const tagGTransform3d transform = NumMatrix3dFrom2d(*matrix);
  EngNotifyModify(object, IID_IVexTransformable);
  HRESULT hr = transformable->Transform(&transform, 0);
  transformable->Release();
  if (FAILED(hr)) return hr;
  // The element moved as a whole: the solve holds it there while its relations follow.
  RelationshipStore* store = RelationshipStore::OfElement(object, false);
  return store ? solvekit::SolveDocument(store->OwnerDocument()->Identity()) : S_OK;
}

HRESULT RelHasKeypointRelation(IUnknown* object, LONG flags, LONG keyPoint, LONG* related) {
  if (!object || !related) return E_POINTER;
  *related = 0;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  Found found;
  std::set<drawcore::Element*> seen;
  Collect(element, found, seen);
  *related = std::find(found.keyPoints.begin(), found.keyPoints.end(), keyPoint) != found.keyPoints.end() ? 1 : 0;
  return S_OK;
}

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

HRESULT RelFreeRelationshipLists(LONG count, IUnknown** relationships, LONG* keyPoints, LONG* types) {
  if (relationships)
    for (LONG i = 0; i < count; ++i)
      if (relationships[i]) relationships[i]->Release();
  CoTaskMemFree(relationships);
  CoTaskMemFree(keyPoints);
  CoTaskMemFree(types);
  return S_OK;
}

HRESULT RelGetSetRelationships(IUnknown* elements, LONG* count, IUnknown*** relationships, LONG** types,
                               LONG* external, LONG** keyPoints, void* reserved) {
  if (!elements || !count) return E_POINTER;
  *count = 0;
  if (external) *external = 0;
  IEnumUnknown* items = nullptr;
  IVexSelectSet* selectSet = nullptr;
  if (SUCCEEDED(elements->QueryInterface(IID_IVexSelectSet, reinterpret_cast<void**>(&selectSet)))) {
    selectSet->Enumerate(&items);
    selectSet->Release();
  } else if (FAILED(elements->QueryInterface(IID_IEnumUnknown, reinterpret_cast<void**>(&items)))) {
    return E_INVALIDARG;
  }
  std::vector<IUnknown*> members = com::Drain(items);
  if (items) items->Release();
  std::set<IUnknown*> inSet;
  for (IUnknown* m : members)
    if (drawcore::Element* e = drawcore::Element::From(m)) inSet.insert(e->Identity());
  Found found;
  std::set<drawcore::Element*> seen;
  for (IUnknown* m : members)
    if (drawcore::Element* e = drawcore::Element::From(m)) Collect(e, found, seen);
  if (external) {
    for (IUnknown* r : found.relationships) {
      RelationshipSpec spec;
      solvekit::DescribeRelationship(r, &spec);
      for (const RelationshipMember& m : spec.members)
        if (!inSet.count(m.element)) *external = 1;
    }
  }
  for (IUnknown* m : members) m->Release();
  return GiveLists(found, count, relationships, keyPoints, types);
}

HRESULT RelGetChamferInfo(IUnknown* element, LONG* isChamfer, IUnknown** relationship, IUnknown** a, IUnknown** b) {
  return JoinInfo(RelKind::Chamfer, element, isChamfer, relationship, a, b);
}

HRESULT RelGetFilletInfo(IUnknown* element, LONG* isFillet, IUnknown** relationship, IUnknown** a, IUnknown** b) {
  return JoinInfo(RelKind::Fillet, element, isFillet, relationship, a, b);
}
