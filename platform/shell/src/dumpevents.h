// How the dump writes an event of the session's log: its `type` and the fields the table of
// dump events (docs/dump.md) gives that type, each written on every event of the type (a zero
// or an empty text too), so a reader finds the same keys on all of them. A type the table
// does not list writes `textId`, `text` and `answer` where they are set.
#pragma once

#include <nlohmann/json.hpp>

#include "win/host.h"

namespace shell {

nlohmann::json EventJson(const win::Event& event);

}  // namespace shell
