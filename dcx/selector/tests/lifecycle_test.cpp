#include <filesystem>

#include "drawcore/eng.h"
#include "render/timer.h"
#include "verbframe/vexnwselectedelement.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

// Without its resource library the module refuses to load and serves no class.
TEST(selector_ModuleLoad, RefusedWithoutTheResourceLibrary) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "selector_no_resources";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(ModulesFolder() / "selector.dcx", folder / "selector.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    session.RegisterModules();
    EXPECT_TRUE(session.Registered().empty());
    EXPECT_EQ(session.Commands()->SetIdleCommand(CLSID_KalNWArrowCmd2d) == S_OK, false);
  }
  std::filesystem::remove_all(folder);
}

// Another command puts the tool to sleep (its ribbon goes) and its end wakes it again with
// the selection kept.
TEST_F(selector_Module, SleepsWhileAnotherCommandRunsAndWakesAfter) {
  long a = AddLine(100, 100, 300, 100);
  std::string error;
  ASSERT_TRUE(session->Start("KALNWArrow_Command", "", &error)) << error;
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{a});
  session->StopActiveCommand();
  session->Pump();
  EXPECT_TRUE(session->Commands()->IdleRunning());
  EXPECT_EQ(Selected(), Ids{a});
  session->Click(700, 500);
  EXPECT_EQ(Selected(), Ids{});
  EXPECT_NE(Ribbon(), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

// The shared list shows the select set and the range of what it shows after every change;
// the tool's last sleep frees it and leaves nothing of the tool installed or shown.
TEST_F(selector_Module, TheSharedListFollowsTheSelectionUntilTheToolGoes) {
  long a = AddLine(100, 300, 300, 300);
  long b = AddLine(400, 300, 500, 350);
  auto list = [this] { return Dump()["display"]["selectedElementList"]; };
  ASSERT_FALSE(list().is_null()) << "taken at wake-up";
  EXPECT_TRUE(list()["range"].is_null()) << "nothing selected";
  session->Click(200, 300);
  EXPECT_EQ(list()["elements"], nlohmann::json::array({a}));
  EXPECT_EQ(list()["range"], nlohmann::json::array({100.0, 300.0, 300.0, 300.0}));
  session->Click(450, 325, shell::kShift);
  EXPECT_EQ(list()["elements"], nlohmann::json::array({a, b}));
  EXPECT_EQ(list()["range"], nlohmann::json::array({100.0, 300.0, 500.0, 350.0}));
  session->Click(700, 100);
  EXPECT_EQ(list()["elements"], nlohmann::json::array());
  EXPECT_TRUE(list()["range"].is_null());

  session->Click(200, 300);
  ASSERT_FALSE(Dump()["handles"].empty()) << "the line's modify command shows its handles";
  ASSERT_EQ(session->Commands()->SetIdleCommand(GUID_NULL), S_OK);
  EXPECT_TRUE(list().is_null()) << "freed by the last sleep";
  EXPECT_TRUE(Dump()["handles"].empty());
  EXPECT_FALSE(render::TimerCallbackInstalled());
  EXPECT_EQ(Errors(), 0u);
}

// A tool put aside by another command still hears its last sleep when everything stops.
TEST_F(selector_Module, AToolPutAsideFreesTheSharedListWhenAllStop) {
  AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  std::string error;
  ASSERT_TRUE(session->Start("Line_Command", "", &error)) << error;
  ASSERT_FALSE(Dump()["display"]["selectedElementList"].is_null());
  ASSERT_EQ(session->Commands()->StopAll(), S_OK);
  EXPECT_EQ(VerbGetSelectedElementList(), nullptr);
}

// A deactivated view hands the tool no clicks; the ribbon's buttons still reach it.
TEST_F(selector_Module, DeactivatedViewIgnoresClicksButNotTheRibbon) {
  long a = AddLine(100, 100, 300, 100);
  SendToView(1125, 0);
  session->Click(200, 100);
  EXPECT_EQ(Selected(), Ids{});
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_BOTTOMUP, &error)) << error;
  SendToView(1124, 0);
  session->Click(200, 100);
  EXPECT_EQ(Selected(), Ids{a});
}

// The engine's view set change clears the selection.
TEST_F(selector_Module, ViewSetTransitionClearsTheSelection) {
  long a = AddLine(100, 100, 300, 100);
  session->Click(200, 100);
  ASSERT_EQ(Selected(), Ids{a});
  SendToView(RegisterWindowMessage(L"VexViewSetTransition"), 0);
  EXPECT_EQ(Selected(), Ids{});
}

// Each completed change of the selection is recorded once for undo before it is made.
TEST_F(selector_Module, EachChangeIsAnnouncedOnce) {
  AddLine(100, 100, 300, 100);
  AddLine(100, 300, 300, 300);
  drawcore::EngineCallLog().clear();
  session->Click(200, 100);
  session->Click(200, 300);
  size_t announced = 0;
  for (const auto& call : drawcore::EngineCallLog())
    if (call.name == "EngNotifyModify") ++announced;
  EXPECT_EQ(announced, 2u);
}

}  // namespace
}  // namespace selector_testing
