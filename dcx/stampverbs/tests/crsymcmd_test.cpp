#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "stampverbsfixture.h"

namespace stampverbs_testing {
namespace {

namespace fs = std::filesystem;

class stampverbs_CreateSymbol : public StampVerbsSession {
 protected:
  void SetUp() override {
    StampVerbsSession::SetUp();
    a = AddLine(10, 10, 40, 10);
    b = AddCircle(40, 30, 5);
    AddLine(100, 100, 120, 100);  // not selected: stays out of the symbol
    Select({a, b});
  }
  std::vector<long> SelectedNow() { return Selected(); }

  drawcore::Line* a = nullptr;
  drawcore::Circle* b = nullptr;
};

// The file is a compound file of the drawing document class marked as a symbol file in
// its version stream, opens again as a document with the selected elements, and records
// the selection's range and the picked origin, snapped to the line's end.
TEST_F(stampverbs_CreateSymbol, SavesTheSelectionAsASymbolFileThatOpensAgain) {
  const std::vector<long> before = Selected();
  const size_t steps = UndoSteps();
  CreateSymbol(WideFile("pump.sym"), 10.2, 10.1);
  ASSERT_TRUE(fs::exists(File("pump.sym")));
  EXPECT_EQ(ClassOf(File("pump.sym")), CLSID_DrawingDocument);
  const std::vector<std::uint32_t> words = VersionWords(File("pump.sym"));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], drawcore::kFormatMajor) << "the document's words stay";
  EXPECT_EQ(words[1], drawcore::kFormatMinor);
  EXPECT_EQ(words[2], 1u) << "a symbol file";
  EXPECT_EQ(KindsInFile(File("pump.sym")), (std::vector<std::string>{"line", "circle"}));
  tagGBox2d range{};
  tagGPosition2d origin{};
  ASSERT_EQ(GetSymbolPositionOnSheet(WideFile("pump.sym").c_str(), &range, &origin), S_OK);
  EXPECT_DOUBLE_EQ(range.x1, 10);
  EXPECT_DOUBLE_EQ(range.y1, 10);
  EXPECT_DOUBLE_EQ(range.x2, 45);
  EXPECT_DOUBLE_EQ(range.y2, 35);
  EXPECT_NEAR(origin.x, 10, 1e-9) << "sensing snapped the origin to the line's end";
  EXPECT_NEAR(origin.y, 10, 1e-9);
  EXPECT_EQ(Selected(), before) << "the select set is as before";
  EXPECT_EQ(SelectedCount(), 2) << "nothing else stays in it";
  EXPECT_EQ(Running(), nullptr) << "the command ends after the click";
  EXPECT_EQ(UndoSteps(), steps) << "nothing in the drawing changed";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(stampverbs_CreateSymbol, ACancelledDialogWritesNothingAndLeavesTheSelection) {
  CreateSymbol(L"", 20, 10);
  EXPECT_EQ(FileDialogs(), 1u);
  EXPECT_TRUE(fs::is_empty(folder->Path()));
  EXPECT_EQ(SelectedCount(), 2);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(stampverbs_CreateSymbol, ReplacesAFileAtThePathAndSavesAgainAfterTheLibraryWasFreed) {
  { std::ofstream(File("old.sym")) << "not a symbol"; }
  CreateSymbol(WideFile("old.sym"), 20, 10);
  EXPECT_EQ(KindsInFile(File("old.sym")), (std::vector<std::string>{"line", "circle"}));
  EXPECT_EQ(GetModuleHandle(L"paperlite.dll"), nullptr) << "freed right after the dialog";
  Doc()->Selection()->Remove(b->Identity());
  CreateSymbol(WideFile("old.sym"), 20, 10);
  EXPECT_EQ(FileDialogs(), 2u) << "the library loads again for the second save";
  EXPECT_EQ(KindsInFile(File("old.sym")), (std::vector<std::string>{"line"}));
  EXPECT_EQ(Errors(), 0u);
}

// Without the paper library in the application folder, or with one that lacks its table,
// the click shows no dialog, writes nothing and ends the command with the failure reported.
TEST_F(stampverbs_CreateSymbol, WithoutThePaperLibraryNoDialogOpens) {
  for (const char* library : {"", STAMPVERBS_TABLELESS}) {
    shell::testing::TempFolder program("stampverbs-program");
    if (*library) fs::copy_file(library, program.Path() / "paperlite.dll");
    programPath = program.Path() / "drawshell";
    NewSession();
    drawcore::Line* line = AddLine(0, 0, 10, 0);
    Select({line});
    CreateSymbol(WideFile("none.sym"), 5, 0);
    EXPECT_EQ(FileDialogs(), 0u) << library;
    EXPECT_FALSE(fs::exists(File("none.sym")));
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(Errors(), 1u);
  }
  programPath.clear();
}

// A library planted where bare names are looked up (the modules folder) is not taken: only
// the application folder's is.
TEST_F(stampverbs_CreateSymbol, APlantedLibraryBesideTheModulesIsNotLoaded) {
  shell::testing::TempFolder program("stampverbs-program");
  shell::testing::TempFolder modules("stampverbs-modules");
  for (const auto& entry : fs::directory_iterator(shell::testing::ModulesFolder()))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), modules.Path() / entry.path().filename());
  fs::copy_file(STAMPVERBS_PAPERLITE, modules.Path() / "paperlite.dll");
  programPath = program.Path() / "drawshell";
  modulesFolder = modules.Path();
  NewSession();
  Select({AddLine(0, 0, 10, 0)});
  CreateSymbol(WideFile("planted.sym"), 5, 0);
  EXPECT_EQ(FileDialogs(), 0u);
  EXPECT_FALSE(fs::exists(File("planted.sym")));
  programPath.clear();
  modulesFolder = shell::testing::ModulesFolder();
}

