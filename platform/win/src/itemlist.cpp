/*
 * Keeps the texts of a list in order, with a selected mark on each and one current index, -1 when
 * there is none. Adding goes through Insert, and Insert and Erase shift the current index so that
 * it stays on the same item. Both searches run through one loop that starts after a given item and
 * wraps round.
 */
#include "itemlist.h"

#include <algorithm>

#include "text.h"

namespace win::detail {

int ItemList::Add(std::wstring text, bool sorted) {
  int index = Count();
  if (sorted) {
    const std::wstring key = FoldCase(text);
    // Needs the items to be in folded order already. The new text goes after its equals: "b" added
    // to "a", "B", "c" gets index 2.
    auto at = std::upper_bound(items_.begin(), items_.end(), key,
                               [](const std::wstring& k, const Item& item) { return k < FoldCase(item.text); });
    index = static_cast<int>(at - items_.begin());
  }
  return Insert(index, std::move(text));
}

int ItemList::Insert(int index, std::wstring text) {
  // -1 means at the end; Count() itself is also a valid place.
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items_.insert(items_.begin() + index, Item{std::move(text)});
  // With item 2 current, an insert at 1 or 2 makes it 3. A current of -1 stays, as index is 0 or
  // more here.
  if (current_ >= index) ++current_;
  return index;
}

bool ItemList::Erase(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  if (current_ == index) current_ = -1;
  else if (current_ > index) --current_;
  return true;
}

void ItemList::Clear() {
  items_.clear();
  current_ = -1;
}

template <typename Match>
int ItemList::FindFrom(int start, Match match) const {
  const int count = Count();
  // An invalid start becomes -1, so the first index tried is 0. From 3 in a list of 5 the order is
  // 4, 0, 1, 2, 3: the start itself comes last. An empty list skips the loop and its division by
  // count.
  if (!Valid(start)) start = -1;
  for (int step = 1; step <= count; ++step) {
    const int index = (start + step) % count;
    if (match(items_[index].text)) return index;
  }
  return -1;
}

int ItemList::FindExact(int start, std::wstring_view text) const {
  return FindFrom(start, [&](const std::wstring& item) { return EqualNoCase(item, text); });
}

int ItemList::FindPrefix(int start, std::wstring_view text) const {
  return FindFrom(start, [&](const std::wstring& item) {
    // Items shorter than the text are ruled out first; an empty text matches the first item tried.
    return item.size() >= text.size() && EqualNoCase(std::wstring_view(item).substr(0, text.size()), text);
  });
}

int ItemList::SelectedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.selected; }));
}

}  // namespace win::detail
