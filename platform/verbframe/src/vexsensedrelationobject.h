// A relationship a holder sensed, as an object that callers ask for the elements it joins
// (IVexRelationshipMembers as an array, IVexRelationshipElements as an enumeration): the
// members on the drawing's side with their key points.
#pragma once

#include "com/multi_object.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "verbframe/vexconstrainthelper2d.h"

class VexSensedRelationObject final
    : public com::MultiObject<IVexRelationshipMembers, IVexRelationshipElements> {
 public:
  // One reference for the caller; the members are counted while the object lives.
  static VexSensedRelationObject* Create(const VexSensedRelationship& relationship);

  HRESULT GetMembers(LONG capacity, IUnknown** members, LONG* keyPoints, LONG* count) override;
  HRESULT EnumElements(IEnumVexParticipants** out) override;

 private:
  explicit VexSensedRelationObject(const VexSensedRelationship& relationship);
  ~VexSensedRelationObject() override;

  VexSensedRelationship relationship_;
};
