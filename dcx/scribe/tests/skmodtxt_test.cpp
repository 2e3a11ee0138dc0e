// The modify text command as the select tool runs it for selected text boxes: the ribbons
// show what the boxes share and change all of them, one undo step each; a handle drag
// resizes a box under sensing; a double click on a single box edits its characters in place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawcore/text_style_interfaces.h"
#include "editfixture.h"
#include "shell/script.h"
#include "win/api.h"
#include "win/host.h"
#include "win/keyboard.h"

namespace scribe_testing {
namespace {

const std::wstring kModifyFirst = L"alpha beta";
const std::wstring kModifySecond = L"gamma";

class scribe_ModifyText : public EditSession {
 protected:
  // A box dragged from (x, y), 40 wide and 15 high, holding text.
  IUnknown* PlaceSizedBox(double x, double y, const std::wstring& text) {
    Drag(x, y, x + 40, y - 15);
    Chars(text);
    RightClick(x, y);
    return BoxElements().back();
  }
  // The placement command ends; the select tool runs.
  void UseSelectTool() {
    session->StopActiveCommand();
    std::string error;
    ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  }
  std::pair<double, double> FirstAt(size_t index) { return CharAt(10, 50, kModifyFirst, index); }
  void ClickFirst(size_t index, int modifiers = 0) { Click(FirstAt(index).first, FirstAt(index).second, modifiers); }
  void ClickSecond(int modifiers = 0) {
    auto at = CharAt(10, 25, kModifySecond, 1);
    Click(at.first, at.second, modifiers);
  }
  // Two sized boxes, the second of size, then the select tool.
  void TwoBoxes(const char* secondSize, bool secondBold) {
    PlaceSizedBox(10, 50, kModifyFirst);
    Type(IDC_TEXT_SIZE, secondSize);
    if (secondBold) Press(IDC_TEXT_BOLD);
    PlaceSizedBox(10, 25, kModifySecond);
    UseSelectTool();
  }
  bool BoldShown() { return MainRibbon()->IsDlgButtonChecked(IDC_TEXT_BOLD) == BST_CHECKED; }
  std::wstring ColourShown() {
    CString text;
    MainRibbon()->GetDlgItemText(IDC_TEXT_COLOR, text);
    return std::wstring(text.GetString());
  }
  double Size(size_t box) { return FirstFormat(box)["size"]; }
};

TEST_F(scribe_ModifyText, TheRibbonShowsWhatTheSelectedBoxesShare) {
  struct Case {
    const char* what;
    const char* secondSize;
    bool secondBold;
    double size;
    bool bold;
  };
  for (const Case& c : {Case{"alike", "5 m", false, 5.0, false}, Case{"two sizes", "7 m", false, 0.0, false},
                        Case{"mixed bold", "5 m", true, 5.0, false}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    TwoBoxes(c.secondSize, c.secondBold);
    ClickFirst(1);
    ClickSecond(shell::kShift);
    ASSERT_EQ(Selected().size(), 2u);
    ASSERT_NE(MainRibbon(), nullptr) << "the select tool started the modify command";
    EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), c.size);
    EXPECT_EQ(BoldShown(), c.bold);
  }
}

// Boxes of different colours show no colour on the colour button; one box, or a colour picked
// for both, shows that colour.
TEST_F(scribe_ModifyText, TheColourButtonShowsNoneForMixedColoursAndTheColourTheyShare) {
  PlaceSizedBox(10, 50, kModifyFirst);
  Press(IDC_TEXT_COLOR);
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(IDC_COLOR_PICKER, "Red", &error)) << error;
  PlaceSizedBox(10, 25, kModifySecond);
  UseSelectTool();
  ClickSecond();
  EXPECT_EQ(ColourShown(), L"#FF0000");
  ClickFirst(1, shell::kShift);
  ASSERT_EQ(Selected().size(), 2u);
  EXPECT_EQ(ColourShown(), L"none") << "the boxes' colours differ";
  Press(IDC_TEXT_COLOR);
  ASSERT_TRUE(session->ChooseInRibbon(IDC_COLOR_PICKER, "Blue", &error)) << error;
  EXPECT_EQ(ColourShown(), L"#0000FF");
  EXPECT_EQ(FirstFormat(0)["color"], RGB(0, 0, 255));
  EXPECT_EQ(FirstFormat(1)["color"], RGB(0, 0, 255));
}

