// What solvekit puts into drawcore: the solver EngRecompute runs, the copy of the
// relationships among copied elements, their detachment before a delete, the chamfer
// interface of a chamfer line and the locate of relationships at their place.
#include <algorithm>
#include <cmath>
#include <map>

#include "relationship_part.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "chamfer_values.h"
#include "relationship_store.h"

namespace solvekit {
namespace {

// Copies every relationship whose members were all copied, onto the copies.
HRESULT CopyRelationships(IVexObjectCopier* copier) {
  std::map<IUnknown*, IUnknown*> copyOf;  // identities; the copier keeps both alive
  std::vector<IUnknown*> held;
  void* position = nullptr;
  copier->GetStartPosition(&position);
  while (position) {
    IUnknown *source = nullptr, *copy = nullptr;
    DWORD flags = 0;
    if (FAILED(copier->GetNext(&position, &source, &copy, &flags))) break;
    held.push_back(source);
    held.push_back(copy);
    drawcore::Element* s = drawcore::Element::From(source);
    drawcore::Element* c = drawcore::Element::From(copy);
    if (s && c && !c->IsFree()) copyOf[s->Identity()] = c->Identity();
  }
  HRESULT hr = S_OK;
  std::vector<Relationship*> done;
  for (const auto& [source, copy] : copyOf) {
    RelationshipStore* from = RelationshipStore::OfElement(source, false);
    RelationshipStore* to = RelationshipStore::OfElement(copy, true);
    if (!from || !to) continue;
    for (Relationship* r : from->RelationshipsOf(drawcore::Element::From(source))) {
      if (std::find(done.begin(), done.end(), r) != done.end()) continue;
      done.push_back(r);
      std::vector<IUnknown*> copies;
      for (const RelationshipMember& m : r->Members()) {
        auto it = copyOf.find(m.element);
        copies.push_back(it == copyOf.end() ? nullptr : it->second);
      }
      Relationship* made = nullptr;
      if (!r->CopyWith(copies, &made)) continue;
      HRESULT added = to->Add(made);
      made->Release();
      if (FAILED(added)) hr = added;
    }
  }
  for (IUnknown* object : held)
    if (object) object->Release();
  return hr;
}

HRESULT Detach(IVexPersistManager* manager, LONG objectId) {
  drawcore::Document* document = drawcore::Document::From(manager);
  if (!document) return E_INVALIDARG;
  drawcore::Element* element = document->FindElement(objectId);
  RelationshipStore* store = RelationshipStore::Of(manager, false);
  if (element && store) store->DeleteRelationshipsOf(element);
  return S_OK;
}

// Where a relationship shows in the drawing: the key point its first member names (a
// point element's only key point when it names the element). Kinds with no such place:
// false.
bool RelationshipPlace(const Relationship* relationship, tagGPosition2d* place) {
  const RelKind kind = relationship->Kind();
  if (kind != RelKind::Connect && kind != RelKind::PointOn) return false;
  const RelationshipMember& first = relationship->Members().front();
  const drawcore::Element* element = drawcore::Element::From(first.element);
  if (!element) return false;
  LONG index = first.keyPoint;
  if (index < 0 && element->KeyPointCount() == 1) index = 0;
  drawcore::KeyPoint point;
  if (index < 0 || !element->KeyPointAt(index, point)) return false;
  *place = {point.x, point.y};
  return true;
}

// The relationships of element placed within reach of point, found through the store's
// index of what each element takes part in.
std::vector<IUnknown*> RelationshipsNearPoint(IUnknown* element, const tagGPosition2d& point, double reach) {
  std::vector<IUnknown*> found;
  drawcore::Element* located = drawcore::Element::From(element);
  RelationshipStore* store = located ? RelationshipStore::OfElement(element, false) : nullptr;
  if (!store) return found;
  for (Relationship* relationship : store->RelationshipsOf(located)) {
    tagGPosition2d place{};
    if (relationship->Members().empty() || !RelationshipPlace(relationship, &place)) continue;
    if (std::hypot(place.x - point.x, place.y - point.y) > reach) continue;
    IUnknown* identity = relationship->Identity();
    identity->AddRef();
    found.push_back(identity);
  }
  return found;
}

struct InstallAtLoad {
  InstallAtLoad() { InstallEngineHooks(); }
} installAtLoad;

}  // namespace

void InstallEngineHooks() {
  drawcore::SetSolver([](IVexPersistManager* document) { return SolveDocument(document); });
  drawcore::SetRelationshipCopier(CopyRelationships);
  drawcore::SetRelationshipDetacher(Detach);
  drawcore::SetRelationshipInterface(ChamferInterfaceOf);
  drawcore::SetRelationshipLocator(RelationshipsNearPoint);
  RegisterRelationshipPart();
}

}  // namespace solvekit
