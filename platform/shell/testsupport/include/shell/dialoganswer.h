// The scripted user's next dialog, as a test spells it: what the user does in it, then the
// button that ends it.
//   AnswerDialog(*session, 6115, {SelectStep(1748, 2), PressStep(1753)}, IDOK);
#pragma once

#include <vector>

#include "shell/session.h"
#include "win/host.h"

namespace shell::testing {

inline void AnswerDialog(Session& session, int dialogId, std::vector<win::SheetStep> steps, int button) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Dialog;
  answer.id = dialogId;
  answer.steps = std::move(steps);
  answer.button = button;
  session.QueueAnswer(std::move(answer));
}

}  // namespace shell::testing
