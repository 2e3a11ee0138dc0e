#include "document_solver.h"

#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "drawcore/document.h"
#include "drawcore/elements/parametric.h"
#include "element_set.h"
#include "fresh_pages.h"
#include "offset_copy.h"
#include "relationship_store.h"
#include "relationship_equations.h"
#include "set_relationship.h"

namespace solvekit {
namespace {

template <typename Visit>
void ForEachElementOf(const RelationshipSpec& spec, Visit visit) {
  for (const RelationshipMember& m : spec.members)
    if (drawcore::Element* e = MemberElement(m.element)) visit(e);
}

std::vector<drawcore::Element*> ElementsOf(const std::vector<RelationshipSpec>& specs) {
  std::vector<drawcore::Element*> elements;
  for (const RelationshipSpec& spec : specs) ForEachElementOf(spec, [&](drawcore::Element* e) { elements.push_back(e); });
  return elements;
}

bool SameSpec(const RelationshipSpec& a, const RelationshipSpec& b) {
  return a.kind == b.kind && a.value == b.value && a.at.x == b.at.x && a.at.y == b.at.y && a.side == b.side &&
         std::equal(a.members.begin(), a.members.end(), b.members.begin(), b.members.end(),
                    [](const RelationshipMember& m, const RelationshipMember& n) {
                      return m.element == n.element && m.keyPoint == n.keyPoint;
                    });
}

// Named by the solve: an equation of a contradiction, or one without meaning on its geometry.
// (Equations of a failed component that were not applied are not failures of their own.)
bool AnyFailed(int first, int end, const SolveReport& report) {
  const auto failed = std::lower_bound(report.failed.begin(), report.failed.end(), first);
  return failed != report.failed.end() && *failed < end;
}

// A driving dimension's spec, kept by the pass; null for a dimension that drives nothing.
const RelationshipSpec* DimensionSpec(drawcore::Element* dimension, std::deque<RelationshipSpec>& kept) {
  RelationshipSpec& spec = kept.emplace_back();
  if (DrivingDimensionSpec(dimension->Identity(), &spec)) return &spec;
  kept.pop_back();
  return nullptr;
}

}  // namespace

void DocumentSolver::FindEdited() {
  // Temporary relationships always take part, and so do the elements they touch. A
  // relationship of one element (a typed value, a fixed point) is on what is edited.
  for (TempRelationshipSet* set : store_.TempSets()) {
    if (!set->Enabled()) continue;
    for (const TempRelationshipSet::Entry& entry : set->Entries()) {
      temporary_.push_back({set, entry.id, entry.specs, {}, true});
      const std::vector<drawcore::Element*> members = ElementsOf(entry.specs);
      for (drawcore::Element* e : members) {
        tempsOf_[e].push_back(temporary_.size() - 1);
        if (members.size() == 1) edited_.insert(e);
      }
    }
  }
  for (SetRelationship* set : store_.SetRelationships())
    for (IUnknown* member : set->Elements())
      if (drawcore::Element* e = drawcore::Element::From(member)) edited_.insert(e);
  // In the order of the elements' ids, not of their addresses: the sketch is built, and so
  // solved, the same bit for bit whenever the same edit is solved again.
  // The ids are read once, not at every comparison, and the changed elements walked once.
  // What the store keeps of each is taken along: the gathering starts from it.
  struct Seed {
    LONG id;
    RelationshipStore::Joined* joined;
    drawcore::Element* element;
  };
  std::vector<Seed> byId;
  byId.reserve(store_.Dirty().size() + tempsOf_.size());
  for (RelationshipStore::Joined* changed : store_.Dirty()) byId.push_back({changed->element->Id(), changed, changed->element});
  for (const auto& [element, temps] : tempsOf_)
    if (!store_.IsDirty(element)) byId.push_back({element->Id(), store_.JoinedOf(element), element});
  std::stable_sort(byId.begin(), byId.end(), [](const Seed& a, const Seed& b) { return a.id < b.id; });
  seeds_.resize(byId.size());
  seedsJoined_.resize(byId.size());
  for (size_t i = 0; i < byId.size(); ++i) {
    seeds_[i] = byId[i].element;
    seedsJoined_[i] = byId[i].joined;
  }
}

size_t DocumentSolver::Gather(bool whole, Pass& pass) const {
  // Breadth first: the elements reached, in the order they were reached. What the store
  // keeps of an element and of a relation is marked as met; an element no permanent relation
  // joins (one only a temporary relationship reaches) is kept in a set.
  const uint64_t gathering = store_.NextGathering();
  struct Reached {
    drawcore::Element* element;
    RelationshipStore::Joined* joined;  // null when no permanent relation joins it
  };
  ElementSet unjoined(16);
  auto met = [&](const Reached& r) { return r.joined ? r.joined->gathered == gathering : unjoined.Contains(r.element); };
  auto meet = [&](const Reached& r) {
    if (r.joined) r.joined->gathered = gathering;
    else unjoined.Insert(r.element);
  };
  std::vector<Reached> queue;
  queue.reserve(seeds_.size());
  for (size_t i = 0; i < seeds_.size(); ++i) {
    const Reached r{seeds_[i], seedsJoined_[i]};
    meet(r);
    queue.push_back(r);
  }
  // Room for the relations the seeds are likely to reach (few per element), and never for
  // more than there are: a first solve gathers every relation without moving the list.
  ReserveInHugePages(pass.permanent, std::min(store_.RelationCount(), 8 * seeds_.size()));
  auto visit = [&](const Reached& r) {
    if (met(r)) return;
    if (!whole) {
      pass.boundary.insert(r.element);
      return;
    }
    meet(r);
    queue.push_back(r);
  };
  auto visitMembers = [&](const RelationshipSpec& spec) {
    ForEachElementOf(spec, [&](drawcore::Element* e) { visit({e, store_.JoinedOf(e)}); });
  };
  // What the walk reads of the elements a few places ahead is asked for in stages, each once
  // the stage before has come: the element's record, its list of relations, the relations,
  // their lists of members, and those members' records (and a driving dimension itself).
  auto askAhead = [&queue](size_t next) {
    const auto joinedAt = [&queue](size_t at) { return at < queue.size() ? queue[at].joined : nullptr; };
    if (const RelationshipStore::Joined* j = joinedAt(next + 16)) __builtin_prefetch(j);
    if (const RelationshipStore::Joined* j = joinedAt(next + 12)) __builtin_prefetch(j->links.data());
    if (const RelationshipStore::Joined* j = joinedAt(next + 8))
      for (const RelationshipStore::Linked* link : j->links) __builtin_prefetch(link);
    if (const RelationshipStore::Joined* j = joinedAt(next + 4))
      for (const RelationshipStore::Linked* link : j->links) __builtin_prefetch(link->members.data());
    if (const RelationshipStore::Joined* j = joinedAt(next + 2))
      for (const RelationshipStore::Linked* link : j->links) {
        for (const RelationshipStore::Joined* member : link->members) __builtin_prefetch(member);
        if (!link->relationship) __builtin_prefetch(link->relation);  // a dimension, read as it stands
      }
  };
  for (size_t next = 0; next < queue.size(); ++next) {
    askAhead(next);
    const Reached reached = queue[next];
    if (reached.joined)
      for (RelationshipStore::Linked* link : reached.joined->links) {
        if (link->gathered == gathering) continue;
        link->gathered = gathering;
        // A relationship's members are the store's own; a driving dimension is read as it
        // stands now.
        if (Relationship* relationship = link->relationship) {
          for (RelationshipStore::Joined* member : link->members) visit({member->element, member});
          pass.permanent.push_back({link->relation, relationship, &relationship->Spec(), {}, true});
        } else if (const RelationshipSpec* spec = DimensionSpec(link->relation, pass.dimensionSpecs)) {
          visitMembers(*spec);
          pass.permanent.push_back({link->relation, nullptr, spec, {}, true});
        }
      }
    if (tempsOf_.empty()) continue;
    if (auto it = tempsOf_.find(reached.element); it != tempsOf_.end())
      for (size_t t : it->second)
        for (const RelationshipSpec& spec : temporary_[t].specs) visitMembers(spec);
  }
  return queue.size() + pass.boundary.size();
}

bool DocumentSolver::Edited(const ElementEntities::Bound& bound) const {
  // Most solves edit nothing by command and remeasure nothing: no look-up then.
  return bound.free || (!edited_.empty() && edited_.count(bound.element)) ||
         (store_.AnyRemeasured() && store_.IsRemeasured(bound.element));
}

// The tiers of sketch.h's policy: the boundary of a first solve is held still; an element
// changed since the last solve keeps what it was changed to (Changed) and then what did
// not change (Held); an element a command edits moves freely; any other is Settled.
void DocumentSolver::SetTiers(const Pass& pass, Sketch& sketch) const {
  const std::vector<ElementEntities::Bound>& elements = pass.entities.Elements();
  WalkAhead(elements.size(), [&](size_t b) { return SnapshotData(pass, b); }, [&](size_t b) {
    const ElementEntities::Bound& bound = elements[b];
    if (!pass.boundary.empty() && pass.boundary.count(bound.element)) {
      sketch.SetTier(bound.entity, ParamTier::Locked);
      return true;
    }
    const std::vector<double>* before = bound.free ? nullptr : pass.snapshots[b];
    const std::span<const double> now = pass.entities.Original(bound);
    const bool sameLayout = sketch.Params(bound.entity).size() == now.size() &&
                            sketch.Kind(bound.entity) != EntityKind::Ellipse &&
                            sketch.Kind(bound.entity) != EntityKind::EllipticalArc;
    if (before && before->size() == now.size() && !std::equal(now.begin(), now.end(), before->begin())) {
      for (size_t i = 0; i < now.size(); ++i) {
        const bool changed = !sameLayout || now[i] != (*before)[i];
        sketch.SetTier(bound.entity, static_cast<int>(i), changed ? ParamTier::Changed : ParamTier::Held);
      }
    } else {
      sketch.SetTier(bound.entity, Edited(bound) ? ParamTier::Free : ParamTier::Settled);
    }
    return true;
  });
}

std::array<Fetch, 2> DocumentSolver::SnapshotData(const Pass& pass, size_t b) {
  if (b >= pass.snapshots.size() || !pass.snapshots[b]) return {};
  const double* values = pass.snapshotValues[b];
  return {Fetch{pass.snapshots[b], sizeof(std::vector<double>)}, Fetch{values, values ? 4 * sizeof(double) : 0}};
}

// A bound element's snapshot, once its place in the store is found, is read and recorded
// there for as long as the pass serves. The equations may bind more elements after the
// first ones are found (a member's string, a side's rectangle): those are found then.
void DocumentSolver::FindSnapshots(Pass& pass) {
  const std::vector<ElementEntities::Bound>& elements = pass.entities.Elements();
  for (size_t b = pass.snapshots.size(); b < elements.size(); ++b)
    pass.snapshots.push_back(elements[b].free ? nullptr : &store_.SnapshotOf(elements[b].element));
  pass.snapshotValues.resize(pass.snapshots.size(), nullptr);
}

// Three places apart: a spec is asked for first, its members once it has come, and their
// objects once those have.
template <typename Visit>
void DocumentSolver::WalkPermanent(Pass& pass, Visit visit) {
  constexpr size_t kStage = 4;
  std::vector<Permanent>& permanent = pass.permanent;
  const size_t count = permanent.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 3 * kStage < count) {
      const RelationshipSpec* spec = permanent[i + 3 * kStage].spec;
      __builtin_prefetch(spec);
      __builtin_prefetch(reinterpret_cast<const char*>(spec + 1) - 1);
    }
    if (i + 2 * kStage < count) __builtin_prefetch(permanent[i + 2 * kStage].spec->members.data());
    if (i + kStage < count)
      for (const RelationshipMember& m : permanent[i + kStage].spec->members) pass.entities.AskAhead(m.element);
    visit(permanent[i]);
  }
}

