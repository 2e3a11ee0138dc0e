// The symbol pages' property grids: columns, the text type and the longest text a value holds,
// alike on the information extension page and the user properties page.
#pragma once

#include <cstddef>

#include "win/types.h"

namespace symbgrid {

constexpr USHORT kTextType = 16;
constexpr std::size_t kLongestText = 79;
constexpr LONG kNameColumn = 0;
constexpr LONG kTypeColumn = 1;
constexpr LONG kValueColumn = 2;

}  // namespace symbgrid
