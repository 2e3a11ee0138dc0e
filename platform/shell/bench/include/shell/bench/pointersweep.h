// A benchmark step of the work a command does under the pointer: each iteration moves the
// pointer to the other of two model points, so every move is a real change of place for the
// command to follow. The state's label names how many elements the drawing holds.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "drawcore/document.h"
#include "shell/session.h"

namespace shell::bench {

struct PointerPlace {
  double x;
  double y;
};

inline void TimePointerBetween(benchmark::State& state, Session& session, PointerPlace first, PointerPlace second) {
  bool atFirst = false;
  for (auto _ : state) {
    atFirst = !atFirst;
    const PointerPlace& place = atFirst ? first : second;
    session.Move(place.x, place.y);
  }
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}

}  // namespace shell::bench
