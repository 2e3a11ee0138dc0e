/*
 * Checks the JSON that DisplayJson gives for a view: its cursor, ribbon buttons, dynamics,
 * highlights and entries registered by others. Each test changes some display state through the
 * real classes and dumps again, so the expectations follow the state from step to step. Highlights
 * are put in inner blocks, because their destruction must take them out of the dump. The fixture
 * adds a library with a cursor, and a command that hands out that library as its resources.
 */
#include "verbframe/displaydump.h"

#include <gtest/gtest.h>

#include "commandfixture.h"
#include "control/vexbutton.h"
#include "drawcore/elements/line.h"
#include "planar/lines.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexsegmentedhighlight.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"

namespace verbframe_testing {
namespace {

constexpr UINT kCursor = 1021;

// A command whose resources are the fixture's library.
class CursorCommand : public VexMsgTarget {
 public:
  HINSTANCE resources = nullptr;
  // Answers 1 with a library and 0 without one; the output is written in both cases, so it is null
  // when the answer is 0.
  int GetResourceHandle(HINSTANCE* out) override {
    *out = resources;
    return resources ? 1 : 0;
  }
};

// Extends the command session with a second library and a command that uses it. The ribbon test
// still takes its dialog from the fixture's own library.
class verbframe_DisplayDump : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // A library with one cursor besides the fixture's texts and ribbon.
    resfile::ResourceTable table = *win::ResourcesOf(resources);
    resfile::Image cursor;
    cursor.kind = "cursor";
    cursor.name = std::to_wstring(kCursor);
    cursor.width = cursor.height = 1;
    // One pixel value, matching the width and height of 1.
    cursor.pixels = {0xFF000000};
    table.cursors[cursor.name] = cursor;
    std::string error;
    // Saved under a name of its own beside test.drx, which is already loaded.
    ASSERT_TRUE(resfile::WriteLibrary(table, folder / "cursors.drx", error)) << error;
    command = new CursorCommand;
    command->resources = LoadLibrary(L"cursors.drx");
    ASSERT_NE(command->resources, nullptr);
  }
  void TearDown() override {
    // Released before the base fixture resets the host and removes the folder its library came
    // from.
    command->ExternalRelease();
    CommandFixture::TearDown();
  }
  // Makes a new dump on each call, so a result never reflects an earlier state.
  nlohmann::json Display() { return verbframe::DisplayJson(view->Identity()); }

  CursorCommand* command = nullptr;
};

TEST_F(verbframe_DisplayDump, TheCursorIsTheResourceIdACommandSetLastOrTheSystemCursorsName) {
  // Null until a cursor has been set.
  EXPECT_TRUE(Display()["cursor"].is_null());
  ASSERT_EQ(command->SetCustomCursor(kCursor), S_OK);
  EXPECT_EQ(Display()["cursor"], kCursor);
  EXPECT_EQ(command->SetCustomCursor(4711), E_INVALIDARG) << "no such cursor";
  EXPECT_EQ(Display()["cursor"], kCursor) << "a refused cursor changes nothing";
  // A system cursor has no resource id in a command's library, so the dump changes from a number
  // to a name.
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(Display()["cursor"], "wait");
}

TEST_F(verbframe_DisplayDump, RibbonButtonsShowTheirCheckAndPressedState) {
  auto* ribbon = new VexRibbon(document->Identity(), command, kRibbonId, resources, nullptr);
  // The ribbon must be awake for its buttons to appear in the dump, as the check after Sleep
  // shows.
  ribbon->WakeUp(0);
  VexButton button;
  // Attaches the local button object to the ribbon's existing control, which is then dumped under
  // its id, "1040".
  ASSERT_TRUE(button.SubclassDlgItem(kApplyButton, ribbon));
  button.SetButtonStyle(VexButton::kCheck | VexButton::kPressed);
  button.SetCheck(BST_CHECKED);
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(Display()["buttons"]["1040"], (nlohmann::json{{"checked", true}, {"pressed", true}}));

  // The style is replaced as a whole: leaving out kPressed releases the button, while the check is
  // kept apart from it.
  button.SetButtonStyle(VexButton::kCheck);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetCheck(), BST_CHECKED) << "releasing keeps the check";
  EXPECT_EQ(Display()["buttons"]["1040"], (nlohmann::json{{"checked", true}, {"pressed", false}}));
  EXPECT_FALSE(Display()["buttons"].contains("1008")) << "an edit field is no button";

  ribbon->Sleep(0);
  EXPECT_TRUE(Display()["buttons"].empty()) << "only the awake ribbons count";
  // Detached while the ribbon is still held, so the local object is no longer tied to the control
  // when the ribbon is released.
  button.UnsubclassWindow();
  ribbon->ExternalRelease();
}

