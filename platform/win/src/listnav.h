// Moving the current item of a list with the keyboard, as combo boxes and list boxes do.
#pragma once

#include "itemlist.h"

namespace win::detail {

// The item that Up, Down, Page Up, Page Down, Home or End (or typing the first letter c,
// when vk is 0) makes current; -1 when the key moves nothing.
int NavigateTo(const ItemList& items, int vk, wchar_t c);

}  // namespace win::detail
