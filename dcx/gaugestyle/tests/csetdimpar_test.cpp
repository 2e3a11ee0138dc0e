// "Dimension_Parameter" as the user runs it: the sheet on the active style's values, an
// accepted sheet written as a new active style in one undo step that undo takes back
// exactly, a cancelled or failed one leaving nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "dimmillimetres.h"

namespace gaugestyle_testing {
namespace {

// Page numbers count from 0 on a sheet without the name page; the style editor's sheets have that
// page first, so the text page is 4 there.
constexpr int kParamTextPage = 3;
constexpr int kParamTerminatorsPage = 6;
constexpr int kParamTextHeight = 1496;
constexpr int kParamFirstTerminator = 1506;

// Runs in millimetres, so a typed 5 is expected in the record as 0.005, that is, in metres.
class gaugestyle_Parameters : public DimMillimetreSession {
 protected:
  // The text height typed in millimetres and the dot chosen as first terminator.
  static std::vector<Step> HeightAndDot() {
    // A control is reached only after its page is opened, so each page step comes before the edits
    // on that page.
    return {PageStep(kParamTextPage), TypeStep(kParamTextHeight, L"5"), PageStep(kParamTerminatorsPage),
            ChooseStep(kParamFirstTerminator, L"Dot"), PressStep(IDOK)};
  }
};

// Follows one accepted sheet through all its effects: the emptied selection, the new active style,
// the single undo step and the format of a dimension placed later.
TEST_F(gaugestyle_Parameters, OkWritesANewActiveStyleInOneStepAndTheNextDimensionTakesIt) {
  IUnknown* selected = LinearDimension(10);
  Select({selected});
  // Taken before the run, because the command is expected to activate another style instead of
  // changing this one in place.
  const LONG before = ActiveStyleId();
  RunWithSheet("Dimension_Parameter", HeightAndDot());

  EXPECT_TRUE(Selected().empty()) << "the select set is emptied first";
  EXPECT_NE(ActiveStyleId(), before) << "a new style, made active";
  const DimensionStyleData written = ActiveRecord();
  EXPECT_DOUBLE_EQ(written.textHeight, 0.005);
  // The list entry "Dot" is stored as type 5. Only the first terminator was chosen, yet the second
  // must hold 5 as well.
  EXPECT_EQ(written.terminatorType, 5);
  EXPECT_EQ(written.secondTerminatorType, 5) << "the first terminator gives the second";
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Dimension Parameters"});

  IUnknown* next = LinearDimension(40);
  double height = 0;
  unsigned char terminator = 0;
  ASSERT_EQ(Format(next)->GetTextHeight(&height), S_OK);
  ASSERT_EQ(Format(next)->GetTerminatorType(&terminator), S_OK);
  EXPECT_DOUBLE_EQ(height, 0.005) << "a dimension placed afterwards takes the new values";
  EXPECT_EQ(terminator, 5);
}

// Both the id and the record are compared: the id shows that the earlier style is active again,
// the record that its values were not touched on the way.
TEST_F(gaugestyle_Parameters, UndoGivesThePreviousActiveStyleBackExactly) {
  const LONG before = ActiveStyleId();
  const DimensionStyleData old = ActiveRecord();
  RunWithSheet("Dimension_Parameter", HeightAndDot());
  ASSERT_EQ(UndoSteps(), 1u);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ActiveStyleId(), before);
  const DimensionStyleData restored = ActiveRecord();
  // Comparing raw memory also covers the reserved bytes, which a comparison field by field would
  // miss.
  EXPECT_EQ(std::memcmp(&restored, &old, sizeof restored), 0);
}

// A height is typed before the cancel, so the test would show an edit that reached the style
// without OK.
TEST_F(gaugestyle_Parameters, CancelChangesNothingAndLeavesNoStep) {
  const LONG before = ActiveStyleId();
  const DimensionStyleData old = ActiveRecord();
  RunWithSheet("Dimension_Parameter", {PageStep(kParamTextPage), TypeStep(kParamTextHeight, L"9"), PressStep(IDCANCEL)});
  EXPECT_EQ(ActiveStyleId(), before);
  const DimensionStyleData now = ActiveRecord();
  EXPECT_EQ(std::memcmp(&now, &old, sizeof now), 0);
  EXPECT_EQ(UndoSteps(), 0u);
  ASSERT_FALSE(Sheets().empty());
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
}

// Help leaves the sheet open, so the script still needs a cancel to end it.
TEST_F(gaugestyle_Parameters, HelpOpensTheDefaultTopicForPagesWithoutAHelpId) {
  RunWithSheet("Dimension_Parameter", {PageStep(2), PressStep(IDHELP), PressStep(IDCANCEL)});
  const auto help = session->Events().OfType("help");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help.back().textId, 57670);
  EXPECT_EQ(help.back().flags, 1u) << "help command 1";
}

