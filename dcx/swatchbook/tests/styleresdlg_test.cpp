// The style resource files dialog, opened from the style manager: the attached files listed,
// removed and attached again in order as one undo step, and nothing changed on Cancel.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>

#include "rscread/rscwriter.h"
#include "shell/moduletest.h"
#include "swatchbookfixture.h"
#include "win/file_answers.h"

namespace swatchbook_testing {
namespace {

// Sets up and reads the librarian's files directly, past the dialog, so that the tests can compare
// what the dialog did with the state behind it.
class ResourcesSession : public StyleManagerSession {
 protected:
  // The engine setting "TemplatePath", below the application's settings.
  void SetTemplatePath(const std::wstring& path) {
    std::string error;
    ASSERT_TRUE(session->SetRegistryValue(HKEY_CURRENT_USER, "Software\\Norvel\\Applications\\Draft2D", "TemplatePath",
                                          std::filesystem::path(path).string(), false, &error))
        << error;
  }
  com::Ref<IVexStyleResourceFiles> Files() { return COM_QUERY_AS(IVexStyleResourceFiles, Librarian().get()); }
  void Attach(std::initializer_list<const wchar_t*> paths) {
    // A failed ASSERT_EQ returns only from this helper; the calling test goes on.
    for (const wchar_t* path : paths) ASSERT_EQ(Files()->AttachFile(path), S_OK);
  }
  std::vector<std::wstring> Attached() {
    std::vector<std::wstring> paths;
    com::Ref<IEnumVexPaths> all;
    EXPECT_EQ(Files()->EnumFiles(0, all.put()), S_OK);
    LPOLESTR path = nullptr;
    // The test for null is needed because the EXPECT_EQ above does not stop when EnumFiles fails.
    while (all && all->Next(1, &path, nullptr) == S_OK) {
      paths.emplace_back(path);
      CoTaskMemFree(path);
    }
    return paths;
  }
  // The manager opened, its resources button pressed, the resources dialog worked by the
  // steps and ended by the button; the manager then looks at its Cancel button and closes.
  void RunResources(std::vector<Step> steps, int button) {
    // Both dialogs' answers are queued before the command starts. The look at Cancel comes after
    // the resources dialog has closed, so its caption tells whether the manager took the visit as
    // a change.
    AnswerDialog(IDD_STYLE_MANAGER, {PressStep(IDC_STYLES_RESOURCES), LookStep(IDCANCEL)});
    AnswerDialog(IDD_STYLE_RESOURCES, std::move(steps), button);
    StartCommand("StyleManager_command");
  }
};

class swatchbook_Resources : public ResourcesSession {};

TEST_F(swatchbook_Resources, ListsTheAttachedFilesByNameWithTheirFolderInUpperCase) {
  // One path with a folder and one without. The files need not exist, since listing only splits
  // the path text and opens nothing.
  Attach({L"/srv/Shared/Lines.rsc", L"bare.rsc"});
  RunResources({LookStep(IDC_RESOURCES_LIST), LookStep(IDC_RESOURCES_FOLDER), LookStep(IDC_RESOURCES_REMOVE)}, IDCANCEL);
  EXPECT_EQ(EntriesOf(Looked(IDC_RESOURCES_LIST)), (std::vector<std::wstring>{L"Lines.rsc", L"bare.rsc"}));
  // The first row is selected at opening, so the folder shown below is that of Lines.rsc and
  // Remove is enabled.
  EXPECT_EQ(Looked(IDC_RESOURCES_LIST).y, 0);
  EXPECT_EQ(Looked(IDC_RESOURCES_FOLDER).text, L"/SRV/SHARED");
  EXPECT_EQ(Looked(IDC_RESOURCES_REMOVE).answer, 1);
}

TEST_F(swatchbook_Resources, OkAttachesTheListedFilesInOrderAsOneStepThatUndoes) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc", L"/srv/c.rsc"});
  // Counted after the files are attached, so that the difference below belongs to the dialog
  // alone.
  const size_t steps = UndoSteps();
  RunResources({ChooseStep(IDC_RESOURCES_LIST, L"b.rsc"), PressStep(IDC_RESOURCES_REMOVE), LookStep(IDC_RESOURCES_LIST)}, IDOK);
  // Index 1 of three was removed, and min(1, 1) = 1 selects c.rsc.
  EXPECT_EQ(Looked(IDC_RESOURCES_LIST).y, 1) << "the entry that took the removed one's place";
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/c.rsc"}));
  EXPECT_EQ(session->Events().OfType("styleResourcesChanged").size(), 1u);
  EXPECT_EQ(Looked(IDCANCEL).text, L"Close");
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Edit Style Resources");
  // A single undo has to bring back b.rsc in its old place, although OK detached every file and
  // attached two again.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc", L"/srv/c.rsc"}));
}

TEST_F(swatchbook_Resources, RemovingTheLastEntrySelectsThePreviousAndTheOnlyOneDisablesRemove) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc"});
  RunResources({ChooseStep(IDC_RESOURCES_LIST, L"b.rsc"), PressStep(IDC_RESOURCES_REMOVE), LookStep(IDC_RESOURCES_LIST), PressStep(IDC_RESOURCES_REMOVE),
                LookStep(IDC_RESOURCES_LIST), LookStep(IDC_RESOURCES_REMOVE), LookStep(IDC_RESOURCES_FOLDER)},
               IDCANCEL);
  const std::vector<win::Event> looks = Looks(IDC_RESOURCES_LIST);
  ASSERT_EQ(looks.size(), 2u);
  // Removing index 1 of two selects index 0; removing that one as well leaves a count of 0 in the
  // next look.
  EXPECT_EQ(looks[0].y, 0);
  EXPECT_EQ(looks[1].x, 0);
  EXPECT_EQ(Looked(IDC_RESOURCES_REMOVE).answer, 0);
  EXPECT_EQ(Looked(IDC_RESOURCES_FOLDER).text, L"");
  // Both removals touched only the dialog's own entries; the librarian is first written to on OK.
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc"})) << "Cancel changes nothing";
  EXPECT_EQ(Looked(IDCANCEL).text, L"Cancel");
}

