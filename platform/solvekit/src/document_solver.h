// The solves of a document: from what changed (and the temporary relationships present)
// it gathers the relationships, driving dimensions and temporary relationships, builds
// them as a sketch with each element's parameters in the tier sketch.h's policy gives its
// editing, solves, writes the moved geometry back (recorded for undo), and records which
// relationships hold and which failed. It first solves only what is edited, against its
// neighbours held still; only when that fails does it solve the whole connected components.
//
// The sketch of each of those two solves is kept for the next solve of the same structure
// (the steps of a drag): while the store's structure, the changed elements and the
// temporary relationships are the same, the kept sketch takes the elements' parameters and
// tiers again, as a sketch built anew would have them, and solves to the same bits. A
// sketch whose building read the geometry's values, not only its kinds (see
// ElementEntities::ReadGeometry), is built anew for every solve.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "element_entities.h"
#include "relationship_store.h"

namespace solvekit {

class Relationship;
class TempRelationshipSet;

class DocumentSolver {
 public:
  explicit DocumentSolver(RelationshipStore& store) : store_(store) {}
  ~DocumentSolver();
  // S_OK when everything holds, S_FALSE when a component failed or was degenerate.
  HRESULT Run();
  // Whether sketches are kept between solves (on unless turned off to compare).
  void KeepSketches(bool keep);

 private:
  // The sketch's equations [first, end) of a relation: what it adds comes in one run.
  struct EquationRange {
    int first = 0;
    int end = 0;
  };
  struct Permanent {
    drawcore::Element* relation;  // a Relationship or a driving dimension
    Relationship* relationship;   // the relation when it is a Relationship
    // The relationship's own spec, or its pass's copy of a dimension's: a kept pass serves
    // only while the store's structure, which every change of a relation counts, stands.
    const RelationshipSpec* spec;
    EquationRange equations;
    bool fits = true;
  };
  struct Temporary {
    TempRelationshipSet* set;
    ULONG id;
    std::vector<RelationshipSpec> specs;
    EquationRange equations;
    bool fits = true;
  };
  enum class Flag : uint8_t { Unknown, Holds, Fails };
  // One solve's sketch and what it was built from.
  struct Pass {
    uint64_t structure = 0;
    std::vector<drawcore::Element*> seeds;
    std::vector<Permanent> permanent;
    // Where the offset relationships are among them: their copies are rebuilt after each
    // solve, and a drag's walk of thousands of relationships for none would cost a miss each.
    std::vector<size_t> offsets;
    std::deque<RelationshipSpec> dimensionSpecs;  // what the driving dimensions among them are
    std::vector<Temporary> temporary;
    std::unordered_set<drawcore::Element*> boundary;
    // The store's snapshot of each bound element, null for a free one (the store keeps
    // them in place while the structure stands).
    std::vector<std::vector<double>*> snapshots;
    // Where their values were when this pass recorded them: only asked for ahead of a walk
    // (a prefetch), never read through, so one that moved since costs nothing but a miss.
    std::vector<const double*> snapshotValues;
    Sketch sketch;
    ElementEntities entities{sketch};
    SolveReport report;
    // The satisfied flag this pass last gave each relationship of permanent, while no other
    // pass gave any since (empty then): a drag's steps mostly keep every flag, and a
    // relationship whose flag stays is not visited.
    std::vector<Flag> flagsGiven;
  };
  // The temporary relationships, the elements being edited and the seeds of the gathering.
  void FindEdited();
  // The permanent relationships of the seeds; with whole, of every element they reach.
  // Without it, members outside the seeds form the boundary, held where they are. Answers
  // how many elements it reached.
  size_t Gather(bool whole, Pass& pass) const;
  // The sketch of a solve of that reach: the kept one made current, or one built anew.
  Pass& Prepare(SolveReach reach);
  std::shared_ptr<Pass> Build(SolveReach reach);
  bool Reusable(Pass& pass) const;
  void Solve(Pass& pass, SolveReach reach);
  // Calls visit(p) for each permanent relation p of the pass, in order, asking ahead for what
  // the next ones read: their specs, their members and the members' objects, each in memory
  // of its own and, in a first solve of thousands, long out of the cache.
  template <typename Visit>
  static void WalkPermanent(Pass& pass, Visit visit);
  bool Edited(const ElementEntities::Bound& bound) const;
  void FindSnapshots(Pass& pass);
  void SetTiers(const Pass& pass, Sketch& sketch) const;
  // The snapshot recorded for place b of the pass and its values, to ask for ahead of a walk.
  static std::array<Fetch, 2> SnapshotData(const Pass& pass, size_t b);
  void RebuildOffsets(Pass& pass);
  void KeepOffsetCopies(const Pass& pass);
  void Record(Pass& pass);

  RelationshipStore& store_;
  bool keep_ = true;
  std::shared_ptr<Pass> kept_[2];  // by reach: EditedOnly, Widening (the same when it reached all)
  // Of the solve running.
  std::vector<Temporary> temporary_;
  std::unordered_set<drawcore::Element*> edited_;  // a command edits them (set members, typed values)
  std::vector<drawcore::Element*> seeds_;          // changed or temporarily related
  std::vector<RelationshipStore::Joined*> seedsJoined_;  // per seed: what the store keeps of it, or null
  std::unordered_map<drawcore::Element*, std::vector<size_t>> tempsOf_;
};

}  // namespace solvekit
