// What the dump shows of the variable table: {"shown"} and, while it is shown, its
// "caption", its "rows" (each the texts of its cells) and its "current" record (the first
// selected, -1 when none).
#pragma once

#include <nlohmann/json.hpp>

namespace shell {
class Session;
nlohmann::json VariableTableJson(const Session& session);
}  // namespace shell
