// Gathering the selected dimensions' values into the sheet and applying them back, as the
// dimension properties command does it: a value shows only while every dimension has it, and
// an apply with nothing changed writes the selector and the three precision modes alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawcore/elements/dimension.h"
#include "gaugestylefixture.h"

namespace gaugestyle_testing {
namespace {

using Record = DimensionStyleData;

// Looking at a control changes nothing on the sheet; it leaves a "sheetControl" event, which
// Looked reads afterwards.
Step GatherLookStep(int control) { return {Action::Look, control, {}}; }

// Reads and changes the dimension elements directly, so the tests can set up differences and check
// results without relying on the command under test.
class gaugestyle_Gather : public DimStyleSession {
 protected:
  // For an object that is not a dimension the test is marked failed and a zeroed record is
  // returned, so the caller can go on without a null access.
  static Record RecordOfDimension(IUnknown* dimension) {
    auto* element = dynamic_cast<drawcore::Dimension*>(drawcore::Element::From(dimension));
    EXPECT_NE(element, nullptr);
    return element ? element->Format() : Record{};
  }
  // A failed assert here leaves only this helper; the calling test runs on, marked as failed.
  static void ChangeDimension(IUnknown* dimension, const std::function<void(Record&)>& change) {
    auto* element = dynamic_cast<drawcore::Dimension*>(drawcore::Element::From(dimension));
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->ChangeFormat(change), S_OK);
  }
  // Returns the first look at the control, so a session should look at a control once. The state
  // comes from the time of the look, not from the end of the sheet.
  win::Event Looked(int control) {
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == control) return e;
    ADD_FAILURE() << "control " << control << " not looked at";
    return {};
  }
};

// Clears the whole field before copying, so no old characters stay behind the new text. At most N
// - 1 characters are copied, which keeps the last one as terminator.
template <size_t N>
void PutText(char16_t (&field)[N], const std::u16string& text) {
  std::fill(std::begin(field), std::end(field), u'\0');
  std::copy(text.begin(), text.begin() + std::min(text.size(), N - 1), field);
}

// Presses OK without an edit and compares whole records. The expected record is the second
// dimension's own, with four fields taken from the first.
TEST_F(gaugestyle_Gather, AnApplyWithNothingChangedWritesOnlyTheSelectorAndThePrecisionModes) {
  IUnknown* a = LinearDimension(10);
  IUnknown* b = LinearDimension(30);
  // The second dimension differs from the first in every byte of its record (its texts kept
  // terminated): any other field written would show.
  ChangeDimension(b, [](Record& r) {
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    // Adding 1 changes each byte whatever it holds: 7 becomes 8, and 255 wraps to 0.
    for (size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<unsigned char>(bytes[i] + 1);
    // Has to follow the byte loop, which turns the zero terminators into ones. The two doubles
    // below likewise get ordinary values back after the loop changed their bytes.
    PutText(r.primaryTextA, u"pa");
    PutText(r.primaryTextB, u"pb");
    PutText(r.secondaryTextA, u"sa");
    PutText(r.secondaryTextB, u"sb");
    PutText(r.fontName, u"DejaVu Serif");
    r.textHeight = 0.005;
    r.lineRatio = 1.5;
  });
  const Record first = RecordOfDimension(a);
  Record expected = RecordOfDimension(b);
  // Without a difference in these fields beforehand, finding the first dimension's values in the
  // second would prove nothing.
  ASSERT_NE(expected.carriedFlag, first.carriedFlag);
  ASSERT_NE(expected.primaryPrecisionMode, first.primaryPrecisionMode);
  // The first selected dimension supplies the values that are written even when the mask marks no
  // change.
  expected.carriedFlag = first.carriedFlag;
  expected.primaryPrecisionMode = first.primaryPrecisionMode;
  expected.secondaryPrecisionMode = first.secondaryPrecisionMode;
  expected.anglePrecisionMode = first.anglePrecisionMode;
  Select({a, b});

  RunWithSheet("KalDimPropCmd", {PressStep(IDOK)});

  const Record after = RecordOfDimension(b);
  EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0) << "nothing but the four slots written";
  const Record firstAfter = RecordOfDimension(a);
  // The first dimension gets its own four values back, so its record must stay the same to the
  // last byte.
  EXPECT_EQ(std::memcmp(&firstAfter, &first, sizeof first), 0);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Dimension Properties"});
}

