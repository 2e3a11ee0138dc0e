// The drawing the tests of variables and their tables start from: a floor line drawn with the
// line command from (10, 10) to (40, 10) and its length dimension placed below it with the
// smart dimension command, as the user places them; a formula then drives the floor through
// the dimension. Base is the module's own session fixture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace shell::testing {

template <class Base = SessionTest>
class DimensionedFloorTest : public Base {
 protected:
  void PlaceDimensionedFloor() {
    this->StartCommand("Line_Command");
    this->Click(10, 10);
    this->Click(40, 10);
    this->session->Key(VK_ESCAPE);
    floor = dynamic_cast<drawcore::Line*>(this->Doc()->Elements().back());
    ASSERT_NE(floor, nullptr);
    this->StartCommand("Dim_Smart_Command");
    this->Move(25, 10);
    this->Click(25, 10);
    this->Move(25, 4);
    this->Click(25, 4);
    this->session->Key(VK_ESCAPE);
  }
  static double Length(drawcore::Line* line) {
    double x0, y0, x1, y1;
    line->GetStartPoint(&x0, &y0);
    line->GetEndPoint(&x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
  }
  double FloorLength() const { return Length(floor); }

  drawcore::Line* floor = nullptr;  // the document holds it
};

}  // namespace shell::testing
