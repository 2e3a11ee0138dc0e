// A session for the benchmarks of a module: the built modules (VEX_MODULES_DIR) registered,
// the view the module tests use (800 x 600 pixels, 0.1 model units per pixel), and a drawing
// of short horizontal lines in rows of 100, two units apart, that is no undo step.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "shell/session.h"

namespace shell::bench {

// The state's label names how many elements the drawing holds.
inline std::unique_ptr<Session> LinesSession(int lineCount, double lineLength, benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<Session>(SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = session->Document();
  for (int i = 0; i < lineCount; ++i) {
    const double x = 2.0 * (i % 100), y = 2.0 * (i / 100);
    drawcore::bench::AddLine(document, {x, y}, {x + lineLength, y});
  }
  document->Undo().Clear();
  state.SetLabel(std::to_string(document->Elements().size()) + " elements");
  return session;
}

}  // namespace shell::bench
