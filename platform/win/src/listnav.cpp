/*
 * Turns a key or a typed character into the index of the item to make current and leaves the list
 * itself unchanged.
 */
#include "listnav.h"

#include <algorithm>
#include <string>

#include "win/types.h"

namespace win::detail {

namespace {
constexpr int kPage = 8;  // items a page key moves: a list shows about that many
}

int NavigateTo(const ItemList& items, int vk, wchar_t c) {
  const int count = items.Count();
  if (count == 0) return -1;
  const int current = items.Current();
  // The search begins after the current item, so repeating a letter steps through the items that
  // start with it.
  if (vk == 0) return c >= L' ' ? items.FindPrefix(current, std::wstring(1, c)) : -1;
  switch (vk) {
    case VK_UP: return std::max(current - 1, 0);
    case VK_DOWN: return std::min(current + 1, count - 1);
    case VK_PRIOR: return std::max(current - kPage, 0);
    // Without a current item, Page Down goes to index 7, or to the last item of a shorter list.
    case VK_NEXT: return std::min(current < 0 ? kPage - 1 : current + kPage, count - 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return -1;
  }
}

}  // namespace win::detail