std::shared_ptr<DocumentSolver::Pass> DocumentSolver::Build(SolveReach reach) {
  auto pass = std::make_shared<Pass>();
  pass->structure = store_.Structure();
  pass->seeds = seeds_;
  pass->temporary = temporary_;
  const size_t elements = Gather(reach == SolveReach::Widening, *pass);
  pass->entities.Reserve(elements);
  size_t relationships = pass->permanent.size();
  for (const Temporary& t : pass->temporary) relationships += t.specs.size();
  // Most elements are four parameters and most relationships one equation; room for twice
  // as many equations costs only address space where they are fewer.
  pass->sketch.Reserve(elements, 4 * elements, 2 * relationships);
  WalkPermanent(*pass, [&pass, first = pass->permanent.data()](const Permanent& p) {
    if (p.spec->kind == RelKind::Offset) pass->offsets.push_back(static_cast<size_t>(&p - first));
    else BindMembers(*p.spec, pass->entities);
  });
  for (const Temporary& t : pass->temporary)
    for (const RelationshipSpec& spec : t.specs) BindMembers(spec, pass->entities);
  Sketch& sketch = pass->sketch;
  WalkPermanent(*pass, [&pass, &sketch](Permanent& p) {
    p.equations.first = sketch.EquationCount();
    p.fits = AddRelationshipEquations(*p.spec, pass->entities, sketch, nullptr);
    p.equations.end = sketch.EquationCount();
  });
  for (Temporary& t : pass->temporary) {
    t.equations.first = sketch.EquationCount();
    for (const RelationshipSpec& spec : t.specs)
      t.fits = AddRelationshipEquations(spec, pass->entities, sketch, nullptr) && t.fits;
    t.equations.end = sketch.EquationCount();
  }
  // The equations may bind more elements (a member's string, a side's rectangle): the tiers
  // are set once all are bound, and the locks the equations made are laid on them again, as
  // for a kept sketch.
  FindSnapshots(*pass);
  SetTiers(*pass, sketch);
  pass->entities.RestoreLocks();
  return pass;
}