TEST_F(scribe_ModifyText, EachRibbonChangeSetsEverySelectedBoxAsOneUndoStep) {
  TwoBoxes("7 m", true);
  ClickFirst(1);
  ClickSecond(shell::kShift);
  const size_t steps = UndoSteps();
  Type(IDC_TEXT_SIZE, "9 m");
  EXPECT_DOUBLE_EQ(Size(0), 9.0);
  EXPECT_DOUBLE_EQ(Size(1), 9.0);
  Press(IDC_TEXT_BOLD);
  EXPECT_TRUE(FirstFormat(0)["bold"]);
  EXPECT_TRUE(FirstFormat(1)["bold"]);
  EXPECT_EQ(UndoSteps(), steps + 2);
  EXPECT_EQ(UndoNames()[0], L"Edit Text");
  EXPECT_EQ(UndoNames()[1], L"Edit Text");
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(FirstFormat(0)["bold"]);
  EXPECT_TRUE(FirstFormat(1)["bold"]) << "undo restores each box exactly";
  ASSERT_TRUE(Undo());
  EXPECT_DOUBLE_EQ(Size(0), 5.0);
  EXPECT_DOUBLE_EQ(Size(1), 7.0);
}

TEST_F(scribe_ModifyText, ATypedZeroBeepsAndChangesNothing) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  for (int field : {IDC_TEXT_SIZE, IDC_BOX_WIDTH, IDC_BOX_HEIGHT}) {
    SCOPED_TRACE(field);
    const size_t beeps = Beeps();
    Type(field, "0");
    EXPECT_EQ(Beeps(), beeps + 1);
  }
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), 5.0) << "the field shows the kept value";
}

TEST_F(scribe_ModifyText, DraggingAHandleResizesTheBoxSnappedToWhatItSensesAsOneStep) {
  PlaceSizedBox(10, 50, kModifyFirst);
  UseSelectTool();
  AddLine(55, 30, 70, 30);
  ClickFirst(1);
  const size_t steps = UndoSteps();
  session->Drag(50, 35, 55.1, 30.1, 4);  // the bottom-right corner to near the line's start
  nlohmann::json box = Boxes()[0];
  EXPECT_NEAR(BoxField(box, "width"), 45.0, 1e-9) << "the corner snapped to the line's end";
  EXPECT_NEAR(BoxField(box, "height"), 20.0, 1e-9);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames()[0], L"Edit Text");
  EXPECT_TRUE(Relationships().empty()) << "sensing keeps no relationship";
}

// The select tool narrows a selection to the box clicked before it passes a double click
// on: the command runs on its own here, for both boxes.
TEST_F(scribe_ModifyText, ADoubleClickOnOneOfTwoSelectedBoxesStartsNoEditing) {
  IUnknown* first = PlaceSizedBox(10, 50, kModifyFirst);
  IUnknown* second = PlaceSizedBox(10, 25, kModifySecond);
  session->StopActiveCommand();
  Select({first, second});
  StartCommand("Modify_Text_Command");
  auto at = FirstAt(1);
  session->DoubleClick(at.first, at.second);
  Chars(L"Z");
  EXPECT_EQ(BoxText(0), "alpha beta");
}

