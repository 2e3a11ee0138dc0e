/*
 * Follows one display of document elements through adding, erasing, clearing and destruction.
 * After the changes the test compares the JSON dump, the SVG picture and the render timer's list
 * of shown displays, which have to agree. Elements may be added before a view is attached, and
 * they appear once it is.
 */
#include "verbframe/vexdisplayelement.h"

#include <gtest/gtest.h>

#include "commandfixture.h"
#include "drawcore/elements/line.h"
#include "render/timer.h"
#include "verbframe/displaydump.h"

namespace verbframe_testing {
namespace {

class verbframe_DisplayElement : public CommandFixture {
 protected:
  // Builds the dump anew on each call, so every check sees the current state.
  nlohmann::json Shown() { return verbframe::DisplayJson(view->Identity())["displayedElements"]; }
  std::string Picture() { return VexDisplayElement::SvgOfShown(view->Identity()); }
};

TEST_F(verbframe_DisplayElement, ShowsItsElementsOnceInTheDumpThePictureAndToTheTimerUntilCleared) {
  drawcore::Line* a = PlaceLine(0, 0, 10, 0);
  drawcore::Line* b = PlaceLine(0, 5, 10, 5);
  EXPECT_TRUE(Shown().empty());
  {
    VexDisplayElement display;
    EXPECT_EQ(display.AddElement(a->Identity(), 1), S_OK) << "no view yet: kept for later";
    ASSERT_EQ(display.AttachView(view->Identity(), 1), S_OK);
    ASSERT_EQ(display.AddElement(b->Identity(), 0), S_OK);
    ASSERT_EQ(display.AddElement(a->Identity(), 1), S_OK);
    // One display entry with its elements in the order added; adding a second time does not repeat
    // it. The extra parentheses stop the macro from splitting at the commas inside the braces.
    EXPECT_EQ(Shown(), (nlohmann::json{{{"drew", 1}, {"elements", {a->Id(), b->Id()}}}}));
    EXPECT_EQ(render::ShownDynamicsDisplays(), std::vector<int>{display.DisplayId()});
    EXPECT_NE(Picture().find(a->SvgShape("stroke-width=\"1\"")), std::string::npos);
    EXPECT_TRUE(VexDisplayElement::SvgOfShown(nullptr).empty()) << "another view shows none";

    EXPECT_EQ(display.EraseElement(a->Identity(), 1), S_OK);
    // Erasing an element that is no longer there is not an error, only S_FALSE.
    EXPECT_EQ(display.EraseElement(a->Identity(), 1), S_FALSE);
    EXPECT_EQ(Shown()[0]["elements"], nlohmann::json::array({b->Id()}));
    EXPECT_EQ(Picture().find(a->SvgShape("stroke-width=\"1\"")), std::string::npos);
    ASSERT_EQ(display.Clear(1), S_OK);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Picture().empty());
    EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
    EXPECT_EQ(display.AddElement(nullptr, 1), E_POINTER);
    EXPECT_EQ(display.AttachView(nullptr, 1), E_POINTER);
    // Gives the display an element again, so the checks after the block depend on its destructor.
    display.AddElement(b->Identity(), 1);
  }
  EXPECT_TRUE(Shown().empty()) << "gone with the display";
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
}

}  // namespace
}  // namespace verbframe_testing
