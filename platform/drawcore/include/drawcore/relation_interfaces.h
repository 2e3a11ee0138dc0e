// The elements a relationship ties, as an enumeration: answered by the document's
// relationships and by the relationships sensing finds under the pointer (before they
// exist in a document), so a command reads both the same way.
//
//   IVexRelationshipElements* tied = ...;   // QueryInterface(IID_IVexRelationshipElements)
//   IEnumVexParticipants* each = nullptr;
//   tied->EnumElements(&each);              // slot 12
//   tagVexRELPARTICIPANT first{};
//   each->Next(1, &first, nullptr);         // first.element (a reference), first.keyPoint
#pragma once

#include "drawcore/element_interfaces.h"

VEX_IID(IID_IVexRelationshipElements, 2F040B00-0000-0000-C000-000000000046);
class IVexRelationshipElements : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  // 12: the tied elements in member order, each with the key point it refers to (-1: the
  // element itself).
  virtual HRESULT EnumElements(IEnumVexParticipants** out) = 0;
};
