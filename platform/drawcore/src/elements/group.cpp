/*
 * Makes several elements behave as one by passing each request on to the members in members_.
 * Range, drawing, transformation and key points are all put together from what the members answer,
 * in list order. The key points form one run of indices across the members, which MemberOfKeyPoint
 * splits into a member and its own index. Adding or removing a member therefore shifts the indices
 * of those after it.
 */
#include "drawcore/elements/group.h"

#include <algorithm>

#include "com/bstr.h"
#include "com/interface_among.h"
#include "drawcore/elements/class_ids.h"
#include "key_point_out.h"
#include "out_values.h"

namespace drawcore {
namespace {

// The query serves only as a test, so the reference it gives is released at once. Null counts as
// no group.
bool AnswersGroup(IUnknown* object) {
  IUnknown* group = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IVexGroup, reinterpret_cast<void**>(&group)))) return false;
  group->Release();
  return true;
}

}  // namespace

// A deep copy: each member is cloned and put at the end, which keeps the order. The reference from
// Clone is dropped once the list has the copy. A member that yields no clone is left out, so the
// copy can be smaller than its source.
Group::Group(const Group* source) : Element(source), members_(Identity(), source->members_.OwnerDocument()) {
  for (Element* member : source->members_.Members()) {
    Element* copy = member->Clone();
    if (!copy) continue;
    members_.Insert(copy, members_.Size());
    copy->Release();
  }
}

const CLSID& Group::ClassId() const { return CLSID_Group; }

void* Group::KindInterface(REFIID iid) {
  return com::InterfaceAmong<IVexGroup, IVexKeypointEdit, IVexGraphicContainer, IVexGraphic>(
      this, iid, {IID_IVexGroup, IID_IVexKeypointEdit, IID_IVexGraphicContainer, IID_VexGroupObject});
}

Extent2d Group::ComputeRange() const {
  Extent2d range;
  for (Element* member : members_.Members()) range.Add(member->Range());
  return range;
}

// Stops at the first member that fails and returns its result.
HRESULT Group::TransformGeometry(const void* matrix3d) {
  for (Element* member : members_.Members()) {
    HRESULT hr = member->Transform(matrix3d, 0);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Writes the members' ids only, not their geometry.
void Group::WriteGeometry(JsonWriter& json) const {
  json.Key("members").BeginArray();
  for (Element* member : members_.Members()) json.Value(member->Id());
  json.EndArray();
}

std::string Group::SvgShape(const std::string& strokeAttributes) const {
  std::string shapes;
  for (Element* member : members_.Members()) shapes += member->SvgShape(strokeAttributes);
  return shapes;
}

// ---- IVexGroup ---------------------------------------------------------------------------

HRESULT Group::GetMemberCount(LONG* count) { return GiveValue(members_.Size(), count); }

HRESULT Group::IsNested(SHORT* nested) {
  if (!nested) return E_POINTER;
  *nested = Owner() && AnswersGroup(Owner()->Self());
  return S_OK;
}

HRESULT Group::HoldsGroups(SHORT* holds) {
  if (!holds) return E_POINTER;
  const auto& members = members_.Members();
  *holds = std::any_of(members.begin(), members.end(), [](Element* m) { return AnswersGroup(m->Identity()); });
  return S_OK;
}

// An empty group reports neither. The test for emptiness is needed because all_of is true for an
// empty range.
HRESULT Group::GetHiddenMembers(SHORT* anyHidden, SHORT* allHidden) {
  if (!anyHidden || !allHidden) return E_POINTER;
  const auto& members = members_.Members();
  auto hidden = [](Element* m) { return m->IsHidden(); };
  *anyHidden = std::any_of(members.begin(), members.end(), hidden);
  *allHidden = !members.empty() && std::all_of(members.begin(), members.end(), hidden);
  return S_OK;
}

// ---- Key points ----------------------------------------------------------------------------

LONG Group::KeyPointCount() const {
  LONG count = 0;
  for (Element* member : members_.Members()) count += member->KeyPointCount();
  return count;
}

// Walks the members, taking each one's count off the index until the rest falls inside a member.
// With members of 2 and 4 key points, index 3 becomes index 1 of the second, and index 6 finds
// nothing. The local index is written only when a member is found.
Element* Group::MemberOfKeyPoint(LONG index, LONG* local) const {
  if (index < 0) return nullptr;
  for (Element* member : members_.Members()) {
    if (index < member->KeyPointCount()) {
      *local = index;
      return member;
    }
    index -= member->KeyPointCount();
  }
  return nullptr;
}

bool Group::KeyPointAt(LONG index, KeyPoint& point) const {
  LONG local = 0;
  Element* member = MemberOfKeyPoint(index, &local);
  return member && member->KeyPointAt(local, point);
}

HRESULT Group::MoveKeyPoint(LONG index, double x, double y) {
  LONG local = 0;
  Element* member = MemberOfKeyPoint(index, &local);
  return member ? member->SetKeyPoint(local, x, y, 0.0) : E_INVALIDARG;
}

HRESULT Group::GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG /*flags*/) {
  return PutKeyPoint([&](KeyPoint& point) { return KeyPointAt(index, point); }, position, type);
}

HRESULT Group::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (!position) return E_POINTER;
  return Element::SetKeyPoint(index, position->x, position->y, position->z);
}

// One fixed text serves every valid index. The caller frees the string.
HRESULT Group::GetKeyPointName(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (index < 0 || index >= KeyPointCount()) return E_INVALIDARG;
  *name = SysAllocString(L"member key point");
  return *name ? S_OK : E_OUTOFMEMORY;
}

// ---- IVexGraphicContainer -------------------------------------------------------------------

// A group's members carry no names.
HRESULT Group::GetNamedMember(const tagVexSTRING* name, REFIID, void** out) {
  if (!name || !out) return E_POINTER;
  *out = nullptr;
  return S_FALSE;
}

// Both an object that is no element and an element outside the group give S_FALSE. That is a
// success code, so callers must compare with S_OK and not use SUCCEEDED.
HRESULT Group::Contains(IUnknown* member) {
  if (!member) return E_POINTER;
  const Element* element = Element::From(member);
  return element && members_.IndexOf(element) >= 0 ? S_OK : S_FALSE;
}

}  // namespace drawcore
