// The options sheet's preferences (prefkeeper/prefsoptions.h) by their public names.
#pragma once

#include <optional>
#include <string_view>

#include "intpref.h"
#include "textpref.h"

namespace prefkeeper {

std::optional<IntPref> OptionsInt(std::string_view name);
std::optional<TextPref> OptionsText(std::string_view name);

}  // namespace prefkeeper
