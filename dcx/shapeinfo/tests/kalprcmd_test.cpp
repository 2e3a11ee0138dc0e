// The nine geometry properties commands as the user meets them: started over a selection,
// each shows the sheet its kind and count call for; OK is one undo step named after the kind
// and undone exactly; Cancel and Escape leave neither a step nor a change; the document is
// recomputed either way; with nothing of its kind selected a command does nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/sheet.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "shapeinfofixture.h"

namespace shapeinfo_testing {
namespace {

// The sheet's title is compared with the library text under these ids, which repeat the values in
// shapeinfoids.h.
constexpr UINT kPropertiesCaption = 12262;
constexpr UINT kGroupCaption = 12653;
constexpr unsigned kSymbologyTemplate = 6055;

// Fillet arcs and chamfer lines are listed apart from plain arcs and lines because the same
// command shows another page and undo name for them.
enum class ElementKind { Arc, FilletArc, Circle, Curve, EllipticalArc, Ellipse, Line, ChamferLine, Point, Rectangle };

// Creates one element of any kind in the table and runs a command over the selection. The tests
// share the table of cases below, so each rule is checked for every command it applies to. They
// compare dumps of the document taken before and after the run.
class shapeinfo_Commands : public ShapeInfoSession {
 protected:
  // Adding a fillet or chamfer also adds the two lines it joins, but only the returned element is
  // meant to be selected. The null after the switch is reached only by a value outside the
  // enumeration.
  drawcore::Element* Add(ElementKind kind) {
    switch (kind) {
      // acos(-1) is pi, so the last argument is pi / 2, a quarter turn.
      case ElementKind::Arc: return AddArc(1, 1, 2, 0, std::acos(-1.0) / 2);
      case ElementKind::FilletArc: return AddFilletArc();
      case ElementKind::Circle: return AddCircle(5, 6, 2);
      case ElementKind::Curve: return AddCurve();
      case ElementKind::EllipticalArc: return AddEllipticalArc();
      case ElementKind::Ellipse: return AddEllipse(1, 2, 3, 1);
      case ElementKind::Line: return AddLine(1, 2, 4, 6);
      case ElementKind::ChamferLine: return AddChamferLine();
      case ElementKind::Point: return AddPoint(7, 8);
      case ElementKind::Rectangle: return AddRectangle();
    }
    return nullptr;
  }
  drawcore::Element* AddPoint(double x, double y) { return PutDirectly(drawcore::Point::Create({x, y})); }
  drawcore::Element* AddRectangle() { return PutDirectly(drawcore::Rectangle::Create(G2dRect{{1, 2}, 4, 3, 0})); }
  drawcore::Element* AddEllipticalArc() {
    return PutDirectly(drawcore::EllipticalArc::Create({{{1, 2}, {3, 0}, {0, 1}}, 0.0, 0.25}));
  }
  drawcore::Element* AddCurve() {
    const tagGPosition2d through[] = {{10, 30}, {20, 40}, {30, 30}};
    G2dBspline record{};
    int status = 0;
    // Interpolates three points with order 4, a cubic. The arrays of the record are freed below
    // once the element has been made.
    G2dBsplineFromPoints(through, 3, 4, &record, &status);
    EXPECT_EQ(status, 0);
    auto* curve = PutDirectly(drawcore::BsplineCurve::Create(record));
    G2dBsplineFreeArrays(&record, &status);
    return curve;
  }
  // An arc rounding the corner of two lines, as the fillet command places it.
  drawcore::Element* AddFilletArc() {
    drawcore::Line* floor = AddLine(0, 0, 100, 0);
    drawcore::Line* wall = AddLine(0, 100, 0, 0);
    IUnknown* arc = nullptr;
    // Works in two stages: this call gets no sheet and yields the arc, then the update call
    // receives the root sheet and the same arc pointer.
    EXPECT_EQ(PixCreateFillet(nullptr, wall->Identity(), floor->Identity(), 30, 30, 10, 0, &arc, 0, 1), S_OK);
    // The placing runs inside its own undo group. Tests therefore take their dump or step count
    // after the element is added and expect changes relative to that, not an empty undo list.
    Doc()->Undo().BeginGroup(1, L"Fillet");
    EXPECT_EQ(PixUpdateFillet(Doc()->RootSheet()->Identity(), floor->Identity(), wall->Identity(), 30, 30, 10, 0, &arc,
                              1, 1),
              S_OK);
    Doc()->Undo().EndGroup(false);
    // The element is looked up while the reference is still held; the release follows.
    drawcore::Element* element = drawcore::Element::From(arc);
    arc->Release();  // the document holds it
    return element;
  }
  // A line cutting the corner of two lines, as the chamfer command places it.
  drawcore::Element* AddChamferLine() {
    drawcore::Line* floor = AddLine(0, 0, 100, 0);
    drawcore::Line* wall = AddLine(0, 100, 0, 0);
    IUnknown* chamfer = nullptr;
    // Follows the same two stages as the fillet: create without a sheet, then update with the root
    // sheet inside an undo group.
    EXPECT_EQ(PixCreateChamferAB(nullptr, floor->Identity(), wall->Identity(), 30, 30, 10, 20, 0, &chamfer), S_OK);
    Doc()->Undo().BeginGroup(1, L"Chamfer");
    EXPECT_EQ(PixUpdateChamferAB(Doc()->RootSheet()->Identity(), floor->Identity(), wall->Identity(), 30, 30, 10, 20,
                                 0, &chamfer, 1),
              S_OK);
    Doc()->Undo().EndGroup(false);
    drawcore::Element* element = drawcore::Element::From(chamfer);
    chamfer->Release();  // the document holds it
    return element;
  }
  // Runs the command with the steps and OK; the pages seen first.
  std::wstring PagesOnOk(const std::string& command, std::vector<Step> change) {
    // The look goes in front of the changes, so the pages are recorded as the sheet opens, even
    // when the steps that follow turn to another page.
    change.insert(change.begin(), Look());
    change.push_back(Press(IDOK));
    Run(command, std::move(change));
    auto pages = PagesSeen();
    // Without a sheet no look is carried out and the list is empty. The text for that case can
    // never equal a list of template numbers.
    return pages.empty() ? L"no sheet" : pages.back();
  }
};

// One row of the table: the command, the element to select for it and what the sheet should show.
// The caption and symbology defaults fit every command but the group's.
struct CommandCase {
  const char* command;
  ElementKind add;
  unsigned infoTemplate;
  std::wstring undoName;
  UINT caption = kPropertiesCaption;
  // False only for the group command, so the tests also use it to tell that command from the
  // others.
  bool symbology = true;
};

// One element of each kind; a change the user makes in its sheet.
const std::vector<CommandCase>& CommandCases() {
  // The order matters: the store button test takes entry 7 and expects the line command there, so
  // new rows belong at the end.
  static const std::vector<CommandCase> cases = {
      {"KalPropertiesArc", ElementKind::Arc, 6020, L"Arc Properties"},
      {"KalPropertiesArc", ElementKind::FilletArc, 6061, L"Fillet Properties"},
      {"KalPropertiesCircle", ElementKind::Circle, 6051, L"Circle Properties"},
      {"KalPropertiesCurve", ElementKind::Curve, 6059, L"Curve Properties"},
      {"KalPropertiesEllipticalArc", ElementKind::EllipticalArc, 6052, L"Elliptical Arc Properties"},
      {"KalPropertiesEllipse", ElementKind::Ellipse, 6053, L"Ellipse Properties"},
      {"KalPropertiesGroup", ElementKind::Line, 6097, L"Group Properties",
       kGroupCaption, false},
      {"KalPropertiesLine", ElementKind::Line, 6032, L"Line Properties"},
      {"KalPropertiesLine", ElementKind::ChamferLine, 6060, L"Chamfer Properties"},
      {"KalPropertiesPoint", ElementKind::Point, 6029, L"Point Properties"},
      {"KalPropertiesRectangle", ElementKind::Rectangle, 6030, L"Rectangle Properties"},
  };
  return cases;
}

// What a user changes in the sheet of one element: the colour on the symbology page, and a
// new set of user attributes with one attribute on the last page.
std::vector<Step> ChangeIn(const CommandCase& c) {
  std::vector<Step> steps;
  // Page 0 is the information page. With a symbology page the attribute page is number 2, without
  // one it moves up to 1.
  if (c.symbology) steps = {Page(1), Choose(1338, L"Blue")};
  // The add button comes last because it acts on what the fields hold by then.
  for (const Step& step : {Page(c.symbology ? 2 : 1), TypeIn(IDC_ATTR_SET_COMBO, L"Survey"),
                           TypeIn(IDC_ATTR_NAME_COMBO, L"Height"), Choose(IDC_ATTR_TYPE_COMBO, L"Double"),
                           TypeIn(IDC_ATTR_VALUE_EDIT, L"2.5"), Press(IDC_ATTR_ADD)})
    steps.push_back(step);
  // No closing step is included, so the same changes serve runs that end in OK, Cancel or Escape.
  return steps;
}

// Gives the templates in page order, for example "6032 6055 6054" for a line and "6097 6054" for
// the group command.
std::wstring PagesOfOne(const CommandCase& c) {
  std::wstring pages = std::to_wstring(c.infoTemplate);
  if (c.symbology) pages += L" " + std::to_wstring(kSymbologyTemplate);
  return pages + L" " + std::to_wstring(kAttrPage);
}

TEST_F(shapeinfo_Commands, WithNothingOfItsKindSelectedACommandDoesNothing) {
  for (const CommandCase& c : CommandCases()) {
    if (!c.symbology) continue;  // the group command counts whatever is selected
    SCOPED_TRACE(c.command);
    NewSession();
    const std::string command = c.command;
    // A point is the wrong kind for every command here except the point command, which gets a line
    // instead.
    Select(command == "KalPropertiesPoint" ? static_cast<drawcore::Element*>(AddLine(0, 0, 1, 1)) : AddPoint(3, 3));
    const auto before = Dump();
    // Cleared after the setup, so the counts below cover only the command's own calls.
    drawcore::EngineCallLog().clear();
    Run(c.command, {Press(IDOK)});
    EXPECT_TRUE(Sheets().empty()) << "no sheet";
    EXPECT_EQ(Dump()["undo"], before["undo"]) << "no step";
    EXPECT_EQ(Drawing(), (nlohmann::json{{"elements", before["elements"]}, {"relationships", before["relationships"]}}));
    // An empty count ends the command before the recompute, unlike Cancel, which still recomputes
    // once.
    EXPECT_EQ(EngineCalls("EngRecompute"), 0u);
    EXPECT_EQ(Errors(), 0u);
  }
  NewSession();
  Run("KalPropertiesGroup", {Press(IDOK)});
  EXPECT_TRUE(Sheets().empty()) << "the group command with nothing selected";
}

TEST_F(shapeinfo_Commands, OneElementShowsItsKindsPagesAndOkIsOneNamedStepThatUndoesExactly) {
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.infoTemplate);
    NewSession();
    Select(Add(c.add));
    // This line must stay untouched; the check that only one element carries the new set would
    // catch a command that reached beyond the selection.
    AddLine(-50, -50, -40, -40);  // not selected
    // Drawing() covers the elements and the relationships, so the undo check below also includes
    // what ties a fillet or chamfer to its lines.
    const auto before = Drawing();
    const size_t steps = UndoSteps();
    drawcore::EngineCallLog().clear();
    EXPECT_EQ(PagesOnOk(c.command, ChangeIn(c)), PagesOfOne(c));
    ASSERT_EQ(Sheets().size(), 1u);
    // ResourceText returns an empty string when nothing is loaded, and an empty expected caption
    // would prove nothing.
    EXPECT_FALSE(ResourceText(c.caption).empty());
    EXPECT_EQ(Sheets()[0].text, ResourceText(c.caption));
    EXPECT_EQ(Sheets()[0].answer, IDOK);
    EXPECT_NE(Drawing(), before) << "the change reached the document";
    EXPECT_EQ(SetsNamed("Survey"), 1u) << "the attribute page stored its set on the element";
    EXPECT_EQ(UndoSteps(), steps + 1) << "one step";
    EXPECT_EQ(UndoNames().front(), c.undoName);
    EXPECT_EQ(EngineCalls("EngRecompute"), 1u);
    // The two calls have to pair up, one with 0 and one with 1, or the state set for the sheet
    // would outlast the command.
    EXPECT_EQ(EngineCalls("EngEnableModeless", "0"), 1u);
    EXPECT_EQ(EngineCalls("EngEnableModeless", "1"), 1u);
    EXPECT_EQ(session->ActiveCommandName(), "") << "the command ended";
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before) << "undo restores the document exactly";
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapeinfo_Commands, CancelAndEscapeLeaveNoStepAndNoChangeButRecompute) {
  for (const CommandCase& c : CommandCases()) {
    // Both ways out must give the same answer, IDCANCEL, so every row of the table runs twice,
    // each time in a new session.
    for (const Step& leave : {Press(IDCANCEL), Key(VK_ESCAPE)}) {
      SCOPED_TRACE(testing::Message() << c.command << " " << c.infoTemplate << " key " << leave.id);
      NewSession();
      Select(Add(c.add));
      const auto before = Dump();
      drawcore::EngineCallLog().clear();
      // The changes are really made in the sheet before it is left; otherwise an unchanged
      // document would show nothing.
      std::vector<Step> steps = ChangeIn(c);
      steps.push_back(leave);
      Run(c.command, steps);
      ASSERT_EQ(Sheets().size(), 1u);
      EXPECT_EQ(Sheets()[0].answer, IDCANCEL);
      EXPECT_EQ(Dump()["elements"], before["elements"]);
      EXPECT_EQ(Dump()["undo"], before["undo"]) << "no step";
      EXPECT_EQ(EngineCalls("EngRecompute"), 1u);
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

TEST_F(shapeinfo_Commands, SeveralElementsShowTheSymbologyPageOnlyAndTheGroupCommandNothing) {
  for (const CommandCase& c : CommandCases()) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.infoTemplate);
    NewSession();
    Select(Add(c.add));
    // A second element of the same kind raises the count to two, which drops the information and
    // attribute pages.
    Select(Add(c.add));
    const auto before = Dump();
    drawcore::EngineCallLog().clear();
    if (!c.symbology) {
      // For the group command two elements are already too many, yet the recompute checked below
      // still runs.
      EXPECT_EQ(PagesOnOk(c.command, {}), L"no sheet");
      EXPECT_TRUE(Sheets().empty());
    } else {
      // The symbology page is the only one here and already in front, so no page step comes before
      // the colour.
      EXPECT_EQ(PagesOnOk(c.command, {Choose(1338, L"Blue")}), std::to_wstring(kSymbologyTemplate));
      EXPECT_EQ(UndoNames().front(), c.undoName) << "the first element names the step";
      ASSERT_TRUE(Undo());
    }
    EXPECT_EQ(Dump()["elements"], before["elements"]);
    EXPECT_EQ(Dump()["undo"], before["undo"]);
    EXPECT_EQ(EngineCalls("EngRecompute"), 1u) << "the recompute runs whether a sheet was shown or not";
  }
}

TEST_F(shapeinfo_Commands, TheLineCommandOverALineAndAnArcColoursBoth) {
  drawcore::Line* line = AddLine(1, 2, 4, 6);
  // The arc is not a line, so the line command still counts one element and shows all three pages.
  // The colour nevertheless goes to the whole selection.
  Select(AddArc(1, 1, 2, 0, 1));
  Select(line);
  EXPECT_EQ(PagesOnOk("KalPropertiesLine", {Page(1), Choose(1338, L"Blue")}), L"6032 6055 6054");
  const nlohmann::json elements = Dump()["elements"];
  ASSERT_EQ(elements.size(), 2u);
  // Windows colour values keep blue in the high byte, as 0x00BBGGRR, so 0xFF0000 is blue and not
  // red.
  for (const auto& element : elements) EXPECT_EQ(element["symbology"]["color"], 0xFF0000) << element;
}

TEST_F(shapeinfo_Commands, TheGroupCommandShowsAGroupsFields) {
  auto* group = PutDirectly(drawcore::Group::Create(Doc()));
  for (double x : {1.0, 2.0}) {
    auto* point = drawcore::Point::Create({x, x});
    ASSERT_EQ(Doc()->AddMember(group->Members(), point), S_OK);
    // Gives up the reference that Create returned, now that the point has been added to the group.
    point->Release();
  }
  Select(group);
  // A selected group counts as one element whatever its number of members, so the sheet appears
  // although two points are inside.
  EXPECT_EQ(PagesOnOk("KalPropertiesGroup", {}), L"6097 6054");
  auto shown = Shown(6097);
  EXPECT_EQ(shown[1630].text, L"2") << "the member count";
  EXPECT_EQ(shown[1631].text, L"no") << "not nested";
  EXPECT_EQ(Sheets()[0].text, ResourceText(kGroupCaption));
}


// Failures are reported and end only what was in hand: a kind question that fails shows no
// sheet and leaves no step; a failed recompute still closes the step the user's OK made.
TEST_F(shapeinfo_Commands, FailuresAreReportedAndLoseNothing) {
  struct Case {
    const char* call;
    const char* command;
    // Tells whether the failure strikes after the sheet was shown. If so, one sheet, one undo step
    // and a successful start are expected; if not, none of these.
    bool sheet;
  };
  const Case cases[] = {
      {"RelGetFilletInfo", "KalPropertiesArc", false},
      {"RelGetChamferInfo", "KalPropertiesLine", false},
      {"EngRecompute", "KalPropertiesLine", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    NewSession();
    Select(std::string(c.command) == "KalPropertiesArc" ? static_cast<drawcore::Element*>(AddArc(1, 1, 2, 0, 1))
                                                        : AddLine(1, 2, 4, 6));
    const auto before = Dump();
    FailEngineCall(c.call);
    // The answers are queued by hand and the command is started directly, because the result of
    // the start is itself under test.
    QueueSheet({Page(1), Choose(1338, L"Blue"), Press(IDOK)});
    std::string error;
    EXPECT_EQ(session->Start(c.command, "", &error), c.sheet) << "the failure ends the command's start";
    session->Pump();
    // A queued answer left over from a failed start would otherwise be taken by the sheet of the
    // next run.
    win::Host::Current().User().Clear();  // an answer for a sheet never shown
    ASSERT_EQ(session->Events().OfType("error").empty(), false) << "reported";
    EXPECT_EQ(Sheets().size(), c.sheet ? 1u : 0u);
    // When the recompute fails the user's OK has already been carried out, so its step stays; the
    // failed kind questions come too early for one.
    EXPECT_EQ(UndoSteps(), before["undo"].size() + (c.sheet ? 1 : 0));
    if (!c.sheet) {
      EXPECT_EQ(Dump()["elements"], before["elements"]);
    }
    EXPECT_EQ(session->ActiveCommandName(), "") << "the command ended";
    // Both the planned failure and the recorded errors are cleared, so that the error count at the
    // end speaks only for the second run.
    drawcore::ClearEngineFailures();
    session->Events().Clear();
    // Red differs from the blue that the recompute case has already stored, so this run makes a
    // real change in every case.
    Run(c.command, {Page(1), Choose(1338, L"Red"), Press(IDOK)});
    EXPECT_EQ(Sheets().size(), 1u) << "the next run works";
    EXPECT_EQ(Errors(), 0u);
  }
}

// A set stored with the attribute page's store button reaches the element at once, but Cancel
// closes the run's undo step as undone and takes it back with everything else.
TEST_F(shapeinfo_Commands, CancelTakesBackASetStoredWithTheStoreButton) {
  Select(AddLine(1, 2, 4, 6));
  const auto before = Dump();
  std::vector<Step> steps = ChangeIn(CommandCases()[7]);
  // Guards the fixed index: if the table is reordered, the test stops here and does not run
  // another command's steps.
  ASSERT_EQ(std::string(CommandCases()[7].command), "KalPropertiesLine");
  // The look between storing and cancelling proves that the sheet was still open on the attribute
  // page at that point.
  for (const Step& step : {Press(IDC_ATTR_STORE_SET), Look(), Press(IDCANCEL)}) steps.push_back(step);
  Run("KalPropertiesLine", steps);
  // Exactly one look at the page shows that the steps reached it; without this check a run that
  // never got there would pass as well.
  EXPECT_EQ(PageLooks(kAttrPage).size(), 1u);
  EXPECT_EQ(Dump()["elements"], before["elements"]) << "the stored set is gone with the rest";
  EXPECT_EQ(Dump()["undo"], before["undo"]);
  EXPECT_EQ(SetsNamed("Survey"), 0u);
}

}  // namespace
}  // namespace shapeinfo_testing
