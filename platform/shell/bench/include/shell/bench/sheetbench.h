// The steps of the benchmarks that time a sheet: the scripted user's steps queued for it, a
// command that shows it started, the step it made taken back outside the timing. And those of
// a properties sheet shown over a large select set of lines: the sheet opened and OK pressed,
// and the same with one colour chosen before OK (blue and red in turn, so that every run
// changes every line), each to grow linearly with the number of selected lines, the
// benchmark's argument.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "drawcore/bench/selected_lines.h"
#include "shell/session.h"
#include "win/host.h"

namespace shell::bench {

// The modules of the folder registered and state.range(0) selected lines.
inline std::unique_ptr<Session> SelectedLinesSession(const std::string& modulesFolder, benchmark::State& state) {
  auto session = std::make_unique<Session>(SessionOptions{modulesFolder, {}});
  session->RegisterModules();
  drawcore::bench::AddSelectedLines(session->Document(), state.range(0));
  return session;
}

inline void QueueSheet(Session& session, std::vector<win::SheetStep> steps) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = std::move(steps);
  session.QueueAnswer(std::move(answer));
}

// The scripted user's steps queued for the sheet, the command started with its argument (a
// failure skips the benchmark) and what it posted handled.
inline void RunSheetCommand(benchmark::State& state, Session& session, const char* command, const char* argument,
                            std::vector<win::SheetStep> steps) {
  QueueSheet(session, std::move(steps));
  std::string error;
  if (!session.Start(command, argument, &error)) state.SkipWithError(error.c_str());
  session.Pump();
}

// The last undo step taken back, outside the timing (a failure skips the benchmark).
inline void UndoUntimed(benchmark::State& state, Session& session) {
  state.PauseTiming();
  std::string error;
  if (!session.Undo(1, &error)) state.SkipWithError(error.c_str());
  state.ResumeTiming();
}

// run(state, session, steps) shows the sheet with the user's steps.
template <class Run>
void TimeSheetOk(benchmark::State& state, Session& session, Run run) {
  for (auto _ : state) run(state, session, {{win::SheetStep::Action::Press, IDOK, {}}});
  state.SetComplexityN(state.range(0));
}

template <class Run>
void TimeSheetColourChange(benchmark::State& state, Session& session, Run run, int colourCombo) {
  bool blue = false;
  for (auto _ : state) {
    blue = !blue;
    run(state, session,
        {{win::SheetStep::Action::Choose, colourCombo, blue ? L"Blue" : L"Red"},
         {win::SheetStep::Action::Press, IDOK, {}}});
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace shell::bench
