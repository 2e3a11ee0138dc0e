#include "drawcore/member_list.h"

#include <algorithm>
#include <vector>

#include "drawcore/element.h"

namespace drawcore {

MemberList::~MemberList() { Clear(); }

long MemberList::IndexOf(const Element* member) const { return order_.IndexOf(member); }

void MemberList::Insert(Element* member, size_t index) {
  member->AddRef();
  member->owner_ = this;
  member->document_ = document_;
  member->JoinLayers();
  member->MarkInserted(nullptr);
  order_.Insert(member, index);
}

void MemberList::Erase(size_t index) { Leave(order_.Erase(index)); }

void MemberList::Leave(Element* member) {
  names_.erase(member);
  member->owner_ = nullptr;
  // A member that goes with this list's reference needs no layer name to keep.
  if (member->RefCount() > 1) member->LeaveLayers();
  member->document_ = nullptr;
  member->Release();
}

void MemberList::Move(size_t from, size_t to) {
  order_.Insert(order_.Erase(from), to);
}

const std::wstring* MemberList::NameOf(const Element* member) const {
  auto it = names_.find(member);
  return it == names_.end() ? nullptr : &it->second;
}

Element* MemberList::Named(const std::wstring& name) const {
  for (const auto& [member, memberName] : names_)
    if (memberName == name) return const_cast<Element*>(member);
  return nullptr;
}

void MemberList::SetName(Element* member, const std::wstring& name) {
  if (name.empty()) {
    names_.erase(member);
    return;
  }
  std::erase_if(names_, [&](const auto& entry) { return entry.second == name && entry.first != member; });
  names_[member] = name;
}

// The order taken apart at once; the members leave the last first, as erased one by one.
void MemberList::Clear() {
  const std::vector<Element*> members = order_.TakeAll();
  // A few members ahead are asked from memory while one leaves (a closing drawing's elements
  // have long left the cache).
  constexpr size_t kAhead = 4;
  for (size_t i = members.size(); i-- > 0;) {
    if (i >= kAhead) __builtin_prefetch(members[i - kAhead]);
    Leave(members[i]);
  }
}

}  // namespace drawcore