// Each gathered field against a control that shows it: shown while both dimensions have the
// value, neutral (an empty edit, a list without a selection) once the second differs.
TEST_F(gaugestyle_Gather, AFieldShowsOnlyWhileEveryDimensionHasItsValue) {
  // The list flag chooses the check: a selected index for lists, a text for edit fields.
  struct Case {
    const char* name;
    int page;
    int control;
    bool list;
    std::function<void(Record&)> differ;
  };
  // These makers return a change that gives the named field a value different from the one it
  // holds.
  const auto number = [](double Record::*field) { return [field](Record& r) { r.*field += 1.0; }; };
  // Picks the given value unless the field has it already, then the next one: with 4 given, a 1
  // becomes 4 and a 4 becomes 5.
  const auto byte = [](unsigned char Record::*field, unsigned char other) {
    return [field, other](Record& r) { r.*field = r.*field == other ? other + 1 : other; };
  };
  // Flips the green byte, which changes any colour: 0x000000 becomes 0x00FF00 and 0x00FF00 becomes
  // 0.
  const auto colour = [](COLORREF Record::*field) { return [field](Record& r) { r.*field = r.*field ^ 0x00FF00; }; };
  using R = Record;
  // Each row pairs a record field with its control. The page must be the one that holds the
  // control, counted from 0 without the name page.
  const std::vector<Case> cases = {
      {"colour B", 0, 1458, true, colour(&R::colorB)},
      {"colour C", 0, 1453, true, colour(&R::colorC)},
      {"colour A", 0, 1455, true, colour(&R::colorA)},
      {"text setting A", 3, 1186, true, byte(&R::textSettingA, 4)},
      {"text setting B", 3, 1483, true, byte(&R::textSettingB, 4)},
      {"text setting C", 3, 1493, true, byte(&R::textSettingC, 2)},
      {"text number", 3, 1073, false, number(&R::textNumber)},
      {"text setting D", 3, 1125, true, byte(&R::textSettingD, 2)},
      {"line number C", 4, 1139, false, number(&R::lineNumberC)},
      {"line setting A", 4, 1142, true, byte(&R::lineSettingA, 2)},
      {"line number A", 4, 1469, false, number(&R::lineNumberA)},
      {"line number B", 4, 1471, false, number(&R::lineNumberB)},
      {"line setting C", 4, 1115, true, byte(&R::lineSettingC, 8)},
      {"line setting B", 4, 1145, true, byte(&R::lineSettingB, 2)},
      {"line number D", 4, 1147, false, number(&R::lineNumberD)},
      {"gap C", 5, 1063, false, number(&R::gapC)},
      {"gap F", 5, 1069, false, number(&R::gapF)},
      {"gap B", 5, 1080, false, number(&R::gapB)},
      {"gap E", 5, 1083, false, number(&R::gapE)},
      {"gap D", 5, 1090, false, number(&R::gapD)},
      {"gap H", 5, 1093, false, number(&R::gapH)},
      {"gap I", 5, 1096, false, number(&R::gapI)},
      {"gap G", 5, 1100, false, number(&R::gapG)},
      {"gap K", 5, 1103, false, number(&R::gapK)},
      {"gap J", 5, 1107, false, number(&R::gapJ)},
      {"terminator", 6, 1506, true, byte(&R::terminatorType, 5)},
      {"terminator number A", 6, 1473, false, number(&R::terminatorNumberA)},
      {"terminator number B", 6, 1486, false, number(&R::terminatorNumberB)},
      {"terminator setting A", 6, 1232, true, byte(&R::terminatorSettingA, 2)},
      {"third terminator", 6, 1490, true, byte(&R::thirdTerminatorType, 5)},
      {"second terminator", 6, 1111, true, byte(&R::secondTerminatorType, 5)},
      {"terminator setting B", 6, 1162, true, byte(&R::terminatorSettingB, 2)},
      {"terminator setting C", 6, 1508, true, byte(&R::terminatorSettingC, 3)},
      {"terminator setting D", 6, 1492, true, byte(&R::terminatorSettingD, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The equal case is needed as well: a control that stays neutral at all times would pass the
    // differing case by itself.
    for (bool differs : {false, true}) {
      // A fresh session keeps changed dimensions and earlier looks out of the next case.
      NewSession();
      IUnknown* a = LinearDimension(10);
      IUnknown* b = LinearDimension(30);
      if (differs) ChangeDimension(b, c.differ);
      Select({a, b});
      // The look comes before the cancel, and the cancel keeps the command from writing to the
      // dimensions.
      RunWithSheet("KalDimPropCmd", {PageStep(c.page), GatherLookStep(c.control), PressStep(IDCANCEL)});
      const win::Event shown = Looked(c.control);
      if (c.list) {
        // The event's y carries the selected index, negative when the list has no selection.
        EXPECT_EQ(shown.y >= 0, !differs) << "selected " << shown.y;
      } else {
        EXPECT_EQ(shown.text.empty(), differs) << "shows \"" << resfile::WideToUtf8Lossy(shown.text) << '"';
      }
    }
  }
}

}  // namespace
}  // namespace gaugestyle_testing
