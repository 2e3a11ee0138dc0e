// A group element: a container of member elements (IVexGroup) that moves, turns and copies
// as one. Its key points are its members' key points, member after member in drawing order;
// moving one (IVexKeypoints or IVexKeypointEdit) moves that member's key point, which the
// member records for undo itself. Its members are read as those of any container
// (IVexGraphicContainer); they change only through the group's own operations.
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/member_list.h"
#include "drawcore/member_list_container.h"

namespace drawcore {

class Group : public Element, public IVexGroup, public IVexKeypointEdit, public MemberListContainer<Group> {
 public:
  // A free, empty group whose members will live in document (one reference for the caller);
  // members join with document->AddMember(group->Members(), member).
  static Group* Create(Document* document) { return new Group(document); }
  MemberList& Members() { return members_; }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "group"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  // Every member takes the transform; the first refusal is answered (members before it moved).
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter&) const override { return true; }  // the document writes the members
  std::any SaveGeometry() const override { return {}; }  // the members record their own
  void RestoreGeometry(const std::any&) override {}
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Group(this); }
  MemberList* OwnMembers() override { return &members_; }
  LONG KeyPointCount() const override;
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;
  void* KindInterface(REFIID iid) override;

  // ---- IVexGroup ---------------------------------------------------------------------------
  HRESULT GetMemberCount(LONG* count) override;
  HRESULT IsNested(SHORT* nested) override;  // the group is a member of a group
  HRESULT HoldsGroups(SHORT* holds) override;
  HRESULT GetHiddenMembers(SHORT* anyHidden, SHORT* allHidden) override;  // all: a group with members

  // ---- IVexKeypointEdit -------------------------------------------------------------------
  using Element::GetKeyPoint;
  using Element::SetKeyPoint;
  HRESULT GetKeyPointCount(LONG* count) override { return Element::GetKeyPointCount(count); }
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override;
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override;
  HRESULT GetKeyPointName(LONG index, BSTR* name) override;

  // ---- IVexGraphicContainer: the members; the single-member changes (slots 6 and 10) are
  // refused (E_ACCESSDENIED), the block changes (15-17) and the reorder (14) are recorded
  // for undo by the group's document --------------------------------------------------------
  HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) override;
  HRESULT RemoveMember(IUnknown*, LONG) override { return E_ACCESSDENIED; }
  HRESULT Contains(IUnknown* member) override;
  HRESULT SetMemberName(IUnknown*, const tagVexSTRING*) override { return E_ACCESSDENIED; }
  HRESULT AddMember(IUnknown*) override { return E_ACCESSDENIED; }
  HRESULT ClearMemberName(IUnknown*) override { return E_ACCESSDENIED; }

 protected:
  explicit Group(Document* document) : members_(Identity(), document) {}
  explicit Group(const Group* source);

 private:
  // The member holding the group's key point index and the member's own index for it.
  Element* MemberOfKeyPoint(LONG index, LONG* local) const;

  MemberList members_;
};

}  // namespace drawcore