// A storage or engine call that fails on the way leaves no file at the path (an earlier
// file whole), the document as it was and the select set as before; the failure is reported.
TEST_F(stampverbs_CreateSymbol, AFailureOnTheWayLeavesNoFileAndNothingChanged) {
  { std::ofstream(File("kept.sym")) << "earlier"; }
  fs::create_directory(File("folder.sym"));
  struct Case {
    const char* engineCall;
    std::wstring path;
  };
  const Case cases[] = {{"EngReleaseUpdates", WideFile("held.sym")},
                        {"EngReleaseUpdates", WideFile("kept.sym")},
                        {nullptr, WideFile("missing/inside.sym")},
                        {nullptr, WideFile("folder.sym")}};
  const size_t elements = Doc()->Elements().size();
  const size_t steps = UndoSteps();
  for (const Case& c : cases) {
    const size_t errors = Errors();
    if (c.engineCall) FailEngineCall(c.engineCall, kInjectedFailure, 1);
    Start("Symbol_Origin");
    AnswerFileDialog(c.path);
    Click(20, 10);
    drawcore::ClearEngineFailures();
    EXPECT_GT(Errors(), errors) << fs::path(c.path);
    EXPECT_EQ(SelectedCount(), 2) << fs::path(c.path);
    EXPECT_EQ(Doc()->Elements().size(), elements);
    EXPECT_EQ(Running(), nullptr);
  }
  EXPECT_FALSE(fs::exists(File("held.sym")));
  EXPECT_FALSE(fs::exists(File("missing")));
  EXPECT_TRUE(fs::is_directory(File("folder.sym")));
  std::ifstream kept(File("kept.sym"));
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "earlier") << "the earlier file is whole";
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(stampverbs_CreateSymbol, ARightClickEndsTheCommandWithoutADialog) {
  Start("Symbol_Origin");
  EXPECT_EQ(Prompt(), L"Click the symbol's origin.");
  Move(20, 10);
  RightClick(20, 10);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(FileDialogs(), 0u);
}

}  // namespace
}  // namespace stampverbs_testing

namespace stampverbs_testing {
namespace {

// The engine calls a pointer move makes, by name.
std::vector<std::string> CallsDuring(const std::function<void()>& action) {
  const size_t before = drawcore::EngineCallLog().size();
  action();
  std::vector<std::string> names;
  const auto& log = drawcore::EngineCallLog();
  for (size_t i = std::min(before, log.size()); i < log.size(); ++i) names.push_back(log[i].name);
  return names;
}

TEST_F(stampverbs_CreateSymbol, ARepeatedMoveToTheSamePixelDoesNotSenseAgain) {
  Start("Symbol_Origin");
  const std::vector<std::string> first = CallsDuring([&] { Move(20.2, 10.1); });
  const std::vector<std::string> repeated = CallsDuring([&] { Move(20.2, 10.1); });
  const std::vector<std::string> moved = CallsDuring([&] { Move(25.2, 10.1); });
  EXPECT_FALSE(first.empty()) << "a move senses and shows the origin";
  EXPECT_TRUE(repeated.empty()) << "the same pixel again: nothing runs";
  EXPECT_EQ(moved, first) << "another pixel senses again";
}

}  // namespace
}  // namespace stampverbs_testing