TEST_F(scribe_ModifyText, ADoubleClickEditsASingleBoxInPlaceUntilAClickOffTheText) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  auto at = FirstAt(7);
  session->DoubleClick(at.first, at.second);  // the caret before "e" of "beta"
  Chars(L"X");
  EXPECT_EQ(BoxText(0), "alpha bXeta");
  session->Wait(GetDoubleClickTime() + 1);
  Press(FirstAt(7));
  Press(FirstAt(7));  // "bXeta"
  Type(IDC_TEXT_SIZE, "9 m");  // the selected characters only
  session->Wait(GetDoubleClickTime() + 1);
  Press(FirstAt(1));
  Press(FirstAt(1));  // "alpha "
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), 5.0) << "the ribbon follows the selection, not the word sized last";
  session->Key('X', shell::kCtrl);
  EXPECT_EQ(BoxText(0), "bXeta");
  EXPECT_EQ(UndoNames()[0], L"Cut Text");
  session->Key(VK_DELETE);
  EXPECT_EQ(Boxes().size(), 2u) << "Delete is the text's: the select tool deletes no box";
  EXPECT_EQ(BoxText(0), "Xeta");
  const nlohmann::json origin = Boxes()[0]["geometry"]["box"]["origin"];
  session->Key(VK_RIGHT);
  EXPECT_EQ(Boxes()[0]["geometry"]["box"]["origin"], origin) << "an arrow moves the caret, not the box";
  Chars(L"!");
  EXPECT_EQ(BoxText(0), "X!eta");
  Click(70, 5);  // off the text
  EXPECT_EQ(UndoNames()[0], L"Edit Text");
  EXPECT_FALSE(UndoGroupOpen());
  Chars(L"?");
  EXPECT_EQ(BoxText(0), "X!eta") << "the editing ended";
}

TEST_F(scribe_ModifyText, PressesWhileEditingSelectACharacterAWordAndTheLargerUnit) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  auto at = FirstAt(7);
  session->DoubleClick(at.first, at.second);
  session->Wait(GetDoubleClickTime() + 1);
  for (int press = 0; press < 3; ++press) Press(FirstAt(7));
  Chars(L"Q");
  EXPECT_EQ(BoxText(0), "Q") << "three presses select the paragraph";
  session->Wait(GetDoubleClickTime() + 1);
  Chars(L"rs");
  Press(CharAt(10, 50, L"Qrs", 1));
  Press(CharAt(10, 50, L"Qrs", 2));  // within the time, but elsewhere: the caret only
  Chars(L"-");
  EXPECT_EQ(BoxText(0), "Qr-s");
}

TEST_F(scribe_ModifyText, ANewStyleNameWhileEditingMakesAStyleOfTheParagraphForTheSelection) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  auto at = FirstAt(7);
  session->DoubleClick(at.first, at.second);
  Press(FirstAt(7));  // "beta"
  std::string error;
  ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, "Caption", &error)) << error;
  com::Ref<IUnknown> caption;
  EXPECT_EQ(HGetTextStyle(DocumentUnknown(), L"Caption", caption.put()), S_OK);
  const nlohmann::json runs = Boxes()[0]["geometry"]["runs"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1]["format"]["style"], "Caption") << "the selected word takes the new style";
  EXPECT_EQ(UndoNames()[0], L"Edit Text");
  EXPECT_EQ(Errors(), 0u);
}

// The style the ribbon already shows, picked again after local changes, asks through the
// reapply question: OK with choice 1 gives the named style the ribbon's values (bold, the
// size); cancelling leaves the style as it was; either way the boxes take the style.
TEST_F(scribe_ModifyText, PickingTheStyleAlreadyShownAsksAndRedefineGivesItTheRibbonsValues) {
  struct Case {
    const char* what;
    win::UserAnswer answer;
    bool redefined;
  } cases[] = {
      {"redefine",
       {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {{1002, L"1"}}, .button = IDOK, .steps = {}},
       true},
      {"cancel",
       {.kind = win::UserAnswer::Kind::Dialog, .id = 6901, .controls = {}, .button = IDCANCEL, .steps = {}},
       false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    TwoBoxes("5 m", false);
    ClickFirst(1);
    ASSERT_NE(MainRibbon(), nullptr) << "the select tool started the modify command";
    const size_t dialogs = session->Events().OfType("dialog").size();
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, "Normal", &error)) << error;
    EXPECT_EQ(session->Events().OfType("dialog").size(), dialogs) << "a style other than the one shown asks nothing";
    Press(IDC_TEXT_BOLD);
    Type(IDC_TEXT_SIZE, "7 m");
    session->QueueAnswer(c.answer);
    ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, "Normal", &error)) << error;
    EXPECT_EQ(session->Events().OfType("dialog").size(), dialogs + 1) << "the reapply question";
    com::Ref<IUnknown> normal, characters;
    ASSERT_EQ(HGetTextStyle(DocumentUnknown(), L"Normal", normal.put()), S_OK);
    ASSERT_EQ(COM_QUERY_AS(IVexTextParaPart, normal.get())->GetCharPart(characters.put()), S_OK);
    auto named = COM_QUERY_AS(IVexTextCharStyle, characters.get());
    ASSERT_TRUE(named);
    LONG flags = 0;
    double size = 0.0;
    ASSERT_EQ(named->GetFlags(&flags), S_OK);
    ASSERT_EQ(named->GetSize(&size), S_OK);
    EXPECT_EQ((flags & kVexTextBold) != 0, c.redefined);
    EXPECT_EQ(std::abs(size - 7.0) < 1e-9, c.redefined) << size;
    EXPECT_EQ(FirstFormat(0)["style"], "Normal");
    EXPECT_EQ(Errors(), 0u);
  }
}

