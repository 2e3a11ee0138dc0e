// The main text ribbon's justification, border and colour drop-downs and the box ribbon's
// flow buttons, as the user works them: a click on a button opens its drop-down under it,
// a pick changes the box being typed and shows its picture on the button.
#include <gtest/gtest.h>

#include <string>

#include "control/ctl.h"
#include "scribefixture.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace scribe_testing {
namespace {

constexpr int kJustify = 1141;
constexpr int kBorder = 1200;
constexpr int kColor = 20345;
constexpr int kJustifySet = 33333;
constexpr int kBorderSet = 44444;
constexpr int kColorPicker = 1051;
constexpr int kFlowDownButton = 20260;

class scribe_DropDowns : public TextSession {
 protected:
  // Looked up again on each call through one of its controls, so no pointer is kept; the helpers
  // below need the ribbon to be awake.
  VexRibbon* Ribbon() { return VexRibbon::AwakeWith(kJustify); }
  std::wstring ButtonText(int id) {
    CString text;
    Ribbon()->GetDlgItemText(id, text);
    return std::wstring(text.GetString());
  }
  // Dropped down: shown on the ribbon (which itself may be hidden on a test's screen).
  bool Shown(int id) { return (Ribbon()->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  // ASSERT_TRUE needs a void function and returns from this helper only: after a failure the test
  // still goes on to its next line.
  void Press(int id) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(id, &error)) << error;
  }
  // entry is either a name the list shows or "#n", counted from zero: "#2" picks the same entry
  // that LB_GETTEXT reads at index 2.
  void Choose(int id, const std::string& entry) {
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(id, entry, &error)) << error;
  }
  // The first box's geometry, read anew on each call, so a copy taken before a step does not show
  // what the step changed.
  nlohmann::json Box() { return Boxes()[0]["geometry"]; }
};

TEST_F(scribe_DropDowns, TheButtonsShowTheStartingPicturesInTheButtonLook) {
  ASSERT_NE(Ribbon(), nullptr);
  EXPECT_EQ(ButtonText(kJustify), L"IDB_JUSCL");
  EXPECT_EQ(ButtonText(kBorder), L"IDB_NOBRD");
  EXPECT_FALSE(Shown(kJustifySet));
  EXPECT_FALSE(Shown(kBorderSet));
  EXPECT_FALSE(Shown(kColorPicker));
  wchar_t entry[32] = {};
  // LB_GETTEXT is given no buffer length, so entry must have room for the text and its terminator:
  // IDB_JUSCR_LC takes 13 of the 32 characters.
  Ribbon()->GetDlgItem(kJustifySet)->SendMessage(LB_GETTEXT, 2, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, CtlUseLargeButtons() ? L"IDB_JUSCR_LC" : L"IDB_JUSCR_SC");
}

TEST_F(scribe_DropDowns, APickedJustificationFormatsTheParagraphAndShowsOnTheButton) {
  Click(10, 40);
  Chars(L"ab");
  Press(kJustify);
  EXPECT_TRUE(Shown(kJustifySet)) << "the drop-down opens under the button";
  Choose(kJustifySet, "#2");
  EXPECT_FALSE(Shown(kJustifySet)) << "a pick closes it";
  EXPECT_EQ(ButtonText(kJustify), L"IDB_JUSCR");
  Chars(L"c");
  EXPECT_EQ(Box()["paragraphs"][0]["justification"], 2);
  EXPECT_EQ(Box()["text"], "abc") << "typing goes on in the box";
}

TEST_F(scribe_DropDowns, APickedBorderKindChangesTheBoxAtOnceAndIsKeptForTheNextBox) {
  Click(10, 40);
  Chars(L"ab");
  Press(kBorder);
  // Gives IDB_SHADO_LC with large buttons and IDB_SHADO_SC otherwise; the button itself shows the
  // name without that suffix.
  Choose(kBorderSet, "IDB_SHADO_" + std::string(CtlUseLargeButtons() ? "L" : "S") + "C");
  EXPECT_EQ(ButtonText(kBorder), L"IDB_SHADO");
  EXPECT_TRUE(Box()["box"]["border"]);
  EXPECT_TRUE(Box()["box"]["shadow"]);
  Press(kBorder);
  Choose(kBorderSet, "#1");
  EXPECT_TRUE(Box()["box"]["border"]);
  EXPECT_FALSE(Box()["box"]["shadow"]);
  // Finishes the first box, so that the click at 200 starts a second one, which is read as
  // Boxes()[1].
  RightClick(10, 40);
  Click(200, 40);
  Chars(L"x");
  EXPECT_TRUE(Boxes()[1]["geometry"]["box"]["border"]) << "the next box takes the border kind";
  EXPECT_EQ(ButtonText(kBorder), L"IDB_BORDR");
}

TEST_F(scribe_DropDowns, APickedColourColoursWhatIsTypedNext) {
  Click(10, 40);
  Chars(L"ab");
  Press(kColor);
  EXPECT_TRUE(Shown(kColorPicker));
  Choose(kColorPicker, "Red");
  EXPECT_FALSE(Shown(kColorPicker));
  Chars(L"cd");
  nlohmann::json runs = Box()["runs"];
  // The colour change splits the text in two: run 0 holds "ab" and run 1 holds "cd".
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1]["format"]["color"], RGB(255, 0, 0));
  EXPECT_NE(runs[0]["format"]["color"], RGB(255, 0, 0)) << "what was typed before keeps its colour";
}

TEST_F(scribe_DropDowns, TheFlowButtonsTurnTheBoxBeingTyped) {
  Click(10, 40);
  Chars(L"ab");
  // The flow buttons sit on another ribbon than the one Ribbon() finds, so it is looked up by its
  // own button.
  VexRibbon* box = VexRibbon::AwakeWith(kFlowDownButton);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->IsDlgButtonChecked(kFlowDownButton), static_cast<UINT>(BST_UNCHECKED));
  Press(kFlowDownButton);
  EXPECT_EQ(Box()["box"]["flowOrientation"], 1);
  EXPECT_EQ(box->IsDlgButtonChecked(kFlowDownButton), static_cast<UINT>(BST_CHECKED));
}

}  // namespace
}  // namespace scribe_testing
