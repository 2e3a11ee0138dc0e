// The annotation ribbons' shared pieces as the user meets them: the style box of the leader
// and balloon ribbons (a listed name, a new name, a name that breaks the rules), the
// balloon's shape picker with its sides ribbon, and Tab and Return in the ribbons' fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calloutribbons.h"
#include "prefkeeper/preferences.h"
#include "resfile/utf8.h"
#include "shell/sessiontest.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

using namespace callout_testing;

// The reading helpers look at the live windows of whichever ribbon is awake, while Edit and Choose
// act through the session as the user would. The control is looked up afresh on each call, so no
// helper holds a pointer across a change of ribbon.
class callout_AnnotateRibbon : public shell::testing::SessionTest {
 protected:
  // Null when no awake ribbon holds the control. Entries and Text then give an empty result and
  // Enabled gives false, so an empty answer alone does not prove that the control is there.
  static CWnd* Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ribbon->GetDlgItem(id) : nullptr;
  }
  static std::vector<std::wstring> Entries(int id) {
    std::vector<std::wstring> entries;
    CWnd* combo = Control(id);
    // A missing combo counts as 0 entries, which keeps the loop below from touching the null
    // pointer.
    const LRESULT count = combo ? combo->SendMessage(CB_GETCOUNT) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXT takes no buffer size, so an entry must fit in 261 characters and the
      // terminator.
      wchar_t text[262] = {};
      combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.emplace_back(text);
    }
    return entries;
  }
  static std::wstring Text(int id) {
    CWnd* control = Control(id);
    wchar_t text[262] = {};
    if (control) control->GetWindowText(text, 262);
    return text;
  }
  static bool Enabled(int id) {
    CWnd* control = Control(id);
    return control && control->IsWindowEnabled();
  }
  // ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling test goes
  // on. The same holds for Choose.
  void Edit(int id, const std::string& text) {
    std::string error;
    ASSERT_TRUE(session->EditRibbonCombo(id, text, &error)) << error;
  }
  void Choose(int id, const std::string& entry) {
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(id, entry, &error)) << error;
  }
  static bool SidesRibbonAwake() {
    for (VexRibbon* ribbon : VexRibbon::Awake())
      if (ribbon->DialogId() == 6107) return true;
    return false;
  }
};

// The first list of entries is the baseline for all three names: a listed one and a refused one
// must leave it equal, a new one must make it one longer.
TEST_F(callout_AnnotateRibbon, ATypedStyleNameMakesOneStyleOfTheActiveValuesUnlessListedOrRefused) {
  StartCommand("Add_Leader_Command");
  const std::vector<std::wstring> listed = Entries(kAnnotateLeaderStyle);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(Text(kAnnotateLeaderStyle), listed.front()) << "the active style is shown";

  Edit(kAnnotateLeaderStyle, resfile::WideToUtf8Lossy(listed.front()));
  EXPECT_EQ(Entries(kAnnotateLeaderStyle), listed) << "a listed name makes nothing";

  // Cleared so that the single message box counted below can only come from the refused name.
  session->Events().Clear();
  Edit(kAnnotateLeaderStyle, "Metric;2");
  const auto boxes = session->Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textId, 12284);
  EXPECT_EQ(Entries(kAnnotateLeaderStyle), listed) << "a refused name makes nothing";

  Edit(kAnnotateLeaderStyle, "Callouts");
  std::vector<std::wstring> now = Entries(kAnnotateLeaderStyle);
  ASSERT_EQ(now.size(), listed.size() + 1);
  EXPECT_EQ(Text(kAnnotateLeaderStyle), L"Callouts");
  session->StopActiveCommand();
  StartCommand("Balloon_Command");
  EXPECT_EQ(Entries(kAnnotateBalloonStyle).size(), listed.size() + 1) << "the style stays after the command";
}

// Edit only adds the name to the styles; picking it with Choose is what the new leader's style
// depends on.
TEST_F(callout_AnnotateRibbon, AChosenStyleBecomesTheActiveOneForTheNextLeader) {
  StartCommand("Add_Leader_Command");
  Edit(kAnnotateLeaderStyle, "Callouts");
  Choose(kAnnotateLeaderStyle, "Callouts");
  Click(10, 10);
  Click(20, 20);
  EXPECT_EQ(Elements("leader")[0]["geometry"]["style"], "Callouts");
}

