// The library's test command started over a session's select set with the pages its argument
// names, the scripted user's steps queued for the sheet it shows.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/session.h"
#include "win/host.h"

inline void ShowPropsptTestSheet(benchmark::State& state, shell::Session& session, const char* pages,
                                 std::vector<win::SheetStep> steps) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = std::move(steps);
  session.QueueAnswer(std::move(answer));
  std::string error;
  if (!session.Start("PropSheetTest_Command", pages, &error)) state.SkipWithError(error.c_str());
  session.Pump();
}
