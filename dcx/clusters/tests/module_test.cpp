/*
 * Loads the module by itself, with its resource library absent, and checks that creating a group
 * still works and that no error other than the absent library is reported.
 */
#include <gtest/gtest.h>

#include "clustersfixture.h"
#include "shell/modulealone.h"

namespace clusters_testing {
namespace {

// Alone in its folder the module still loads and its commands run, with no undo texts.
TEST(clusters_ModuleAlone, LoadsAndRunsWithoutItsResourceLibrary) {
  shell::testing::ModuleAloneSession alone("clusters.dcx");
  shell::Session& session = *alone;
  for (const auto& e : session.Events().OfType("error"))
    EXPECT_EQ(e.text, L"resource library not found: 2D.drx") << "the missing library is reported, the module loads";
  drawcore::Line* line = drawcore::Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 1});
  ASSERT_EQ(session.Document()->AddMember(session.Document()->Root(), line), S_OK);
  session.Document()->Selection()->Add(line->Identity());
  line->Release();
  std::string error;
  ASSERT_TRUE(session.Start("CreateGroup_Command", "", &error)) << error;
  session.StopActiveCommand();
  // Unlike the fixture's lines, this one is placed without clearing the history, so its own step
  // is counted too.
  ASSERT_EQ(session.Document()->Undo().UndoSteps().size(), 2u) << "the placed line and the group";
  EXPECT_NE(line->Owner(), &session.Document()->Root()) << "grouped";
}

}  // namespace
}  // namespace clusters_testing
