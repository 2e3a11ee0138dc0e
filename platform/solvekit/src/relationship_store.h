// The relationships of one document: their member list (kept by the document as its
// named object "_Relationships", so undo records their coming and going), which elements
// each one joins, what changed since the last solve, the parameters each element had
// then, and the temporary relationship sets and set relationships that solve with it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "com/counted.h"
#include "drawcore/document.h"
#include "relationship.h"
#include "solvekit/sketch.h"
#include "solvekit/temp_relationship_set.h"

namespace solvekit {

class DocumentSolver;
class SetRelationship;

VEX_IID(IID_SolvekitStore, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F22);  // private: the store itself

class RelationshipStore final : public com::Counted<IUnknown, drawcore::DocumentListener> {
 public:
  // The store of the document (any interface of it); made when create is set and the
  // document has none. No reference.
  static RelationshipStore* Of(IUnknown* document, bool create);
  // The store of the document an element lives in or was made for.
  static RelationshipStore* OfElement(IUnknown* element, bool create);

  drawcore::Document* OwnerDocument() const { return document_; }
  drawcore::MemberList& List() { return list_; }

  struct Joined;
  // A relation (a relationship or a driving dimension) and the elements it joins, each
  // once, in the order of its members. The store makes it as the relation joins and drops
  // it as the relation leaves, after taking it from each member's list: a Joined's links
  // are always live, and so are a Linked's members.
  struct Linked {
    drawcore::Element* relation;
    Relationship* relationship;  // the relation when it is a relationship of the store's list
    std::vector<Joined*> members;
    uint64_t gathered = 0;  // the last gathering that met it (NextGathering)
  };
  // An element that relations join, and those relations in the order they joined it. The
  // store drops it when its last relation leaves.
  struct Joined {
    drawcore::Element* element;
    std::vector<Linked*> links;
    uint64_t gathered = 0;  // the last gathering that met it
    // Its places in the lists of changed and of remeasured elements, -1 when in none.
    int changedAt = -1;
    int remeasuredAt = -1;
  };

  HRESULT Add(Relationship* relationship);     // recorded
  HRESULT Remove(Relationship* relationship);  // recorded
  void DeleteRelationshipsOf(drawcore::Element* element);  // recorded
  // The relationships and driving dimensions that join element.
  const std::vector<Linked*>& Of(drawcore::Element* element) const;
  // What the store keeps of element, null when no relation joins it.
  Joined* JoinedOf(drawcore::Element* element);
  // How many relations (relationships and driving dimensions) join elements.
  size_t RelationCount() const { return links_.size(); }
  // A number no gathering had: a walk over the links marks what it met with it, with no
  // set of its own.
  uint64_t NextGathering() { return ++gatherings_; }
  std::vector<Relationship*> RelationshipsOf(drawcore::Element* element) const;
  // Every dimension in the document, driving or driven, that measures element (a
  // rectangle for the dimensions of its sides).
  const std::vector<drawcore::Element*>& DimensionsOf(drawcore::Element* element) const;

  // Counts changes of what a solve's sketch is made of: relationships and dimensions made,
  // removed or changed, elements added or removed, temporary sets and set relationships
  // coming and going. The geometry's values are not structure.
  uint64_t Structure() const { return structure_; }
  // The document's solver, which keeps its sketches between solves of one structure.
  DocumentSolver& Solver();

  void AddTempSet(TempRelationshipSet* set);
  void RemoveTempSet(TempRelationshipSet* set);
  const std::vector<TempRelationshipSet*>& TempSets() const { return tempSets_; }
  void AddSetRelationship(SetRelationship* set);
  void RemoveSetRelationship(SetRelationship* set);
  const std::vector<SetRelationship*>& SetRelationships() const { return sets_; }

  // What the solver needs: changed elements (seeds), in no particular order, parameters at
  // the last solve. Only elements that relations join are kept as changed.
  const std::vector<Joined*>& Dirty() const { return dirty_; }
  bool IsDirty(drawcore::Element* element) const;
  // Of the changed elements, those a changed relationship or driving dimension measures:
  // they are what its new value edits.
  bool AnyRemeasured() const { return !remeasured_.empty(); }
  bool IsRemeasured(drawcore::Element* element) const;
  void ClearDirty();
  void MarkDirty(drawcore::Element* element);
  void SetSnapshot(drawcore::Element* element, std::vector<double> values) { snapshots_[element] = std::move(values); }
  // The element's snapshot, made empty when it has none; it stays in place until the
  // element leaves the document.
  std::vector<double>& SnapshotOf(drawcore::Element* element) { return snapshots_[element]; }
  // While the solver writes, the changes it makes are its own.
  void SetSolving(bool solving) { solving_ = solving; }
  SolveOutcome& LastOutcome() { return last_; }
  // The factorisations the last solve of each reach used, kept for the next (a drag repeats
  // one solve, often as a first solve of what is edited and then a widened one, whose
  // matrices differ: each keeps its own).
  SolverWorkspaces& Workspaces(SolveReach reach) { return workspaces_[reach == SolveReach::Widening ? 1 : 0]; }

  // ---- IUnknown ---------------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  // ---- DocumentListener -------------------------------------------------------------------
  void ElementAdded(drawcore::MemberList& list, drawcore::Element* element) override;
  void ElementRemoved(drawcore::MemberList& list, drawcore::Element* element) override;
  void ElementChanged(drawcore::Element* element, const drawcore::Extent2d& before) override;

 private:
  explicit RelationshipStore(drawcore::Document* document);
  ~RelationshipStore() override;
  void Link(drawcore::Element* relation, Relationship* relationship, const RelationshipSpec& spec);
  void Unlink(drawcore::Element* relation);

  drawcore::Document* document_;  // not counted: the document holds the store
  drawcore::MemberList list_;
  // Their nodes stay in place while they are in the maps: links point into both.
  std::unordered_map<drawcore::Element*, Joined> joined_;  // element -> relations
  std::unordered_map<drawcore::Element*, Linked> links_;     // relation -> elements
  std::unordered_map<drawcore::Element*, std::vector<drawcore::Element*>> measuredBy_;  // element -> dimensions
  // A list of joined elements, each knowing its place in it (member place): one is put in
  // or taken out with no search, and the list is emptied with no node to free.
  static void Enlist(std::vector<Joined*>& list, int Joined::*place, Joined& joined);
  static void Delist(std::vector<Joined*>& list, int Joined::*place, Joined& joined);
  static void ClearList(std::vector<Joined*>& list, int Joined::*place);
  std::vector<Joined*> dirty_;
  std::vector<Joined*> remeasured_;
  std::unordered_map<drawcore::Element*, std::vector<double>> snapshots_;
  std::vector<TempRelationshipSet*> tempSets_;
  std::vector<SetRelationship*> sets_;
  SolverWorkspaces workspaces_[2];
  uint64_t structure_ = 0;
  uint64_t gatherings_ = 0;
  std::unique_ptr<DocumentSolver> solver_;
  bool solving_ = false;
  SolveOutcome last_;
};

}  // namespace solvekit
