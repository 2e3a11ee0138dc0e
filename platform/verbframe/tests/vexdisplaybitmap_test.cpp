#include <gtest/gtest.h>

#include "commandfixture.h"
#include "verbframe/displaydump.h"
#include "verbframe/vexdisplaybitmap.h"
#include "win/api.h"

namespace verbframe_testing {
namespace {

class verbframe_DisplayBitmap : public CommandFixture {};

TEST_F(verbframe_DisplayBitmap, BitmapsShowAtTheirPointsUntilClearedAndTheDumpNamesThem) {
  HBITMAP mark = LoadBitmap(resources, L"MARK");
  ASSERT_NE(mark, nullptr);
  VexDisplayBitmap marks;
  const HBITMAP bitmaps[2]{mark, mark};
  const POINT points[2]{{10, 20}, {30, 40}};
  const int justifications[2]{5, 5};
  ASSERT_EQ(marks.DisplayBitmaps(view->Identity(), 1, bitmaps, points, 2, nullptr, nullptr, nullptr, justifications,
                                 nullptr, nullptr, nullptr),
            S_OK);
  auto shown = VexDisplayBitmap::ShownIn(view->Identity());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].name, L"MARK");
  EXPECT_EQ(shown[1].at.x, 30);
  EXPECT_EQ(shown[1].justification, 5);
  nlohmann::json display = verbframe::DisplayJson(view->Identity());
  ASSERT_EQ(display["bitmaps"].size(), 2u) << display.dump();
  EXPECT_EQ(display["bitmaps"][0]["name"], "MARK");
  EXPECT_EQ(display["bitmaps"][0]["y"], 20);

  marks.ClearElements(view->Identity(), 1);
  EXPECT_TRUE(VexDisplayBitmap::ShownIn(view->Identity()).empty());
  DeleteObject(mark);
}

TEST_F(verbframe_DisplayBitmap, ADeletedBitmapIsReportedAndShownNot) {
  HBITMAP kept = LoadBitmap(resources, L"MARK");
  HBITMAP deleted = LoadBitmap(resources, L"MARK");
  ASSERT_TRUE(DeleteObject(deleted));
  const size_t errors = win::Host::Current().Events().OfType("error").size();
  VexDisplayBitmap marks;
  const HBITMAP bitmaps[2]{deleted, kept};
  const POINT points[2]{{1, 1}, {2, 2}};
  EXPECT_EQ(marks.DisplayBitmaps(view->Identity(), 1, bitmaps, points, 2, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
            static_cast<HRESULT>(0x80070006L));
  EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors + 1);
  ASSERT_EQ(VexDisplayBitmap::ShownIn(view->Identity()).size(), 1u) << "only the bitmap that exists";
  DeleteObject(kept);
}

}  // namespace
}  // namespace verbframe_testing