TEST_F(swatchbook_Resources, AFailingAttachLeavesTheFilesAsTheyWere) {
  Attach({L"/srv/a.rsc", L"/srv/b.rsc"});
  const size_t steps = UndoSteps();
  // Set after Attach, which would otherwise run into the failure itself. In the dialog the first
  // attach fails when DetachAll has already run, so the files can be there afterwards only because
  // the step was taken back.
  FailEngineCall("AttachStyleResourceFile", E_ACCESSDENIED, 1);
  RunResources({}, IDOK);
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"/srv/a.rsc", L"/srv/b.rsc"}));
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_GT(ErrorsFrom("AttachStyleResourceFile", E_ACCESSDENIED), 0u);
  // AttachListedFiles returns at the failed attach, before it would tell the application.
  EXPECT_TRUE(session->Events().OfType("styleResourcesChanged").empty());
}

}  // namespace
}  // namespace swatchbook_testing

namespace swatchbook_testing {
namespace {

// Files the test writer makes in a folder of their own, added through the file dialog.
class swatchbook_ResourcesAdd : public ResourcesSession {
 protected:
  void SetUp() override {
    ResourcesSession::SetUp();
    // Becomes the default styles folder in the test that points "TemplatePath" at the folder above
    // it.
    std::filesystem::create_directories(folder / "Styles");
  }
  std::wstring Written(const std::string& name, const rscwriter::File& file) {
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    rscwriter::Write(path, file);
    return path.wstring();
  }
  std::wstring Junk(const std::string& name) {
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    // Plain text that does not open as a resource file, so it can be added only where the path
    // keeps CheckFile from reading it.
    std::ofstream(path) << "no resources here";
    return path.wstring();
  }
  static rscwriter::File Styles() {
    rscwriter::File file;
    // One type with a single small resource; this type code is the one the dialog's check has to
    // find for the file to be accepted.
    file.types.push_back({0x6C734E4D, {{1, {1, 2, 3, 4}}}});
    return file;
  }
  void QueueFileDialog(const std::wstring& path) { session->QueueAnswer(win::FileDialogAnswer(path)); }
  // The resources dialog, one Add per path (each path a file dialog of its own; an empty one
  // cancels), then OK.
  void AddFiles(const std::vector<std::wstring>& dialogs, int adds) {
    std::vector<Step> steps;
    for (int i = 0; i < adds; ++i) steps.push_back(PressStep(IDC_RESOURCES_ADD));
    steps.push_back(LookStep(IDC_RESOURCES_LIST));
    steps.push_back(LookStep(IDC_RESOURCES_FOLDER));
    AnswerDialog(IDD_STYLE_MANAGER, {PressStep(IDC_STYLES_RESOURCES)});
    AnswerDialog(IDD_STYLE_RESOURCES, std::move(steps), IDOK);
    // There may be more answers than adds, because a file without style resources brings up the
    // file dialog again within the same Add.
    for (const std::wstring& path : dialogs) QueueFileDialog(path);
    StartCommand("StyleManager_command");
  }

