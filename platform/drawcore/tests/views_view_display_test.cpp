// The display side of a 2D view: device-rectangle redraws, device-to-model points, the
// viewport's model-to-device matrix and tolerance factors, and what hosts the view.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/views/view.h"
#include "numerics/numerics.h"

namespace drawcore {
namespace {

class DrawcoreViewDisplay : public testing::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    view = View::Create(document, 400, 300, 0.5, 10.0, 20.0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->QueryInterface(IID_IVexViewDisplay, display.put_void()), S_OK);
  }
  // The interface reference goes first, because the last Release is expected to return 0 and a
  // reference still held on the view would keep it above that. A test that leaks a reference to
  // the view therefore fails here, not in its own body.
  void TearDown() override {
    display.reset();
    view->Close();
    EXPECT_EQ(view->Release(), 0u);
    CoreFixture::TearDown();
  }
  // Uses EXPECT because gtest's ASSERT macros need a function returning void. On failure the
  // result is empty, so callers check it before use.
  com::Ref<IVexViewport> Viewport() {
    com::Ref<IUnknown> context;
    EXPECT_EQ(display->GetContext(kVexContextViewport, context.put()), S_OK);
    com::Ref<IVexViewport> viewport;
    if (context) EXPECT_EQ(context->QueryInterface(IID_IVexViewport, viewport.put_void()), S_OK);
    return viewport;
  }
  View* view = nullptr;
  com::Ref<IVexViewDisplay> display;
};

TEST_F(DrawcoreViewDisplay, TheViewportMatrixMapsModelPointsAsTheViewDoes) {
  com::Ref<IVexViewport> viewport = Viewport();
  ASSERT_TRUE(viewport);
  tagGMatrix4 matrix{};
  ASSERT_EQ(viewport->GetMatrix(kVexModelToDevice, 0, matrix.m), S_OK);
  const tagGPosition points[] = {{10, 20, 0}, {60, 145, 0}, {-3.25, 99.5, 0}, {210, 170, 0}};
  for (const tagGPosition& point : points) {
    // The matrix may give fractions where the view gives whole pixels, hence the tolerance of half
    // a pixel. Point (-3.25, 99.5) maps to x = (-3.25 - 10) / 0.5 = -26.5, exactly between two
    // pixels, and y = 300 - (99.5 - 20) / 0.5 = 141.
    const tagGPosition device = NumPositionTransform4(point, matrix);
    const POINT expected = view->Transform().ModelToDevice(point.x, point.y);
    EXPECT_NEAR(device.x, expected.x, 0.5) << point.x;
    EXPECT_NEAR(device.y, expected.y, 0.5) << point.y;
  }
  EXPECT_EQ(viewport->GetMatrix(2, 0, matrix.m), E_INVALIDARG);

  double f1 = 0, f2 = 0, f3 = 0;
  // The factors are pixels per model unit, the inverse of the view's scale, for x and y; the third
  // stays 1.
  ASSERT_EQ(viewport->GetToleranceFactors(&f1, &f2, &f3), S_OK);
  EXPECT_DOUBLE_EQ(f1, 2.0);  // 0.5 model units per pixel
  EXPECT_DOUBLE_EQ(f2, 2.0);
  EXPECT_DOUBLE_EQ(f3, 1.0);

  com::Ref<IUnknown> other;
  EXPECT_EQ(display->GetContext(2, other.put()), E_INVALIDARG);
  EXPECT_FALSE(other);
}

TEST_F(DrawcoreViewDisplay, RedrawsADeviceRectangleOrTheWholeViewAndCountsEach) {
  const RECT rect{40, 50, 120, 90};
  ASSERT_EQ(display->Redraw(&rect, 0), S_OK);
  EXPECT_EQ(view->RedrawCount(), 1);
  ASSERT_TRUE(view->LastRedrawRect().has_value());
  EXPECT_EQ(view->LastRedrawRect()->left, 40);
  EXPECT_EQ(view->LastRedrawRect()->bottom, 90);
  ASSERT_TRUE(view->LastRedrawRange().has_value());
  // The y axis flips, so the rectangle's top edge, 50, gives the range's maxY and its bottom edge
  // would give minY.
  EXPECT_DOUBLE_EQ(view->LastRedrawRange()->minX, 30.0);   // 10 + 40 * 0.5
  EXPECT_DOUBLE_EQ(view->LastRedrawRange()->maxY, 145.0);  // 20 + (300 - 50) * 0.5
  RECT invalid{};
  ASSERT_TRUE(win::GetInvalidRect(view->Window(), &invalid));
  EXPECT_EQ(invalid.right, 120);

  // A null rectangle means the whole view: it is counted like the other, but both records are
  // emptied so that the earlier rectangle is not taken for the latest one.
  ASSERT_EQ(display->Redraw(nullptr, 0), S_OK);
  EXPECT_EQ(view->RedrawCount(), 2);
  EXPECT_FALSE(view->LastRedrawRect().has_value());
  EXPECT_FALSE(view->LastRedrawRange().has_value());
}

TEST_F(DrawcoreViewDisplay, ConvertsDevicePointsToModelPoints) {
  const POINT device[] = {{0, 300}, {100, 50}, {-20, 400}};
  // The nines show that every coordinate is written, z included, which must become 0. The third
  // device point lies outside the window and is converted all the same: x = 10 - 20 * 0.5 = 0 and
  // y = 20 + (300 - 400) * 0.5 = -30.
  tagGPosition model[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  ASSERT_EQ(display->DeviceToModel(3, device, model), S_OK);
  EXPECT_DOUBLE_EQ(model[0].x, 10.0);
  EXPECT_DOUBLE_EQ(model[0].y, 20.0);
  EXPECT_DOUBLE_EQ(model[1].x, 60.0);
  EXPECT_DOUBLE_EQ(model[1].y, 145.0);
  EXPECT_DOUBLE_EQ(model[2].x, 0.0);
  EXPECT_DOUBLE_EQ(model[2].y, -30.0);
  EXPECT_DOUBLE_EQ(model[2].z, 0.0);
  EXPECT_EQ(display->DeviceToModel(1, nullptr, model), E_POINTER);
  EXPECT_EQ(display->DeviceToModel(-1, device, model), E_INVALIDARG);
}

TEST_F(DrawcoreViewDisplay, IsHostedInAPlainWindowAndGivesItsDocumentSide) {
  LONG kind = 0;
  com::Ref<IUnknown> frame;
  ASSERT_EQ(view->GetHostFrame(&kind, frame.put()), S_OK);
  EXPECT_EQ(kind, kVexHostedInWindow);
  EXPECT_FALSE(frame);
  // The frame is optional: a caller that wants only the kind may pass null.
  EXPECT_EQ(view->GetHostFrame(&kind, nullptr), S_OK);

  com::Ref<IUnknown> side;
  ASSERT_EQ(view->GetDocumentSide(side.put()), S_OK);
  com::Ref<IVexViewDocument> asked;
  EXPECT_EQ(side->QueryInterface(IID_IVexViewDocument, asked.put_void()), S_OK);
  // A closed view no longer gives a document side. TearDown calls Close again, so Close has to
  // accept a second call.
  view->Close();
  EXPECT_EQ(view->GetDocumentSide(side.put()), E_FAIL);
}

}  // namespace
}  // namespace drawcore
