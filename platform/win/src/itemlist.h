// The items of a combo box or list box: texts with item data, and which are selected.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win::detail {

class ItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // Where a sorted list puts the text (case-insensitive order), or the end.
  int Add(std::wstring text, bool sorted);
  // index -1 appends. Answers the index, or -1 when index is past the end.
  int Insert(int index, std::wstring text);
  bool Erase(int index);
  void Clear();

  const std::wstring& Text(int index) const { return items_[index].text; }
  LPARAM Data(int index) const { return items_[index].data; }
  void SetData(int index, LPARAM data) { items_[index].data = data; }

  // The first item after start (wrapping; start -1 = from the top) whose text equals text,
  // or begins with it, without regard to case; -1 when none.
  int FindExact(int start, std::wstring_view text) const;
  int FindPrefix(int start, std::wstring_view text) const;

  // Single selection: the current item or -1.
  int Current() const { return current_; }
  void SetCurrent(int index) { current_ = Valid(index) ? index : -1; }
  // Multiple selection.
  bool Selected(int index) const { return Valid(index) && items_[index].selected; }
  void Select(int index, bool selected) { items_[index].selected = selected; }
  int SelectedCount() const;

 private:
  struct Item {
    std::wstring text;
    LPARAM data = 0;
    bool selected = false;
  };
  template <typename Match>
  int FindFrom(int start, Match match) const;

  std::vector<Item> items_;
  int current_ = -1;
};

}  // namespace win::detail
