// The library's test command started over a session's select set with the pages its argument
// names, the scripted user's steps queued for the sheet it shows.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/host.h"

inline void ShowPropsptTestSheet(benchmark::State& state, shell::Session& session, const char* pages,
                                 std::vector<win::SheetStep> steps) {
  shell::bench::RunSheetCommand(state, session, "PropSheetTest_Command", pages, std::move(steps));
}
