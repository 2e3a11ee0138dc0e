/*
 * Drives a hover locator through the calls a command makes as the mouse moves, pauses and clicks,
 * and checks what it highlights, counts and answers. A click either returns elements at once or
 * opens a pick list; the list then posts messages to the view, and the tests pass the entry on to
 * the locator by hand. The filter, the interface kinds, the locate size and the method each change
 * which candidates come out or in what order. Relationships come from a process-wide callback that
 * one test installs and removes.
 */
#include <gmock/gmock.h>

#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "sensing_fixture.h"
#include "verbframe/displaydump.h"
#include "verbframe/messages.h"
#include "verbframe/vexhoverlocate2d.h"
#include "win/api.h"

namespace verbframe_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two lines crossing at (20, 20) and a circle apart; the locator set up top-down with a
// radius of 4 pixels.
class verbframe_HoverLocate : public SensingFixture {
 protected:
  void SetUp() override {
    SensingFixture::SetUp();
    low = PlaceLine(0, 20, 40, 20)->Identity();
    high = PlaceLine(20, 0, 20, 40)->Identity();
    // The fixture itself is the context handed back to RefuseListed, so a test changes the filter
    // by setting refused, without another setup.
    ASSERT_EQ(locator.SetupHoverLocate(5, 1, 4, View(), 1, this, RefuseListed), S_OK);
  }
  // Answers 0 to refuse an element and 1 to take it. With refused left null nothing is refused,
  // since no located element is null.
  static int RefuseListed(void* context, IUnknown* element) {
    auto* self = static_cast<verbframe_HoverLocate*>(context);
    return element == self->refused ? 0 : 1;
  }
  // The elements a click answers (pick list shown: none, *shown set).
  std::vector<IUnknown*> Click(double x, double y, int* shown) {
    IUnknown** elements = nullptr;
    LONG count = 0;
    EXPECT_EQ(locator.ClickLocate(View(), Device(x, y), shown, &elements, &count), S_OK);
    // When the pick list opens, elements stays null and count 0, which gives an empty vector;
    // callers tell this from a miss by *shown.
    std::vector<IUnknown*> found(elements, elements + count);
    VexHoverLocate2d::FreeElements(elements, count);
    return found;
  }
  // The messages the pick list posted to the view: (message, entry, key flags).
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted() {
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> posted;
    MSG message{};
    // Only the pick list's own message range is taken, and PM_REMOVE empties it, so a second call
    // returns just what was posted since. Other messages for the window stay queued.
    while (PeekMessage(&message, view->Window(), VexSelectionControlMove, VexSelectionControlClick, PM_REMOVE))
      posted.emplace_back(message.message, message.wParam, message.lParam);
    return posted;
  }

  VexHoverLocate2d locator;
  IUnknown* low = nullptr;
  IUnknown* high = nullptr;
  IUnknown* refused = nullptr;
};

TEST_F(verbframe_HoverLocate, AClickTakesOneElementAndOverSeveralOpensThePickListInLocateOrder) {
  int shown = -1;
  EXPECT_THAT(Click(5, 20, &shown), ElementsAre(low));
  EXPECT_EQ(shown, 0);
  EXPECT_THAT(Click(60, 60, &shown), IsEmpty());
  EXPECT_EQ(shown, 0);

  EXPECT_THAT(Click(20, 20, &shown), IsEmpty());
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(locator.IsSelectionControlOpen());
  VexSelectionControl* list = VexSelectionControl::Current();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Candidate(0), high) << "top-down: the later element first";
  EXPECT_EQ(list->Candidate(1), low);
  EXPECT_EQ(SendMessage(list->Window(), LB_GETCOUNT, 0, 0), 2);

  EXPECT_TRUE(list->PointAt(1));
  EXPECT_TRUE(list->Click(1, MK_SHIFT));
  // Two candidates make 0 and 1 the valid entries. Entry 2 is refused and posts nothing, so Posted
  // finds exactly the two messages of the calls before.
  EXPECT_FALSE(list->Click(2, 0));
  EXPECT_THAT(Posted(), ElementsAre(std::make_tuple(VexSelectionControlMove, WPARAM{1}, LPARAM{0}),
                                    std::make_tuple(VexSelectionControlClick, WPARAM{1}, LPARAM{MK_SHIFT})));
  // Nothing dispatches the posted messages here, so the test plays the command's part and passes
  // the entry number to the locator itself.
  ASSERT_EQ(locator.MoveOverSelectionControl(1), S_OK);
  EXPECT_EQ(locator.Highlighted(), low);
  IVexGraphic* chosen = nullptr;
  // A refused entry leaves the pick list open, so the valid click that follows still succeeds.
  // That one closes the list and drops the highlight.
  EXPECT_EQ(locator.ClickOverSelectionControl(5, &chosen), E_INVALIDARG);
  ASSERT_EQ(locator.ClickOverSelectionControl(1, &chosen), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(chosen), low);
  chosen->Release();
  EXPECT_FALSE(locator.IsSelectionControlOpen());
  EXPECT_EQ(VexSelectionControl::Current(), nullptr);
  EXPECT_EQ(locator.Highlighted(), nullptr);
}

