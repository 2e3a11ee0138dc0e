// Tests over one open view: a 400 x 300 view, by default at 0.5 model units per pixel with
// (10, 20) at its bottom-left corner, on a new document of a fresh application; closed and
// released at the end.
#pragma once

#include <gtest/gtest.h>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/view.h"
#include "win/host.h"

namespace drawcore {

class OpenViewTest : public ::testing::Test {
 protected:
  OpenViewTest() = default;
  OpenViewTest(double scale, double left, double bottom) : scale_(scale), left_(left), bottom_(bottom) {}

  void SetUp() override {
    win::Host::Reset({});
    Application::Reset();
    document = Application::Get().NewDocument(L"Draft1");
    view = View::Create(document, 400, 300, scale_, left_, bottom_);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) {
      view->Close();
      EXPECT_EQ(view->Release(), 0u);
    }
    Application::Reset();
  }

  Document* document = nullptr;
  View* view = nullptr;

 private:
  double scale_ = 0.5, left_ = 10.0, bottom_ = 20.0;
};

}  // namespace drawcore
