/*
 * Drives the text placing command as a user would, with presses, drags, characters and ribbon
 * values, and checks the boxes it leaves as JSON together with undo steps, prompts and the
 * display. A click starts a box that fits its text, a drag starts a sized one, and a right click
 * finishes the box while the command goes on placing. Coordinates have y growing upward, so a box
 * hangs down from its origin. The preference tests open a session without the command, because
 * preferences have to be stored before it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "prefkeeper/preferences.h"
#include "scribefixture.h"
#include "win/api.h"

namespace scribe_testing {
namespace {

using scribe_Placement = TextSession;

TEST_F(scribe_Placement, AClickMakesABoxThatFitsWhatIsTypedInTheRibbonsSize) {
  EXPECT_EQ(Prompt(), kPlacingPrompt);
  Click(10, 40);
  EXPECT_EQ(Prompt(), kTypingPrompt);
  Chars(L"Title");
  nlohmann::json boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Text(boxes[0]), "Title");
  EXPECT_EQ(boxes[0]["geometry"]["runs"][0]["format"]["size"], kCharSize);
  // Width mode 0 goes with a box whose width follows its text; a dragged box has mode 1.
  EXPECT_EQ(boxes[0]["geometry"]["box"]["widthMode"], 0);
  EXPECT_NEAR(BoxField(boxes[0], "width"), Width(L"Title"), 1e-9);
  EXPECT_NEAR(BoxField(boxes[0], "height"), LineHeight(), 1e-9);
  // The box hangs from the press point: its top-left corner is there, whatever the size.
  EXPECT_EQ(boxes[0]["geometry"]["box"]["origin"], nlohmann::json::parse("[10.0, 40.0]"));
  EXPECT_EQ(boxes[0]["geometry"]["box"]["verticalJustification"], 1);
  Chars(L"s");
  EXPECT_GT(BoxField(Boxes()[0], "width"), Width(L"Title"));  // the box grows with its word
}

TEST_F(scribe_Placement, EachFinishedBoxIsOneUndoStepThatUndoRemovesExactly) {
  // The whole drawing is kept, so the comparison at the end also catches anything the two undos
  // leave behind besides boxes.
  nlohmann::json before = Drawing();
  Click(10, 40);
  Chars(L"First");
  // The right click ends the box and closes its step but not the command, which is why the prompt
  // asks for a place again.
  RightClick(10, 40);
  EXPECT_EQ(Prompt(), kPlacingPrompt);
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Text"});
  Click(10, 20);
  Chars(L"Second");
  Click(70, 5);  // off the text: finishes the box and starts the next at the press
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Text", L"Text"}));
  ASSERT_EQ(Boxes().size(), 3u);  // the third is being placed
  session->StopActiveCommand();   // the empty click box goes and leaves no step
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(UndoSteps(), 2u);
  Undo();
  Undo();
  EXPECT_EQ(Drawing(), before);
}

TEST_F(scribe_Placement, AClickBoxLeftEmptyIsRemovedAndClosesNoStep) {
  Click(10, 40);
  // Nothing was typed, so the finished box is taken away again and the undo list stays as it was.
  RightClick(10, 40);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(scribe_Placement, ADragMakesASizedBoxAndTheMirroredDragTheSameBox) {
  // From (10, 50) to (40, 30) makes the box 30 wide and 20 high.
  Drag(10, 50, 40, 30);
  Chars(L"a");
  RightClick(10, 50);
  Drag(10, 50, 40, 30);  // the same again, to compare with the mirrored drags
  Chars(L"a");
  RightClick(10, 50);
  nlohmann::json boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["geometry"]["box"]["widthMode"], 1);
  EXPECT_NEAR(BoxField(boxes[0], "width"), 30.0, 1e-9);
  EXPECT_NEAR(BoxField(boxes[0], "height"), 20.0, 1e-9);
  // Up and to the left of the first corner: the box still lies right of and below it.
  NewSession();
  // The new session needs the command and the size again, so that both boxes are made under the
  // same conditions.
  StartCommand("Text_Command");
  Type(IDC_TEXT_SIZE, "5 m");
  // The distances are again 30 and 20. The press point is the box's origin whichever way the drag
  // goes, so the whole box record, origin included, must match.
  Drag(10, 50, -20, 70);
  Chars(L"a");
  RightClick(10, 50);
  nlohmann::json mirrored = Boxes();
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored[0]["geometry"]["box"], boxes[0]["geometry"]["box"]);
}

TEST_F(scribe_Placement, AShortDragIsStillOneLineHighAndOneCharacterWide) {
  // The drag measures 8 by 0.5: the height is raised to one line, while the width is kept as
  // dragged.
  Drag(10, 50, 10 + 8, 50 - 0.5);  // wider than the minimum height, lower than it
  Chars(L"x");
  RightClick(10, 50);
  nlohmann::json box = Boxes()[0];
  EXPECT_NEAR(BoxField(box, "height"), std::max(kCharSize, LineHeight()), 1e-9);
  EXPECT_NEAR(BoxField(box, "width"), 8.0, 1e-9);
}

TEST_F(scribe_Placement, TypedHeightAndWidthLockTheSizeOfTheNextClickBox) {
  Type(IDC_BOX_HEIGHT, "12 m");  // the box sizes show on paper, in inches without a preference
  Type(IDC_BOX_WIDTH, "-40 m");  // taken without its sign
  BOOL locked = FALSE;
  // The second argument receives whether the value is locked, which tells a typed size from a
  // field that merely shows one.
  EXPECT_DOUBLE_EQ(Field(IDC_BOX_WIDTH, &locked), 40.0);
  EXPECT_TRUE(locked);
  // With both sizes locked a plain click gives a 40 by 12 box, instead of one that fits the word.
  Click(5, 55);
  Chars(L"fixed");
  RightClick(5, 55);
  nlohmann::json box = Boxes()[0];
  EXPECT_NEAR(BoxField(box, "width"), 40.0, 1e-9);
  EXPECT_NEAR(BoxField(box, "height"), 12.0, 1e-9);
  EXPECT_DOUBLE_EQ(Field(IDC_BOX_WIDTH, &locked), 0.0);  // the right click cleared the values
  EXPECT_FALSE(locked);
}

TEST_F(scribe_Placement, AnglesUnlockedStayZeroAndATypedNegativeAngleIsShownNormalised) {
  Drag(10, 50, 40, 30);
  // The drag runs down to the right, yet its direction sets no angle.
  EXPECT_DOUBLE_EQ(Field(IDC_BOX_ANGLE), 0.0);
  Chars(L"a");
  RightClick(10, 50);
  EXPECT_EQ(BoxField(Boxes()[0], "angle"), 0.0);
  Type(IDC_BOX_ANGLE, "-90");
  // The field wraps -90 degrees to 270, which is 1.5 pi radians, while the box further down keeps
  // -pi/2. Both mean the same direction, so compare each with its own form.
  EXPECT_NEAR(Field(IDC_BOX_ANGLE), 1.5 * std::numbers::pi, 1e-12);
  Drag(10, 20, 40, 10);
  Chars(L"b");
  EXPECT_NEAR(BoxField(Boxes()[1], "angle"), -std::numbers::pi / 2, 1e-12);
}

TEST_F(scribe_Placement, BadSizesBeepApplyNothingAndTheFieldShowsTheOldValue) {
  // Each row names a field, a refused text and the value shown afterwards. The size falls back to
  // kCharSize and the box sizes to 0, since none was locked. The width 1e-9 is positive but still
  // too small to be taken.
  struct Case {
    int field;
    const char* text;
    double shown;
  } cases[] = {{IDC_TEXT_SIZE, "0", kCharSize}, {IDC_TEXT_SIZE, "-3", kCharSize}, {IDC_BOX_HEIGHT, "0", 0.0}, {IDC_BOX_WIDTH, "1e-9", 0.0}};
  for (const Case& c : cases) {
    size_t beeps = Beeps();
    Type(c.field, c.text);
    EXPECT_EQ(Beeps(), beeps + 1) << c.field << " " << c.text;
    EXPECT_DOUBLE_EQ(Field(c.field), c.shown) << c.field << " " << c.text;
  }
  // Four refused entries must not have reached the format of the text typed now.
  Click(10, 40);
  Chars(L"t");
  EXPECT_EQ(Boxes()[0]["geometry"]["runs"][0]["format"]["size"], kCharSize);
}

TEST_F(scribe_Placement, BoldFromTheRibbonFormatsWhatIsTypedNextAndTheSelection) {
  Click(10, 40);
  Chars(L"ab");
  // No characters are selected, so bold applies from the caret on: "ab" stays plain and "CD"
  // becomes a second run.
  session->PressRibbonButton(IDC_TEXT_BOLD, nullptr);
  Chars(L"CD");
  nlohmann::json runs = Boxes()[0]["geometry"]["runs"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["format"]["bold"], false);
  EXPECT_EQ(runs[1]["format"]["bold"], true);
  // The runs are measured apart, the second one in bold, because bold characters have other
  // widths.
  EXPECT_NEAR(BoxField(Boxes()[0], "width"), Width(L"ab") + Width(L"CD", true), 1e-9);
}


// ---- Text box preferences -------------------------------------------------------------------

TEST_F(scribe_Placement, TheOutlineShowsWhileDraggingAndGoesWhenTheBoxIsMade) {
  // Press, move and release are sent one by one so that the display can be examined while the
  // button is down.
  session->Press(10, 40);
  // This is 2 across and 1 down from the press, less than one line high.
  session->Move(12, 39, 0);
  EXPECT_TRUE(Dump()["display"]["dynamics"].empty()) << "shorter than a line: nothing drawn";
  session->Move(60, 10, 0);
  nlohmann::json dynamics = Dump()["display"]["dynamics"];
  ASSERT_EQ(dynamics.size(), 1u) << "the outline shows while dragged";
  EXPECT_EQ(dynamics[0], nlohmann::json::array({105})) << "one rectangle";
  session->Release(60, 10);
  EXPECT_TRUE(Dump()["display"]["dynamics"].empty());
  EXPECT_EQ(Boxes().size(), 1u);
}

class scribe_TextBoxPreferences : public TextSession {
 protected:
  void SetUp() override { NewSession(); }
  // The order matters: preferences, then the command that reads them, then the size. A failed
  // ASSERT leaves this helper but not the calling test, which goes on with the failure recorded.
  void StartWith(const std::vector<std::pair<const char*, const char*>>& preferences) {
    for (const auto& [name, value] : preferences) ASSERT_EQ(prefkeeper::SetPreference(name, value), S_OK) << name;
    StartCommand("Text_Command");
    Type(IDC_TEXT_SIZE, "5 m");
  }
  // Whether the registry holds a value of the text box defaults (a default is never written
  // by reading it).
  static bool Stored(const wchar_t* name) {
    // Values under this key lack the prefix: TextBoxShadow is stored as Shadow.
    std::wstring path = L"Software\\Norvel\\Applications\\" + prefkeeper::ApplicationKey() + L"\\PrefSets\\TextBox";
    HKEY key = nullptr;
    // A missing key means that none of the defaults has been written yet.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    // Null buffers ask whether the value exists, without reading it.
    bool found = RegQueryValueEx(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }
};

TEST_F(scribe_TextBoxPreferences, EachNewBoxTakesTheTextBoxDefaults) {
  StartWith({{"TextBoxBorder", "1"},
             {"TextBoxShadow", "1"},
             {"TextBoxLeftMargin", "0.5"},
             {"TextBoxFill", "1"},
             {"TextBoxFillColor", "#FFFF00"},
             {"TextBoxBorderType", "3"},
             {"TextBoxShadowOffset", "0.25"}});
  // Two boxes are made, so that defaults applied to the first one alone would be noticed.
  for (double y : {40.0, 20.0}) {
    Click(10, y);
    Chars(L"Box");
    RightClick(10, y);
  }
  nlohmann::json boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const nlohmann::json& box : boxes) {
    const nlohmann::json& fields = box["geometry"]["box"];
    EXPECT_EQ(fields["border"], true);
    EXPECT_EQ(fields["shadow"], true);
    EXPECT_EQ(fields["fill"], true);
    // #FFFF00 has red FF, green FF and blue 00; with red in the lowest byte that gives 0x00FFFF.
    EXPECT_EQ(fields["fillColor"], 0x00FFFF) << "yellow as 0x00BBGGRR";
    EXPECT_EQ(fields["borderType"], 3);
    EXPECT_EQ(fields["shadowOffset"], 0.25);
    EXPECT_EQ(fields["margins"][0], 0.5);
    EXPECT_NEAR(fields["width"].get<double>(), Width(L"Box") + 0.5, 1e-9) << "the margin widens the box";
  }
}

TEST_F(scribe_TextBoxPreferences, TheBorderAndFlowAreWrittenBackWhenTheCommandSleeps) {
  StartWith({{"TextBoxBorder", "1"}});
  // Both values must be absent beforehand, or finding them later would not prove that the command
  // wrote them.
  ASSERT_FALSE(Stored(L"Shadow"));
  ASSERT_FALSE(Stored(L"FlowOri"));
  StartCommand("Line_Command");  // the text command's final sleep
  EXPECT_TRUE(Stored(L"Shadow"));
  EXPECT_TRUE(Stored(L"FlowOri"));
  EXPECT_EQ(prefkeeper::GetPreference("TextBoxBorder"), "1");
  EXPECT_EQ(prefkeeper::GetPreference("TextBoxShadow"), "0");
}

// The placing cursor follows the tolerance zone and the background; over the text being
// typed the pointer is an I-beam.
TEST_F(scribe_TextBoxPreferences, ThePlacingCursorFollowsTheZoneAndTheBackgroundAndTheTextShowsAnIBeam) {
  struct CursorCase {
    const char* zone;
    const char* background;
    int cursor;
  };
  for (CursorCase c : {CursorCase{"3", "#FFFFFF", 131}, CursorCase{"12", "#FFFFFF", 140}, CursorCase{"5", "#808080", 143}}) {
    SCOPED_TRACE(c.cursor);
    // Each zone and background pair gets its own session, so the command starts with that pair
    // already set.
    NewSession();
    StartWith({{"ToleranceZone", c.zone}, {"Color0", c.background}});
    EXPECT_EQ(Dump()["display"]["cursor"], c.cursor);
  }
  // The session of the last case is still running, so off the text the cursor must return to that
  // case's 143.
  Click(10, 40);
  Chars(L"word");
  // Half a character in and half a line below the top edge, well inside the text.
  Move(10 + Width(L"w") / 2, 40 - LineHeight() / 2);
  EXPECT_EQ(Dump()["display"]["cursor"], "ibeam");
  Move(300, 300);
  EXPECT_EQ(Dump()["display"]["cursor"], 143);
}

}  // namespace
}  // namespace scribe_testing
