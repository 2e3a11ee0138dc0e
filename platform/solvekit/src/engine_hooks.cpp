// What solvekit puts into drawcore: the solver EngRecompute runs, the copy of the
// relationships among copied elements, their detachment before a delete and the chamfer
// interface of a chamfer line.
#include <map>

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

struct InstallAtLoad {
  InstallAtLoad() { InstallEngineHooks(); }
} installAtLoad;

}  // namespace

void InstallEngineHooks() {
  drawcore::SetSolver([](IVexPersistManager* document) { return SolveDocument(document); });
  drawcore::SetRelationshipCopier(CopyRelationships);
  drawcore::SetRelationshipDetacher(Detach);
  drawcore::SetRelationshipInterface(ChamferInterfaceOf);
}

}  // namespace solvekit
