// Every control of the general, text, line, gaps and terminators pages against the field it
// shows: the value a style holds is what the control shows, what the user puts into the
// control is written to that field, and a change elsewhere on the page reads the control back
// into its own field unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dimmillimetres.h"

namespace gaugestyle_testing {
namespace {

// Zero-based page positions as PageStep takes them. Pages 1 and 2 are not covered by these tests.
constexpr int kControlsGeneral = 0;
constexpr int kControlsText = 3;
constexpr int kControlsLine = 4;
constexpr int kControlsGaps = 5;
constexpr int kControlsTerminators = 6;

using Record = DimensionStyleData;

// Looking changes nothing. It leaves a "sheetControl" event in the session's log, which Looked and
// the radio pair test read back.
Step LookStep(int control) { return {Action::Look, control, {}}; }

// One case serves two separate runs. The first applies set, looks at the control, makes the change
// and checks written; the second applies set again, changes a different control and checks kept.
// An absent shownText or a shownIndex of -2 skips that comparison; -1 is not used for this because
// Windows lists use it for no selection.
struct ControlCase {
  std::string name;
  int page = 0;
  int control = 0;
  std::function<void(Record&)> set;               // the style's value before the sheet opens
  std::optional<std::wstring> shownText;          // what the control shows
  long shownIndex = -2;                           // a list's selected entry (-2: not a list)
  Step change;                                    // what the user does to the control
  std::function<void(const Record&)> written;     // the field after that
  std::function<void(const Record&)> kept;        // the field after a change elsewhere on the page
};

// The field starts at 2.5 and is typed over with 4.25. Both are exact in binary, and both differ
// from the 9 that ChangeElsewhere types, so a value landing in the wrong field is noticed. The
// lambdas keep the name pointer without copying the text, so name must outlive the case, as the
// string literals in the table do.
ControlCase Number(const char* name, int page, int control, double Record::*field) {
  return {name,
          page,
          control,
          [field](Record& r) {
            r.*field = 2.5;
            r.generalChoice = 0;  // the general page's number is editable only then
          },
          L"2.5",
          -2,
          TypeStep(control, L"4.25"),
          [field, name](const Record& r) { EXPECT_DOUBLE_EQ(r.*field, 4.25) << name; },
          [field, name](const Record& r) { EXPECT_DOUBLE_EQ(r.*field, 2.5) << name; }};
}

// value is shown as entry index; choosing entry choose writes read.
ControlCase Choice(const char* name, int page, int control, unsigned char Record::*field, unsigned char value,
                   long index, int choose, unsigned char read) {
  // Entries are counted from zero and "#4" picks one by position, while value and read are the
  // bytes stored in the style. For the terminator control 1506, a stored 4 must show as entry 3,
  // and choosing entry 4 must store 5.
  return {name,
          page,
          control,
          [field, value](Record& r) { r.*field = value; },
          std::nullopt,
          index,
          ChooseStep(control, L"#" + std::to_wstring(choose)),
          [field, read, name](const Record& r) { EXPECT_EQ(r.*field, read) << name; },
          [field, value, name](const Record& r) { EXPECT_EQ(r.*field, value) << name; }};
}

// The flag starts at 1 and the user unticks it, so written expects 0 and kept expects 1. The tick
// shown is not compared, only that the control is there and enabled.
ControlCase Check(const char* name, int page, int control, unsigned char Record::*field) {
  return {name,
          page,
          control,
          [field](Record& r) { r.*field = 1; },
          std::nullopt,
          -2,
          TickStep(control, false),
          [field, name](const Record& r) { EXPECT_EQ(r.*field, 0) << name; },
          [field, name](const Record& r) { EXPECT_EQ(r.*field, 1) << name; }};
}

// The list shows a colour by name: RGB(0, 0, 255) appears as "Blue", and choosing "Red" stores
// RGB(255, 0, 0). ChangeElsewhere also chooses Red in another colour list, so a field that stays
// blue was not overwritten by its neighbour.
ControlCase Colour(const char* name, int control, COLORREF Record::*field) {
  return {name,
          kControlsGeneral,
          control,
          [field](Record& r) {
            r.*field = RGB(0, 0, 255);
            r.generalChoice = 0;
          },
          L"Blue",
          -2,
          ChooseStep(control, L"Red"),
          [field, name](const Record& r) { EXPECT_EQ(r.*field, RGB(255, 0, 0)) << name; },
          [field, name](const Record& r) { EXPECT_EQ(r.*field, RGB(0, 0, 255)) << name; }};
}

// A length in the paper units (millimetres here).
ControlCase PaperLength(const char* name, int page, int control, double Record::*field) {
  // The style holds metres while the control works in millimetres, so typing 7 must store 0.007.
  // The kept check sends 0.004 through the control and back, which would expose a conversion
  // applied in one direction only.
  return {name,
          page,
          control,
          [field](Record& r) { r.*field = 0.004; },
          std::nullopt,
          -2,
          TypeStep(control, L"7"),
          [field, name](const Record& r) { EXPECT_DOUBLE_EQ(r.*field, 0.007) << name; },
          [field, name](const Record& r) { EXPECT_DOUBLE_EQ(r.*field, 0.004) << name; }};
}

ControlCase Font() {
  return {"font 1480",
          kControlsText,
          1480,
          [](Record& r) {
            // The font name is a fixed array, so it is filled with zeros first. That removes the
            // tail of a longer old name and leaves the copied one terminated, provided it is
            // shorter than the array.
            const std::u16string serif = u"DejaVu Serif";
            std::fill(std::begin(r.fontName), std::end(r.fontName), u'\0');
            std::copy(serif.begin(), serif.end(), r.fontName);
          },
          L"DejaVu Serif",
          -2,
          ChooseStep(1480, L"DejaVu Sans Mono"),
          [](const Record& r) { EXPECT_EQ(std::u16string(r.fontName), u"DejaVu Sans Mono"); },
          [](const Record& r) { EXPECT_EQ(std::u16string(r.fontName), u"DejaVu Serif"); }};
}

// Stored bytes and list positions do not follow one rule, so each row states its own pairs. Many
// lists are off by one, line setting C starts at 6, and text setting A is out of order: 2 is entry
// 2 but entry 1 stores 3. Line setting C has two rows so that its values 6, 7 and 8 are all met.
std::vector<ControlCase> AllControls() {
  using R = Record;
  const int T = kControlsTerminators, L = kControlsLine, X = kControlsText;
  return {
      Colour("colour 1458", 1458, &R::colorB),
      Colour("colour 1453", 1453, &R::colorC),
      Colour("colour 1455", 1455, &R::colorA),
      Number("number 1081", kControlsGeneral, 1081, &R::generalNumber),
      Font(),
      Choice("text setting A 1186", X, 1186, &R::textSettingA, 2, 2, 1, 3),
      PaperLength("text height 1496", X, 1496, &R::textHeight),
      Choice("text setting B 1483", X, 1483, &R::textSettingB, 4, 3, 0, 1),
      Choice("text setting C 1493", X, 1493, &R::textSettingC, 2, 1, 0, 1),
      Number("text number 1073", X, 1073, &R::textNumber),
      Choice("text setting D 1125", X, 1125, &R::textSettingD, 2, 1, 0, 1),
      PaperLength("line length A 1122", L, 1122, &R::lineLengthA),
      Check("line flag B 1497", L, 1497, &R::lineFlagB),
      Number("line number C 1139", L, 1139, &R::lineNumberC),
      Choice("line setting A 1142", L, 1142, &R::lineSettingA, 1, 1, 2, 2),
      Number("line number A 1469", L, 1469, &R::lineNumberA),
      Number("line number B 1471", L, 1471, &R::lineNumberB),
      Check("line flag C 1476", L, 1476, &R::lineFlagC),
      Check("line flag A 1109", L, 1109, &R::lineFlagA),
      Check("line flag D 1481", L, 1481, &R::lineFlagD),
      Check("line flag E 1133", L, 1133, &R::lineFlagE),
      Choice("line setting C 1115", L, 1115, &R::lineSettingC, 8, 2, 0, 6),
      Choice("line setting C 1115, 7", L, 1115, &R::lineSettingC, 7, 1, 2, 8),
      Choice("line setting B 1145", L, 1145, &R::lineSettingB, 2, 1, 0, 1),
      Number("line number D 1147", L, 1147, &R::lineNumberD),
      Number("line ratio 1249", L, 1249, &R::lineRatio),
      Number("gap C 1063", kControlsGaps, 1063, &R::gapC),
      Number("gap F 1069", kControlsGaps, 1069, &R::gapF),
      Number("gap A 1078", kControlsGaps, 1078, &R::gapA),
      Number("gap B 1080", kControlsGaps, 1080, &R::gapB),
      Number("gap E 1083", kControlsGaps, 1083, &R::gapE),
      Number("gap D 1090", kControlsGaps, 1090, &R::gapD),
      Number("gap H 1093", kControlsGaps, 1093, &R::gapH),
      Number("gap I 1096", kControlsGaps, 1096, &R::gapI),
      Number("gap G 1100", kControlsGaps, 1100, &R::gapG),
      Number("gap K 1103", kControlsGaps, 1103, &R::gapK),
      Number("gap J 1107", kControlsGaps, 1107, &R::gapJ),
      Choice("terminator 1506", T, 1506, &R::terminatorType, 4, 3, 4, 5),
      Number("terminator number A 1473", T, 1473, &R::terminatorNumberA),
      Number("terminator number B 1486", T, 1486, &R::terminatorNumberB),
      Choice("terminator setting A 1232", T, 1232, &R::terminatorSettingA, 2, 2, 0, 0),
      Choice("third terminator 1490", T, 1490, &R::thirdTerminatorType, 6, 5, 6, 7),
      Choice("second terminator 1111", T, 1111, &R::secondTerminatorType, 3, 2, 7, 8),
      Choice("terminator setting B 1162", T, 1162, &R::terminatorSettingB, 2, 1, 0, 1),
      Choice("terminator setting C 1508", T, 1508, &R::terminatorSettingC, 3, 2, 1, 2),
      Check("terminator flag 1468", T, 1468, &R::terminatorFlag),
      Choice("terminator setting D 1492", T, 1492, &R::terminatorSettingD, 2, 1, 2, 3),
  };
}

// A change to another control of the same page: every value of the page is read back then.
Step ChangeElsewhere(int page, int control) {
  // Each page has a usual control to change and a substitute for when that control is the one
  // being tested. With 1139 under test the 9 goes into 1469; for other line controls it goes into
  // 1139. Without the substitute the step would overwrite the very field that kept expects
  // unchanged. The default branch serves the terminators page.
  switch (page) {
    case kControlsGeneral: return control == 1458 ? ChooseStep(1453, L"Red") : ChooseStep(1458, L"Red");
    case kControlsText: return control == 1073 ? ChooseStep(1483, L"#0") : TypeStep(1073, L"9");
    case kControlsLine: return control == 1139 ? TypeStep(1469, L"9") : TypeStep(1139, L"9");
    case kControlsGaps: return control == 1063 ? TypeStep(1069, L"9") : TypeStep(1063, L"9");
    default: return control == 1473 ? TypeStep(1486, L"9") : TypeStep(1473, L"9");
  }
}

class gaugestyle_PageControls : public DimMillimetreSession {
 protected:
  // The session is replaced before the style is changed, so the change lands in the style the
  // coming sheet will show. Each run thus starts from its own values and not from those an earlier
  // case wrote.
  void Fresh(const std::function<void(Record&)>& set) {
    NewMillimetreSession();
    ChangeActiveStyle(set);
  }
  // What the control showed when looked at.
  win::Event Looked(int control) {
    // Returns the first event for the control, which is enough where a script looks at it once. A
    // control that was never looked at adds a failure and gives an empty event, so the remaining
    // cases still run.
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == control) return e;
    ADD_FAILURE() << "control " << control << " not looked at";
    return {};
  }
};

TEST_F(gaugestyle_PageControls, EachControlShowsItsFieldAndWritesItBack) {
  // Expectations inside the loop do not stop it, so one run reports every control that fails, and
  // the trace gives the name of the case.
  for (const ControlCase& c : AllControls()) {
    SCOPED_TRACE(c.name);
    Fresh(c.set);
    // The look comes before the change, so it records what the style's own value produced and not
    // what the user entered.
    RunWithSheet("Dimension_Parameter", {PageStep(c.page), LookStep(c.control), c.change, PressStep(IDOK)});
    const win::Event shown = Looked(c.control);
    EXPECT_EQ(shown.answer, 1) << "the control is there and enabled";
    if (c.shownText) {
      EXPECT_EQ(shown.text, *c.shownText);
    }
    if (c.shownIndex != -2) {
      // For a list, the event carries the selected entry in y.
      EXPECT_EQ(shown.y, c.shownIndex);
    }
    // No message means the sheet accepted the entered value without complaint.
    EXPECT_TRUE(MessageIds().empty());
    c.written(ActiveRecord());

    // The second run needs its own start, because the first has already written the changed value
    // to the active style.
    Fresh(c.set);
    RunWithSheet("Dimension_Parameter", {PageStep(c.page), ChangeElsewhere(c.page, c.control), PressStep(IDOK)});
    c.kept(ActiveRecord());
  }
}

// The radio pair of the general page: 1118 stands for 1, 1120 for 0, and the number beside
// them can be edited only while 1120 is on.
TEST_F(gaugestyle_PageControls, TheGeneralChoiceRadioPairWritesItsValueAndEnablesTheNumber) {
  // numberEnabled is the state expected after the tick; before it, the number must be in the
  // opposite state.
  struct Case {
    unsigned char before;
    int ticked;
    unsigned char after;
    int numberEnabled;
  };
  // In the first case the choice starts at 1, so the number is disabled; ticking 1120 enables it
  // and stores 0, and the two looks give {0, 1}. The second case goes the other way and gives {1,
  // 0}.
  for (const Case& c : {Case{1, 1120, 0, 1}, Case{0, 1118, 1, 0}}) {
    SCOPED_TRACE(c.ticked);
    Fresh([&](Record& r) { r.generalChoice = c.before; });
    RunWithSheet("Dimension_Parameter", {PageStep(kControlsGeneral), LookStep(1081), TickStep(c.ticked, true),
                                         LookStep(1081), PressStep(IDOK)});
    std::vector<long> enabled;
    // The number is looked at twice, so both events are collected in order instead of using
    // Looked, which would return only the first.
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == 1081) enabled.push_back(e.answer);
    EXPECT_EQ(enabled, (std::vector<long>{1 - c.numberEnabled, c.numberEnabled}));
    EXPECT_EQ(ActiveRecord().generalChoice, c.after);
  }
}

}  // namespace
}  // namespace gaugestyle_testing
