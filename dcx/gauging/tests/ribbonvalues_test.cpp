// The ribbon values of the dimension placement commands as the user sets them: display types
// and tolerance texts reaching the dimension being placed, the precision and the line flag
// written to a new active style, styles picked and named in the style box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/style_interfaces.h"
#include "gaugingfixture.h"
#include "win/host.h"

namespace gauging_testing {
namespace {

// Adds nothing to DimensionSession; the name of its own groups these tests in the gtest output and
// lets a filter select them together.
class gauging_RibbonValues : public DimensionSession {};

// The texts take two routes. The display type and both texts are set before a line is clicked, so
// the command has to keep them until there is a dimension; the upper text is then typed again with
// both lines taken. Ending with "+0.3" shows that the later edit wins, and ending with "-0.1"
// shows that the untouched early text was carried over.
TEST_F(gauging_RibbonValues, TheToleranceTextsTypedReachTheDimensionBeingPlaced) {
  AddParallelLines();
  Begin("Dim_Distance_Command");
  // "#n" picks a list entry by its index from 0; the precision tests compare "#3" with
  // Entries()[3]. The index is not the stored number: entry 1 is stored as displayType 2.
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#1");
  Edit(IDC_DIM_UPPER_TOLERANCE, "+0.2");
  Edit(IDC_DIM_LOWER_TOLERANCE, "-0.1");
  Click(20, 10);
  Click(20, 30);
  Move(50, 20);
  Edit(IDC_DIM_UPPER_TOLERANCE, "+0.3");  // while the dimension follows the pointer
  Click(50, 20);
  const nlohmann::json geometry = OnlyDimension()["geometry"];
  EXPECT_EQ(geometry["displayType"], 2);
  EXPECT_EQ(geometry["upperTolerance"], "+0.3");
  EXPECT_EQ(geometry["lowerTolerance"], "-0.1");
}

// A tolerance field emptied while the dimension follows the pointer empties the
// dimension's text: the empty text is sent, not skipped.
TEST_F(gauging_RibbonValues, AnEmptiedToleranceTextReachesTheDimensionAsAnEmptyText) {
  // Leaves the command with both lines taken and the dimension already following the pointer, so
  // one click is enough to place it.
  TakeParallelLines("Dim_Distance_Command");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#1");
  Edit(IDC_DIM_UPPER_TOLERANCE, "+0.2");
  Edit(IDC_DIM_LOWER_TOLERANCE, "-0.1");
  // Without this check the absence tested at the end would also hold if the lower text had never
  // arrived.
  ASSERT_NE(Dimensions().dump().find("-0.1"), std::string::npos) << "the text reached the dimension";
  Edit(IDC_DIM_LOWER_TOLERANCE, "");
  Click(50, 20);
  const nlohmann::json geometry = OnlyDimension()["geometry"];
  EXPECT_EQ(geometry["displayType"], 2);
  EXPECT_EQ(geometry["upperTolerance"], "+0.2");
  // An empty text shows in the JSON as a missing key, not as "".
  EXPECT_FALSE(geometry.contains("lowerTolerance")) << "the dimension's lower text is empty";
  // The drawn text is composed separately from the stored fields, so it is searched too: a stale
  // "-0.1" could remain there after the field was emptied.
  EXPECT_EQ(geometry["text"].get<std::string>().find("-0.1"), std::string::npos) << geometry["text"];
}

TEST_F(gauging_RibbonValues, TheClassTextReachesAClassFitDimensionAndTheInspectionTypeSetsItsFlag) {
  // Entry index and stored type do not run in step to the end of the list: "#2" gives 3 and "#5"
  // gives 6, but "#6" gives type 1 with the inspection flag set. Inspection is thus a flag beside
  // the display type, and the other rows check that it stays off.
  struct Case {
    const char* entry;
    int displayType;
    bool inspection;
  } cases[] = {{"#2", 3, false}, {"#6", 1, true}, {"#5", 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TakeParallelLines("Dim_Distance_Command");
    Choose(IDC_DIM_DISPLAY_TYPE_SET, c.entry);  // while the dimension follows the pointer
    if (c.displayType == 3) Edit(IDC_DIM_TOLERANCE_CLASS, "H7");
    Click(50, 20);
    const nlohmann::json geometry = OnlyDimension()["geometry"];
    EXPECT_EQ(geometry["displayType"], c.displayType);
    EXPECT_EQ(geometry["inspection"], c.inspection);
    if (c.displayType == 3) {
      EXPECT_EQ(geometry["toleranceClass"], "H7");
    }
    // Clears the drawing so that OnlyDimension in the next round finds that round's dimension
    // alone.
    Fresh();
  }
}

TEST_F(gauging_RibbonValues, APrecisionPickWritesANewActiveStyleThatTheNextDimensionsDrawBy) {
  AddLine(10, 10, 40, 10);
  Begin("Dim_Smart_Command");
  const std::wstring styleName = Text(IDC_DIM_STYLE);
  // Stops the test before index 3 is read from a list too short to have it.
  ASSERT_GE(Entries(IDC_DIM_PRECISION).size(), 4u);
  // The entry's text is kept now, to be compared with what the next command shows after reading
  // the active style.
  const std::wstring threeDecimals = Entries(IDC_DIM_PRECISION)[3];
  Choose(IDC_DIM_PRECISION, "#3");
  Click(25, 10);
  Click(25, 15);
  // The line runs from x = 10 to x = 40, so its length 30 with three decimals reads "30.000".
  EXPECT_EQ(OnlyDimension()["geometry"]["text"], "30.000");
  session->StopActiveCommand();
  Begin("Dim_Distance_Command");
  EXPECT_EQ(Text(IDC_DIM_PRECISION), threeDecimals) << "the active style keeps the precision";
  EXPECT_EQ(Text(IDC_DIM_STYLE), styleName) << "the changed style goes by the name it came from";
}

TEST_F(gauging_RibbonValues, TheLineFlagIsWrittenToTheActiveStyle) {
  Begin("Dim_Distance_Command");
  // The starting state is read, not assumed, so the test holds whichever way the default style
  // sets the flag.
  const bool before = Checked(1215);
  Press(1215);
  EXPECT_NE(Checked(1215), before);
  session->StopActiveCommand();
  Begin("Dim_Distance_Command");
  EXPECT_NE(Checked(1215), before) << "read back from the active style";
}

TEST_F(gauging_RibbonValues, ANewStyleNameMakesAStyleWithoutChangingTheActiveOne) {
  Begin("Dim_Distance_Command");
  const std::wstring active = Text(IDC_DIM_STYLE);
  // Counted before the name is typed: a new name has to add exactly one entry to the list.
  const size_t listed = Entries(IDC_DIM_STYLE).size();
  Edit(IDC_DIM_STYLE, "Metric");
  EXPECT_EQ(Entries(IDC_DIM_STYLE).size(), listed + 1);
  session->StopActiveCommand();
  Begin("Dim_Distance_Command");
  // A fresh command fills the box from the active style, so the old name here shows that naming a
  // style did not activate it.
  EXPECT_EQ(Text(IDC_DIM_STYLE), active);
  Choose(IDC_DIM_STYLE, "Metric");
  session->StopActiveCommand();
  Begin("Dim_Distance_Command");
  EXPECT_EQ(Text(IDC_DIM_STYLE), L"Metric") << "picking it makes it the active style";
}

TEST_F(gauging_RibbonValues, PickingTheActiveNameAfterAChangeAsksThroughTheReapplyDialog) {
  AddLine(10, 10, 40, 10);
  Begin("Dim_Smart_Command");
  const std::wstring name = Text(IDC_DIM_STYLE);
  const std::wstring original = Text(IDC_DIM_PRECISION);
  Choose(IDC_DIM_PRECISION, "#4");
  // The answer must be queued before the style is chosen, because the dialog comes up while Choose
  // is still running.
  session->QueueAnswer(
      {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {{1002, L"1"}}, .button = IDOK, .steps = {}});
  Choose(IDC_DIM_STYLE, resfile::WideToUtf8Lossy(name));
  EXPECT_EQ(session->Events().OfType("dialog").size(), 1u) << "the reapply question";
  EXPECT_EQ(Text(IDC_DIM_PRECISION), Entries(IDC_DIM_PRECISION)[4]) << "the named style took the change";
  // Makes sure that entry 4 differs from the precision at the start; otherwise the check above
  // would pass with nothing changed.
  EXPECT_NE(Text(IDC_DIM_PRECISION), original);
}

TEST_F(gauging_RibbonValues, TheDrivingCheckIsDisabledOnceABsplineCurveIsLocated) {
  AddCurve({10, 10}, {25, 30}, {40, 10});
  Begin("Dim_Smart_Command");
  // Enabled before the click, so the disabling seen afterwards comes from locating the curve.
  EXPECT_TRUE(Enabled(1228));
  Click(25, 20);
  EXPECT_FALSE(Enabled(1228));
  EXPECT_FALSE(Checked(1228));
  Click(25, 35);
  EXPECT_EQ(OnlyDimension()["geometry"]["driving"], false) << "a curve's dimension never drives";
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

class gauging_RibbonRefusal : public DimensionSession {};

TEST_F(gauging_RibbonRefusal, TheValueFieldShowsTheDimensionBeingPlacedAndTakesNoTyping) {
  TakeParallelLines("Dim_Distance_Command");
  // The lines lie at y = 10 and y = 30, so the distance shown is 20.
  EXPECT_NEAR(Field(IDC_DIM_VALUE), 20.0, 1e-6);
  // Drops earlier events so that Beeps counts only what the typing attempt causes.
  session->Events().Clear();
  std::string error;
  // Typed through the session directly, because here the refusal and its message are the expected
  // result.
  EXPECT_FALSE(session->TypeIntoRibbon(IDC_DIM_VALUE, "abc", &error)) << "a display-only field: the user cannot type";
  EXPECT_NE(error.find("is disabled"), std::string::npos) << error;
  EXPECT_EQ(Beeps(), 0u) << "nothing was typed, so nothing was refused";
  EXPECT_NEAR(Field(IDC_DIM_VALUE), 20.0, 1e-6) << "the value stays";
  Click(50, 20);
  EXPECT_NEAR(ValueOf(OnlyDimension()), 20.0, 1e-6);
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

class gauging_PrefixTexts : public DimensionSession {};

TEST_F(gauging_PrefixTexts, AppliedPrefixTextsReachTheDimensionBeingPlacedAndTheNextOnes) {
  AddLine(10, 50, 40, 50);
  TakeParallelLines("Dim_Distance_Command");
  Press(IDC_DIM_PREFIX);
  Edit(1519, "2x");
  Edit(1522, "typ.");
  // The texts are applied before the placing click, so they must reach a dimension that is still
  // following the pointer.
  Press(1007);  // Apply
  Click(50, 20);
  const nlohmann::json first = OnlyDimension()["geometry"];
  EXPECT_EQ(first["prefix"], "2x");
  EXPECT_EQ(first["suffix"], "typ.");
  EXPECT_FALSE(first.contains("superfix")) << "an empty text is not sent";
  EXPECT_NE(first["text"].get<std::string>().find("2x"), std::string::npos);
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

class gauging_PrecisionList : public DimensionSession {};

// An entry's index is its number of decimals: "#3" picks 1.123 and "#5" picks 1.12345.
const std::vector<std::wstring> kPrecisionDecimals = {L"1",       L"1.1",      L"1.12",      L"1.123",     L"1.1234",
                                                      L"1.12345", L"1.123456", L"1.1234567", L"1.12345678"};
// The entry at index n is 1/2^n, from the whole unit at 0 to 1/64 at 6.
const std::vector<std::wstring> kPrecisionFractions = {L"1", L"1/2", L"1/4", L"1/8", L"1/16", L"1/32", L"1/64"};
const std::vector<std::wstring> kPrecisionAngles = {L"1", L"1.1", L"1.12", L"1.123", L"1.1234", L"1.12345"};

// Takes the first list by value, so the shared constants stay unchanged while the copy is
// extended. The order matters, as the lists are compared entry by entry: fractions come before
// decimals.
std::vector<std::wstring> PrecisionJoined(std::vector<std::wstring> first, const std::vector<std::wstring>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The list follows the style's units mode (0 fractions and decimals, 1 decimals, 2 fractions,
// others nothing); an angle takes the angular list when the style's angle format is 1 and
// the list of the units mode otherwise.
TEST_F(gauging_PrecisionList, TheListFollowsTheUnitsModeAndForAnglesTheAngleFormat) {
  struct Case {
    const char* command;
    unsigned char unitsMode;
    unsigned char angleFormat;
    std::vector<std::wstring> entries;
  } cases[] = {
      {"Dim_Distance_Command", 1, 1, kPrecisionDecimals},
      {"Dim_Distance_Command", 2, 1, kPrecisionFractions},
      {"Dim_Distance_Command", 0, 1, PrecisionJoined(kPrecisionFractions, kPrecisionDecimals)},
      {"Dim_Distance_Command", 3, 1, {}},
      {"Dim_Angle_Command", 1, 1, kPrecisionAngles},
      {"Dim_Angle_Command", 2, 1, kPrecisionAngles},
      {"Dim_Angle_Command", 1, 2, kPrecisionDecimals},
      {"Dim_Angle_Command", 2, 3, kPrecisionFractions},
      {"Dim_Angle_Command", 0, 4, PrecisionJoined(kPrecisionFractions, kPrecisionDecimals)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " units mode " + std::to_string(c.unitsMode) + " angle format " +
                 std::to_string(c.angleFormat));
    // The style is changed before the command begins, since the list is expected to reflect it as
    // soon as the command is up.
    ChangeActiveStyle([&](DimensionStyleData& record) {
      // The units mode is held in the record's carriedFlag.
      record.carriedFlag = c.unitsMode;
      record.angleFormat = c.angleFormat;
    });
    Begin(c.command);
    EXPECT_EQ(Entries(IDC_DIM_PRECISION), c.entries);
    // The box stays enabled even for units mode 3, where its list is empty.
    EXPECT_TRUE(Enabled(IDC_DIM_PRECISION));
    Fresh();
  }
}

// In a comma locale the decimal and angular entries show a comma for their point; the
// fractions are shown as they are stored.
TEST_F(gauging_PrecisionList, ACommaLocaleShowsCommasInDecimalEntriesAndLeavesFractionsAsStored) {
  // Replaces the first point only, which is enough as no entry has more than one; "1" has none and
  // passes unchanged.
  auto withComma = [](std::vector<std::wstring> entries) {
    for (std::wstring& entry : entries)
      if (size_t point = entry.find(L'.'); point != std::wstring::npos) entry[point] = L',';
    return entries;
  };
  win::Host::Current().SetDecimalPoint(",");
  ChangeActiveStyle([](DimensionStyleData& record) {
    // Mode 0 puts fractions and decimals into one list, so a single comparison covers both the
    // entries that change and those that do not.
    record.carriedFlag = 0;
    record.angleFormat = 1;
  });
  Begin("Dim_Distance_Command");
  EXPECT_EQ(Entries(IDC_DIM_PRECISION), PrecisionJoined(kPrecisionFractions, withComma(kPrecisionDecimals)));
  session->StopActiveCommand();
  Begin("Dim_Angle_Command");
  EXPECT_EQ(Entries(IDC_DIM_PRECISION), withComma(kPrecisionAngles));
  // A literal check that does not lean on withComma: "1.12" at index 2 is shown as "1,12".
  EXPECT_EQ(Entries(IDC_DIM_PRECISION)[2], L"1,12");
}

// The default style uses decimal lists: a length offers the decimal precisions with the
// style's two decimals chosen; a precision picked is what the list shows in the next command.
TEST_F(gauging_PrecisionList, ALengthOffersTheDecimalListWithTheStylesPrecisionChosen) {
  const std::vector<std::wstring> decimals = {L"1",       L"1.1",      L"1.12",      L"1.123",     L"1.1234",
                                              L"1.12345", L"1.123456", L"1.1234567", L"1.12345678"};
  Begin("Dim_Distance_Command");
  EXPECT_EQ(Entries(IDC_DIM_PRECISION), decimals);
  EXPECT_EQ(Text(IDC_DIM_PRECISION), L"1.12") << "the default style's two decimals";
  Choose(IDC_DIM_PRECISION, "#5");
  // Starting the command again makes the box read the active style, so the precision seen next is
  // the stored one and not just what was left in the box.
  session->StopActiveCommand();
  Begin("Dim_Distance_Command");
  EXPECT_EQ(Text(IDC_DIM_PRECISION), L"1.12345");
}

}  // namespace
}  // namespace gauging_testing
