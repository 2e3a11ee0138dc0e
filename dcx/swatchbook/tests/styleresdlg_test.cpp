// The style resource files dialog, opened from the style manager: the attached files listed,
// removed and attached again in order as one undo step, and nothing changed on Cancel.
#include <gtest/gtest.h>

#include "swatchbookfixture.h"

namespace swatchbook_testing {
namespace {

class swatchbook_Resources : public StyleManagerSession {
 protected:
  com::Ref<IVexStyleResourceFiles> Files() { return COM_QUERY_AS(IVexStyleResourceFiles, Librarian().get()); }
  void Attach(std::initializer_list<const wchar_t*> paths) {
    for (const wchar_t* path : paths) ASSERT_EQ(Files()->AttachFile(path), S_OK);
  }
  std::vector<std::wstring> Attached() {
    std::vector<std::wstring> paths;
    com::Ref<IEnumVexPaths> all;
    EXPECT_EQ(Files()->EnumFiles(0, all.put()), S_OK);
    LPOLESTR path = nullptr;
    while (all && all->Next(1, &path, nullptr) == S_OK) {
      paths.emplace_back(path);
      CoTaskMemFree(path);
    }
    return paths;
  }
  // The manager opened, its resources button pressed, the resources dialog worked by the
  // steps and ended by the button; the manager then looks at its Cancel button and closes.
  void RunResources(std::vector<Step> steps, int button) {
    AnswerDialog(kManager, {PressStep(kResources), LookStep(IDCANCEL)});
    AnswerDialog(kResourcesDialog, std::move(steps), button);
    StartCommand("StyleManager_command");
  }
};

TEST_F(swatchbook_Resources, ListsTheAttachedFilesByNameWithTheirFolderInUpperCase) {
  Attach({L"/srv/Shared/Lines.rsc", L"bare.rsc"});
  RunResources({LookStep(kResourceList), LookStep(kResourceFolder), LookStep(kRemove)}, IDCANCEL);
  EXPECT_EQ(EntriesOf(Looked(kResourceList)), (std::vector<std::wstring>{L"Lines.rsc", L"bare.rsc"}));
  EXPECT_EQ(Looked(kResourceList).y, 0);
  EXPECT_EQ(Looked(kResourceFolder).text, L"/SRV/SHARED");
  EXPECT_EQ(Looked(kRemove).answer, 1);
}

TEST_F(swatchbook_Resources, OkAttachesTheListedFilesInOrderAsOneStepThatUndoes) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc", L"/srv/c.rsc"});
  const size_t steps = UndoSteps();
  RunResources({ChooseStep(kResourceList, L"b.rsc"), PressStep(kRemove), LookStep(kResourceList)}, IDOK);
  EXPECT_EQ(Looked(kResourceList).y, 1) << "the entry that took the removed one's place";
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/c.rsc"}));
  EXPECT_EQ(session->Events().OfType("styleResourcesChanged").size(), 1u);
  EXPECT_EQ(Looked(IDCANCEL).text, L"Close");
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Edit Style Resources");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc", L"/srv/c.rsc"}));
}

TEST_F(swatchbook_Resources, RemovingTheLastEntrySelectsThePreviousAndTheOnlyOneDisablesRemove) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc"});
  RunResources({ChooseStep(kResourceList, L"b.rsc"), PressStep(kRemove), LookStep(kResourceList), PressStep(kRemove),
                LookStep(kResourceList), LookStep(kRemove), LookStep(kResourceFolder)},
               IDCANCEL);
  const std::vector<win::Event> looks = Looks(kResourceList);
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].y, 0);
  EXPECT_EQ(looks[1].x, 0);
  EXPECT_EQ(Looked(kRemove).answer, 0);
  EXPECT_EQ(Looked(kResourceFolder).text, L"");
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc"})) << "Cancel changes nothing";
  EXPECT_EQ(Looked(IDCANCEL).text, L"Cancel");
}

TEST_F(swatchbook_Resources, AFailingAttachLeavesTheFilesAsTheyWere) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc"});
  const size_t steps = UndoSteps();
  FailEngineCall("AttachStyleResourceFile", E_ACCESSDENIED, 1);
  RunResources({}, IDOK);
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc"}));
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_GT(ErrorsWith(E_ACCESSDENIED), 0u);
  EXPECT_TRUE(session->Events().OfType("styleResourcesChanged").empty());
}

}  // namespace
}  // namespace swatchbook_testing