TEST_F(verbframe_HoverLocate, TheLocateSizeAndMethodDecideWhatAClickAnswers) {
  int shown = -1;
  ASSERT_EQ(locator.SetLocateSize(2), S_OK);
  // With a locate size of 2 the same click that opened a pick list before now answers both lines
  // directly.
  EXPECT_THAT(Click(20, 20, &shown), ElementsAre(high, low));
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(locator.SetLocateMethod(0), S_OK);
  EXPECT_THAT(Click(20, 20, &shown), ElementsAre(low, high)) << "bottom-up";
  EXPECT_EQ(locator.SetLocateMethod(2), E_INVALIDARG);
  EXPECT_EQ(locator.SetLocateSize(0), E_INVALIDARG);
  EXPECT_EQ(locator.SetupHoverLocate(4, 1, 4, View(), 1, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(verbframe_HoverLocate, TheFilterRefusesWhileHoveringAndElsewhereOnlyWhenAskedTo) {
  refused = high;
  ASSERT_EQ(locator.MoveLocate(View(), Device(20, 20)), S_OK);
  EXPECT_EQ(locator.Highlighted(), low) << "the refused top-most one is passed over";
  int shown = 0;
  EXPECT_THAT(Click(20, 20, &shown), IsEmpty());
  EXPECT_EQ(shown, 1) << "clicks ignore the filter until SetNWLocateFilter(1)";
  // Closes the list the last click opened, so that the next click starts with none. With the
  // filter on, low is the single candidate left and is answered without a list.
  locator.CloseSelectionControl();
  ASSERT_EQ(locator.SetNWLocateFilter(1), S_OK);
  EXPECT_THAT(Click(20, 20, &shown), ElementsAre(low));
  LONG count = -1;
  ASSERT_EQ(locator.PauseLocate(View(), Device(20, 20), &count), S_OK);
  EXPECT_EQ(count, 1);
  // The filter is asked again at each locate, so clearing refused brings the second line back
  // without a new setup: the count goes from 1 to 2.
  refused = nullptr;
  ASSERT_EQ(locator.PauseLocate(View(), Device(20, 20), &count), S_OK);
  EXPECT_EQ(count, 2);

  // Both elements crossing at this point are lines, so asking for circles leaves no candidate.
  ASSERT_EQ(locator.SetInterface(IID_IVexCircle2d), S_OK);
  ASSERT_EQ(locator.PauseLocate(View(), Device(20, 20), &count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(verbframe_HoverLocate, TheHoverHighlightShowsInTheViewUntilCleared) {
  ASSERT_EQ(locator.MoveLocate(View(), Device(5, 20)), S_OK);
  EXPECT_EQ(locator.Highlighted(), low);
  const nlohmann::json shown = verbframe::DisplayJson(View());
  EXPECT_NE(shown.dump().find(std::to_string(drawcore::Element::From(low)->Id())), std::string::npos) << shown.dump();
  // Moving over empty space succeeds and takes the highlight away; it is not reported as a
  // failure.
  ASSERT_EQ(locator.MoveLocate(View(), Device(60, 60)), S_OK);
  EXPECT_EQ(locator.Highlighted(), nullptr);
  ASSERT_EQ(locator.MoveLocate(View(), Device(20, 20)), S_OK);
  EXPECT_EQ(locator.Highlighted(), high) << "the element a click would take first";
  ASSERT_EQ(locator.ClearHighlight(), S_OK);
  EXPECT_EQ(locator.Highlighted(), nullptr);
}

// The relationships at a point are asked for, element by element, only while the kinds the
// locator takes include relationships; what the engine answers joins the candidates above
// the elements.
TEST_F(verbframe_HoverLocate, RelationshipsAreAskedForOnlyWhenTheKindsIncludeThem) {
  std::vector<std::pair<IUnknown*, tagGPosition2d>> asked;
  double reach = 0.0;
  drawcore::SetRelationshipLocator([&](IUnknown* element, const tagGPosition2d& point, double within) {
    asked.emplace_back(element, point);
    reach = within;
    if (element != low) return std::vector<IUnknown*>{};
    // The answer carries a reference for each element in it, so one is added before high is handed
    // out.
    high->AddRef();  // stands in for a relationship of the low line
    return std::vector<IUnknown*>{high};
  });
  // The installed callback captures locals of this test by reference and would outlive them.
  // Removing it in a destructor also covers a failed ASSERT, which returns early; being declared
  // after asked and reach, this object is destroyed before them.
  struct Uninstall {
    ~Uninstall() { drawcore::SetRelationshipLocator(nullptr); }
  } uninstall;
  int shown = -1;
  ASSERT_EQ(locator.SetInterface(IID_IVexLine2d), S_OK);
  EXPECT_THAT(Click(5, 20, &shown), ElementsAre(low));
  EXPECT_TRUE(asked.empty());
  const IID kinds[] = {IID_IVexLine2d, IID_IVexRelationship};
  ASSERT_EQ(locator.SetInterfaceArray(2, kinds), S_OK);
  // Room for two elements makes the click answer both directly instead of opening the pick list.
  ASSERT_EQ(locator.SetLocateSize(2), S_OK);
  EXPECT_THAT(Click(5, 20, &shown), ElementsAre(high, low));
  ASSERT_EQ(asked.size(), 1u);
  // The upright line runs at x = 20, well away from (5, 20), so the callback is asked about low
  // alone. high is in the answer only because the callback returned it.
  EXPECT_EQ(asked[0].first, low);
  // The point went through whole pixels on its way, so it may come back off by up to one pixel,
  // which is kScale model units.
  EXPECT_NEAR(asked[0].second.x, 5, kScale);
  EXPECT_NEAR(asked[0].second.y, 20, kScale);
  EXPECT_DOUBLE_EQ(reach, 4 * kScale) << "the locate radius in model units";
}

}  // namespace
}  // namespace verbframe_testing
