#include "document_solver.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "drawcore/elements/parametric.h"
#include "offset_copy.h"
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

// Named by the solve: an equation of a contradiction, or one without meaning on its geometry.
// (Equations of a failed component that were not applied are not failures of their own.)
bool AnyFailed(const std::vector<int>& equations, const SolveReport& report) {
  return std::any_of(equations.begin(), equations.end(), [&](int e) {
    return std::binary_search(report.failed.begin(), report.failed.end(), e);
  });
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
  seeds_.assign(store_.Dirty().begin(), store_.Dirty().end());
  for (const auto& [element, temps] : tempsOf_)
    if (!store_.Dirty().count(element)) seeds_.push_back(element);
  // In the order of the elements' ids, not of their addresses: the sketch is built, and so
  // solved, the same bit for bit whenever the same edit is solved again.
  std::stable_sort(seeds_.begin(), seeds_.end(), [](drawcore::Element* a, drawcore::Element* b) { return a->Id() < b->Id(); });
}

void DocumentSolver::Gather(bool whole) {
  permanent_.clear();
  boundary_.clear();
  std::deque<drawcore::Element*> queue(seeds_.begin(), seeds_.end());
  std::unordered_set<drawcore::Element*> seen(queue.begin(), queue.end());
  std::unordered_set<drawcore::Element*> relations;
  auto visit = [&](drawcore::Element* e) {
    if (seen.count(e)) return;
    if (!whole) {
      boundary_.insert(e);
      return;
    }
    seen.insert(e);
    queue.push_back(e);
  };
  while (!queue.empty()) {
    drawcore::Element* element = queue.front();
    queue.pop_front();
    for (drawcore::Element* relation : store_.Of(element)) {
      if (!relations.insert(relation).second) continue;
      Permanent p{relation, {}, {}, true};
      if (Relationship* r = Relationship::From(relation->Identity())) p.spec = r->Spec();
      else if (!DrivingDimensionSpec(relation->Identity(), &p.spec)) continue;
      ForEachElementOf(p.spec, visit);
      permanent_.push_back(std::move(p));
    }
    if (auto it = tempsOf_.find(element); it != tempsOf_.end())
      for (size_t t : it->second)
        for (const RelationshipSpec& spec : temporary_[t].specs) ForEachElementOf(spec, visit);
  }
}

bool DocumentSolver::Edited(drawcore::Element* element) const {
  return element->IsFree() || edited_.count(element) || store_.Remeasured().count(element);
}

// The tiers of sketch.h's policy: the boundary of a first solve is held still; an element
// changed since the last solve keeps what it was changed to (Changed) and then what did
// not change (Held); an element a command edits moves freely; any other is Settled.
void DocumentSolver::SetTiers(ElementEntities& entities, Sketch& sketch) const {
  for (const ElementEntities::Bound& bound : entities.Elements()) {
    if (boundary_.count(bound.element)) {
      sketch.SetTier(bound.entity, ParamTier::Locked);
      continue;
    }
    const std::vector<double>* before = bound.element->IsFree() ? nullptr : store_.Snapshot(bound.element);
    const std::vector<double>& now = bound.original;
    const bool sameLayout = sketch.Params(bound.entity).size() == now.size() &&
                            sketch.Kind(bound.entity) != EntityKind::Ellipse &&
                            sketch.Kind(bound.entity) != EntityKind::EllipticalArc;
    if (before && before->size() == now.size() && *before != now) {
      for (size_t i = 0; i < now.size(); ++i) {
        const bool changed = !sameLayout || now[i] != (*before)[i];
        sketch.SetTier(bound.entity, static_cast<int>(i), changed ? ParamTier::Changed : ParamTier::Held);
      }
    } else {
      sketch.SetTier(bound.entity, Edited(bound.element) ? ParamTier::Free : ParamTier::Settled);
    }
  }
}