// A kept sketch serves while nothing it was built from changed but the geometry's values.
bool DocumentSolver::Reusable(Pass& pass) const {
  if (pass.structure != store_.Structure() || pass.seeds != seeds_ || pass.temporary.size() != temporary_.size())
    return false;
  for (size_t i = 0; i < temporary_.size(); ++i) {
    const Temporary& kept = pass.temporary[i];
    const Temporary& now = temporary_[i];
    if (kept.set != now.set || kept.id != now.id || !std::equal(kept.specs.begin(), kept.specs.end(), now.specs.begin(),
                                                                 now.specs.end(), SameSpec))
      return false;
  }
  return pass.entities.Refresh();
}

DocumentSolver::Pass& DocumentSolver::Prepare(SolveReach reach) {
  std::shared_ptr<Pass>& kept = kept_[reach == SolveReach::Widening ? 1 : 0];
  if (keep_ && kept && Reusable(*kept)) {
    SetTiers(*kept, kept->sketch);
    kept->entities.RestoreLocks();
  } else {
    kept.reset();  // its workspaces go to the spares before the new sketch takes any
    kept = Build(reach);
  }
  return *kept;
}

void DocumentSolver::Solve(Pass& pass, SolveReach reach) {
  pass.sketch.KeepWorkspaces(std::move(store_.Workspaces(reach)));
  pass.sketch.Solve(reach, pass.report);
  store_.Workspaces(reach) = pass.sketch.TakeWorkspaces();
}

