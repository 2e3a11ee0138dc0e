// A session with three lines apart from each other and no undo history: the drawing the
// clipboard and drag-and-drop tests select from.
#pragma once

#include "copyfixture.h"

namespace copy_testing {

class ThreeLineSession : public CopySession {
 protected:
  void SetUp() override {
    CopySession::SetUp();
    a = AddLine(10, 10, 20, 10);
    b = AddLine(10, 20, 30, 25);
    c = AddLine(40, 40, 50, 50);
    Doc()->Undo().Clear();
  }
  drawcore::Line* a = nullptr;
  drawcore::Line* b = nullptr;
  drawcore::Line* c = nullptr;
};

}  // namespace copy_testing
