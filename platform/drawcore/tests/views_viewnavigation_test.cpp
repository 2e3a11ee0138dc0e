/*
 * Drives an open view through its COM interfaces and checks the outcome mostly on the view's own
 * transform, which those interfaces and the tests share. The fixture opens the view through its
 * base class and holds the navigation interface for the length of each test. The first three tests
 * cover scaling, panning, zooming to a rectangle, fitting and the history of remembered views; the
 * last two cover the transform terms handed to a preview and the grid settings. Expected values
 * follow from the starting scale and origin, so a test that moves the view more than once sets it
 * back or allows for the change.
 */
#include "drawcore/views/viewnavigation.h"

#include <gtest/gtest.h>

#include "com/ref.h"
#include "core_segment.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/view.h"
#include "views_openview.h"
#include "win/windows.h"

namespace drawcore {
namespace {

// A 400 x 300 view at 0.5 model units per pixel with (10, 20) at its bottom-left corner.
class DrawcoreViewNavigation : public OpenViewTest {
 protected:
  void SetUp() override {
    // A fatal failure inside the base SetUp only returns from that function; the macro ends this
    // one too, before view is used.
    ASSERT_NO_FATAL_FAILURE(OpenViewTest::SetUp());
    manip = COM_QUERY_AS(IVexViewManip2, view->Identity());
    ASSERT_TRUE(manip);
  }
  void TearDown() override {
    // Dropped first, so that the fixture holds no reference to the view while the base class tears
    // down.
    manip = nullptr;
    OpenViewTest::TearDown();
  }
  // The model point under a device pixel.
  std::pair<double, double> ModelAt(double px, double py) const {
    double x = 0, y = 0;
    view->Transform().DeviceToModel(px, py, &x, &y);
    return {x, y};
  }
  double Scale() const { return view->Transform().Scale(); }

