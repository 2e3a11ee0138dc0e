// The annotation preferences by their names, for IntPref::Named and TextPref::Named.
#pragma once

#include <optional>
#include <string_view>

#include "intpref.h"
#include "textpref.h"

namespace prefkeeper {

std::optional<IntPref> AnnotationInt(std::string_view name);
std::optional<TextPref> AnnotationText(std::string_view name);

}  // namespace prefkeeper
