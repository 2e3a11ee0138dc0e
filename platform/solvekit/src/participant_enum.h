// The enumerator of a relationship's participants (IVexRelationship slot 8): a fixed list
// of (element, key point) records, each element counted for as long as the enumerator
// lives and handed out with a reference for the caller.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "drawcore/element_interfaces.h"
#include "solvekit/solvekit.h"

namespace solvekit {

class ParticipantEnum final : public IEnumVexParticipants {
 public:
  static ParticipantEnum* Create(const std::vector<RelationshipMember>& members);  // one reference

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT Next(ULONG count, tagVexRELPARTICIPANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVexParticipants** out) override;

 private:
  explicit ParticipantEnum(const std::vector<RelationshipMember>& members);
  ~ParticipantEnum();
  std::atomic<ULONG> refs_{1};
  std::vector<RelationshipMember> members_;
  std::size_t cursor_ = 0;
};

}  // namespace solvekit
