/*
 * Drives the text properties command with no user present. A test builds boxes through the
 * drawing's COM interfaces, queues a list of sheet steps as the user's answer, starts the command
 * and pumps until it has played them. It then judges the result from the document dump and the
 * boxes' getters, or from the events that the sheet recorded. The selection and the event log live
 * in the session and carry over from one run to the next within a test, so helpers that need a
 * clean log clear it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/text_interfaces.h"
#include "picturex/picturex.h"
#include "shell/sessiontest.h"
#include "win/host.h"

namespace {

using TxtStep = win::SheetStep;
using TxtAction = win::SheetStep::Action;

// These controls are on page 0, the group after them on page 1 and the last group on page 2. Steps
// count pages from 0, and a test that looks at a later page turns to it first.
constexpr int kTxtWidth = 1595, kTxtWidthMode = 1240, kTxtAngle = 1597, kTxtHAlign = 20348, kTxtVAlign = 20349,
              kTxtFlow = 20352, kTxtUnitKind = 20350, kTxtLayer = 1239, kTxtTop = 1603;
constexpr int kTxtFont = 1608, kTxtLanguage = 1639, kTxtFontStyle = 1610, kTxtSize = 1612, kTxtSizeUnit = 1619,
              kTxtJustify = 1614, kTxtLineSpacing = 1617;
constexpr int kTxtBorderOn = 1604, kTxtLineStyle = 1605, kTxtBorderType = 20363, kTxtFill = 1616;

// A step carries one number and one text. The number is a page, a control id or a virtual key
// depending on the action, so these builders keep the meanings apart.
TxtStep TxtPage(int page) { return {TxtAction::Page, page, {}}; }
TxtStep TxtLook(int id) { return {TxtAction::Look, id, {}}; }
TxtStep TxtChoose(int id, const std::wstring& entry) { return {TxtAction::Choose, id, entry}; }
TxtStep TxtType(int id, const std::wstring& text) { return {TxtAction::Type, id, text}; }
// A step has no boolean field, so the tick state travels as the text 1 or 0.
TxtStep TxtTick(int id, bool on) { return {TxtAction::Tick, id, on ? L"1" : L"0"}; }
TxtStep TxtPress(int id) { return {TxtAction::Press, id, {}}; }
TxtStep TxtKey(int vk) { return {TxtAction::Key, vk, {}}; }

// Builds the expected text with the application's own formatter, so the tests compare lengths
// without fixing the number format themselves. The length goes in as metres, whatever unit it is
// shown in.
std::wstring TxtLength(double metres, int unit = 0) {
  GUserText text;
  EXPECT_TRUE(FormatUnit(UOM_TYPE_LENGTH, metres, text, nullptr, unit));
  return text.c_str();
}

// Text boxes in a session, and the text properties command run over the selected ones with
// the scripted user's steps in its sheet.
class scribe_TxtProp : public shell::testing::SessionTest {
 protected:
  // A box of fixed size (width mode 1) holding text, selected unless said otherwise.
  com::Ref<IUnknown> AddBox(double x, double y, const wchar_t* text = L"Title", bool select = true) {
    // The defaults matter to later expectations: width 20 and angle 0 are the values that the
    // tests compare against or change.
    tagGPosition origin{x, y, 0.0};
    const double height = 6.0, width = 20.0, angle = 0.0;
    com::Ref<IUnknown> box;
    EXPECT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &height, &width, &angle, 12, 0, box.put(), 0), S_OK);
    BSTR content = SysAllocString(text);
    Box(box)->SetText(content);
    SysFreeString(content);
    // Adds to the selection rather than replacing it, so two calls give the command two boxes to
    // work on.
    if (select) Doc()->Selection()->Add(box.get());
    return box;
  }
  static com::Ref<IVexTextBox> Box(const com::Ref<IUnknown>& box) { return COM_QUERY_AS(IVexTextBox, box.get()); }
  // Selects afresh on each call before handing out the interface, because character formatting
  // applies to the current selection. A test that wants to format only part of the text must query
  // the interface itself and set its own range.
  static com::Ref<IVexTextEdit> Edit(const com::Ref<IUnknown>& box) {
    auto edit = COM_QUERY_AS(IVexTextEdit, box.get());
    edit->SetSelection(0, 0, 5);
    return edit;
  }
  // T is deduced from the getter's out parameter, so one helper reads integers, doubles, flags and
  // colours. A failing getter is reported but does not stop the test, and the caller then gets the
  // zero that value started with.
  template <class T>
  static T Get(const com::Ref<IUnknown>& box, HRESULT (IVexTextBox::*get)(T*)) {
    T value{};
    EXPECT_EQ((Box(box).get()->*get)(&value), S_OK);
    return value;
  }
  static std::pair<double, int> SizeAndUnit(const com::Ref<IUnknown>& box) {
    double size = 0;
    int unit = 0;
    Edit(box)->GetSizeAndUnit(&size, &unit);
    return {size, unit};
  }
  // The getter hands over a string that the caller must free, so it is copied first. A null name
  // reads as empty.
  static std::wstring FontOf(const com::Ref<IUnknown>& box) {
    BSTR name = nullptr;
    Edit(box)->GetFontName(&name);
    std::wstring taken = name ? name : L"";
    SysFreeString(name);
    return taken;
  }
  static void SetFont(const com::Ref<IUnknown>& box, const wchar_t* font) {
    BSTR name = SysAllocString(font);
    EXPECT_EQ(Edit(box)->SetFontName(name), S_OK);
    SysFreeString(name);
  }

  // Runs the command; the sheet gets the steps. False when the command answered a failure.
  bool Run(std::vector<TxtStep> steps) {
    // The answer has to be queued before the command starts, because the sheet takes its steps
    // from the queue when it opens. The pump afterwards lets pending messages finish before a test
    // reads the document.
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
    std::string error;
    const bool started = session->Start("KalTxtPropCmd", "", &error);
    session->Pump();
    return started;
  }
  // What the looked-at controls showed, the last look of each.
  std::map<int, win::Event> Looked() {
    // In these events textId is the control, text what it shows, x the number of list entries and
    // y the selected index, -1 for none. The answer field is 1 for enabled, 0 for disabled and -1
    // for a control that is gone. Events come in order, so a later look overwrites an earlier one.
    std::map<int, win::Event> looked;
    for (const win::Event& event : session->Events().OfType("sheetControl")) looked[event.textId] = event;
    return looked;
  }
  // Clears the log so that looks from an earlier run cannot mix in, appends the looks after the
  // given steps, and cancels so that the drawing stays as it was. With no page step, the sheet
  // opens on the page that was active when it last closed.
  std::map<int, win::Event> LookedAfter(std::vector<TxtStep> steps, std::vector<int> ids) {
    session->Events().Clear();
    for (int id : ids) steps.push_back(TxtLook(id));
    steps.push_back(TxtPress(IDCANCEL));
    EXPECT_TRUE(Run(std::move(steps)));
    return Looked();
  }
  // Here textId holds the help topic instead of a control id. Pressing F1 on a page thus tells a
  // test which page is showing.
  std::vector<long> HelpTopics() {
    std::vector<long> topics;
    for (const win::Event& event : session->Events().OfType("help")) topics.push_back(event.textId);
    return topics;
  }
  // Counts since the log was last cleared, so several runs add up.
  size_t Sheets() { return session->Events().OfType("dialog").size(); }
  nlohmann::json Boxes() { return Elements("textBox"); }
  // The drawing, without the history.
  nlohmann::json Drawing() { return Dump()["elements"]; }
  // A failed ASSERT in a helper leaves only the helper, not the test that called it.
  void SetSheetScale(double scale) {
    com::Ref<IVexSheetScale> setup;
    ASSERT_EQ(Doc()->GetActiveSheet(IID_IVexSheetScale, setup.put_void()), S_OK);
    ASSERT_EQ(setup->SetScale(scale), S_OK);
  }
};

TEST_F(scribe_TxtProp, NothingSelectedShowsNoSheetAndOpensNoStep) {
  AddBox(0, 0, L"Alone", false);
  const auto before = Dump();
  Run({TxtPress(IDOK)});
  EXPECT_EQ(Sheets(), 0u);
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_TRUE(Dump()["activeCommand"].is_null()) << "the command has ended";
}

// Turning to a page that does not exist leaves the current one showing, so a repeated help topic
// proves the page count. With one box, page 3 gives 6054 and the step to page 4 gives 6054 again;
// with two boxes, the step to page 3 still gives 6095, the topic of page 2.
TEST_F(scribe_TxtProp, OneBoxGivesFourPagesWithTheUserAttributePageLastAndSeveralThree) {
  com::Ref<IUnknown> first = AddBox(0, 0);
  Run({TxtPage(2), TxtKey(VK_F1), TxtPage(3), TxtKey(VK_F1), TxtPage(4), TxtKey(VK_F1), TxtPress(IDCANCEL)});
  EXPECT_EQ(HelpTopics(), (std::vector<long>{6095, 6054, 6054})) << "the user attribute page is the fourth and last";
  session->Events().Clear();
  AddBox(40, 0);
  Run({TxtPage(2), TxtKey(VK_F1), TxtPage(3), TxtKey(VK_F1), TxtPress(IDCANCEL)});
  EXPECT_EQ(HelpTopics(), (std::vector<long>{6095, 6095})) << "no fourth page to turn to";
}

TEST_F(scribe_TxtProp, CancelEscapeAndClosingWriteNothingAndLeaveNoStep) {
  AddBox(0, 0);
  AddBox(40, 0);
  const auto before = Dump();
  // An entry written as #3 is picked by its position in the list, not by its text.
  const std::vector<TxtStep> changes = {TxtType(kTxtAngle, L"30"), TxtPage(2), TxtTick(kTxtBorderOn, true),
                                        TxtChoose(kTxtBorderType, L"#3")};
  // The last ending is empty: the script simply runs out with the changes still pending, and that
  // must discard them just as Cancel and Escape do.
  for (std::vector<TxtStep> ending : {std::vector<TxtStep>{TxtPress(IDCANCEL)}, std::vector<TxtStep>{TxtKey(VK_ESCAPE)},
                                      std::vector<TxtStep>{}}) {
    std::vector<TxtStep> steps = changes;
    steps.insert(steps.end(), ending.begin(), ending.end());
    Run(steps);
    EXPECT_EQ(Drawing(), before["elements"]);
    EXPECT_EQ(Dump()["undo"], before["undo"]) << "the step ended with 1 leaves nothing";
  }
  // The log is not cleared between the rounds, so this is one sheet for each ending.
  EXPECT_EQ(Sheets(), 3u);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(scribe_TxtProp, OkWithoutAChangeWritesNothing) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  // Makes border type and angle differ between the boxes, so both are shown as mixed. OK must not
  // write the empty fields back over the two boxes' own values.
  Box(b)->SetBorderType(7);
  Box(b)->SetAngle(0.25);
  const auto before = Dump();
  Run({TxtPage(1), TxtPage(2), TxtPress(IDOK)});
  EXPECT_EQ(Sheets(), 1u);
  EXPECT_EQ(Drawing(), before["elements"]) << "no box received a value";
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "the step is closed";
  EXPECT_EQ(Dump()["undo"], before["undo"]) << "a step that recorded nothing leaves none";
  EXPECT_EQ(Errors(), 0u);
}

// F1 comes before any page step, so each topic names the page the sheet opened on: 6094 is page 0,
// 6095 page 2 and 6096 page 1. The first run ends with OK and the second with Cancel, which shows
// that both remember the page.
TEST_F(scribe_TxtProp, TheFirstPageShownIsTheOneActiveWhenTheSheetLastClosed) {
  AddBox(0, 0);
  AddBox(40, 0);
  Run({TxtKey(VK_F1), TxtPage(2), TxtPress(IDOK)});
  Run({TxtKey(VK_F1), TxtPage(1), TxtPress(IDCANCEL)});
  Run({TxtKey(VK_F1), TxtPress(IDCANCEL)});
  EXPECT_EQ(HelpTopics(), (std::vector<long>{6094, 6095, 6096}));
}

TEST_F(scribe_TxtProp, EveryChangeReachesEverySelectedBoxInOneStepThatUndoTakesBack) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  com::Ref<IUnknown> other = AddBox(0, 40, L"Other", false);
  const auto before = Dump();
  Run({TxtType(kTxtAngle, L"30"), TxtPage(2), TxtTick(kTxtBorderOn, true), TxtChoose(kTxtBorderType, L"#3"),
       TxtPress(IDOK)});
  for (const auto& box : {a, b}) {
    // The field takes degrees and the box stores radians, so 30 becomes about 0.5236.
    EXPECT_NEAR(Get(box, &IVexTextBox::GetAngle), 30 * M_PI / 180, 1e-12);
    EXPECT_EQ(Get(box, &IVexTextBox::GetBorder), VARIANT_TRUE);
    EXPECT_EQ(Get(box, &IVexTextBox::GetBorderType), 20) << "position 3 holds type 20";
  }
  EXPECT_EQ(Get(other, &IVexTextBox::GetBorder), VARIANT_FALSE) << "a box not selected is left alone";
  // Three properties on two boxes still make one undo step, so a single Undo must restore the
  // whole drawing.
  ASSERT_EQ(UndoSteps(), before["undo"].size() + 1);
  EXPECT_EQ(UndoNames().front(), L"Text Properties") << "the newest step";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before["elements"]);
}

// Two boxes made different in one way, and what the sheet shows for it.
TEST_F(scribe_TxtProp, ReadingTwoBoxesShowsWhatTheyShareAndLeavesTheRestEmpty) {
  using Change = std::function<void(const com::Ref<IUnknown>&, const com::Ref<IUnknown>&)>;
  struct Case {
    const char* what;
    Change change;
    int page;
    int control;
    std::wstring shown;  // what the control shows; "?" for any text that is not empty
    long selected;       // a list's selected index (-2: not checked)
  };
  const std::wstring any = L"?";
  // The width limit is an absolute difference: 2^-23 is about 1.2e-7, so 1e-8 agrees and 1e-6 does
  // not. Relative to a width of 20, 1e-6 would be only 5e-8 and would wrongly count as equal.
  const Case cases[] = {
      {"widths within 2^-23 agree", [](auto& a, auto& b) { Box(a)->SetWidth(20); Box(b)->SetWidth(20 + 1e-8); }, 0,
       kTxtWidth, TxtLength(20, UOM_INCH), -2},
      {"widths 1e-6 apart are mixed", [](auto& a, auto& b) { Box(a)->SetWidth(20); Box(b)->SetWidth(20 + 1e-6); }, 0,
       kTxtWidth, L"", -2},
      {"font names differing in case are mixed",
       [](auto& a, auto& b) { SetFont(a, L"DejaVu Sans"); SetFont(b, L"dejavu sans"); }, 1, kTxtFont, L"", -1},
      {"a missing and an empty border line style agree",
       [](auto& a, auto& b) {
         // A null string and an allocated string of length zero are different pointers with the
         // same meaning, so comparing pointers would report a mix here. Agreement shows as the
         // list's first entry being selected.
         BSTR empty = SysAllocString(L"");
         Box(a)->SetBorderLineStyle(nullptr);
         Box(b)->SetBorderLineStyle(empty);
         SysFreeString(empty);
       },
       2, kTxtLineStyle, any, 0},
      {"width modes 1 and 2 make mode and width mixed", [](auto&, auto& b) { Box(b)->SetWidthMode(2); }, 0,
       kTxtWidthMode, L"", -1},
      {"different flows make the flow mixed", [](auto&, auto& b) { Box(b)->SetFlowOri(1); }, 0, kTxtFlow, L"", -1},
      {"bold and regular characters make the font style mixed",
       [](auto& a, auto&) {
         // Uses its own range instead of the Edit helper, so only part of one box turns bold. A
         // mix within a single box is enough to leave the font style empty.
         auto edit = COM_QUERY_AS(IVexTextEdit, a.get());
         edit->SetSelection(0, 2, 0);
         edit->SetBold(VARIANT_TRUE);
       },
       1, kTxtFontStyle, L"", -1},
  };
  for (const Case& c : cases) {
    // A new session for each case keeps the boxes of the previous case out of the selection.
    NewSession();
    com::Ref<IUnknown> a = AddBox(0, 0, L"Title");
    com::Ref<IUnknown> b = AddBox(40, 0, L"Title");
    c.change(a, b);
    auto looked = LookedAfter({TxtPage(c.page)}, {c.control});
    // Must come before the subscript below, which would insert a blank event for a missing control
    // and let an expected empty text pass.
    ASSERT_EQ(looked.count(c.control), 1u) << c.what;
    const win::Event& shown = looked[c.control];
    if (c.shown == any) {
      EXPECT_NE(shown.text, L"") << c.what;
    } else {
      EXPECT_EQ(shown.text, c.shown) << c.what;
    }
    // The marker for not checked is -2 because -1 is a real result, a list with nothing selected.
    if (c.selected != -2) {
      EXPECT_EQ(shown.y, c.selected) << c.what;
    }
  }
}

TEST_F(scribe_TxtProp, AModeTwoBoxWithoutAFixedWidthShowsItsCurrentWidth) {
  com::Ref<IUnknown> box = AddBox(0, 0);
  Box(box)->SetWidthMode(2);
  Box(box)->SetFixedWidth(0);
  // Read before the command runs, as the width that the sheet has to fall back to when the stored
  // fixed width is 0.
  const double current = Get(box, &IVexTextBox::GetWidth);
  auto looked = LookedAfter({}, {kTxtWidth});
  EXPECT_EQ(looked[kTxtWidth].text, TxtLength(current, UOM_INCH)) << "paper sizes show in inches";
}

TEST_F(scribe_TxtProp, DifferentFlowsReadTheAlignmentsAsForFlowZero) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  // Both boxes share alignment 2 and differ only in flow. Flow 0 alone would offer four entries on
  // the vertical axis and flow 1 four on the horizontal, so three on each shows that the mix
  // removes the extra one from both.
  Box(a)->SetTextBoxAlignment(2);
  Box(b)->SetTextBoxAlignment(2);
  Box(b)->SetFlowOri(1);
  auto looked = LookedAfter({}, {kTxtHAlign, kTxtVAlign});
  EXPECT_EQ(looked[kTxtVAlign].text, L"Bottom") << "the vertical axis holds the box alignment";
  EXPECT_EQ(looked[kTxtHAlign].x, 3) << "with the flow mixed, no axis offers the fourth box alignment";
  EXPECT_EQ(looked[kTxtVAlign].x, 3);
}

TEST_F(scribe_TxtProp, OnlyWhatTheUserChangedIsWrittenAndEachBoxKeepsTheRest) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  Box(a)->SetBorderType(3);
  Box(b)->SetBorderType(9);
  // The two boxes differ in size and in unit, so the later runs can tell a value that was kept
  // from one copied from the other box.
  Edit(a)->SetSizeAndUnit(0.004, 12);
  Edit(b)->SetSizeAndUnit(0.006, 13);
  const auto before = Boxes();
  Run({TxtType(kTxtAngle, L"45"), TxtPress(IDOK)});
  auto after = Boxes();
  // The angle is removed from both sides before comparing, so any other property that the command
  // wrote shows up as a difference.
  for (size_t i = 0; i < 2; ++i) {
    after[i]["geometry"]["box"].erase("angle");
    nlohmann::json expected = before[i];
    expected["geometry"]["box"].erase("angle");
    EXPECT_EQ(after[i]["geometry"], expected["geometry"]) << "only the angle changed, box " << i;
  }
  EXPECT_EQ(Get(a, &IVexTextBox::GetBorderType), 3) << "a mixed property left alone keeps each box's value";
  EXPECT_EQ(Get(b, &IVexTextBox::GetBorderType), 9);

  // Sizes are stored in metres, so 8 mm becomes 0.008 in both boxes while the units stay 12 and
  // 13. The next run changes only the unit, to 11, and must leave 0.008 alone.
  Run({TxtPage(1), TxtType(kTxtSize, L"8 mm"), TxtPress(IDOK)});
  EXPECT_EQ(SizeAndUnit(a), (std::pair<double, int>{0.008, 12})) << "a changed size keeps each box's unit";
  EXPECT_EQ(SizeAndUnit(b), (std::pair<double, int>{0.008, 13}));
  Run({TxtPage(1), TxtChoose(kTxtSizeUnit, L"Paper Points"), TxtPress(IDOK)});
  EXPECT_EQ(SizeAndUnit(a), (std::pair<double, int>{0.008, 11})) << "a changed unit keeps each box's size";
  EXPECT_EQ(SizeAndUnit(b), (std::pair<double, int>{0.008, 11}));
}

TEST_F(scribe_TxtProp, GeneralPageWidthFieldFollowsTheModeAndATypedWidthIsWrittenAlone) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  // Widths 20 and 30 leave the field empty, yet it stays enabled: whether it can be edited depends
  // on the width mode, not on the boxes having the same width.
  Box(b)->SetWidth(30);
  auto looked = LookedAfter({}, {kTxtWidth});
  EXPECT_EQ(looked[kTxtWidth].text, L"");
  EXPECT_EQ(looked[kTxtWidth].answer, 1) << "the boxes agree on mode 1";
  looked = LookedAfter({TxtChoose(kTxtWidthMode, L"Fit Text")}, {kTxtWidth});
  EXPECT_EQ(looked[kTxtWidth].answer, 0) << "mode 0 lets the text set the width";
  // The run before was cancelled, so the boxes are still in mode 1 and this choice starts from the
  // stored state, not from Fit Text.
  looked = LookedAfter({TxtChoose(kTxtWidthMode, L"Fixed")}, {kTxtWidth});
  EXPECT_EQ(looked[kTxtWidth].answer, 1);

  const auto before = Boxes();
  Run({TxtType(kTxtWidth, L"25 m"), TxtPress(IDOK)});
  auto after = Boxes();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(static_cast<double>(after[i]["geometry"]["box"]["width"]), 25.0);
    after[i]["geometry"]["box"].erase("width");
    nlohmann::json expected = before[i];
    expected["geometry"]["box"].erase("width");
    EXPECT_EQ(after[i]["geometry"], expected["geometry"]) << "the width alone is written, box " << i;
  }
}

TEST_F(scribe_TxtProp, FlowOneMovesTheFourthBoxAlignmentToTheHorizontalAxis) {
  AddBox(0, 0);
  AddBox(40, 0);
  auto looked = LookedAfter({}, {kTxtHAlign, kTxtVAlign});
  EXPECT_EQ(looked[kTxtHAlign].x, 3);
  EXPECT_EQ(looked[kTxtVAlign].x, 4);
  looked = LookedAfter({TxtChoose(kTxtFlow, L"Vertical")}, {kTxtHAlign, kTxtVAlign});
  EXPECT_EQ(looked[kTxtHAlign].x, 4);
  // The caption holds the entries joined by line breaks, so the text after the last break is the
  // last entry. With a single entry rfind finds nothing, and adding 1 wraps to 0, which gives the
  // whole caption.
  EXPECT_EQ(looked[kTxtHAlign].caption.substr(looked[kTxtHAlign].caption.rfind(L'\n') + 1), L"Justify Box");
  EXPECT_EQ(looked[kTxtVAlign].x, 3);
}

TEST_F(scribe_TxtProp, SwitchingModelToPaperSizesOnAHalfScaleSheetHalvesTheLengthsAndWritesOnlyTheKind) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  for (const auto& box : {a, b}) {
    // Kind 12 is the model size and 11 the paper size.
    Box(box)->SetUnitKind(12);
    Box(box)->SetTopMargin(2);
  }
  SetSheetScale(0.5);
  // At scale 0.5 the model width 20 shows as 10 on paper and the margin 2 as 1. This run is
  // cancelled, so the run with OK below starts again from model sizes.
  auto looked = LookedAfter({TxtChoose(kTxtUnitKind, L"Paper Size")}, {kTxtWidth, kTxtTop});
  EXPECT_EQ(looked[kTxtWidth].text, TxtLength(10, UOM_INCH)) << "paper sizes show in the paper unit";
  EXPECT_EQ(looked[kTxtTop].text, TxtLength(1, UOM_INCH));
  const auto before = Boxes();
  Run({TxtChoose(kTxtUnitKind, L"Paper Size"), TxtPress(IDOK)});
  auto after = Boxes();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Get(i ? b : a, &IVexTextBox::GetUnitKind), 11);
    // The stored 20 and 2 stay while the kind becomes 11. Writing the displayed 10 and 1 would
    // change every box whose sizes the user never touched.
    EXPECT_DOUBLE_EQ(Get(i ? b : a, &IVexTextBox::GetWidth), 20.0) << "the converted lengths are not written";
    EXPECT_DOUBLE_EQ(Get(i ? b : a, &IVexTextBox::GetTopMargin), 2.0);
  }
}

TEST_F(scribe_TxtProp, WithoutLayersTheLayerComboAndItsLabelAreGone) {
  AddBox(0, 0);
  EXPECT_EQ(LookedAfter({}, {kTxtLayer})[kTxtLayer].answer, 1);
  // Empties the document's layers, after which the combo must be absent (-1) and not merely
  // disabled (0).
  Doc()->RestoreLayers({}, L"");
  EXPECT_EQ(LookedAfter({}, {kTxtLayer})[kTxtLayer].answer, -1);
}

TEST_F(scribe_TxtProp, MixedFontsLeaveTheLanguagesEmptyUntilAFontIsChosen) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  SetFont(a, L"DejaVu Sans");
  SetFont(b, L"DejaVu Serif");
  // The list of languages depends on the font, so with two fonts there is nothing to offer: no
  // entries and a disabled control. Choosing one font fills the list and selects an entry, even
  // before OK.
  auto looked = LookedAfter({TxtPage(1)}, {kTxtLanguage});
  EXPECT_EQ(looked[kTxtLanguage].x, 0);
  EXPECT_EQ(looked[kTxtLanguage].answer, 0) << "disabled";
  looked = LookedAfter({TxtPage(1), TxtChoose(kTxtFont, L"DejaVu Serif")}, {kTxtLanguage});
  EXPECT_GT(looked[kTxtLanguage].x, 0);
  EXPECT_EQ(looked[kTxtLanguage].answer, 1);
  EXPECT_GE(looked[kTxtLanguage].y, 0) << "a language is chosen with the font";
  Run({TxtPage(1), TxtChoose(kTxtFont, L"DejaVu Serif"), TxtPress(IDOK)});
  EXPECT_EQ(FontOf(a), L"DejaVu Serif");
  EXPECT_EQ(FontOf(b), L"DejaVu Serif");
}

TEST_F(scribe_TxtProp, ASizeOfZeroOrLessIsNotTakenAndTheFieldShowsTheSizeAgain) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  Edit(a)->SetSizeAndUnit(0.005, 12);
  // Covers zero, a negative length and text that is no number. The failure message shows only the
  // first character of each.
  for (const wchar_t* refused : {L"0", L"-3 mm", L"big"}) {
    auto looked = LookedAfter({TxtPage(1), TxtType(kTxtSize, refused)}, {kTxtSize});
    EXPECT_EQ(looked[kTxtSize].text, TxtLength(0.005, UOM_INCH)) << "refused: " << std::string(refused, refused + 1);
  }
  Run({TxtPage(1), TxtType(kTxtSize, L"0"), TxtPress(IDOK)});
  // Compared exactly, because a refused entry must not cause even a rounded write of the old size.
  EXPECT_EQ(SizeAndUnit(a).first, 0.005);
}

TEST_F(scribe_TxtProp, LineSpacingsNearOneAndAHalfOrTwoShowAsThoseEntries) {
  struct Case {
    double spacing;
    const wchar_t* shown;
  };
  // The first two values lie 0.00005 from 1.5 and 2 and still show as those entries. 1.7 is near
  // neither and shows as Single, the same as 1.
  for (const Case& c : {Case{1.49995, L"1.5 Lines"}, Case{2.00005, L"Double"}, Case{1.7, L"Single"}, Case{1, L"Single"}}) {
    NewSession();
    com::Ref<IUnknown> box = AddBox(0, 0);
    Edit(box)->SetLineSpacing(c.spacing);
    EXPECT_EQ(LookedAfter({TxtPage(1)}, {kTxtLineSpacing})[kTxtLineSpacing].text, c.shown) << c.spacing;
  }
}

TEST_F(scribe_TxtProp, BorderTypesSixAndSevenWithTheBorderOnDisableTheFillColour) {
  struct Case {
    int type;
    bool border;
    int enabled;
  };
  // Both conditions are needed: type 7 with the border off leaves the colour enabled, and so does
  // type 5 with the border on.
  for (const Case& c : {Case{6, true, 0}, Case{7, true, 0}, Case{7, false, 1}, Case{5, true, 1}}) {
    NewSession();
    com::Ref<IUnknown> box = AddBox(0, 0);
    Box(box)->SetBorderType(c.type);
    Box(box)->SetBorder(c.border ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(LookedAfter({TxtPage(2)}, {kTxtFill})[kTxtFill].answer, c.enabled) << c.type << " " << c.border;
  }
}

TEST_F(scribe_TxtProp, TheNoFillEntryTurnsFillOffAndKeepsTheFillColour) {
  com::Ref<IUnknown> box = AddBox(0, 0);
  Box(box)->SetFill(VARIANT_TRUE);
  Box(box)->SetFillColor(0x0000FF);
  // No Fill clears only the fill flag. Choosing a colour afterwards sets the flag again and
  // replaces the stored colour, so the two properties move together in that direction alone.
  Run({TxtPage(2), TxtChoose(kTxtFill, L"No Fill"), TxtPress(IDOK)});
  EXPECT_EQ(Get(box, &IVexTextBox::GetFill), VARIANT_FALSE);
  EXPECT_EQ(Get(box, &IVexTextBox::GetFillColor), 0x0000FFu);
  Run({TxtPage(2), TxtChoose(kTxtFill, L"Green"), TxtPress(IDOK)});
  EXPECT_EQ(Get(box, &IVexTextBox::GetFill), VARIANT_TRUE);
  EXPECT_EQ(Get(box, &IVexTextBox::GetFillColor), 0x00FF00u);
}

TEST_F(scribe_TxtProp, TheBorderTypeListHoldsTheTwentyFourTypesInOrderWithTheirPictures) {
  com::Ref<IUnknown> box = AddBox(0, 0);
  Box(box)->SetBorder(VARIANT_TRUE);
  Box(box)->SetBorderType(1);
  const win::Event types = LookedAfter({TxtPage(2)}, {kTxtBorderType})[kTxtBorderType];
  EXPECT_EQ(types.x, 24);
  EXPECT_EQ(types.y, 14) << "type 1 sits at position 14";
  // The list order is not the order of the type numbers: position 3 holds type 20, position 14
  // type 1 and position 23 type 8. Code that used the position as the type would store the wrong
  // border.
  const std::vector<std::wstring> names = {
      L"Rounded Rectangle", L"Banner", L"Shadow Box", L"Arrow Left", L"Bracket", L"Hexagon", L"Ellipse", L"Circle",
      L"Tab Top", L"Diamond", L"Cut Corners", L"Arrow Right", L"Callout Right", L"Brace", L"Rectangle", L"Triangle",
      L"Scroll", L"Tab Bottom", L"Double Rectangle", L"Flag", L"Pill", L"Callout Left", L"Cloud", L"Octagon"};
  std::wstring joined;
  std::string pictures;
  // Builds the expected entries joined by line breaks, and the pictures as pairs such as 0/0,1/1,
  // where the second number of a pair is the picture used when the item is selected.
  for (size_t i = 0; i < names.size(); ++i) {
    joined += (i ? L"\n" : L"") + names[i];
    pictures += (i ? "," : "") + std::to_string(i) + "/" + std::to_string(i);
  }
  EXPECT_EQ(types.caption, joined);
  EXPECT_EQ(types.source, pictures) << "item i shows picture i, also when selected";
  // Choosing an entry stores its type.
  Run({TxtPage(2), TxtChoose(kTxtBorderType, L"Octagon"), TxtPress(IDOK)});
  EXPECT_EQ(Get(box, &IVexTextBox::GetBorderType), 8);
}

TEST_F(scribe_TxtProp, AJustificationChangedWhileTheFlowIsMixedWritesOnlyTheJustification) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  // The alignments differ and so do the flows, so the alignment controls cannot show one state for
  // both boxes. A change of justification must not carry their empty state into either box.
  Box(a)->SetTextBoxAlignment(1);
  Box(b)->SetTextBoxAlignment(2);
  Box(b)->SetFlowOri(1);
  const auto before = Boxes();
  Run({TxtPage(1), TxtChoose(kTxtJustify, L"Right"), TxtPress(IDOK)});
  for (const auto& box : {a, b}) {
    // Starts at -1 so that a getter which writes nothing cannot pass for the expected 2.
    int justification = -1;
    Edit(box)->GetParagraphJustification(&justification);
    EXPECT_EQ(justification, 2);
  }
  EXPECT_EQ(Get(a, &IVexTextBox::GetTextBoxAlignment), 1) << "no box alignment written";
  EXPECT_EQ(Get(b, &IVexTextBox::GetTextBoxAlignment), 2);
  EXPECT_EQ(Get(b, &IVexTextBox::GetFlowOri), 1);
}

// A refused value in any field leaves what the field showed and writes nothing for it.
TEST_F(scribe_TxtProp, AValueAPageRefusesIsNotTakenAndTheFieldShowsTheOldOne) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  // One refused field agrees between the boxes and the other is mixed, so the first must return to
  // the text for angle 0 and the second to empty.
  Box(b)->SetWidth(30);
  const auto before = Drawing();
  auto looked = LookedAfter({TxtType(kTxtAngle, L"steep"), TxtType(kTxtWidth, L"wide")}, {kTxtAngle, kTxtWidth});
  GUserText zero;
  FormatUnit(UOM_TYPE_ANGLE, 0.0, zero);
  EXPECT_EQ(looked[kTxtAngle].text, std::wstring(zero.c_str()));
  EXPECT_EQ(looked[kTxtWidth].text, L"") << "a mixed width stays empty";
  Run({TxtType(kTxtAngle, L"steep"), TxtType(kTxtWidth, L"wide"), TxtPress(IDOK)});
  EXPECT_EQ(Drawing(), before);
}

TEST_F(scribe_TxtProp, AWriteThatFailsPartWayLeavesNoBoxChangedAndNoStep) {
  com::Ref<IUnknown> a = AddBox(0, 0);
  com::Ref<IUnknown> b = AddBox(40, 0);
  const auto before = Dump();
  // The failure is set up only once both boxes exist. The run changes the border as well as the
  // angle, so something has already been written when the angle fails, and comparing the drawing
  // then proves that it was rolled back.
  FailEngineCall("IVexTextBox::SetAngle", kInjectedFailure, 1);
  // The first box takes its border type, then refuses the angle: the command answers the failure.
  EXPECT_FALSE(Run({TxtType(kTxtAngle, L"30"), TxtPage(2), TxtTick(kTxtBorderOn, true), TxtChoose(kTxtBorderType, L"Octagon"),
       TxtPress(IDOK)}));
  EXPECT_EQ(Drawing(), before["elements"]) << "nothing of the failed write stays";
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_GE(Errors(), 1u) << "the failure is reported";
  EXPECT_GE(ErrorsFrom("IVexTextBox::SetAngle"), 1u) << "reported with the failing call's own result";
}

// The record's names are the record's own: a copy given back on Cancel and the next run's
// copies never share them (the sanitizer build watches the memory).
TEST_F(scribe_TxtProp, ABorderLineStyleChangedAndCancelledLeavesEveryCopyWhole) {
  com::Ref<IUnknown> box = AddBox(0, 0);
  Box(box)->SetBorder(VARIANT_TRUE);
  BSTR dash = SysAllocString(L"Dash");
  Box(box)->SetBorderLineStyle(dash);
  SysFreeString(dash);
  // Replaces the style inside the sheet and then throws it away. The next run does the same with
  // another style, so a string shared between copies would be released twice or read after
  // release.
  Run({TxtPage(2), TxtChoose(kTxtLineStyle, L"Dot"), TxtPress(IDCANCEL)});
  auto looked = LookedAfter({TxtPage(2), TxtChoose(kTxtLineStyle, L"Center")}, {kTxtLineStyle});
  EXPECT_EQ(looked[kTxtLineStyle].text, L"Center");
  looked = LookedAfter({TxtPage(2)}, {kTxtLineStyle});
  EXPECT_EQ(looked[kTxtLineStyle].text, L"Dash") << "the box's own style, read again";
  Run({TxtPage(2), TxtChoose(kTxtLineStyle, L"Dot"), TxtPress(IDOK)});
  // The getter hands the string to the caller, who frees it after the comparison.
  BSTR written = nullptr;
  Box(box)->GetBorderLineStyle(&written);
  EXPECT_EQ(std::wstring(written ? written : L""), L"Dot");
  SysFreeString(written);
}

}  // namespace