HRESULT DocumentSolver::Run() {
  temporary_.clear();
  edited_.clear();
  seeds_.clear();
  tempsOf_.clear();
  FindEdited();
  SolveOutcome& outcome = store_.LastOutcome();
  outcome = SolveOutcome{};
  // Nothing changed and nothing held: nothing to solve, and the sketches kept for the next
  // solve of an edit stay (each step of a drag is followed by such a solve).
  if (seeds_.empty() && temporary_.empty()) {
    store_.ClearDirty();
    return S_OK;
  }
  Pass* pass = &Prepare(SolveReach::EditedOnly);
  if (pass->permanent.empty() && pass->temporary.empty()) {
    store_.ClearDirty();
    return S_OK;
  }
  if (pass->boundary.empty()) {
    // What is edited reaches no further: a widened solve of this sketch makes the same first
    // attempt in every component and goes on only where it fails, as a second solve would.
    if (keep_) kept_[1] = kept_[0];
    Solve(*pass, SolveReach::Widening);
  } else {
    Solve(*pass, SolveReach::EditedOnly);
    if (pass->report.status != SolveStatus::Solved) {
      pass = &Prepare(SolveReach::Widening);
      Solve(*pass, SolveReach::Widening);
    }
  }
  outcome.status = pass->report.status;
  outcome.componentsSolved = pass->report.componentsSolved;
  store_.SetSolving(true);
  {
    // One run of edits: the document's listeners take the moved geometry together.
    drawcore::Document::MemberEdits edits(*store_.OwnerDocument());
    pass->entities.WriteBack();
  }
  RebuildOffsets(*pass);
  Record(*pass);
  KeepOffsetCopies(*pass);
  store_.SetSolving(false);
  store_.ClearDirty();
  const bool allFit =
      std::all_of(pass->permanent.begin(), pass->permanent.end(), [](const Permanent& p) { return p.fits; }) &&
      std::all_of(pass->temporary.begin(), pass->temporary.end(), [](const Temporary& t) { return t.fits; });
  if (!allFit && outcome.status == SolveStatus::Solved) outcome.status = SolveStatus::Invalid;
  if (!keep_) kept_[0].reset(), kept_[1].reset();
  return outcome.status == SolveStatus::Solved ? S_OK : S_FALSE;
}

