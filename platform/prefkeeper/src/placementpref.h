// The placement preferences (prefkeeper/prefsplacement.h) by their public names.
#pragma once

#include <optional>
#include <string_view>

#include "intpref.h"
#include "textpref.h"

namespace prefkeeper {

std::optional<IntPref> PlacementInt(std::string_view name);
std::optional<TextPref> PlacementText(std::string_view name);

}  // namespace prefkeeper
