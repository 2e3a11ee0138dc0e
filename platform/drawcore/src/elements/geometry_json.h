// Points and vectors as the dump writes them: [x, y].
#pragma once

#include <nlohmann/json.hpp>

#include "numerics/numerics.h"

namespace drawcore {

inline nlohmann::json JsonPoint(const tagGPosition2d& p) { return nlohmann::json::array({p.x, p.y}); }

}  // namespace drawcore
