/*
 * Checks the commands that work on placed symbols: converting them to plain elements, opening and
 * editing them, and showing their property sheet. The shared fixture first writes a real symbol
 * file through the create command and then removes the elements it was made from, so a test begins
 * with the file but an empty drawing. Each test places symbols that point to that file or to a
 * broken one, selects them, starts a command by name and compares the drawing, the select set, the
 * undo steps and the session's events. Events and selections accumulate within a test, so counts
 * are taken before a command and compared after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "stampverbsfixture.h"

namespace stampverbs_testing {
namespace {

namespace fs = std::filesystem;


// A symbol file of a line from (0, 0) to (10, 0) and a circle at (10, 5), origin (0, 0).
class stampverbs_Symbols : public StampVerbsSession {
 protected:
  void SetUp() override {
    StampVerbsSession::SetUp();
    drawcore::Line* line = AddLine(0, 0, 10, 0);
    drawcore::Circle* circle = AddCircle(10, 5, 2);
    Select({line, circle});
    // The origin is the line's start, so coordinates in the file equal those drawn here and a
    // placed symbol only scales and shifts them.
    CreateSymbol(WideFile("part.sym"), 0, 0);
    // A fatal failure in SetUp keeps the test body from running without the file it relies on.
    ASSERT_TRUE(fs::exists(File("part.sym")));
    Doc()->Selection()->Clear();
    Doc()->RemoveMember(line);
    Doc()->RemoveMember(circle);
    baseSteps = UndoSteps();
  }
  size_t baseSteps = 0;
};

using stampverbs_Convert = stampverbs_Symbols;

TEST_F(stampverbs_Convert, DissolvesTheSelectedSymbolAndLeavesTheLineSelected) {
  drawcore::Symbol* symbol = PlaceSymbol(WideFile("part.sym"), 100, 50, 2.0);
  drawcore::Line* line = AddLine(0, 100, 10, 100);
  Select({symbol, line});
  // Counted after placing and selecting, so the one step more below is the command's alone.
  const size_t steps = UndoSteps();
  Start("ConvertSymbolToGraphic");
  EXPECT_EQ(Selected(), (std::vector<long>{line->Id()})) << "the symbol left the select set";
  EXPECT_TRUE(Elements("symbol").empty());
  const nlohmann::json lines = Lines();
  // One line is the test's own, the other came out of the symbol. The assertion is fatal because
  // lines[1] is read next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(shell::testing::Start(lines[1]), std::make_pair(100.0, 50.0)) << "the file's origin on the symbol's";
  // The file's end point (10, 0) lands at (100 + 10 * 2, 50 + 0 * 2) = (120, 50).
  EXPECT_EQ(shell::testing::End(lines[1]), std::make_pair(120.0, 50.0)) << "at the symbol's scale";
  ASSERT_EQ(Elements("circle").size(), 1u);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Convert Symbol to Graphics");
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(Errors(), 0u);
  // A single undo must take back the whole conversion, both the new elements and the symbol's
  // removal.
  Undo();
  EXPECT_EQ(Elements("symbol").size(), 1u) << "undo brings the symbol back";
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Elements("circle").empty());
}

TEST_F(stampverbs_Convert, ASymbolThatCannotBeDissolvedStaysSelectedAndUnchanged) {
  // No file of this name is ever written, so this symbol cannot be read.
  drawcore::Symbol* lost = PlaceSymbol(WideFile("gone.sym"), 0, 0);
  drawcore::Symbol* good = PlaceSymbol(WideFile("part.sym"), 50, 0);
  Select({lost, good});
  const size_t steps = UndoSteps();
  Start("ConvertSymbolToGraphic");
  EXPECT_EQ(Selected(), (std::vector<long>{lost->Id()}));
  ASSERT_EQ(Elements("symbol").size(), 1u);
  EXPECT_EQ(Elements("symbol")[0]["id"], lost->Id());
  EXPECT_EQ(Lines().size(), 1u) << "the other symbol is converted";
  // Still one step, although only one of the two symbols was converted.
  EXPECT_EQ(UndoSteps(), steps + 1);
}

// A symbol whose symbol file does not read (not there, empty, cut short, overwritten, no
// symbol file at all) stays as it was and selected; the user is told which file and why.
TEST_F(stampverbs_Convert, ASymbolWhoseFileDoesNotReadStaysAndTheUserIsToldWhy) {
  std::ifstream in(File("part.sym"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With more than 1024 bytes, half.sym still holds the first 512 bytes whole, and substr(512)
  // below stays in range.
  ASSERT_GT(whole.size(), 1024u);
  const std::wstring damaged = L"is damaged or is no symbol file.";
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no such file
    std::wstring why;
  } cases[] = {
      {"gone.sym", std::nullopt, L"does not exist."},
      {"empty.sym", "", damaged},
      {"half.sym", whole.substr(0, whole.size() / 2), damaged},
      {"headless.sym", std::string(512, '\0') + whole.substr(512), damaged},
      {"notes.sym", "a symbol of words", damaged},
  };
  // Symbols of earlier cases stay in the drawing unconverted, so the expected count grows by one
  // with each case.
  size_t symbols = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // command reads the file.
    if (c.bytes) std::ofstream(File(c.name), std::ios::binary) << *c.bytes;
    drawcore::Symbol* symbol = PlaceSymbol(WideFile(c.name), 0, 0);
    ++symbols;
    // The symbol of the case before is still selected, and Select would only add to it.
    Doc()->Selection()->Clear();
    Select({symbol});
    const size_t told = session->Events().OfType("messageBox").size();
    Start("ConvertSymbolToGraphic");
    const std::vector<win::Event> boxes = session->Events().OfType("messageBox");
    ASSERT_EQ(boxes.size(), told + 1);
    EXPECT_EQ(boxes.back().text, L"The symbol file \"" + WideFile(c.name) +
                                     L"\" could not be read, so its symbol stays as it was: it " + c.why);
    EXPECT_EQ(Selected(), (std::vector<long>{symbol->Id()}));
    EXPECT_EQ(Elements("symbol").size(), symbols);
    EXPECT_TRUE(Lines().empty()) << "nothing converted";
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(Errors(), 0u);
  }
}

// Enabled for exactly one selected symbol at its own size.
TEST_F(stampverbs_Convert, IsEnabledForExactlyOneSymbolAtScaleOne) {
  drawcore::Symbol* one = PlaceSymbol(WideFile("part.sym"), 0, 0);
  drawcore::Symbol* two = PlaceSymbol(WideFile("part.sym"), 50, 0);
  drawcore::Symbol* scaled = PlaceSymbol(WideFile("part.sym"), 90, 0, 2.0);
  drawcore::Line* line = AddLine(0, 50, 10, 50);
  EXPECT_EQ(CommandState(CLSID_ConvertSymbolToGraphicCMD), kVexCommandDisabled) << "nothing selected";
  Select({one});
  EXPECT_EQ(CommandState(CLSID_ConvertSymbolToGraphicCMD), kVexCommandEnabled);
  // Select adds to the set, so both symbols are selected now; the steps after this one clear it
  // first.
  Select({two});
  EXPECT_EQ(CommandState(CLSID_ConvertSymbolToGraphicCMD), kVexCommandDisabled) << "two symbols";
  Doc()->Selection()->Clear();
  Select({scaled});
  EXPECT_EQ(CommandState(CLSID_ConvertSymbolToGraphicCMD), kVexCommandDisabled) << "scale 2";
  Doc()->Selection()->Clear();
  Select({line});
  EXPECT_EQ(CommandState(CLSID_ConvertSymbolToGraphicCMD), kVexCommandDisabled) << "a line";
  // The line is still selected: it disables the conversion but not these two commands.
  EXPECT_EQ(CommandState(CLSID_SymbolRibbonBarCMD), kVexCommandEnabled) << "no bar 59429";
  EXPECT_EQ(CommandState(CLSID_SymbolBrowseBar), kVexCommandEnabled) << "no bar 59431";
  EXPECT_EQ(Errors(), 0u);
}

using stampverbs_Verbs = stampverbs_Symbols;

TEST_F(stampverbs_Verbs, OpenRunsVerbMinusTwoOnEverySelectedSymbol) {
  drawcore::Symbol* a = PlaceSymbol(WideFile("part.sym"), 0, 0);
  drawcore::Symbol* b = PlaceSymbol(WideFile("part.sym"), 50, 0);
  Select({a, b, AddLine(0, 50, 10, 50)});
  // The log already holds the calls of the fixture and the placing, so counting starts here.
  const size_t logged = drawcore::EngineCallLog().size();
  Start("OpenSymbol");
  size_t begun = 0, ended = 0;
  for (size_t i = logged; i < drawcore::EngineCallLog().size(); ++i) {
    begun += drawcore::EngineCallLog()[i].name == "EngBeginUndoStep";
    ended += drawcore::EngineCallLog()[i].name == "EngEndUndoStep";
  }
  EXPECT_EQ(begun, 1u) << "one undo step around both verbs";
  EXPECT_EQ(ended, 1u);
  const std::vector<win::Event> verbs = session->Events().OfType("symbolVerb");
  // The selected line gets no verb: three elements are selected, but only the two symbols are
  // logged, in the order they were selected.
  ASSERT_EQ(verbs.size(), 2u);
  EXPECT_EQ(verbs[0].textId, a->Id());
  EXPECT_EQ(verbs[0].answer, -2);
  EXPECT_EQ(verbs[1].textId, b->Id());
  Start("EditSymbol");
  // The events of OpenSymbol are still in the list: 2 + 2 = 4, and index 3 is EditSymbol's verb on
  // the second symbol.
  ASSERT_EQ(session->Events().OfType("symbolVerb").size(), 4u);
  EXPECT_EQ(session->Events().OfType("symbolVerb")[3].answer, -1);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(stampverbs_Verbs, ThePropertySheetOpensOnlyOnASymbolAndItsCancelReportsNothing) {
  Select({AddLine(0, 50, 10, 50)});
  Start("EditSymbolProperties");
  // The fixture's own save dialog is logged as "fileDialog" and does not count here.
  EXPECT_TRUE(session->Events().OfType("dialog").empty()) << "no symbol: nothing opens";
  // The line stays selected beside the symbol, so the sheet also has to open on a mixed selection.
  Select({PlaceSymbol(WideFile("part.sym"), 0, 0)});
  Start("EditSymbolProperties");
  EXPECT_FALSE(session->Events().OfType("dialog").empty()) << "the sheet of stampdialogs ran";
  EXPECT_EQ(Errors(), 0u) << "the user's cancel is no failure";
}

}  // namespace
}  // namespace stampverbs_testing
