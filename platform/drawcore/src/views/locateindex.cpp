#include "drawcore/views/locateindex.h"

#include <cmath>

namespace drawcore {
namespace {

Element* ElementOf(SpatialIndex::Key key) { return const_cast<Element*>(static_cast<const Element*>(key)); }

}  // namespace

LocateIndex::LocateIndex(Document* document, MemberList& members) : document_(document), members_(members) {
  document_->AddListener(this);
  Rebuild();
}

LocateIndex::~LocateIndex() { Detach(); }

void LocateIndex::Detach() {
  if (document_) document_->RemoveListener(this);
  document_ = nullptr;
  index_.Clear();
}

std::vector<Element*> LocateIndex::AtPoint(double x, double y, double tolerance) const {
  return Visible(index_.AtPoint(x, y, tolerance));
}

std::vector<Element*> LocateIndex::InFence(const Extent2d& fence, SpatialIndex::Fence mode) const {
  return Visible(index_.InFence(fence, mode));
}

void LocateIndex::ElementAdded(MemberList& list, Element* element) {
  if (&list == &members_) return Index(element);
  RefreshIndexedHolder(list);
}

void LocateIndex::ElementRemoved(MemberList& list, Element* element) {
  if (&list == &members_) return index_.Erase(element);
  RefreshIndexedHolder(list);
}

void LocateIndex::ElementChanged(Element* element, const Extent2d& before) {
  if (element->Owner() != &members_) {
    if (element->Owner()) RefreshIndexedHolder(*element->Owner());
    return;
  }
  Refresh(element);
}

// A member whose range was empty is not in the index yet.
void LocateIndex::Refresh(Element* member) {
  if (index_.Contains(member)) {
    index_.SetRange(member, member->Range());
  } else {
    Index(member);
  }
}

void LocateIndex::OrderChanged(MemberList& list) {
  if (&list == &members_) Rebuild();
}

// A group's range is its members': a change in a nested member list moves the range of the
// indexed member that holds it, however deep.
void LocateIndex::RefreshIndexedHolder(MemberList& list) {
  Element* holder = Element::From(list.Self());
  while (holder && holder->Owner() && holder->Owner() != &members_) holder = Element::From(holder->Owner()->Self());
  if (holder && holder->Owner() == &members_) Refresh(holder);
}

// The moved member takes an order number between its new neighbours'; the others keep theirs.
void LocateIndex::MemberMoved(MemberList& list, Element* member) {
  if (&list == &members_ && index_.Contains(member)) Index(member);
}

// Order numbers are positions in the member list, backmost 0.
void LocateIndex::Rebuild() {
  std::vector<SpatialIndex::Entry> entries;
  entries.reserve(members_.Size());
  for (size_t i = 0; i < members_.Size(); ++i) {
    Element* member = members_.At(i);
    entries.push_back({member, member->Range(), static_cast<double>(i)});
  }
  index_.Assign(entries);
}

void LocateIndex::Index(Element* element) {
  const long position = members_.IndexOf(element);
  if (position < 0) return;
  std::optional<double> order = OrderBetweenNeighbours(position);
  if (!order) return Rebuild();
  index_.Insert({element, element->Range(), *order});
}

std::optional<double> LocateIndex::OrderBetweenNeighbours(long position) const {
  const SpatialIndex::Entry* behind = nullptr;
  for (long i = position - 1; i >= 0 && !behind; --i) behind = index_.Find(members_.At(static_cast<size_t>(i)));
  const SpatialIndex::Entry* front = nullptr;
  for (size_t i = static_cast<size_t>(position) + 1; i < members_.Size() && !front; ++i)
    front = index_.Find(members_.At(i));
  if (!behind && !front) return static_cast<double>(position);
  if (!front) return behind->order + 1.0;
  if (!behind) return front->order - 1.0;
  const double middle = behind->order + (front->order - behind->order) / 2;
  if (!(middle > behind->order && middle < front->order)) return std::nullopt;
  return middle;
}

std::vector<Element*> LocateIndex::Visible(const std::vector<SpatialIndex::Key>& keys) const {
  std::vector<Element*> elements;
  elements.reserve(keys.size());
  for (SpatialIndex::Key key : keys) {
    Element* element = ElementOf(key);
    if (!element->IsHidden()) elements.push_back(element);
  }
  return elements;
}

}  // namespace drawcore
