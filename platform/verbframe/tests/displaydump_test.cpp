#include "verbframe/displaydump.h"

#include <gtest/gtest.h>

#include "commandfixture.h"
#include "control/vexbutton.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"

namespace verbframe_testing {
namespace {

constexpr UINT kCursor = 1021;

// A command whose resources are the fixture's library.
class CursorCommand : public VexMsgTarget {
 public:
  HINSTANCE resources = nullptr;
  int GetResourceHandle(HINSTANCE* out) override {
    *out = resources;
    return resources ? 1 : 0;
  }
};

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
    cursor.pixels = {0xFF000000};
    table.cursors[cursor.name] = cursor;
    std::string error;
    ASSERT_TRUE(resfile::WriteLibrary(table, folder / "cursors.drx", error)) << error;
    command = new CursorCommand;
    command->resources = LoadLibrary(L"cursors.drx");
    ASSERT_NE(command->resources, nullptr);
  }
  void TearDown() override {
    command->ExternalRelease();
    CommandFixture::TearDown();
  }
  nlohmann::json Display() { return verbframe::DisplayJson(view->Identity()); }

  CursorCommand* command = nullptr;
};

TEST_F(verbframe_DisplayDump, TheCursorIsTheResourceIdACommandSetLastOrTheSystemCursorsName) {
  EXPECT_TRUE(Display()["cursor"].is_null());
  ASSERT_EQ(command->SetCustomCursor(kCursor), S_OK);
  EXPECT_EQ(Display()["cursor"], kCursor);
  EXPECT_EQ(command->SetCustomCursor(4711), E_INVALIDARG) << "no such cursor";
  EXPECT_EQ(Display()["cursor"], kCursor) << "a refused cursor changes nothing";
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  EXPECT_EQ(Display()["cursor"], "wait");
}

TEST_F(verbframe_DisplayDump, RibbonButtonsShowTheirCheckAndPressedState) {
  auto* ribbon = new VexRibbon(document->Identity(), command, kRibbonId, resources, nullptr);
  ribbon->WakeUp(0);
  VexButton button;
  ASSERT_TRUE(button.SubclassDlgItem(kApplyButton, ribbon));
  button.SetButtonStyle(VexButton::kCheck | VexButton::kPressed);
  button.SetCheck(BST_CHECKED);
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(Display()["buttons"]["1040"], (nlohmann::json{{"checked", true}, {"pressed", true}}));

  button.SetButtonStyle(VexButton::kCheck);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetCheck(), BST_CHECKED) << "releasing keeps the check";
  EXPECT_EQ(Display()["buttons"]["1040"], (nlohmann::json{{"checked", true}, {"pressed", false}}));
  EXPECT_FALSE(Display()["buttons"].contains("1008")) << "an edit field is no button";

  ribbon->Sleep(0);
  EXPECT_TRUE(Display()["buttons"].empty()) << "only the awake ribbons count";
  button.UnsubclassWindow();
  ribbon->ExternalRelease();
}

TEST_F(verbframe_DisplayDump, DynamicsListTheirCurvesAndOtherLibrariesAddEntries) {
  VexDisplayGType2d dynamics;
  tagGCurve2d line{};
  ASSERT_EQ(dynamics.DisplayElement(view->Identity(), 1, line, G2D_KIND_LINE, 0, 1, 0), S_OK);
  EXPECT_EQ(Display()["dynamics"], nlohmann::json::array({nlohmann::json::array({G2D_KIND_LINE})}));
  dynamics.ClearElements(view->Identity(), 1);
  EXPECT_TRUE(Display()["dynamics"].empty());

  int asked = 0;
  verbframe::RegisterDisplayEntry("testEntry", [&] { return ++asked; });
  EXPECT_EQ(Display()["testEntry"], 1);
  EXPECT_EQ(Display()["testEntry"], 2) << "asked at every dump";
  verbframe::RegisterDisplayEntry("testEntry", [] { return nlohmann::json("replaced"); });
  EXPECT_EQ(Display()["testEntry"], "replaced");
  verbframe::RegisterDisplayEntry("testEntry", nullptr);
  EXPECT_FALSE(Display().contains("testEntry"));
}

}  // namespace
}  // namespace verbframe_testing