void DocumentSolver::KeepSketches(bool keep) {
  keep_ = keep;
  if (!keep) kept_[0].reset(), kept_[1].reset();
}

DocumentSolver::~DocumentSolver() = default;

// The copies of offset relationships follow their sources as the solve left them.
void DocumentSolver::RebuildOffsets(Pass& pass) {
  for (size_t i : pass.offsets) pass.permanent[i].fits = SUCCEEDED(RebuildOffsetCopy(*pass.permanent[i].spec));
}

// What a rebuilt copy is now is what the next solve compares it against.
void DocumentSolver::KeepOffsetCopies(const Pass& pass) {
  for (size_t i : pass.offsets) {
    const Permanent& p = pass.permanent[i];
    drawcore::Element* copy = drawcore::Element::From(p.spec->members[1].element);
    drawcore::Parametric* parametric = drawcore::Parametric::Of(p.spec->members[1].element);
    if (copy && parametric && !copy->IsFree()) store_.SetSnapshot(copy, parametric->Parameters());
  }
}

// The snapshot is what the element answers once written, not what was written: a line
// keeps a point and a direction, and its ends may read back a bit apart from what the
// solver wrote. Only what is edited after this solve then shows as changed at the next.
void DocumentSolver::Record(Pass& pass) {
  const SolveReport& report = pass.report;
  const std::vector<ElementEntities::Bound>& elements = pass.entities.Elements();
  FindSnapshots(pass);
  pass.entities.Walk([&](size_t b) { return SnapshotData(pass, b); }, [&](size_t b) {
    if (elements[b].free) return true;
    elements[b].parametric->ParametersInto(*pass.snapshots[b]);
    pass.snapshotValues[b] = pass.snapshots[b]->data();
    return true;
  });
  SolveOutcome& outcome = store_.LastOutcome();
  bool permanentFailed = false;
  // The flags another pass gave are not this one's to know.
  for (const std::shared_ptr<Pass>& other : kept_)
    if (other && other.get() != &pass) other->flagsGiven.clear();
  const std::vector<Permanent>& permanent = pass.permanent;
  pass.flagsGiven.resize(permanent.size(), Flag::Unknown);
  // A relationship visited for its flag is asked for ahead, as the elements are.
  constexpr size_t kRelationshipBytes = 512;
  WalkAhead(permanent.size(), [&](size_t i) {
              const Relationship* r = pass.flagsGiven[i] == Flag::Unknown ? permanent[i].relationship : nullptr;
              return std::array{Fetch{r, r ? kRelationshipBytes : 0}};
            },
            [&](size_t i) {
              const Permanent& p = permanent[i];
              const bool holds = p.fits && !AnyFailed(p.equations.first, p.equations.end, report);
              const Flag flag = holds ? Flag::Holds : Flag::Fails;
              if (p.relationship && pass.flagsGiven[i] != flag) p.relationship->SetSatisfied(holds);
              pass.flagsGiven[i] = flag;
              if (!holds) {
                outcome.failed.push_back(p.relation->Id());
                permanentFailed = true;
              }
              return true;
            });
  std::sort(outcome.failed.begin(), outcome.failed.end());
  for (TempRelationshipSet* set : store_.TempSets()) set->SetOtherFailures(permanentFailed);
  for (const Temporary& t : pass.temporary) t.set->MarkFailed(t.id, !t.fits || AnyFailed(t.equations.first, t.equations.end, report));
}

}  // namespace solvekit
