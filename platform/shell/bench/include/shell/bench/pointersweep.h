// The pointer-move benchmarks of a command's hover and drag: one move an iteration, to two
// model points in turn (over an element and off it, say), so that every move changes what the
// command finds under the pointer.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "drawcore/document.h"
#include "shell/session.h"

namespace shell::bench {

struct SweepPoint {
  double x;
  double y;
};

// Moves the pointer to first and second in turn, first first; the state's label then names
// how many elements the drawing holds.
inline void SweepPointer(benchmark::State& state, Session& session, SweepPoint first, SweepPoint second) {
  bool atFirst = false;
  for (auto _ : state) {
    atFirst = !atFirst;
    const SweepPoint& to = atFirst ? first : second;
    session.Move(to.x, to.y);
  }
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}

}  // namespace shell::bench
