// Points and vectors as the dump writes them: [x, y].
#pragma once

#include <vector>

#include "drawcore/json_writer.h"
#include "numerics/numerics.h"

namespace drawcore {

inline void WritePoint(JsonWriter& json, const tagGPosition2d& p) { json.BeginArray().Value(p.x).Value(p.y).EndArray(); }

inline void WriteNumbers(JsonWriter& json, const std::vector<double>& numbers) {
  json.BeginArray();
  for (double number : numbers) json.Value(number);
  json.EndArray();
}

}  // namespace drawcore