// Marks bytes spread over the record, then visits all seven pages, 0 to 6, so that each has the
// chance to read and store its values before OK.
TEST_F(gaugestyle_Parameters, ReservedBytesSurviveReadingEditingOnEveryPageAndWriting) {
  ChangeActiveStyle([](DimensionStyleData& r) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&r);
    // The mark depends on the offset: byte 107 gets 0xA0 + 7 = 0xA7. Marks lie between 0xA0 and
    // 0xD1, so a byte cleared to zero on the way shows up.
    for (size_t at : {size_t{0}, size_t{1}, size_t{7}, size_t{9}, size_t{15}, size_t{101}, size_t{107}, size_t{197},
                      size_t{500}, size_t{510}, size_t{540}, size_t{594}, size_t{700}, size_t{870}, size_t{876},
                      size_t{890}, size_t{906}, size_t{1004}, size_t{1012}, size_t{1200}, size_t{1310}})
      bytes[at] = static_cast<unsigned char>(0xA0 + at % 50);
  });
  const DimensionStyleData old = ActiveRecord();
  // The terminators page comes first, so the edit made there must also last through the visits to
  // the other pages.
  RunWithSheet("Dimension_Parameter", {PageStep(6), ChooseStep(1506, L"Slash"), PageStep(0), PageStep(1),
                                       PageStep(2), PageStep(3), PageStep(4), PageStep(5), PressStep(IDOK)});
  const DimensionStyleData now = ActiveRecord();
  const unsigned char* a = reinterpret_cast<const unsigned char*>(&old);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&now);
  for (size_t at : {size_t{0}, size_t{1}, size_t{7}, size_t{9}, size_t{15}, size_t{101}, size_t{107}, size_t{197},
                    size_t{500}, size_t{510}, size_t{540}, size_t{594}, size_t{700}, size_t{870}, size_t{876},
                    size_t{890}, size_t{906}, size_t{1004}, size_t{1012}, size_t{1200}, size_t{1310}})
    EXPECT_EQ(b[at], a[at]) << "reserved byte " << at;
  // Guards against a run that wrote nothing, in which the reserved bytes would match trivially.
  EXPECT_EQ(now.terminatorType, 4) << "the edit was written";
}

// Starts the command directly instead of through RunWithSheet, because the test needs the return
// value of Start.
TEST_F(gaugestyle_Parameters, ARefusedWriteIsReportedTakesBackTheStepAndFailsTheCommand) {
  const LONG before = ActiveStyleId();
  FailEngineCall("HAddStyleToLibrary", kInjectedFailure, 1);
  // Empties the undo list so that the later count of 0 speaks for this command alone.
  Doc()->Undo().Clear();
  // The answers must be queued before Start, since the sheet comes up while the command runs.
  AnswerSheet(HeightAndDot());
  std::string error;
  EXPECT_FALSE(session->Start("Dimension_Parameter", "", &error)) << "the failure is the command's answer";
  session->Pump();
  EXPECT_EQ(ActiveStyleId(), before);
  EXPECT_EQ(UndoSteps(), 0u) << "nothing of the failed write stays";
  EXPECT_GE(Errors(), 1u);
  EXPECT_GE(ErrorsFrom("HAddStyleToLibrary"), 1u) << "reported with the failing call's own result";
}

}  // namespace
}  // namespace gaugestyle_testing
