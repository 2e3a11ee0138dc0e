// A fresh session and application with one empty document, real elements placed in it,
// and readers of the engine's call log and of the errors reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/select_set.h"
#include "drawcore/testing/freshapplication.h"
#include "planar/lines.h"
#include "win/host.h"

namespace daxutil_test {

class EngineTest : public drawcore::testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    drawcore::EngineCallLog().clear();
  }

  // A free line with one reference for the caller.
  static drawcore::Line* FreeLine(double x0, double y0, double x1, double y1) {
    tagGPosition2d from{x0, y0}, to{x1, y1};
    G2dLine record{};
    int status = 0;
    G2dLineFromPoints(&record, &from, &to, &status);
    return drawcore::Line::Create(record);
  }
  // A line in front of the document's drawing (the document holds it).
  drawcore::Line* PlaceLine(double x0, double y0, double x1, double y1) { return Place(FreeLine(x0, y0, x1, y1)); }
  drawcore::Circle* PlaceCircle(double cx, double cy, double r) {
    return Place(drawcore::Circle::Create(G2dEllipse{{cx, cy}, {r, 0.0}, {0.0, r}}));
  }
  drawcore::Rectangle* PlaceRectangle(double x, double y, double width, double height, double angle = 0.0) {
    return Place(drawcore::Rectangle::Create(G2dRect{{x, y}, width, height, angle}));
  }
  template <class Kind>
  Kind* Place(Kind* element) {
    EXPECT_EQ(document->AddMember(document->Root(), element), S_OK);
    element->Release();
    return element;
  }

  // Names of the engine functions called since the log was last cleared.
  static std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (const drawcore::EngineCall& call : drawcore::EngineCallLog()) names.push_back(call.name);
    return names;
  }
  static void ClearCalls() { drawcore::EngineCallLog().clear(); }
  static std::vector<win::Event> Errors() { return win::Host::Current().Events().OfType("error"); }

  std::vector<LONG> Order() const {
    std::vector<LONG> ids;
    for (drawcore::Element* element : document->Elements()) ids.push_back(element->Id());
    return ids;
  }

};

}  // namespace daxutil_test
