// A session for the benchmarks of a module: the built modules (VEX_MODULES_DIR) registered,
// the view the module tests use (800 x 600 pixels, 0.1 model units per pixel, unless a
// benchmark needs a closer view), and a drawing of short horizontal lines in rows of 100, two
// units apart, that is no undo step.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "shell/session.h"

namespace shell::bench {

// The modules registered and an empty drawing in an 800 x 600 pixel view whose lower left
// corner shows the model point (left, bottom).
inline std::unique_ptr<Session> ModulesSession(double unitsPerPixel = 0.1, double left = 0.0, double bottom = 0.0) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<Session>(SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, unitsPerPixel, left, bottom});
  return session;
}

// The state's label names how many elements the drawing holds.
inline std::unique_ptr<Session> LinesSession(int64_t lineCount, double lineLength, benchmark::State& state,
                                             double unitsPerPixel = 0.1) {
  std::unique_ptr<Session> session = ModulesSession(unitsPerPixel);
  drawcore::Document* document = session->Document();
  for (int64_t i = 0; i < lineCount; ++i) {
    const double x = 2.0 * static_cast<double>(i % 100), y = 2.0 * static_cast<double>(i / 100);
    drawcore::bench::AddLine(document, {x, y}, {x + lineLength, y});
  }
  document->Undo().Clear();
  state.SetLabel(std::to_string(document->Elements().size()) + " elements");
  return session;
}

}  // namespace shell::bench
