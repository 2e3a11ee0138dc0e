// The user's clicks on a command's points, as tests spell them: each point in turn pointed at
// and clicked.
//   StartCommand("Move_Command");
//   ClickPoints(*session, {{10, 10}, {15, 30}});
#pragma once

#include <utility>
#include <vector>

#include "shell/session.h"

namespace shell::testing {

// Each point pointed at (a move the view always sees, as the user's pointer comes to it) and
// clicked there.
inline void ClickPoints(Session& session, const std::vector<std::pair<double, double>>& points) {
  for (const auto& [x, y] : points) {
    session.Move(x, y);
    session.Click(x, y);
  }
}

}  // namespace shell::testing
