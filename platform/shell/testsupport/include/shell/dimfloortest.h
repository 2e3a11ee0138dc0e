// The base of the tests that drive a drawing through a variable: a floor line and its length
// dimension placed as the user places them, and a line's length to read what the variable did.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "drawcore/elements/line.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace shell::testing {

class DimensionedFloorTest : public SessionTest {
 protected:
  // Draws the floor from (10, 10) to (40, 10), then dimensions it with the smart dimension
  // picked at its middle and dropped below it.
  void PlaceDimensionedFloor() {
    StartCommand("Line_Command");
    Click(10, 10);
    Click(40, 10);
    session->Key(VK_ESCAPE);
    floor = dynamic_cast<drawcore::Line*>(Doc()->Elements().back());
    ASSERT_NE(floor, nullptr);
    StartCommand("Dim_Smart_Command");
    Move(25, 10);
    Click(25, 10);
    Move(25, 4);
    Click(25, 4);
    session->Key(VK_ESCAPE);
  }
  static double Length(drawcore::Line* line) {
    double x0, y0, x1, y1;
    line->GetStartPoint(&x0, &y0);
    line->GetEndPoint(&x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
  }

  drawcore::Line* floor = nullptr;  // the document's, placed by PlaceDimensionedFloor
};

}  // namespace shell::testing
