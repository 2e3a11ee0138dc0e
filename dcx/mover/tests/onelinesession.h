// A session with one line from (10, 10) to (20, 10) and no undo history, on which a
// manipulation command starts as the user starts it: the line selected, the command started
// and its first points clicked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "moverfixture.h"
#include "shell/clickpoints.h"

namespace mover_testing {

class OneLineSession : public MoverSession {
 protected:
  void SetUp() override {
    MoverSession::SetUp();
    line = AddLine(10, 10, 20, 10);
    Doc()->Undo().Clear();
  }
  // The line selected, the command started by program id and the points clicked in turn.
  void StartOnLine(const std::string& command, const std::vector<std::pair<double, double>>& points) {
    Select({line});
    StartCommand(command);
    shell::testing::ClickPoints(*session, points);
  }
  drawcore::Line* line = nullptr;
};

}  // namespace mover_testing
