#include <gtest/gtest.h>

#include <filesystem>

#include "clustersfixture.h"
#include "shell/moduletest.h"
#include "win/host.h"

namespace clusters_testing {
namespace {

using shell::testing::ClassRows;

class clusters_Module : public shell::testing::ModuleTest {};

const ClassRows kModuleClasses = {
    {L"AddToGroup_Command", L"{36D2E150-DDD6-11CD-B02F-08003601BE3A}"},
    {L"DropFromGroup_Command", L"{2AFFC540-DDE2-11CD-B02F-08003601BE3A}"},
    {L"DropGroup_Command", L"{5DD4DE00-DDE2-11CD-B02F-08003601BE3A}"},
    {L"CreateGroup_Command", L"{66F0B620-DDE2-11CD-B02F-08003601BE3A}"},
    {L"BringForward_Command", L"{666D6840-5B3A-11CE-9A4C-0800361C0602}"},
    {L"BringToFront_Command", L"{8E808F06-5B3A-11CE-9A4C-0800361C0602}"},
    {L"SendBackward_Command", L"{97382816-5B3A-11CE-9A4C-0800361C0602}"},
    {L"SendToBack_Command", L"{9F5BEF5A-5B3A-11CE-9A4C-0800361C0602}"},
};

TEST_F(clusters_Module, RegistersEveryCommandUnderItsOwnClassId) {
  const ClassRows registered = shell::testing::RegisteredClasses(L"clusters.dcx");
  EXPECT_EQ(registered, kModuleClasses);
}

TEST_F(clusters_Module, AnswersEnabledWithoutAViewAndUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"clusters.dcx"));
  for (const CLSID* clsid : {&CLSID_AddToGG, &CLSID_DropFrGG, &CLSID_DropGG, &CLSID_CreateGG, &CLSID_BringForwardCmd,
                             &CLSID_BringToFrontCmd, &CLSID_SendBackwardCmd, &CLSID_SendToBackCmd})
    ExpectEnabledForAnyCommand(*clsid);
  ExpectHeldWhileCommandsLive(CLSID_CreateGG, 2, [](IUnknown* command) {
    VexMsgTarget* target = VexMsgTarget::FromCommand(command);
    ASSERT_NE(target, nullptr);
    LONG first = 0, second = -1;
    EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
    EXPECT_EQ(first, 1) << "one-shot";
    EXPECT_EQ(second, 0);
    const size_t errors = win::Host::Current().Events().OfType("error").size();
    EXPECT_EQ(target->GetProperties(nullptr, &second), E_INVALIDARG);
    EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors) << "the refusal is not reported";
    ExpectModuleResources(command);
  });
}

// Alone in its folder the module still loads and its commands run, with no undo texts.
TEST(clusters_ModuleAlone, LoadsAndRunsWithoutItsResourceLibrary) {
  shell::testing::TempFolder folder("clusters-alone");
  std::filesystem::copy_file(shell::testing::ModulesFolder() / "clusters.dcx", folder.Path() / "clusters.dcx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), kModuleClasses.size());
  for (const auto& e : session.Events().OfType("error"))
    EXPECT_EQ(e.text, L"resource library not found: 2D.drx") << "the missing library is reported, the module loads";
  drawcore::Line* line = drawcore::Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 1});
  ASSERT_EQ(session.Document()->AddMember(session.Document()->Root(), line), S_OK);
  session.Document()->Selection()->Add(line->Identity());
  line->Release();
  std::string error;
  ASSERT_TRUE(session.Start("CreateGroup_Command", "", &error)) << error;
  session.StopActiveCommand();
  ASSERT_EQ(session.Document()->Undo().UndoSteps().size(), 2u) << "the placed line and the group";
  EXPECT_NE(line->Owner(), &session.Document()->Root()) << "grouped";
}

}  // namespace
}  // namespace clusters_testing
