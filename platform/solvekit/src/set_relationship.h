// A temporary relationship over the elements a command edits together (a modify command's
// selection): while it exists the solver counts them as edited. Never in the document.
#pragma once

#include <vector>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/element.h"

namespace solvekit {

class RelationshipStore;

VEX_IID(IID_SolvekitSetRelationship, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F23);  // private: the object itself

class SetRelationship final : public com::Counted<IVexRelationship> {
 public:
  // Joins store with one reference for the caller; elements are counted.
  static SetRelationship* Create(RelationshipStore* store, const std::vector<IUnknown*>& elements);
  static SetRelationship* From(IUnknown* object);  // no reference
  const std::vector<IUnknown*>& Elements() const { return elements_; }
  // Leaves its store (RelDelete); the object lives on while referenced.
  void Detach();

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT EnumParticipants(IEnumVexParticipants** out) override;
  HRESULT GetRelationshipType(LONG* type) override;
  HRESULT IsSatisfied(LONG* satisfied) override;

 private:
  SetRelationship(RelationshipStore* store, const std::vector<IUnknown*>& elements);
  ~SetRelationship() override;
  RelationshipStore* store_;  // not counted: Detach runs before the store can go
  com::Ref<IUnknown> document_;  // to find whether the store still exists
  std::vector<IUnknown*> elements_;
};

}  // namespace solvekit
