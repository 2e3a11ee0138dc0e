/*
 * Answers COM calls about a MemberList: the member count, an enumerator over the members, the
 * member at a zero-based position and the position of a given member.
 */
#include "drawcore/member_reads.h"

#include <vector>

#include "com/unknown_enum.h"
#include "drawcore/element.h"

namespace drawcore {

HRESULT CountMembers(const MemberList& members, LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(members.Size());
  return S_OK;
}

HRESULT EnumerateMembers(const MemberList& members, IEnumUnknown** out) {
  if (!out) return E_POINTER;
  std::vector<IUnknown*> items;
  for (Element* element : members.Members()) items.push_back(element->Identity());
  *out = com::UnknownEnum::Create(items);
  return S_OK;
}

HRESULT MemberAtPosition(const MemberList& members, LONG index, IUnknown** member) {
  if (!member) return E_POINTER;
  *member = nullptr;
  // The sign is tested before the cast, since -1 as a size_t would become a huge position.
  if (index < 0 || static_cast<size_t>(index) >= members.Size()) return E_INVALIDARG;
  *member = members.At(static_cast<size_t>(index))->Identity();
  (*member)->AddRef();
  return S_OK;
}

HRESULT PositionOfMember(const MemberList& members, IUnknown* member, LONG* index) {
  if (!member || !index) return E_POINTER;
  *index = static_cast<LONG>(members.IndexOf(Element::From(member)));
  // For an object not in the list, index is left negative beside S_FALSE.
  return *index >= 0 ? S_OK : S_FALSE;
}

}  // namespace drawcore