  // The name holds "_rsc" and not ".rsc" for a reason: a ".rsc" anywhere in the path would make
  // CheckFile read notes.txt too, and the unchecked case would fail.
  shell::testing::TempFolder temp{"swatchbook_rsc"};
  // Has to be declared after temp, since members are initialised in the order of declaration and
  // the path is taken from it.
  const std::filesystem::path folder = temp.Path();
};

TEST_F(swatchbook_ResourcesAdd, EachFileIsCheckedAsItsPathSaysAndOnlySoundStyleFilesAreAdded) {
  rscwriter::File old = Styles();
  old.version = 4;
  rscwriter::File negative = Styles();
  // In a signed byte 200 becomes 200 - 256 = -56, so a negative version has to be refused as well
  // as a low one.
  negative.version = static_cast<std::int8_t>(200);
  rscwriter::File otherTypes;
  otherTypes.types.push_back({0x11223344, {{1, {9}}}});
  // Each damaged file is the sound one with a single field changed, so a refusal can be laid to
  // that field.
  auto damaged = [](rscwriter::Damage damage) {
    rscwriter::File file = Styles();
    file.damage = damage;
    return file;
  };
  struct Case {
    const char* file;
    std::wstring path;
    bool added;
    bool toldNoStyles;
  };
  const Case cases[] = {
      {"sound", Written("a/good.rsc", Styles()), true, false},
      {"version 4", Written("a/old.rsc", old), false, false},
      {"version 200", Written("a/negative.rsc", negative), false, false},
      {"no style resources", Written("a/other.rsc", otherTypes), false, true},
      {"no types at all", Written("a/empty.rsc", rscwriter::File{}), false, true},
      {"directory past the end", Written("a/d1.rsc", damaged({.directoryOffset = 0x7FFFFFF0})), false, false},
      {"type count overflowing", Written("a/d2.rsc", damaged({.typeCount = 0xFFFFFFFF})), false, false},
      {"id count overflowing", Written("a/d3.rsc", damaged({.idCount = 0xFFFFFFFF})), false, false},
      {"id table past the end", Written("a/d4.rsc", damaged({.idTableOffset = 0xFFFFFFF0})), false, false},
      {"data size past the end", Written("a/d5.rsc", damaged({.dataSize = 0xFFFFFFF8})), false, false},
      {"no .rsc in the path: unchecked", Junk("a/notes.txt"), true, false},
      {".rsc in a folder name: checked", Junk("a/lib.RSC.d/plain.dat"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    session->Events().Clear();
    // Starts each case with no files attached, so that Attached() below shows only what this case
    // added.
    ASSERT_EQ(Files()->DetachAll(), S_OK);
    // The empty path cancels the second file dialog, the one that opens after the message about
    // missing style resources.
    AddFiles(c.toldNoStyles ? std::vector<std::wstring>{c.path, L""} : std::vector<std::wstring>{c.path}, 1);
    EXPECT_EQ(session->Events().OfType("fileDialog").size(), c.toldNoStyles ? 2u : 1u) << "the dialog again";
    EXPECT_EQ(MessageIds(), c.toldNoStyles ? std::vector<long>{61510} : std::vector<long>{});
    EXPECT_EQ(Attached(), c.added ? std::vector<std::wstring>{c.path} : std::vector<std::wstring>{});
  }
}

TEST_F(swatchbook_ResourcesAdd, AFileIsListedOnceByTheFirstEntryOfItsName) {
  const std::wstring first = Written("a/good.rsc", Styles());
  const std::wstring elsewhere = Written("b/good.rsc", Styles());
  // The second file is added because the first entry of that name lies in another folder. The
  // third finds the same first entry, now in its own folder, and is dropped.
  AddFiles({first, elsewhere, first}, 3);
  EXPECT_EQ(EntriesOf(Looked(IDC_RESOURCES_LIST)), (std::vector<std::wstring>{L"good.rsc", L"good.rsc"}));
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{first, elsewhere}));
  std::wstring upper = std::filesystem::path(elsewhere).parent_path().wstring();
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  // The dropped third file returns from AddEntry before anything is selected, so the second
  // entry's folder is still shown.
  EXPECT_EQ(Looked(IDC_RESOURCES_FOLDER).text, upper) << "the folder of the entry added last, in upper case";
}

TEST_F(swatchbook_ResourcesAdd, FilesInTheDefaultStylesFolderAreAttachedByName) {
  // Set before the dialog opens, since the default folder is formed only then; here it becomes the
  // "Styles" folder inside the test's own.
  SetTemplatePath(folder.wstring());
  const std::wstring inDefault = Written("Styles/Lines.rsc", Styles());
  const std::wstring outside = Written("c/more.rsc", Styles());
  AddFiles({inDefault, outside}, 2);
  // Lines.rsc goes in by its bare name with its capital kept, because the attached path is built
  // from the name and not from the lowered text in the list.
  EXPECT_EQ(Attached(), (std::vector<std::wstring>{L"Lines.rsc", outside}));
  EXPECT_EQ(EntriesOf(Looked(IDC_RESOURCES_LIST)), (std::vector<std::wstring>{L"lines.rsc", L"more.rsc"}))
      << "names added here are listed in lower case";
}

}  // namespace
}  // namespace swatchbook_testing