std::unique_ptr<DocumentSolver::Pass> DocumentSolver::Solve(SolveReach reach) {
  auto pass = std::make_unique<Pass>();
  for (const Permanent& p : permanent_)
    if (p.spec.kind != RelKind::Offset) BindMembers(p.spec, pass->entities);
  for (const Temporary& t : temporary_)
    for (const RelationshipSpec& spec : t.specs) BindMembers(spec, pass->entities);
  SetTiers(pass->entities, pass->sketch);
  for (Permanent& p : permanent_) {
    p.equations.clear();
    p.fits = AddRelationshipEquations(p.spec, pass->entities, pass->sketch, &p.equations);
  }
  for (Temporary& t : temporary_) {
    t.equations.clear();
    t.fits = true;
    for (const RelationshipSpec& spec : t.specs)
      t.fits = AddRelationshipEquations(spec, pass->entities, pass->sketch, &t.equations) && t.fits;
  }
  pass->sketch.KeepWorkspaces(std::move(store_.Workspaces(reach)));
  pass->report = pass->sketch.Solve(reach);
  store_.Workspaces(reach) = pass->sketch.TakeWorkspaces();
  return pass;
}

HRESULT DocumentSolver::Run() {
  FindEdited();
  SolveOutcome& outcome = store_.LastOutcome();
  outcome = SolveOutcome{};
  Gather(false);
  if (permanent_.empty() && temporary_.empty()) {
    store_.ClearDirty();
    return S_OK;
  }
  std::unique_ptr<Pass> pass = Solve(SolveReach::EditedOnly);
  if (pass->report.status != SolveStatus::Solved) {
    if (!boundary_.empty()) Gather(true);
    pass = Solve(SolveReach::Widening);
  }
  outcome.status = pass->report.status;
  outcome.componentsSolved = pass->report.componentsSolved;
  store_.SetSolving(true);
  pass->entities.WriteBack();
  RebuildOffsets();
  Record(pass->sketch, pass->report, pass->entities);
  KeepOffsetCopies();
  store_.SetSolving(false);
  store_.ClearDirty();
  const bool allFit = std::all_of(permanent_.begin(), permanent_.end(), [](const Permanent& p) { return p.fits; }) &&
                      std::all_of(temporary_.begin(), temporary_.end(), [](const Temporary& t) { return t.fits; });
  if (!allFit && outcome.status == SolveStatus::Solved) outcome.status = SolveStatus::Invalid;
  return outcome.status == SolveStatus::Solved ? S_OK : S_FALSE;
}

// The copies of offset relationships follow their sources as the solve left them.
void DocumentSolver::RebuildOffsets() {
  for (Permanent& p : permanent_)
    if (p.spec.kind == RelKind::Offset) p.fits = SUCCEEDED(RebuildOffsetCopy(p.spec));
}

// What a rebuilt copy is now is what the next solve compares it against.
void DocumentSolver::KeepOffsetCopies() {
  for (const Permanent& p : permanent_) {
    if (p.spec.kind != RelKind::Offset) continue;
    drawcore::Element* copy = drawcore::Element::From(p.spec.members[1].element);
    drawcore::Parametric* parametric = drawcore::Parametric::Of(p.spec.members[1].element);
    if (copy && parametric && !copy->IsFree()) store_.SetSnapshot(copy, parametric->Parameters());
  }
}

void DocumentSolver::Record(const Sketch& sketch, const SolveReport& report, ElementEntities& entities) {
  for (const ElementEntities::Bound& bound : entities.Elements()) {
    if (!bound.element->IsFree()) store_.SetSnapshot(bound.element, entities.ParametersOf(bound));
  }
  SolveOutcome& outcome = store_.LastOutcome();
  bool permanentFailed = false;
  for (const Permanent& p : permanent_) {
    const bool holds = p.fits && !AnyFailed(p.equations, report);
    if (Relationship* r = Relationship::From(p.relation->Identity())) r->SetSatisfied(holds);
    if (!holds) {
      outcome.failed.push_back(p.relation->Id());
      permanentFailed = true;
    }
  }
  std::sort(outcome.failed.begin(), outcome.failed.end());
  for (TempRelationshipSet* set : store_.TempSets()) set->SetOtherFailures(permanentFailed);
  for (const Temporary& t : temporary_) t.set->MarkFailed(t.id, !t.fits || AnyFailed(t.equations, report));
}

}  // namespace solvekit
