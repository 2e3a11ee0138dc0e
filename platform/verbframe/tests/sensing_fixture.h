// A fresh session with one document shown in a 400 x 300 pixel view at 0.25 model units
// per pixel (so the default tolerance zone of 4 pixels is 1 model unit), and helpers that
// place lines and circles in the document.
#pragma once

#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/view.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "win/host.h"

namespace verbframe_testing {

class SensingFixture : public ::testing::Test {
 protected:
  static constexpr double kScale = 0.25;  // model units per pixel

  void SetUp() override {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
    view = drawcore::View::Create(document, 400, 300, kScale, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    view->Close();
    view->Release();
    drawcore::Application::Reset();
  }

  IUnknown* View() const { return view->Identity(); }
  IUnknown* Document() const { return document->Identity(); }

  // A free line (one reference for the caller), as a command's temporary element.
  static drawcore::Line* FreeLine(double x0, double y0, double x1, double y1) {
    G2dLine record{};
    tagGPosition2d a{x0, y0}, b{x1, y1};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    EXPECT_EQ(status, 0);
    return drawcore::Line::Create(record);
  }
  // A line of the document (no reference for the caller).
  drawcore::Line* PlaceLine(double x0, double y0, double x1, double y1) {
    drawcore::Line* line = FreeLine(x0, y0, x1, y1);
    EXPECT_EQ(document->AddMember(document->Root(), line), S_OK);
    line->Release();
    return line;
  }
  drawcore::Circle* PlaceCircle(double cx, double cy, double r) {
    G2dEllipse record{};
    tagGPosition2d centre{cx, cy};
    int status = 0;
    G2dEllipseFromCenterAxes(&centre, 2 * r, 2 * r, 0.0, &record, &status);
    EXPECT_EQ(status, 0);
    drawcore::Circle* circle = drawcore::Circle::Create(record);
    EXPECT_EQ(document->AddMember(document->Root(), circle), S_OK);
    circle->Release();
    return circle;
  }
  // The device point of a model point.
  POINT Device(double x, double y) const { return view->Transform().ModelToDevice(x, y); }

  drawcore::Document* document = nullptr;
  drawcore::View* view = nullptr;
};

}  // namespace verbframe_testing
