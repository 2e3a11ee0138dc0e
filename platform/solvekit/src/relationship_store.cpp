/*
 * Keeps track, for one document, of which relationships and driving dimensions join which
 * elements, and which of those elements have changed. The document's notices drive it: an added
 * relation is linked, a removed one unlinked, and a changed element put on the dirty list until
 * ClearDirty. A Linked record per relation and a Joined record per element point at each other, so
 * Link and Unlink must keep both sides in step. The counter structure_ goes up whenever the set of
 * relations may have changed.
 */
#include "relationship_store.h"

#include <algorithm>

#include "com/query_among.h"
#include "document_solver.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/member_list.h"
#include "relationship_equations.h"

namespace solvekit {
namespace {

constexpr wchar_t kStoreName[] = L"_Relationships";
// Empty results for elements without an entry, so that the lookups can return a reference without
// adding to the maps.
const std::vector<RelationshipStore::Linked*> kNoLinks;
const std::vector<drawcore::Element*> kNoElements;

// The element a dimension measures, or null when element is no dimension.
drawcore::Element* StoreMeasuredBy(drawcore::Element* element) {
  auto* dimension = dynamic_cast<drawcore::Dimension*>(element);
  return dimension ? dimension->MeasuredElement() : nullptr;
}

}  // namespace

// Existing elements go through ElementAdded just as later ones do, so dimensions drawn before the
// store existed are linked the same way.
RelationshipStore::RelationshipStore(drawcore::Document* document)
    : document_(document), list_(static_cast<IUnknown*>(this), document) {
  document_->AddListener(this);
  // Driving dimensions already in the document.
  for (drawcore::Element* element : document_->Elements()) ElementAdded(document_->Root(), element);
}

// The solver was built with a reference to this store, so it goes before the list is emptied.
RelationshipStore::~RelationshipStore() {
  // The document closes: it let go of its listeners before its named objects.
  solver_.reset();
  list_.Clear();
}

DocumentSolver& RelationshipStore::Solver() {
  if (!solver_) solver_ = std::make_unique<DocumentSolver>(*this);
  return *solver_;
}

// The pointer returned is borrowed: callers do not release it, and it lasts as long as the
// document holds the store. Without create, a document that has no store gives null.
RelationshipStore* RelationshipStore::Of(IUnknown* object, bool create) {
  drawcore::Document* document = drawcore::Document::From(object);
  if (!document) return nullptr;
  IUnknown* named = nullptr;
  if (SUCCEEDED(document->GetNamedObject(kStoreName, &named)) && named) {
    auto* store = com::FromPrivate<RelationshipStore>(named, IID_SolvekitStore);
    named->Release();
    return store;
  }
  if (!create) return nullptr;
  auto* store = new RelationshipStore(document);
  document->SetNamedObject(kStoreName, store);
  store->Release();  // the document holds it
  return store;
}

// An element with no owner document is traced through its Home instead; with neither, the result
// is null.
RelationshipStore* RelationshipStore::OfElement(IUnknown* object, bool create) {
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return nullptr;
  drawcore::Document* document = element->OwnerDocument();
  if (!document && element->Home()) document = element->Home()->OwnerDocument();
  return document ? Of(document->Identity(), create) : nullptr;
}

HRESULT RelationshipStore::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_SolvekitStore, out)) return S_OK;
  return com::QueryAmong<IUnknown>(this, iid, out, {IID_IUnknown});
}

// Makes no links itself; that happens in ElementAdded.
HRESULT RelationshipStore::Add(Relationship* relationship) {
  return document_->AddMember(list_, relationship);
}

// A relationship that is not in this store's list is refused with E_INVALIDARG.
HRESULT RelationshipStore::Remove(Relationship* relationship) {
  if (relationship->Owner() != &list_) return E_INVALIDARG;
  return document_->RemoveMember(relationship);
}

// The reference is to the live list, which Link and Unlink change; copy it before adding or
// removing relations in a loop.
const std::vector<RelationshipStore::Linked*>& RelationshipStore::Of(drawcore::Element* element) const {
  auto it = joined_.find(element);
  return it == joined_.end() ? kNoLinks : it->second.links;
}

RelationshipStore::Joined* RelationshipStore::JoinedOf(drawcore::Element* element) {
  auto it = joined_.find(element);
  return it == joined_.end() ? nullptr : &it->second;
}

const std::vector<drawcore::Element*>& RelationshipStore::DimensionsOf(drawcore::Element* element) const {
  auto it = measuredBy_.find(element);
  return it == measuredBy_.end() ? kNoElements : it->second;
}

