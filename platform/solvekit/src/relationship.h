// A permanent relationship: a member of its document's relationship list, so that adding,
// deleting and changing it are recorded for undo like any element change. It is no
// graphic: it answers IVexRelationship and IVexRelationshipMembers, not IVexTransformable.
// Members are counted; the value and the satisfied flag are its undoable state.
#pragma once

#include <vector>

#include "drawcore/element.h"
#include "drawcore/relation_interfaces.h"
#include "solvekit/solvekit.h"

namespace solvekit {

VEX_IID(IID_SolvekitRelationship, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F20);  // private: the object itself

class Relationship : public drawcore::Element,
                     public IVexRelationship,
                     public IVexRelationshipMembers,
                     public IVexRelationshipElements {
 public:
  // A free relationship with one reference for the caller; members are identities.
  static Relationship* Create(const RelationshipSpec& spec);
  static Relationship* From(IUnknown* object);  // no reference; null for other objects

  RelKind Kind() const { return spec_.kind; }
  const std::vector<RelationshipMember>& Members() const { return spec_.members; }
  // What it is now, held in place: a solve reads it where it stands rather than copying it.
  const RelationshipSpec& Spec() const { return spec_; }
  double Value() const { return spec_.value; }
  bool Satisfied() const { return satisfied_; }
  HRESULT SetValue(double value);        // recorded
  void SetSatisfied(bool satisfied);     // recorded when it changes
  // The members' copies as copier maps them; false when one was not copied.
  bool CopyWith(const std::vector<IUnknown*>& copies, Relationship** copy) const;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return Element::AddRef(); }
  ULONG Release() override { return Element::Release(); }

  // ---- Element --------------------------------------------------------------------------
  const char* KindName() const override { return RelKindName(spec_.kind); }
  const CLSID& ClassId() const override;
  drawcore::Extent2d ComputeRange() const override { return {}; }
  HRESULT TransformGeometry(const void* matrix3d) override { return S_OK; }
  std::any SaveGeometry() const override { return State{spec_.value, satisfied_}; }
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(drawcore::JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override { return {}; }
  drawcore::Element* Clone() const override { return new Relationship(this); }

  // ---- IVexRelationship -------------------------------------------------------------------
  HRESULT EnumParticipants(IEnumVexParticipants** out) override;
  HRESULT GetRelationshipType(LONG* type) override;
  HRESULT IsSatisfied(LONG* satisfied) override;
  // ---- IVexRelationshipMembers ------------------------------------------------------------
  HRESULT GetMembers(LONG capacity, IUnknown** members, LONG* keyPoints, LONG* count) override;
  // ---- IVexRelationshipElements -----------------------------------------------------------
  HRESULT EnumElements(IEnumVexParticipants** out) override { return EnumParticipants(out); }

 protected:
  explicit Relationship(const RelationshipSpec& spec);
  explicit Relationship(const Relationship* source);
  ~Relationship() override;

 private:
  struct State {
    double value = 0.0;
    bool satisfied = true;
  };

  RelationshipSpec spec_;  // its members counted; the value undoable
  bool satisfied_ = true;  // undoable
};

}  // namespace solvekit
