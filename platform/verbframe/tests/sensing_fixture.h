// A fresh session with one document shown in a 400 x 300 pixel view at 0.25 model units
// per pixel (so the default tolerance zone of 4 pixels is 1 model unit), and helpers that
// place lines and circles in the document.
#pragma once

#include <gtest/gtest.h>

#include "documentviewfixture.h"
#include "drawcore/elements/circle.h"
#include "planar/ellipses.h"
#include "win/host.h"

namespace verbframe_testing {

class SensingFixture : public DocumentViewFixture {
 protected:
  static constexpr double kScale = 0.25;  // model units per pixel

  SensingFixture() : DocumentViewFixture(kScale) {}
  void SetUp() override {
    win::Host::Reset({});
    OpenView();
  }

  IUnknown* View() const { return view->Identity(); }
  IUnknown* Document() const { return document->Identity(); }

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
};

}  // namespace verbframe_testing
