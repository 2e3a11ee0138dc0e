/*
 * Keeps a relationship between drawing elements as an element of the document: kind, members and
 * value in one spec, plus a flag for whether it holds. The spec stores raw member pointers, so
 * construction takes a reference on each and destruction gives it back. Changes to the value and
 * the flag go through Modify, and RestoreGeometry puts back just those two; the members stay as
 * constructed.
 */
#include "relationship.h"

#include <nlohmann/json.hpp>

#include "com/query_among.h"
#include "offset_relationship.h"
#include "participant_enum.h"

namespace solvekit {
namespace {

// One class id for every permanent relationship object.
VEX_IID(CLSID_Relationship2d, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F21);

}  // namespace

Relationship* Relationship::Create(const RelationshipSpec& spec) {
  // CopyWith comes through here too, so a copied offset gets the same class as a new one.
  if (spec.kind == RelKind::Offset) return OffsetRelationship::Create(spec);
  return new Relationship(spec);
}

Relationship::Relationship(const RelationshipSpec& spec) : spec_(spec) {
  // A null member would crash here, so the caller must rule it out first.
  for (const RelationshipMember& m : spec_.members) m.element->AddRef();
}

Relationship::Relationship(const Relationship* source)
    : Element(source), spec_(source->spec_), satisfied_(source->satisfied_) {
  // The clone's destructor releases the same pointers, so it needs references of its own.
  for (const RelationshipMember& m : spec_.members) m.element->AddRef();
}

Relationship::~Relationship() {
  for (const RelationshipMember& m : spec_.members) m.element->Release();
}

Relationship* Relationship::From(IUnknown* object) { return com::FromPrivate<Relationship>(object, IID_SolvekitRelationship); }

void Relationship::RestoreGeometry(const std::any& state) {
  // Throws std::bad_any_cast unless the state is the State that SaveGeometry made.
  const auto& restored = std::any_cast<const State&>(state);
  spec_.value = restored.value;
  satisfied_ = restored.satisfied;
}

HRESULT Relationship::SetValue(double value) {
  if (value == spec_.value) return S_OK;
  return Modify([&] {
    spec_.value = value;
    return S_OK;
  });
}

void Relationship::SetSatisfied(bool satisfied) {
  if (satisfied == satisfied_) return;
  Modify([&] {
    satisfied_ = satisfied;
    return S_OK;
  });
}

bool Relationship::CopyWith(const std::vector<IUnknown*>& copies, Relationship** copy) const {
  if (copies.size() != spec_.members.size()) return false;
  // Key points, kind and value carry over, so copies must come in member order. The flag is not
  // part of the spec: a plain copy starts out satisfied, whatever this one says.
  RelationshipSpec spec = spec_;
  for (size_t i = 0; i < copies.size(); ++i) {
    if (!copies[i]) return false;
    spec.members[i].element = copies[i];
  }
  *copy = Create(spec);
  return true;
}

HRESULT Relationship::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_SolvekitRelationship) {
    *out = this;  // private: no reference
    return S_OK;
  }
  // Each interface base has its own address in the object, so the cast must come before the
  // pointer turns into void*.
  if (iid == IID_IVexRelationship) *out = static_cast<IVexRelationship*>(this);
  else if (iid == IID_IVexRelationshipMembers) *out = static_cast<IVexRelationshipMembers*>(this);
  else if (iid == IID_IVexRelationshipElements) *out = static_cast<IVexRelationshipElements*>(this);
  // A relationship is no graphic: it does not move, draw or take a style.
  else if (iid == IID_IVexTransformable || iid == IID_IVexGraphic || iid == IID_IVexLinearSymbology ||
           iid == IID_IVexKeypoints || iid == IID_IVexDisplayFlags || iid == IID_IVexStyled)
    return E_NOINTERFACE;
  else return Element::QueryInterface(iid, out);
  AddRef();
  return S_OK;
}

const CLSID& Relationship::ClassId() const { return CLSID_Relationship2d; }

void Relationship::WriteGeometry(drawcore::JsonWriter& json) const {
  json.Key("satisfied").Value(satisfied_);
  json.Key("value").Value(spec_.value);
}

HRESULT Relationship::GetRelationshipType(LONG* type) {
  if (!type) return E_POINTER;
  *type = static_cast<LONG>(spec_.kind);
  return S_OK;
}

HRESULT Relationship::EnumParticipants(IEnumVexParticipants** out) {
  if (!out) return E_POINTER;
  *out = ParticipantEnum::Create(spec_.members);
  return S_OK;
}

HRESULT Relationship::IsSatisfied(LONG* satisfied) {
  if (!satisfied) return E_POINTER;
  *satisfied = satisfied_ ? 1 : 0;
  return S_OK;
}

HRESULT Relationship::GetMembers(LONG capacity, IUnknown** members, LONG* keyPoints, LONG* count) {
  if (!count) return E_POINTER;
  const std::vector<RelationshipMember>& held = spec_.members;
  *count = static_cast<LONG>(held.size());
  // The count is the full number even when fewer fit: with three members and capacity 2, two are
  // filled and count is 3. Capacity 0 just asks for the number. The caller releases each element
  // it receives.
  for (LONG i = 0; i < capacity && i < *count; ++i) {
    if (members) {
      members[i] = held[i].element;
      members[i]->AddRef();
    }
    if (keyPoints) keyPoints[i] = held[i].keyPoint;
  }
  return S_OK;
}

}  // namespace solvekit
