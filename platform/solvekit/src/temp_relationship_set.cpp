/*
 * Keeps temporary relationships for a document, each entry a list of specs found again by the id
 * it was given. The typed adders check their arguments and build specs, and Add alone stores them,
 * taking a reference on each member element that Delete later gives back. The set registers itself
 * with the document's relationship store, either when constructed or when a first element reveals
 * the document, and leaves the store on destruction. Values, flags and failure marks are then read
 * and written by id.
 */
#include "solvekit/temp_relationship_set.h"

#include <algorithm>

#include "relationship_store.h"

namespace solvekit {
namespace {

// Gives false for a type that is not one plain value on one element, and leaves kind unset then,
// so callers must test the result before using it.
bool ValueKind(LONG type, RelKind* kind) {
  switch (type) {
    case kTempRadius: *kind = RelKind::Radius; return true;
    case kTempLength: *kind = RelKind::Length; return true;
    case kTempAngle: *kind = RelKind::Angle; return true;
    case kTempSweep: *kind = RelKind::Sweep; return true;
    case kTempEllipseAngle: *kind = RelKind::AxisAngle; return true;
    case kTempMajorAxis: *kind = RelKind::MajorAxis; return true;
    case kTempMinorAxis: *kind = RelKind::MinorAxis; return true;
    default: return false;
  }
}

}  // namespace

// A null or foreign document leaves document_ null and the set unregistered; Attach makes up for
// both on the first Add.
TempRelationshipSet::TempRelationshipSet(IUnknown* document) {
  if (drawcore::Document* d = drawcore::Document::From(document)) {
    document_ = d->Identity();
    document_->AddRef();
    Register();
  }
}

// Unregister finds the store through document_, so the document's reference is released last.
TempRelationshipSet::~TempRelationshipSet() {
  Clear();
  Unregister();
  if (document_) document_->Release();
}

void TempRelationshipSet::Register() {
  if (RelationshipStore* store = RelationshipStore::Of(document_, true)) store->AddTempSet(this);
}

void TempRelationshipSet::Unregister() {
  if (RelationshipStore* store = document_ ? RelationshipStore::Of(document_, false) : nullptr) store->RemoveTempSet(this);
}

// The first element tells the set its document when it was made without one.
void TempRelationshipSet::Attach(IUnknown* element) {
  if (document_) return;
  RelationshipStore* store = RelationshipStore::OfElement(element, true);
  if (!store) return;
  document_ = store->OwnerDocument()->Identity();
  document_->AddRef();
  store->AddTempSet(this);
}

// Takes specs by value because it replaces each member's pointer with the element's identity
// before storing them. On failure *id is 0 and no reference is kept.
HRESULT TempRelationshipSet::Add(LONG type, std::vector<RelationshipSpec> specs, ULONG* id) {
  if (!id) return E_POINTER;
  *id = 0;
  // Every member is checked before the first AddRef, so a bad one in the last spec needs nothing
  // undone.
  for (const RelationshipSpec& spec : specs) {
    if (spec.members.empty()) return E_INVALIDARG;
    for (const RelationshipMember& m : spec.members)
      if (!drawcore::Element::From(m.element)) return E_INVALIDARG;
  }
  for (RelationshipSpec& spec : specs) {
    for (RelationshipMember& m : spec.members) {
      m.element = drawcore::Element::From(m.element)->Identity();
      m.element->AddRef();
      Attach(m.element);
    }
  }
  if (!document_) {  // no document to solve in
    for (const RelationshipSpec& spec : specs)
      for (const RelationshipMember& m : spec.members) m.element->Release();
    return E_INVALIDARG;
  }
  *id = nextId_++;
  // From here the entry owns the member references taken above.
  entries_.push_back({*id, type, std::move(specs)});
  return S_OK;
}

HRESULT TempRelationshipSet::AddValue(LONG type, IUnknown* element, LONG keyPoint, double value, ULONG* id) {
  RelKind kind;
  if (!element) return E_POINTER;
  if (!ValueKind(type, &kind)) return E_INVALIDARG;
  return Add(type, {{kind, {{element, keyPoint}}, value}}, id);
}

// The spec's value says whether a position was given, 1.0 or 0.0, because the position cannot:
// without one it is zeroed, the same as a given (0, 0).
HRESULT TempRelationshipSet::AddFixed(IUnknown* element, LONG keyPoint, const tagGPosition2d* at, ULONG* id) {
  if (!element) return E_POINTER;
  RelationshipSpec spec{RelKind::Fix, {{element, keyPoint}}, at ? 1.0 : 0.0, at ? *at : tagGPosition2d{}};
  return Add(kTempFixed, {spec}, id);
}

HRESULT TempRelationshipSet::AddThrough(IUnknown* element, const tagGPosition2d& at, ULONG* id) {
  if (!element) return E_POINTER;
  return Add(kTempThrough, {{RelKind::Through, {{element, -1}}, 0.0, at}}, id);
}

// Only a direction uses value and both key points; a point-on drops keyPointB, and a shared
// carrier drops both, passing -1 instead.
HRESULT TempRelationshipSet::AddBetween(LONG type, IUnknown* a, LONG keyPointA, IUnknown* b, LONG keyPointB,
                                        double value, ULONG* id) {
  if (!a || !b) return E_POINTER;
  switch (type) {
    case kTempPointOn: return Add(type, {{RelKind::PointOn, {{a, keyPointA}, {b, -1}}}}, id);
    case kTempSameCarrier: return Add(type, {{RelKind::SameCarrier, {{a, -1}, {b, -1}}}}, id);
    case kTempDirection: return Add(type, {{RelKind::Angle, {{a, keyPointA}, {b, keyPointB}}, value}}, id);
    default: return E_INVALIDARG;
  }
}

HRESULT TempRelationshipSet::AddSpecs(LONG type, const std::vector<RelationshipSpec>& specs, ULONG* id) {
  if (type != kTempHolder && type != kTempHolderTangent) return E_INVALIDARG;
  return Add(type, specs, id);
}

// The pointer leads into entries_, so use it before an entry is added or deleted.
TempRelationshipSet::Entry* TempRelationshipSet::Find(ULONG id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

const TempRelationshipSet::Entry* TempRelationshipSet::Find(ULONG id) const {
  return const_cast<TempRelationshipSet*>(this)->Find(id);
}

// Writes the one value into every spec of the entry.
HRESULT TempRelationshipSet::SetValue(ULONG id, double value) {
  Entry* entry = Find(id);
  if (!entry) return E_INVALIDARG;
  for (RelationshipSpec& spec : entry->specs) spec.value = value;
  return S_OK;
}

// An unknown id gives S_FALSE, a success code, so deleting twice does no harm. The references go
// back before the erase, which destroys the specs that hold the pointers.
HRESULT TempRelationshipSet::Delete(ULONG id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return S_FALSE;
  for (const RelationshipSpec& spec : it->specs)
    for (const RelationshipMember& m : spec.members) m.element->Release();
  entries_.erase(it);
  return S_OK;
}

void TempRelationshipSet::Clear() {
  while (!entries_.empty()) Delete(entries_.front().id);
  otherFailures_ = false;
}

HRESULT TempRelationshipSet::GetFlags(ULONG id, LONG* flags) const {
  if (!flags) return E_POINTER;
  const Entry* entry = Find(id);
  if (!entry) return E_INVALIDARG;
  *flags = entry->flags;
  return S_OK;
}

HRESULT TempRelationshipSet::SetFlags(ULONG id, LONG flags) {
  Entry* entry = Find(id);
  if (!entry) return E_INVALIDARG;
  entry->flags = flags;
  return S_OK;
}

// Entries stay stored while the set is disabled, ids and flags included.
void TempRelationshipSet::Enable(bool enabled) { enabled_ = enabled; }

bool TempRelationshipSet::Failed(ULONG id) const {
  const Entry* entry = Find(id);
  return entry && entry->failed;
}

void TempRelationshipSet::MarkFailed(ULONG id, bool failed) {
  if (Entry* entry = Find(id)) entry->failed = failed;
}

// Deletions outrank other failures in the status: with one entry marked and otherFailures_ set,
// the first call gives kFailedDeleted and a second one kFailedReport, as only Clear resets
// otherFailures_ here.
HRESULT TempRelationshipSet::DeleteFailed(LONG* status) {
  if (!status) return E_POINTER;
  // Ids are collected first because Delete erases from the container this loop walks.
  std::vector<ULONG> failed;
  for (const Entry& e : entries_)
    if (e.failed) failed.push_back(e.id);
  for (ULONG id : failed) Delete(id);
  *status = !failed.empty() ? kFailedDeleted : otherFailures_ ? kFailedReport : kFailedNone;
  return S_OK;
}

}  // namespace solvekit