// Returns a copy holding relationships only: a driving dimension is linked as well, but From gives
// null for it and it is skipped.
std::vector<Relationship*> RelationshipStore::RelationshipsOf(drawcore::Element* element) const {
  std::vector<Relationship*> found;
  for (const Linked* link : Of(element))
    if (Relationship* r = Relationship::From(link->relation->Identity())) found.push_back(r);
  return found;
}

// Raising structure_ here, as Link and Unlink do, means that a count noted earlier no longer
// matches.
void RelationshipStore::AddTempSet(TempRelationshipSet* set) {
  tempSets_.push_back(set);
  ++structure_;
}
void RelationshipStore::RemoveTempSet(TempRelationshipSet* set) {
  std::erase(tempSets_, set);
  ++structure_;
}
void RelationshipStore::AddSetRelationship(SetRelationship* set) {
  sets_.push_back(set);
  ++structure_;
}
void RelationshipStore::RemoveSetRelationship(SetRelationship* set) {
  std::erase(sets_, set);
  ++structure_;
}

// The place field is the record's index in the list, or -1 when it is not listed. This makes the
// membership test immediate and keeps a record from being listed twice. Each list has its own
// field: changedAt for dirty_, remeasuredAt for remeasured_.
void RelationshipStore::Enlist(std::vector<Joined*>& list, int Joined::*place, Joined& joined) {
  if (joined.*place >= 0) return;
  joined.*place = static_cast<int>(list.size());
  list.push_back(&joined);
}

// Fills the gap with the last record instead of shifting the rest, so order is not kept. Taking A
// out of [A, B, C] gives [C, B], with C's place now 0 and A's -1. The -1 must be written last:
// when the record is itself the last one, the line that updates last writes to the same field.
void RelationshipStore::Delist(std::vector<Joined*>& list, int Joined::*place, Joined& joined) {
  if (joined.*place < 0) return;
  Joined* last = list.back();
  list[static_cast<size_t>(joined.*place)] = last;
  last->*place = joined.*place;
  list.pop_back();
  joined.*place = -1;
}

void RelationshipStore::ClearList(std::vector<Joined*>& list, int Joined::*place) {
  // The records outlive the list, so their places must be reset or Enlist would take them for
  // listed.
  for (Joined* joined : list) joined->*place = -1;
  list.clear();
}

bool RelationshipStore::IsDirty(drawcore::Element* element) const {
  auto it = joined_.find(element);
  return it != joined_.end() && it->second.changedAt >= 0;
}

bool RelationshipStore::IsRemeasured(drawcore::Element* element) const {
  auto it = joined_.find(element);
  return it != joined_.end() && it->second.remeasuredAt >= 0;
}

void RelationshipStore::ClearDirty() {
  ClearList(dirty_, &Joined::changedAt);
  ClearList(remeasured_, &Joined::remeasuredAt);
}

void RelationshipStore::MarkDirty(drawcore::Element* element) {
  // An element that nothing joins has no record and is not listed, but the climb below still goes
  // on, since the string around it may be joined.
  if (Joined* joined = JoinedOf(element)) Enlist(dirty_, &Joined::changedAt, *joined);
  // A member of a complex string changes the string a point may be held on.
  drawcore::MemberList* owner = element->Owner();
  drawcore::Element* string = owner ? drawcore::Element::From(owner->Self()) : nullptr;
  // Climbs one level per call, so a string inside another string marks the outer one too.
  if (string && string->KindCode() == 112) MarkDirty(string);
}

// A null relationship marks a driving dimension. The elements joined start out dirty, so a new
// relation is noticed even if no geometry has changed.
void RelationshipStore::Link(drawcore::Element* relation, Relationship* relationship, const RelationshipSpec& spec) {
  ++structure_;
  // Joined records keep pointers to this entry, and the dirty lists keep pointers to entries of
  // joined_, so both maps must be of a type that never moves its entries.
  Linked& link = links_.try_emplace(relation, Linked{relation, relationship, {}}).first->second;
  for (const RelationshipMember& m : spec.members) {
    drawcore::Element* element = MemberElement(m.element);
    // An element counts once per relation however often it appears: two members on two sides of
    // one rectangle give one Joined record and one link.
    if (!element || std::any_of(link.members.begin(), link.members.end(),
                                [element](const Joined* j) { return j->element == element; }))
      continue;
    // What the element is as it joins: a later change shows against it.
    if (!snapshots_.count(element) && !element->IsFree())
      if (drawcore::Parametric* p = drawcore::Parametric::Of(element->Identity())) snapshots_[element] = p->Parameters();
    Joined& joined = joined_.try_emplace(element, Joined{element, {}}).first->second;
    joined.links.push_back(&link);
    link.members.push_back(&joined);
    Enlist(dirty_, &Joined::changedAt, joined);
  }
}

