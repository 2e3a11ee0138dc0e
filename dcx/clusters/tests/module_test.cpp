#include <gtest/gtest.h>

#include <filesystem>

#include "clustersfixture.h"
#include "shell/moduletest.h"

namespace clusters_testing {
namespace {

using shell::testing::CommandKind;
using shell::testing::NullRefusal;

// Group making is a one-shot command that refuses a null pointer without reporting it.
const shell::testing::ModuleFacts kClusters = {
    .file = L"clusters.dcx",
    .classes = {{L"AddToGroup_Command", L"{36D2E150-DDD6-11CD-B02F-08003601BE3A}"},
                {L"DropFromGroup_Command", L"{2AFFC540-DDE2-11CD-B02F-08003601BE3A}"},
                {L"DropGroup_Command", L"{5DD4DE00-DDE2-11CD-B02F-08003601BE3A}"},
                {L"CreateGroup_Command", L"{66F0B620-DDE2-11CD-B02F-08003601BE3A}"},
                {L"BringForward_Command", L"{666D6840-5B3A-11CE-9A4C-0800361C0602}"},
                {L"BringToFront_Command", L"{8E808F06-5B3A-11CE-9A4C-0800361C0602}"},
                {L"SendBackward_Command", L"{97382816-5B3A-11CE-9A4C-0800361C0602}"},
                {L"SendToBack_Command", L"{9F5BEF5A-5B3A-11CE-9A4C-0800361C0602}"}},
    .commands = {{.progId = L"AddToGroup_Command"},
                 {.progId = L"DropFromGroup_Command"},
                 {.progId = L"DropGroup_Command"},
                 {.progId = L"CreateGroup_Command", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kSilent},
                 {.progId = L"BringForward_Command"},
                 {.progId = L"BringToFront_Command"},
                 {.progId = L"SendBackward_Command"},
                 {.progId = L"SendToBack_Command"}},
    .needsDraftingLibrary = false,
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("clusters_ModuleFrame", kClusters);

// Alone in its folder the module still loads and its commands run, with no undo texts.
TEST(clusters_ModuleAlone, LoadsAndRunsWithoutItsResourceLibrary) {
  shell::testing::TempFolder folder("clusters-alone");
  std::filesystem::copy_file(shell::testing::ModulesFolder() / "clusters.dcx", folder.Path() / "clusters.dcx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), kClusters.classes.size());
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
