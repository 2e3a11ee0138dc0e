// One solve of a document: from what changed (and the temporary relationships present)
// it gathers the relationships, driving dimensions and temporary relationships, builds
// them as a sketch with each element's parameters in the tier sketch.h's policy gives its
// editing, solves, writes the moved geometry back (recorded for undo), and records which
// relationships hold and which failed. It first solves only what is edited, against its
// neighbours held still; only when that fails does it solve the whole connected components.
#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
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
  struct Pass {
    Sketch sketch;
    ElementEntities entities{sketch};
    SolveReport report;
  };
  // The temporary relationships, the elements being edited and the seeds of the gathering.
  void FindEdited();
  // The permanent relationships of the seeds; with whole, of every element they reach.
  // Without it, members outside the seeds form the boundary, held where they are.
  void Gather(bool whole);
  std::unique_ptr<Pass> Solve(SolveReach reach);
  bool Edited(drawcore::Element* element) const;
  void SetTiers(ElementEntities& entities, Sketch& sketch) const;
  void RebuildOffsets();
  void KeepOffsetCopies();
  void Record(const Sketch& sketch, const SolveReport& report, ElementEntities& entities);

  RelationshipStore& store_;
  std::vector<Permanent> permanent_;
  std::vector<Temporary> temporary_;
  std::unordered_set<drawcore::Element*> edited_;  // a command edits them (set members, typed values)
  std::vector<drawcore::Element*> seeds_;          // changed or temporarily related
  std::unordered_map<drawcore::Element*, std::vector<size_t>> tempsOf_;
  std::unordered_set<drawcore::Element*> boundary_;
};

}  // namespace solvekit
