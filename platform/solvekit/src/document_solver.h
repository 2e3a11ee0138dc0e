// One solve of a document: from what changed (and the temporary relationships present)
// it gathers the connected components over permanent relationships, driving dimensions
// and temporary relationships, builds them as a sketch with each element's parameters in
// the tier its editing gives, solves, writes the moved geometry back (recorded for undo),
// and records which relationships hold and which failed.
#pragma once

#include <unordered_map>
#include <vector>

#include "element_entities.h"
#include "relationship_store.h"

namespace solvekit {

class DocumentSolver {
 public:
  explicit DocumentSolver(RelationshipStore& store) : store_(store) {}
  // S_OK when everything holds, S_FALSE when a component failed or was degenerate.
  HRESULT Run();

 private:
  struct Permanent {
    drawcore::Element* relation;  // a Relationship or a driving dimension
    RelationshipSpec spec;
    std::vector<int> equations;
    bool fits = true;
  };
  struct Temporary {
    TempRelationshipSet* set;
    ULONG id;
    std::vector<RelationshipSpec> specs;
    std::vector<int> equations;
    bool fits = true;
  };
  void Gather();
  void SetTiers(ElementEntities& entities, Sketch& sketch) const;
  void Record(const Sketch& sketch, const SolveReport& report, ElementEntities& entities);

  RelationshipStore& store_;
  std::vector<Permanent> permanent_;
  std::vector<Temporary> temporary_;
  std::unordered_map<drawcore::Element*, bool> edited_;  // elements a command edits
};

}  // namespace solvekit