TEST_F(callout_AnnotateRibbon, ThePickerShowsTheShapeAndThePolygonWakesTheSidesRibbon) {
  // Stored as off, so the checked leader line seen further down must come from choosing shape 0.
  ASSERT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
  StartCommand("Balloon_Command");
  EXPECT_EQ(Text(kAnnotateShapeButton).substr(0, 9), L"IDB_BACIR");
  EXPECT_FALSE(SidesRibbonAwake());
  // "#2" picks an entry by position, and here the position is also the shape number: "#3" below
  // ends as shape 3 in the balloon.
  Choose(kAnnotateShapeSet, "#2");
  EXPECT_TRUE(SidesRibbonAwake());
  EXPECT_EQ(Text(kAnnotateShapeButton).substr(0, 9), L"IDB_BANSD");
  Type(kAnnotateSides, "6");
  Choose(kAnnotateShapeSet, "#0");
  EXPECT_FALSE(SidesRibbonAwake());
  EXPECT_FALSE(Enabled(kAnnotateLeaderLine)) << "shape 0 forces the leader line on";
  EXPECT_FALSE(Enabled(kAnnotateHeight));
  EXPECT_EQ(static_cast<int>(Control(kAnnotateLeaderLine)->SendMessage(BM_GETCHECK)), BST_CHECKED);
  Choose(kAnnotateShapeSet, "#3");
  EXPECT_TRUE(Enabled(kAnnotateLeaderLine));
  EXPECT_TRUE(Enabled(kAnnotateHeight));
  EXPECT_EQ(static_cast<int>(Control(kAnnotateLeaderLine)->SendMessage(BM_GETCHECK)), BST_CHECKED)
      << "the flag is kept";
  // With the leader line still on, the first click only sets the start and the second places the
  // balloon.
  Click(10, 10);
  Click(20, 20);
  EXPECT_EQ(Elements("balloon")[0]["geometry"]["shape"], 3);
}

// Tab and Return in a field of the balloon ribbon move the focus to its next field; in the
// sides ribbon they are left to the ribbon base, which keeps the focus where it is.
TEST_F(callout_AnnotateRibbon, TabAndReturnMoveTheFocusThroughTheBalloonRibbonsFields) {
  // Shape 2 is the polygon, which wakes the sides ribbon needed at the end of the test.
  ASSERT_EQ(prefkeeper::SetPreference("BalloonShape", "2"), S_OK);
  StartCommand("Balloon_Command");
  VexRibbon* ribbon = VexRibbon::AwakeWith(kAnnotateHeight);
  ASSERT_NE(ribbon, nullptr);
  ASSERT_EQ(ribbon->SetCurrentFocus(), S_OK);
  const std::vector<int> fields = {1006, kAnnotateBalloonStyle, kAnnotateHeight};
  // Holds the focus before the first key and after each of the three keys, four entries in all.
  std::vector<int> visited = {GetDlgCtrlID(GetFocus())};
  for (int key : {VK_TAB, VK_RETURN, VK_TAB}) {
    session->Key(key);
    visited.push_back(GetDlgCtrlID(GetFocus()));
  }
  for (size_t i = 0; i < visited.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(std::find(fields.begin(), fields.end(), visited[i]), fields.end()) << visited[i];
  }
  // No order of fields is fixed here. Neighbours differ and the fourth entry equals the first, so
  // the third differs from the first too: the first three entries are three different fields.
  for (size_t i = 1; i < visited.size(); ++i) EXPECT_NE(visited[i], visited[i - 1]) << "key " << i << " moved the focus";
  EXPECT_EQ(visited[3], visited[0]) << "three fields: the third key comes round";

  ASSERT_TRUE(SidesRibbonAwake());
  Control(kAnnotateSides)->SetFocus();
  session->Key(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kAnnotateSides);
}

// A notification from a style box the ribbon no longer holds (of either placement ribbon) is
// reported as a missing control, a pick and a typed name alike, and the command works on.
TEST_F(callout_AnnotateRibbon, AStyleBoxGoneFromTheRibbonIsReportedAsAMissingControl) {
  const std::pair<const char*, int> commands[] = {{"Balloon_Command", kAnnotateBalloonStyle},
                                                  {"Add_Leader_Command", kAnnotateLeaderStyle}};
  for (const auto& [command, box] : commands) {
    // Two errors are expected in each round, so those of the first command must not carry over
    // into the second.
    Fresh();
    StartCommand(command);
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(box));
    ASSERT_TRUE(ribbon) << command;
    // The ribbon's window is taken first because it outlives the box and receives the
    // notifications.
    const HWND holder = ribbon->GetSafeHwnd();
    ASSERT_TRUE(DestroyWindow(::GetDlgItem(holder, box))) << command;
    // CBN_SELCHANGE stands for the pick and CBN_KILLFOCUS for the typed name. SendMessage returns
    // only after the ribbon has handled each, so both errors are in when they are counted.
    for (const WORD notification : {WORD{CBN_SELCHANGE}, WORD{CBN_KILLFOCUS}})
      SendMessage(holder, WM_COMMAND, MAKEWPARAM(box, notification), 0);
    EXPECT_EQ(ErrorsWith(E_OUTOFMEMORY), 2u) << command;
    EXPECT_NE(session->ActiveCommand(), nullptr) << command;
  }
}

}  // namespace
