// The offset relationship: its copy (second member) is kept the planar offset of its source
// (first member) by its value, on its side. Beyond every relationship's interfaces it answers
// IVexModifyTarget (the distance, recorded for undo, and the side) and IVexCommandInfo (its
// modify command), and it is of its own class, CLSID_OffsetRelationship.
#pragma once

#include "drawcore/command_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "relationship.h"

namespace solvekit {

class OffsetRelationship : public Relationship, public IVexModifyTarget, public IVexCommandInfo {
 public:
  static OffsetRelationship* Create(const RelationshipSpec& spec) { return new OffsetRelationship(spec); }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return Relationship::AddRef(); }
  ULONG Release() override { return Relationship::Release(); }

  const CLSID& ClassId() const override { return CLSID_OffsetRelationship; }
  drawcore::Element* Clone() const override { return new OffsetRelationship(this); }

  // ---- IVexModifyTarget -------------------------------------------------------------------
  HRESULT GetDistance(double* distance) override;
  HRESULT SetDistance(double distance) override;
  HRESULT GetSide(int* side) override;
  // ---- IVexCommandInfo --------------------------------------------------------------------
  HRESULT GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                     LPOLESTR* arguments) override;

 private:
  explicit OffsetRelationship(const RelationshipSpec& spec) : Relationship(spec) {}
  explicit OffsetRelationship(const OffsetRelationship* source) : Relationship(source) {}
};

}  // namespace solvekit
