// A session for the trim commands (the view of SessionTest: 80 x 60 model units): elements
// put into the document directly, the command started by program id, and the user's pointer.
#pragma once

#include <string>

#include "drawcore/elements/circle.h"
#include "drawcore/elements/line.h"
#include "shell/docwriter.h"
#include "shell/drawingsessiontest.h"
#include "win/api.h"
#include "win/host.h"

namespace clipper_testing {

using namespace shell::testing::session_words;

class ClipperSession : public shell::testing::DrawingSessionTest {
 protected:
  void Protect(drawcore::Element* element) { element->SetDisplayFlags(kVexDisplayProtected, 1); }
  bool Redo() {
    std::string error;
    bool done = session->Redo(1, &error);
    EXPECT_TRUE(done) << error;
    return done;
  }
  // A stroke drawn with the button held: press, moves, release.
  void Stroke(double x1, double y1, double x2, double y2, int steps = 8) { session->Drag(x1, y1, x2, y2, steps); }
  // A stroke through the points in turn: press at the first, moves, release at the last.
  void StrokeThrough(std::initializer_list<std::pair<double, double>> points) {
    auto at = points.begin();
    session->Press(at->first, at->second);
    for (++at; at != points.end(); ++at) session->Move(at->first, at->second);
    session->Release(std::prev(points.end())->first, std::prev(points.end())->second);
  }
  // Escape goes down after GetAsyncKeyState has read it up `reads` times, and stays down
  // until the returned guard lets it go.
  struct EscapeHeld {
    explicit EscapeHeld(int reads) { win::Host::Current().Input().keyGoingDown = {VK_ESCAPE, reads}; }
    ~EscapeHeld() {
      win::Host::Current().Input().keyGoingDown = {};
      win::Host::Current().Input().keyDown[VK_ESCAPE] = false;
    }
  };
  // The picture's dynamics group: what is shown over the drawing.
  std::string DynamicsSvg() {
    std::string svg = shell::DocumentSvg(*session);
    size_t at = svg.find("<g id=\"dynamics\"");
    return at == std::string::npos ? std::string() : svg.substr(at);
  }
};

}  // namespace clipper_testing
