// Automation values as dump JSON: numbers, booleans and strings as themselves, anything
// else as its text form (VariantChangeType to VT_BSTR) or null.
#pragma once

#include <nlohmann/json.hpp>

#include "com/variant.h"

namespace drawcore {

nlohmann::json VariantToJson(const VARIANT& value);

}  // namespace drawcore