// Does nothing for a relation that is not linked.
void RelationshipStore::Unlink(drawcore::Element* relation) {
  auto it = links_.find(relation);
  if (it == links_.end()) return;
  ++structure_;
  for (Joined* joined : it->second.members) {
    std::erase(joined->links, &it->second);
    if (joined->links.empty()) {
      // The record is about to be erased, and both lists hold plain pointers to it, so it must
      // leave them first.
      Delist(dirty_, &Joined::changedAt, *joined);
      Delist(remeasured_, &Joined::remeasuredAt, *joined);
      joined_.erase(joined->element);
    } else {
      // Still held by other relations, the element is marked because what holds it has changed.
      Enlist(dirty_, &Joined::changedAt, *joined);
    }
  }
  // Comes last, because the loop above reads its members from this entry.
  links_.erase(it);
}

void RelationshipStore::DeleteRelationshipsOf(drawcore::Element* element) {
  // Walks the copy from RelationshipsOf, since removing a relationship can change the element's
  // own list of links.
  for (Relationship* relationship : RelationshipsOf(element)) Remove(relationship);
}

// An element in list_ is a relationship; anything else matters only if it is a dimension.
void RelationshipStore::ElementAdded(drawcore::MemberList& list, drawcore::Element* element) {
  ++structure_;
  RelationshipSpec spec;
  if (&list == &list_) {
    if (Relationship* r = Relationship::From(element->Identity())) Link(element, r, r->Spec());
    return;
  }
  // Every dimension that measures an element is noted here, driven ones included; only driving
  // ones are linked below.
  if (drawcore::Element* measured = StoreMeasuredBy(element)) measuredBy_[measured].push_back(element);
  if (DrivingDimensionSpec(element->Identity(), &spec)) Link(element, nullptr, spec);
}

void RelationshipStore::ElementRemoved(drawcore::MemberList& list, drawcore::Element* element) {
  ++structure_;
  // Goes by links_ and not by the list, so it covers relationships and driving dimensions alike.
  if (links_.count(element)) Unlink(element);
  if (&list == &list_) return;
  if (drawcore::Element* measured = StoreMeasuredBy(element)) {
    std::vector<drawcore::Element*>& dimensions = measuredBy_[measured];
    std::erase(dimensions, element);
    // An emptied entry is dropped, so measuredBy_ does not keep a key for an element that nothing
    // measures.
    if (dimensions.empty()) measuredBy_.erase(measured);
  }
  snapshots_.erase(element);
  // An element deleted takes its relationships along (undo replays them by itself).
  if (!document_->Undo().Replaying() && joined_.count(element)) DeleteRelationshipsOf(element);
}

void RelationshipStore::ElementChanged(drawcore::Element* element, const drawcore::Extent2d& before) {
  // Changes made while solving_ is set are ignored, so they do not mark elements dirty again.
  if (solving_) return;
  if (auto it = links_.find(element); it != links_.end()) {
    // A relationship or dimension changed (its value, its driving flag).
    ++structure_;
    RelationshipSpec spec;
    const bool driving = Relationship::From(element->Identity()) || DrivingDimensionSpec(element->Identity(), &spec);
    if (!driving) {
      // Unlink erases the entry that it points to, so the function must return without touching it
      // again.
      Unlink(element);
      return;
    }
    // The members themselves did not move, but what is asked of them did, so they go on both
    // lists; a plain change of geometry reaches only dirty_, through MarkDirty.
    for (Joined* member : it->second.members) {
      Enlist(dirty_, &Joined::changedAt, *member);
      Enlist(remeasured_, &Joined::remeasuredAt, *member);
    }
    return;
  }
  RelationshipSpec spec;
  // Not linked so far, so this may be a driven dimension that has just become driving.
  // Relationships are left out, as they are linked when they join list_.
  if (element->Owner() != &list_ && DrivingDimensionSpec(element->Identity(), &spec)) {
    Link(element, nullptr, spec);  // a dimension made driving
    return;
  }
  MarkDirty(element);
}

}  // namespace solvekit