TEST_F(verbframe_DisplayDump, DynamicsListTheirCurvesAndOtherLibrariesAddEntries) {
  VexDisplayGType2d dynamics;
  tagGCurve2d line{};
  ASSERT_EQ(dynamics.DisplayElement(view->Identity(), 1, line, G2D_KIND_LINE, 0, 1, 0), S_OK);
  // The outer array has one entry for this dynamics object, and the inner one lists the kinds of
  // its curves, here a single line.
  EXPECT_EQ(Display()["dynamics"], nlohmann::json::array({nlohmann::json::array({G2D_KIND_LINE})}));
  dynamics.ClearElements(view->Identity(), 1);
  EXPECT_TRUE(Display()["dynamics"].empty());

  int asked = 0;
  // The callback holds a reference to the local counter, so it must not outlive this test; the
  // registration under the same name below replaces it.
  verbframe::RegisterDisplayEntry("testEntry", [&] { return ++asked; });
  EXPECT_EQ(Display()["testEntry"], 1);
  EXPECT_EQ(Display()["testEntry"], 2) << "asked at every dump";
  verbframe::RegisterDisplayEntry("testEntry", [] { return nlohmann::json("replaced"); });
  EXPECT_EQ(Display()["testEntry"], "replaced");
  // A null callback removes the entry, which also keeps it out of later dumps in this process.
  verbframe::RegisterDisplayEntry("testEntry", nullptr);
  EXPECT_FALSE(Display().contains("testEntry"));
}

TEST_F(verbframe_DisplayDump, HighlightsListTheElementsTheyShowHighlightedOrSelected) {
  drawcore::Line* a = PlaceLine(0, 0, 10, 0);
  drawcore::Line* b = PlaceLine(0, 5, 10, 5);
  EXPECT_TRUE(Display()["highlights"].empty());
  {
    VexHiliteElement hilite;
    VexSelectedElement selected;
    ASSERT_EQ(hilite.AttachView(view->Identity(), 0), S_OK);
    ASSERT_EQ(selected.AttachView(view->Identity(), 0), S_OK);
    // Elements and members end up in the same list, so the first highlight shows both a and b. The
    // second shows b as well: one element may appear under two looks.
    hilite.AddElement(a->Identity(), 1);
    hilite.AddMember(b->Identity(), 1);
    selected.AddElement(b->Identity(), 1);
    EXPECT_EQ(Display()["highlights"],
              (nlohmann::json{{{"elements", {a->Id(), b->Id()}}, {"look", "highlighted"}},
                              {{"elements", {b->Id()}}, {"look", "selected"}}}));
    EXPECT_EQ(Display()["dynamics"].size(), 2u) << "both drawn over the drawing";
    selected.Clear(1);
    EXPECT_EQ(Display()["highlights"].size(), 1u) << "a cleared highlight shows nothing";
    // The highlights belong to the view they were attached to; a dump for a null view lists none
    // of them.
    EXPECT_TRUE(verbframe::DisplayJson(nullptr)["highlights"].empty()) << "another view shows none";
  }
  EXPECT_TRUE(Display()["highlights"].empty()) << "gone with the highlight";
}

TEST_F(verbframe_DisplayDump, SegmentedHighlightsNameTheElementAndWhatOfItIsShown) {
  drawcore::Line* wall = PlaceLine(0, 0, 20, 0);
  drawcore::Line* post = PlaceLine(10, -5, 10, 5);
  IVexGraphic* cutter = nullptr;
  ASSERT_EQ(post->Identity()->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(&cutter)), S_OK);
  IVexTrimmable* trimmable = nullptr;
  ASSERT_EQ(wall->Identity()->QueryInterface(IID_IVexTrimmable, reinterpret_cast<void**>(&trimmable)), S_OK);
  // The post crosses the wall at (10, 0). The pick at (5, 0) lies on the wall to the left of that
  // crossing, so it singles out one side.
  tagGPosition2d pick{5, 0};
  void* piece = nullptr;
  ASSERT_EQ(trimmable->FindPiece(1, &cutter, &pick, &piece), S_OK);
  {
    VexSegmentedHighlight highlight;
    ASSERT_EQ(highlight.SetDisplayMode(0), S_OK);
    ASSERT_EQ(highlight.Attach(view->Identity(), 0), S_OK);
    ASSERT_EQ(highlight.Add(wall->Identity(), piece), S_OK);
    EXPECT_EQ(Display()["segmentedHighlights"],
              (nlohmann::json{{{"mode", 0}, {"shown", {{{"element", wall->Id()}, {"what", "piece"}}}}}}));
    EXPECT_EQ(Display()["dynamics"], nlohmann::json::array({nlohmann::json::array({G2D_KIND_LINE})}));
    highlight.RemoveAll();
    EXPECT_TRUE(Display()["segmentedHighlights"].empty());
    // Added again after RemoveAll, so that the end of the block has something to take out of the
    // dump.
    highlight.Add(wall->Identity(), piece);
  }
  EXPECT_TRUE(Display()["segmentedHighlights"].empty()) << "gone with the highlight";
  // The piece is freed through the interface that made it, after the highlight that showed it is
  // gone and before that interface is released.
  trimmable->FreePiece(&piece);
  trimmable->Release();
  cutter->Release();
}

}  // namespace
}  // namespace verbframe_testing
