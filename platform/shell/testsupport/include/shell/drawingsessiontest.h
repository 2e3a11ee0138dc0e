// The base of module tests whose elements are put into the document directly: the command
// starts on the drawing as it stands (those elements are its starting point, not an undo
// step), and the test reads the drawing undo must give back, what the view shows beside the
// document and the message boxes the user saw.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "shell/docwriter.h"
#include "shell/sessiontest.h"
#include "win/api.h"
#include "win/host.h"

namespace shell::testing {

class DrawingSessionTest : public SessionTest {
 protected:
  void Begin(const std::string& command) {
    Doc()->Undo().Clear();
    StartCommand(command);
  }
  // What undo must give back: the drawing without its history and events.
  nlohmann::json Drawing() {
    nlohmann::json dump = Dump();
    return {{"elements", dump["elements"]}, {"relationships", dump["relationships"]}};
  }
  // What the view shows beside the document (the dump's display section).
  nlohmann::json Display() { return Dump()["display"]; }
  size_t MessageBoxes(long textId) {
    size_t count = 0;
    for (const auto& e : session->Events().OfType("messageBox"))
      if (e.textId == textId) ++count;
    return count;
  }
};

}  // namespace shell::testing
