#include "document_solver.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "relationship_equations.h"
#include "set_relationship.h"

namespace solvekit {
namespace {

std::vector<drawcore::Element*> ElementsOf(const std::vector<RelationshipSpec>& specs) {
  std::vector<drawcore::Element*> elements;
  for (const RelationshipSpec& spec : specs)
    for (const RelationshipMember& m : spec.members)
      if (drawcore::Element* e = drawcore::Element::From(m.element)) elements.push_back(e);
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

void DocumentSolver::Gather() {
  // Temporary relationships always take part, and so do the elements they touch.
  std::unordered_map<drawcore::Element*, std::vector<size_t>> tempsOf;
  for (TempRelationshipSet* set : store_.TempSets()) {
    if (!set->Enabled()) continue;
    for (const TempRelationshipSet::Entry& entry : set->Entries()) {
      temporary_.push_back({set, entry.id, entry.specs, {}, true});
      for (drawcore::Element* e : ElementsOf(entry.specs)) {
        tempsOf[e].push_back(temporary_.size() - 1);
        edited_[e] = true;
      }
    }
  }
  for (SetRelationship* set : store_.SetRelationships())
    for (IUnknown* member : set->Elements())
      if (drawcore::Element* e = drawcore::Element::From(member)) edited_[e] = true;

  std::deque<drawcore::Element*> queue(store_.Dirty().begin(), store_.Dirty().end());
  for (const auto& [element, temps] : tempsOf) queue.push_back(element);
  std::unordered_set<drawcore::Element*> seen(queue.begin(), queue.end());
  std::unordered_set<drawcore::Element*> relations;
  auto visit = [&](drawcore::Element* e) {
    if (seen.insert(e).second) queue.push_back(e);
  };
  while (!queue.empty()) {
    drawcore::Element* element = queue.front();
    queue.pop_front();
    for (drawcore::Element* relation : store_.Of(element)) {
      if (!relations.insert(relation).second) continue;
      Permanent p{relation, {}, {}, true};
      if (Relationship* r = Relationship::From(relation->Identity())) p.spec = r->Spec();
      else if (!DrivingDimensionSpec(relation->Identity(), &p.spec)) continue;
      for (drawcore::Element* member : ElementsOf({p.spec})) visit(member);
      permanent_.push_back(std::move(p));
    }
    if (auto it = tempsOf.find(element); it != tempsOf.end())
      for (size_t t : it->second)
        for (drawcore::Element* member : ElementsOf(temporary_[t].specs)) visit(member);
  }
}

// Free elements, elements a command edits and elements the solver has not seen yet count
// as changed; an element changed since the last solve keeps what did not change (Held)
// before what did (Changed); the rest are free to follow.
void DocumentSolver::SetTiers(ElementEntities& entities, Sketch& sketch) const {
  for (const ElementEntities::Bound& bound : entities.Elements()) {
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
    } else if (!before || edited_.count(bound.element)) {
      sketch.SetTier(bound.entity, ParamTier::Changed);
    }
  }
}

HRESULT DocumentSolver::Run() {
  Gather();
  SolveOutcome& outcome = store_.LastOutcome();
  outcome = SolveOutcome{};
  if (permanent_.empty() && temporary_.empty()) {
    store_.ClearDirty();
    return S_OK;
  }
  Sketch sketch;
  ElementEntities entities(sketch);
  for (const Permanent& p : permanent_) BindMembers(p.spec, entities);
  for (const Temporary& t : temporary_)
    for (const RelationshipSpec& spec : t.specs) BindMembers(spec, entities);
  SetTiers(entities, sketch);
  for (Permanent& p : permanent_) p.fits = AddRelationshipEquations(p.spec, entities, sketch, &p.equations);
  for (Temporary& t : temporary_)
    for (const RelationshipSpec& spec : t.specs) t.fits = AddRelationshipEquations(spec, entities, sketch, &t.equations) && t.fits;
  const SolveReport report = sketch.Solve();
  outcome.status = report.status;
  outcome.componentsSolved = report.componentsSolved;
  store_.SetSolving(true);
  entities.WriteBack();
  Record(sketch, report, entities);
  store_.SetSolving(false);
  store_.ClearDirty();
  const bool allFit = std::all_of(permanent_.begin(), permanent_.end(), [](const Permanent& p) { return p.fits; }) &&
                      std::all_of(temporary_.begin(), temporary_.end(), [](const Temporary& t) { return t.fits; });
  if (!allFit && outcome.status == SolveStatus::Solved) outcome.status = SolveStatus::Invalid;
  return outcome.status == SolveStatus::Solved ? S_OK : S_FALSE;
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
