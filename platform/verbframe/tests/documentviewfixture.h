// A fresh application with one document shown in a 400 x 300 pixel view at the fixture's
// scale (model units per pixel), and lines placed in the document: what the command and
// sensing tests start from.
#pragma once

#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/view.h"
#include "planar/lines.h"

namespace verbframe_testing {

class DocumentViewFixture : public ::testing::Test {
 protected:
  explicit DocumentViewFixture(double scale) : scale_(scale) {}

  // The application made afresh, its document and the view of it.
  void OpenView() {
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
    view = drawcore::View::Create(document, 400, 300, scale_, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) {
      view->Close();
      view->Release();
    }
    drawcore::Application::Reset();
  }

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

  drawcore::Document* document = nullptr;
  drawcore::View* view = nullptr;

 private:
  double scale_;
};

}  // namespace verbframe_testing