// Typed bytes while editing in place come through the keyboard's code page: a single byte
// of a Cyrillic keyboard, and a lead byte joined with its trail byte under a Japanese one.
TEST_F(scribe_ModifyText, CharactersTypedInPlaceAreConvertedFromTheKeyboardsCodePage) {
  struct Case {
    WORD language;
    std::vector<WPARAM> bytes;
    const char* text;
  } cases[] = {{0x0419, {0xC4}, "alpha b\u0414eta"}, {0x0411, {0x82, 0xA0}, "alpha b\u3042eta"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    TwoBoxes("5 m", false);
    ClickFirst(1);
    auto at = FirstAt(7);
    session->DoubleClick(at.first, at.second);  // the caret before "e" of "beta"
    win::SetKeyboardLanguage(c.language);
    for (WPARAM byte : c.bytes) PostMessage(session->ViewWindow(), WM_CHAR, byte, 1);
    session->Pump();
    EXPECT_EQ(Boxes()[0]["geometry"]["text"], nlohmann::json::parse(std::string("\"") + c.text + "\""));
  }
}

// The select tool asks the modify command for its cursor over a handle: the cross over a
// handle of the box, the I-beam over the text while it is edited in place (handles hidden).
TEST_F(scribe_ModifyText, OverAHandleTheCursorIsTheCrossAndOverTheEditedTextTheIBeam) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  Move(50, 35);  // the box's lower right corner
  EXPECT_EQ(Dump()["display"]["cursor"], "cross");
  Move(70, 5);  // off the box
  EXPECT_NE(Dump()["display"]["cursor"], "cross");
  auto at = FirstAt(7);
  session->DoubleClick(at.first, at.second);
  Move(FirstAt(3).first, FirstAt(3).second);
  EXPECT_EQ(Dump()["display"]["cursor"], "ibeam");
}

TEST_F(scribe_ModifyText, EscapeOnTheBoxRibbonClosesItsBarAndTheCommandWorksOn) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  Press(1202);
  VexRibbon* box = VexRibbon::AwakeWith(IDC_BOX_WIDTH);
  ASSERT_NE(box, nullptr);
  SetFocus(box->GetDlgItem(IDC_BOX_WIDTH)->GetSafeHwnd());
  session->Key(VK_ESCAPE);
  EXPECT_EQ(VexRibbon::AwakeWith(IDC_BOX_WIDTH), nullptr);
  Type(IDC_TEXT_SIZE, "8 m");
  EXPECT_DOUBLE_EQ(Size(0), 8.0);
}

TEST_F(scribe_ModifyText, AFailingEngineCallIsReportedAndLeavesNoGroupOpen) {
  TwoBoxes("5 m", false);
  ClickFirst(1);
  const size_t steps = UndoSteps();
  FailEngineCall("EngNotifyModify", kInjectedFailure, 1);
  Press(IDC_TEXT_BOLD);
  EXPECT_GT(Errors(), 0u);
  EXPECT_GE(ErrorsFrom("EngNotifyModify"), 1u) << "reported with the failing call's own result";
  EXPECT_FALSE(UndoGroupOpen());
  EXPECT_FALSE(FirstFormat(0)["bold"]);
  EXPECT_EQ(UndoSteps(), steps);
}

}  // namespace
}  // namespace scribe_testing
