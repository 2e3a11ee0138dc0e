#include "drawcore/member_list.h"

#include <algorithm>

#include "drawcore/element.h"

namespace drawcore {

MemberList::~MemberList() { Clear(); }

long MemberList::IndexOf(const Element* member) const {
  auto it = std::find(members_.begin(), members_.end(), member);
  return it == members_.end() ? -1 : static_cast<long>(it - members_.begin());
}

void MemberList::Insert(Element* member, size_t index) {
  index = std::min(index, members_.size());
  member->AddRef();
  member->owner_ = this;
  member->document_ = document_;
  members_.insert(members_.begin() + static_cast<long>(index), member);
}

void MemberList::Erase(size_t index) {
  Element* member = members_[index];
  members_.erase(members_.begin() + static_cast<long>(index));
  names_.erase(member);
  member->owner_ = nullptr;
  member->document_ = nullptr;
  member->Release();
}

void MemberList::Move(size_t from, size_t to) {
  Element* member = members_[from];
  members_.erase(members_.begin() + static_cast<long>(from));
  members_.insert(members_.begin() + static_cast<long>(std::min(to, members_.size())), member);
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

void MemberList::Clear() {
  while (!members_.empty()) Erase(members_.size() - 1);
}

}  // namespace drawcore
