// The offset relationship: its copy (second member) is kept the planar offset of its source
// (first member) by its value, on its side. Beyond every relationship's interfaces it answers
// IVexModifyTarget (the distance, recorded for undo, and the side), IVexCommandInfo (its
// modify command) and IVexKeypoints (one handle for its modify command: the copy's point
// opposite the source's start; setting it sets the distance to where it was put), and it is
// of its own class, CLSID_OffsetRelationship.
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
  // ---- The handle, key point 0 (IVexKeypoints through the element) -------------------------
  LONG KeyPointCount() const override { return 1; }
  bool KeyPointAt(LONG index, drawcore::KeyPoint& point) const override;
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override;  // the distance, recorded

 private:
  explicit OffsetRelationship(const RelationshipSpec& spec) : Relationship(spec) {}
  explicit OffsetRelationship(const OffsetRelationship* source) : Relationship(source) {}
};

}  // namespace solvekit