  com::Ref<IVexViewManip2> manip;
};

TEST_F(DrawcoreViewNavigation, ScalesAboutAPixelAndPansWithThePointer) {
  const auto before = ModelAt(100, 50);
  // Pixel column 100 shows x = 10 + 100 * 0.5 = 60. At 0.25 the left edge has to move to 60 - 100
  // * 0.25 = 35 for that to hold.
  ASSERT_EQ(manip->SetScaleAbout(0.25, 100, 50), S_OK);
  EXPECT_EQ(Scale(), 0.25);
  EXPECT_EQ(ModelAt(100, 50), before) << "the point under the pixel stays";
  const auto under = ModelAt(200, 100);
  // Device y grows downwards, so -10 moves the drawing up: what was at (200, 100) is then at (230,
  // 90).
  ASSERT_EQ(manip->Pan(30, -10), S_OK);
  EXPECT_EQ(ModelAt(230, 90), under) << "the drawing follows the pointer";
  double scale = 0;
  ASSERT_EQ(manip->GetScale(&scale), S_OK);
  EXPECT_EQ(scale, 0.25);
  // Zero, a value too small, one too large and infinity are refused, and the scale in force stays.
  for (double refused : {0.0, 1e-7, 2e6, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(manip->SetScaleAbout(refused, 0, 0), E_INVALIDARG) << refused;
    EXPECT_EQ(Scale(), 0.25);
  }
}

// Zoom to a pixel rectangle: its centre to the window's centre, the smaller ratio.
TEST_F(DrawcoreViewNavigation, ZoomsToAPixelRectangle) {
  struct Case {
    LONG x1, y1, x2, y2;
    double scale;  // from 0.5
  };
  // The window is 400 x 300. In the first case the ratios are 400 / 40 = 10 and 300 / 40 = 7.5;
  // the smaller keeps the whole rectangle in sight.
  const Case cases[] = {
      {100, 100, 140, 140, 0.5 / (300.0 / 40)},  // the height's ratio is the smaller
      {100, 100, 300, 110, 0.5 / 2},             // the width's
      {100, 100, 100, 160, 0.5 / 5},             // zero width: the height alone
      {50, 80, 250, 80, 0.5 / 2},                // zero height: the width alone
  };
  for (const Case& c : cases) {
    // Each zoom changes the transform, and the expected scales count from 0.5, so every case
    // starts afresh.
    view->Transform().SetScale(0.5);
    view->Transform().SetOrigin(10, 20);
    const auto centre = ModelAt((c.x1 + c.x2) / 2.0, (c.y1 + c.y2) / 2.0);
    ASSERT_EQ(manip->ZoomToRect(c.x1, c.y1, c.x2, c.y2), S_OK);
    EXPECT_DOUBLE_EQ(Scale(), c.scale);
    const auto shown = ModelAt(200, 150);
    EXPECT_NEAR(shown.first, centre.first, 1e-9);
    EXPECT_NEAR(shown.second, centre.second, 1e-9);
  }
  EXPECT_EQ(manip->ZoomToRect(5, 5, 5, 5), S_FALSE) << "both zero: nothing";
}

TEST_F(DrawcoreViewNavigation, FitsTheContainerWithAMarginAndRemembersTenViews) {
  EXPECT_EQ(manip->Fit(), S_FALSE) << "an empty container";
  testing::Segment* segment = testing::Segment::Make(0, 0, 100, 0);
  ASSERT_EQ(document->AddMember(document->Root(), segment), S_OK);
  segment->Release();
  testing::Segment* other = testing::Segment::Make(0, 0, 0, 40);
  ASSERT_EQ(document->AddMember(document->Root(), other), S_OK);
  other->Release();
  // Remembered by hand before Fit. The second PreviousView below finds nothing, so Fit must add no
  // entry of its own.
  ASSERT_EQ(manip->RememberView(), S_OK);
  ASSERT_EQ(manip->Fit(), S_OK);
  // The two segments span 100 x 40. With the margin the width needs 102.5 / 400 = 0.256 units a
  // pixel and the height only 41 / 300 = 0.137, so the width decides.
  EXPECT_DOUBLE_EQ(Scale(), 102.5 / 400) << "the width with 1.25 % on each side";
  const auto centre = ModelAt(200, 150);
  EXPECT_NEAR(centre.first, 50, 1e-9);
  EXPECT_NEAR(centre.second, 20, 1e-9);
  ASSERT_EQ(manip->PreviousView(), S_OK);
  EXPECT_EQ(Scale(), 0.5);
  EXPECT_EQ(view->Transform().OriginX(), 10);
  EXPECT_EQ(manip->PreviousView(), S_FALSE);
  // Scales 1 to 12 are remembered and ten are kept, 3 to 12. Going back ten times therefore ends
  // at 3.
  for (int i = 0; i < 12; ++i) {
    view->Transform().SetScale(1.0 + i);
    manip->RememberView();
  }
  EXPECT_EQ(manip->RememberedViews(), 10);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(manip->PreviousView(), S_OK);
  EXPECT_EQ(Scale(), 3.0) << "the oldest two were forgotten";
}

// The preview's transform terms: window x = px (x + origin x), window y = py (origin y - y).
TEST_F(DrawcoreViewNavigation, AnswersThePreviewTransformOfItsWindow) {
  auto transform = COM_QUERY_AS(IVexViewTransform, view->Identity());
  ASSERT_TRUE(transform);
  // oz starts at 1, so the zero expected below must have been written by GetOrigin.
  double px = 0, py = 0, ox = 0, oy = 0, oz = 1, zoom = 0;
  ASSERT_EQ(transform->GetPixelScale(&px, &py), S_OK);
  ASSERT_EQ(transform->GetOrigin(&ox, &oy, &oz), S_OK);
  ASSERT_EQ(transform->GetZoom(&zoom), S_OK);
  EXPECT_EQ(px, 2.0);
  EXPECT_EQ(zoom, 1.0);
  const POINT device = view->Transform().ModelToDevice(60, 70);
  // For x this is 2 * (60 - 10) = 100 pixels.
  EXPECT_DOUBLE_EQ(px * (zoom * 60 + ox), device.x);
  EXPECT_DOUBLE_EQ(py * (oy - zoom * 70), device.y);
  EXPECT_EQ(oz, 0.0);
  // At 2 pixels a unit, 5 units move the point by 10 pixels, right and up.
  ASSERT_EQ(transform->SetOrigin(ox + 5, oy - 5, 0), S_OK);
  const POINT moved = view->Transform().ModelToDevice(60, 70);
  EXPECT_EQ(moved.x, device.x + 10);
  EXPECT_EQ(moved.y, device.y - 10);
}

TEST_F(DrawcoreViewNavigation, TheGridObjectKeepsItsValuesWithoutAPreferenceStore) {
  auto settings = COM_QUERY_AS(IVexViewSettings, view->Identity());
  ASSERT_TRUE(settings);
  com::Ref<IVexGridSettings> grid;
  ASSERT_EQ(settings->GetGridSettings(IID_IVexGridSettings, grid.put_void()), S_OK);
  // The odd starting values show that the zeros expected below come from the getters.
  SHORT display = 5, snap = 5, e = 0;
  LONG count = 0;
  double spacing = 0;
  grid->GetDisplay(&display);
  grid->GetSnap(&snap);
  grid->GetSettingE(&e);
  grid->GetCount(&count);
  grid->GetSpacing(&spacing);
  EXPECT_EQ(display, 0);
  EXPECT_EQ(snap, 0);
  EXPECT_EQ(e, -1);
  EXPECT_EQ(count, 10);
  EXPECT_DOUBLE_EQ(spacing, 0.0254);
  ASSERT_EQ(grid->SetDisplay(1), S_OK);
  grid->GetDisplay(&display);
  EXPECT_EQ(display, 1) << "answered as set";
  // The grid object and the view's navigation work on the same settings, so a change through one
  // shows in the other.
  EXPECT_TRUE(view->Navigation().Grid().DisplayOn());
  EXPECT_EQ(grid->SetSpacing(0), E_INVALIDARG);
  auto sheetView = COM_QUERY_AS(IVexSheetView, view->Identity());
  EXPECT_TRUE(COM_QUERY_AS(IVexViewSettings, sheetView.get())) << "the sheet view answers it";
}

}  // namespace
}  // namespace drawcore
