/*
 * Checks the line symbology page by choosing and typing in its controls, then reading back both
 * the lines' symbology and what the controls showed at OK. Lines are created with known values and
 * selected before the sheet opens, because the sheet works on the select set. Dumps of elements
 * and undo steps, taken before and after, tell whether a sheet left anything behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "basekit/help.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/select_set.h"
#include "style/style.h"

#include "propsptfixture.h"

namespace {

class propspt_SymbPage : public PropsptSession {
 protected:
  // Each call draws its line one unit higher, so no two lines coincide. The symbology is written
  // before the sheet opens and is thus part of the state that Cancel must bring back.
  drawcore::Line* SelectedLine(COLORREF color, double width, const wchar_t* dash = L"") {
    drawcore::Line* line = AddLine(0, lines_, 10, lines_);
    lines_ += 1;
    auto symbology = Symbology(line);
    EXPECT_EQ(symbology->SetColor(color), S_OK);
    EXPECT_EQ(symbology->SetWidth(width), S_OK);
    EXPECT_EQ(symbology->SetDashName(dash), S_OK);
    Doc()->Selection()->Add(line->Identity());
    return line;
  }
  static com::Ref<IVexLinearSymbology> Symbology(drawcore::Element* element) {
    return COM_QUERY_AS(IVexLinearSymbology, element->Identity());
  }
  static COLORREF ColorOf(drawcore::Element* element) {
    COLORREF color = 0;
    Symbology(element)->GetColor(&color);
    return color;
  }
  // The member pointer chooses which text is read, for instance the dash or the style name. The
  // caller owns the returned BSTR, so it is copied and freed here, and a null one reads as empty
  // text.
  static std::wstring TextOf(drawcore::Element* element, HRESULT (IVexLinearSymbology::*get)(BSTR*)) {
    BSTR text = nullptr;
    (Symbology(element).get()->*get)(&text);
    std::wstring taken = text ? text : L"";
    SysFreeString(text);
    return taken;
  }
  static double WidthOf(drawcore::Element* element) {
    // The start value of -1 keeps a failed read from passing for a real width.
    double width = -1;
    Symbology(element)->GetWidth(&width);
    return width;
  }
  // What the symbology page showed at OK (a snapping test page made active last).
  std::map<int, win::Event> ShownOnOk(std::vector<Step> steps) {
    // Page index 1 is the snapping page, so the symbology page at index 0 is left before OK is
    // pressed.
    steps.push_back({Action::Page, 1, {}});
    steps.push_back({Action::Press, IDOK, {}});
    ShowSheet("lsym snap 6061", std::move(steps));
    std::map<int, win::Event> shown;
    // Later events overwrite earlier ones for the same control id. After several sheets in one
    // session the map therefore holds what the latest one showed.
    for (const win::Event& event : session->Events().OfType("propsptTestControl"))
      if (event.caption == L"6055") shown[event.textId] = event;
    return shown;
  }
  // An entry is named by its text or, written as "#6", by its position counted from 0.
  static Step Choose(int id, const std::wstring& entry) { return {Action::Choose, id, entry}; }
  static Step Type(int id, const std::wstring& text) { return {Action::Type, id, text}; }
  static std::wstring WidthShown(double width) {
    // Formatting the expected width with the library's own unit function keeps the tests free of
    // any fixed number format.
    GUserText text;
    EXPECT_TRUE(FormatUnit(UOM_TYPE_LENGTH, width, text));
    return text.c_str();
  }
  // A linear style of the document's librarian with its values.
  void AddLinearStyle(const wchar_t* name, COLORREF color, double width, const wchar_t* dash) {
    com::Ref<IUnknown> style;
    LONG id = 0;
    ASSERT_EQ(HCreateStyleInLib(Doc()->Identity(), CLSID_VexLinearStyle, name, LinearStyleTypeId, 0, &id, style.put()),
              S_OK);
    auto values = COM_QUERY_AS(IVexLinearSymbology, style.get());
    values->SetColor(color);
    values->SetWidth(width);
    values->SetDashName(dash);
  }

 private:
  double lines_ = 0;
};

TEST_F(propspt_SymbPage, MixedValuesShowNothingAndAColourChoiceRecoloursEveryElement) {
  drawcore::Line* red = SelectedLine(0x0000FF, 0.25);
  drawcore::Line* green = SelectedLine(0x00FF00, 0.25);
  auto shown = ShownOnOk({});
  EXPECT_EQ(shown[1338].text, L"") << "the colours differ";
  EXPECT_EQ(shown[1347].text, WidthShown(0.25)) << "the widths agree";
  // Redraws of the first sheet stay among the events, so only the growth from here on says
  // something about the colour choice.
  const size_t redrawsBefore = session->Events().OfType("previewRedraw").size();
  ShownOnOk({Choose(1338, L"Blue")});
  EXPECT_EQ(ColorOf(red), 0xFF0000u);
  EXPECT_EQ(ColorOf(green), 0xFF0000u);
  EXPECT_GE(session->Events().OfType("previewRedraw").size(), redrawsBefore + 2) << "the preview follows the change";
  EXPECT_EQ(Errors(), 0u);
}

// A COLORREF holds blue above green above red, so Blue is 0xFF0000. The first line's high byte 05
// is kept and gives 0x05FF0000; the second's C8 is 200, above 100, and becomes 0. The line
// coloured by layer holds a special value with no high byte to keep.
TEST_F(propspt_SymbPage, EachElementKeepsItsHighByteAndSpecialColoursStaySpecial) {
  drawcore::Line* low = SelectedLine(0x050000FF, 0.25);
  drawcore::Line* high = SelectedLine(0xC800FF00, 0.25);
  drawcore::Line* byLayer = SelectedLine(kVexColorByLayer, 0.25);
  ShownOnOk({Choose(1338, L"Blue")});
  EXPECT_EQ(ColorOf(low), 0x05FF0000u);
  EXPECT_EQ(ColorOf(high), 0x00FF0000u) << "a high byte above 100 is written as 0";
  EXPECT_EQ(ColorOf(byLayer), 0x00FF0000u);
  // A special colour replaces the whole value. The first line's 05 must not be merged into it, or
  // it would no longer equal kVexColorByStyle.
  ShownOnOk({Choose(1338, L"By style")});
  for (drawcore::Line* line : {low, high, byLayer}) EXPECT_EQ(ColorOf(line), kVexColorByStyle);
}

TEST_F(propspt_SymbPage, DashAndWidthChoicesApplyToAll) {
  drawcore::Line* a = SelectedLine(0, 0.25, L"Dot");
  drawcore::Line* b = SelectedLine(0, 0.5, L"Dash");
  auto shown = ShownOnOk({Choose(1582, L"Center"), Type(1347, L"2")});
  for (drawcore::Line* line : {a, b}) {
    EXPECT_EQ(TextOf(line, &IVexLinearSymbology::GetDashName), L"Center");
    EXPECT_DOUBLE_EQ(WidthOf(line), 2.0);
  }
  ShownOnOk({Choose(1582, L"#0")});
  EXPECT_EQ(TextOf(a, &IVexLinearSymbology::GetDashName), L"") << "entry 0: no dash";
}

// The style and the line differ in colour, width and dash, so each check can tell the style's
// value on the page from the line's own value, which must stay.
TEST_F(propspt_SymbPage, AStyleChoiceShowsTheStylesValuesAndSetsOnlyTheName) {
  AddLinearStyle(L"Thick", 0x0000FF, 0.75, L"Dot");
  drawcore::Line* line = SelectedLine(0x00FF00, 0.25, L"Dash");
  auto shown = ShownOnOk({Choose(1329, L"Thick")});
  EXPECT_EQ(shown[1338].text, L"Red");
  EXPECT_EQ(shown[1347].text, WidthShown(0.75));
  EXPECT_EQ(shown[1582].text, L"Dot");
  EXPECT_EQ(TextOf(line, &IVexLinearSymbology::GetStyleName), L"Thick");
  EXPECT_EQ(ColorOf(line), 0x00FF00u) << "the element's own colour is not written";
  EXPECT_DOUBLE_EQ(WidthOf(line), 0.25);
  EXPECT_EQ(TextOf(line, &IVexLinearSymbology::GetDashName), L"Dash");
}

TEST_F(propspt_SymbPage, CancelRestoresEverythingAndOkIsOneUndoStep) {
  AddLinearStyle(L"Thick", 0x0000FF, 0.75, L"Dot");
  SelectedLine(0x050000FF, 0.25);
  SelectedLine(kVexColorNone, 0.5, L"Dash");
  // Both cancelled sheets and the final undo are measured against this one state, so a remnant of
  // the first cancel would also fail the second.
  auto before = Dump();
  const std::vector<Step> changes = {Choose(1338, L"Green"), Choose(1582, L"Hidden"), Type(1347, L"3"),
                                     Choose(1329, L"Thick")};
  for (int how : {IDCANCEL, VK_ESCAPE}) {
    std::vector<Step> steps = changes;
    steps.push_back(how == IDCANCEL ? Step{Action::Press, IDCANCEL, {}} : Step{Action::Key, VK_ESCAPE, {}});
    ShowSheet("lsym", steps);
    EXPECT_EQ(SheetResult(), IDCANCEL);
    EXPECT_EQ(Dump()["elements"], before["elements"]);
    EXPECT_EQ(Dump()["undo"], before["undo"]) << "no step";
  }
  std::vector<Step> steps = changes;
  steps.push_back({Action::Press, IDOK, {}});
  ShowSheet("lsym", steps);
  auto after = Dump();
  EXPECT_NE(after["elements"], before["elements"]) << "OK keeps what was applied";
  // Four changes over two lines still add a single step, and undoing that one step must bring all
  // the values back.
  EXPECT_EQ(after["undo"].size(), before["undo"].size() + 1);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Dump()["elements"], before["elements"]);
}

TEST_F(propspt_SymbPage, ASelectionWithoutElementsShowsAnEmptyPageAndChangesNothing) {
  AddLine(0, 0, 1, 1);  // not selected
  auto before = Dump();
  auto shown = ShownOnOk({});
  EXPECT_EQ(shown[1338].text, L"");
  EXPECT_EQ(shown[1582].text, L"");
  EXPECT_EQ(shown[1347].text, L"");
  ShownOnOk({Choose(1338, L"Blue"), Type(1347, L"4"), Choose(1582, L"Dot")});
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["undo"], before["undo"]);
}

// The short list is the full one without entries 6 to 8, so 11 entries become 8. Position 6 then
// holds Hidden, which is at position 9 in the full list, while Draft still has Long Dash there.
// The control's entry count is in the event's flags.
TEST_F(propspt_SymbPage, SomeEnvironmentsOfferNoDashStylesSixToEight) {
  struct Case {
    const wchar_t* environment;
    unsigned entries;
    const wchar_t* sixth;
  };
  const Case cases[] = {{L"CuttingPlaneLine", 8, L"Hidden"}, {L"BackgroundSheet", 8, L"Hidden"}, {L"Draft", 11, L"Long Dash"}};
  for (const Case& c : cases) {
    NewSession();
    drawcore::SetEnvironmentName(c.environment);
    drawcore::Line* line = SelectedLine(0, 0.25);
    auto shown = ShownOnOk({Choose(1582, L"#6")});
    EXPECT_EQ(shown[1582].flags, c.entries) << std::string(c.environment, c.environment + 5);
    EXPECT_EQ(TextOf(line, &IVexLinearSymbology::GetDashName), c.sixth);
  }
}

TEST_F(propspt_SymbPage, TheDropDownsOpenAndCloseOnceOnlyOnSystemSeven) {
  struct Case {
    int system;
    BOOL skip;
    size_t events;
  };
  // Six events are one opening and one closing for each of three lists. Skipping the workaround,
  // or another system version, gives none.
  for (const Case& c : {Case{7, FALSE, 6}, Case{7, TRUE, 0}, Case{2, FALSE, 0}}) {
    NewSession();
    VexSetOperatingSystemVersionType(c.system);
    CtlSetSkipComboWorkaround(c.skip);
    SelectedLine(0, 0.25);
    ShownOnOk({});
    auto drops = session->Events().OfType("comboDropDown");
    // Stops the test on a wrong count, since the loop below indexes a table of six ids.
    ASSERT_EQ(drops.size(), c.events);
    if (c.events == 0) continue;
    const long ids[] = {1338, 1338, 1582, 1582, 1347, 1347};
    for (size_t i = 0; i < drops.size(); ++i) {
      EXPECT_EQ(drops[i].textId, ids[i]);
      // Openings are at even positions and answer 1; the closing that follows each answers 0.
      EXPECT_EQ(drops[i].answer, i % 2 == 0 ? 1 : 0);
    }
  }
  CtlSetSkipComboWorkaround(FALSE);
}

}  // namespace
