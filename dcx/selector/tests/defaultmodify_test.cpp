// The default modify command, which the select tool hands a selection whose elements name no
// modify command of their own, or name different ones: its style ribbon and group colour, its
// key point drags, and the right click's default association, all reached by the user through
// the tool.
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/text_box.h"
#include "prefkeeper/cmdassocprefs.h"
#include "selectorfixture.h"
#include "verbframe/kalribbon.h"

namespace selector_testing {
namespace {

constexpr UINT kLineStyleRibbon = 6083;
constexpr UINT kGroupStyleRibbon = 9228;
constexpr int kColourList = 1302;
constexpr long kUndoDrag = 12607;
constexpr long kUndoChange = 12608;
constexpr long kRed = 0x0000FF;

class DefaultModifyFixture : public SelectorSession {
 protected:
  // A line (100, 100)-(300, 100) and a text box of 60 x 30 with its corner at (400, 300),
  // selected by a click on the line and a Shift click in the box.
  void SelectALineAndATextBox() {
    line = AddLine(100, 100, 300, 100);
    drawcore::TextBox* text = PutDirectly(drawcore::TextBox::CreateSized({400, 300}, 60, 30, 0));
    com::Bstr note(L"Note");
    ASSERT_EQ(text->SetText(note.get()), S_OK);
    box = text->Id();
    ClickToSelect({{200, 100}, {430, 285}});
    ASSERT_EQ(Selected(), (Ids{line, box}));
  }
  // The dialog template of the awake style ribbon of the selection's modify command; 0: none.
  static UINT StyleRibbon() {
    KalRibbon* ribbon = KalRibbon::AwakeWith(kColourList);
    return ribbon ? ribbon->DialogId() : 0;
  }
  // The line colour of the element of that id, and the colour of its first text run.
  long ColourOf(long id) { return ElementById(id)["symbology"]["color"].get<long>(); }
  long TextColourOf(long id) { return ElementById(id)["geometry"]["runs"][0]["format"]["color"].get<long>(); }
  // Lines keep the modify command that serves them only while their association stands.
  static void HideTheLinesModifyCommand() {
    ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocModify, CLSID_Line2d,
                                                KalCmdAssocPrefs::Association{}),
              S_OK);
  }
  long line = 0, box = 0;
};
using selector_DefaultModify = DefaultModifyFixture;

// A line and a text box name different modify commands and the text box has no line format:
// the default modify command serves them with the group style ribbon, and a colour chosen
// there reaches the line and the box's text as one step.
TEST_F(selector_DefaultModify, ALineAndATextBoxGetTheGroupRibbonWhoseColourReachesBoth) {
  ASSERT_NO_FATAL_FAILURE(SelectALineAndATextBox());
  EXPECT_EQ(StyleRibbon(), kGroupStyleRibbon);
  const size_t steps = UndoSteps();
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(kColourList, "Red", &error)) << error;
  EXPECT_EQ(ColourOf(line), kRed);
  EXPECT_EQ(TextColourOf(box), kRed) << ElementById(box).dump();
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(Dump()["undo"][0]["textId"], kUndoChange);
  EXPECT_EQ(Selected(), (Ids{line, box}));
  EXPECT_EQ(Errors(), 0u);
}

// Dragging the line's end point inside the mixed selection moves the whole selection as one
// drag step: with more than one element selected no handles are shown.
TEST_F(selector_DefaultModify, ADragOnTheMixedSelectionIsOneDragStep) {
  ASSERT_NO_FATAL_FAILURE(SelectALineAndATextBox());
  const size_t steps = UndoSteps();
  session->Drag(300, 100, 350, 150, 4);
  ExpectAt(StartOf(line), 150, 150);
  ExpectAt(EndOf(line), 350, 150);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(Dump()["undo"][0]["textId"], kUndoDrag);
  EXPECT_EQ(Errors(), 0u);
}

// A line alone whose class names no modify command gets the default one with the line's
// handles: dragging its end handle moves that key point alone, as one step named for a drag.
TEST_F(selector_DefaultModify, AKeyPointDragOfAnElementWithoutItsOwnCommandIsOneDragStep) {
  HideTheLinesModifyCommand();
  long id = AddLine(100, 300, 300, 300);
  session->Click(200, 300);
  ASSERT_EQ(Selected(), Ids{id});
  EXPECT_EQ(StyleRibbon(), kLineStyleRibbon) << "a line has a line format";
  const size_t steps = UndoSteps();
  session->Drag(300, 300, 350, 380, 4);
  ExpectAt(StartOf(id), 100, 300);
  ExpectAt(EndOf(id), 350, 380);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drag") << "the text of the modification kind of a key point drag (12607)";
  EXPECT_EQ(Errors(), 0u);
}

// A right click hands over to the default right-click association: a command class starts,
// a macro runs with its arguments, the third kind is asked of the frame and starts nothing,
// and no association does nothing.
TEST_F(selector_DefaultModify, ARightClickRunsTheDefaultRightClickAssociation) {
  struct Case {
    const char* name;
    int kind;
    long requestCode;  // 0: no request
    const char* commandAfter;
    bool programStarted;
  };
  const Case cases[] = {{"command class", KalCmdAssocPrefs::CommandClass, 1, "Line_Command", false},
                        {"macro", KalCmdAssocPrefs::CommandMacro, 2, "KALNWArrow_Command", true},
                        {"third kind", 2, 3, "KALNWArrow_Command", false},
                        {"none", KalCmdAssocPrefs::NoCommand, 0, "KALNWArrow_Command", false}};
  for (const Case& c : cases) {
    NewSession();
    DeclareProgramMacro(L"Tidy", L"/macros/tidy");
    KalCmdAssocPrefs::Association association;
    association.kind = c.kind;
    association.clsid = CLSID_LineCommand;
    association.macro = L"Tidy";
    association.arguments = L"all";
    ASSERT_EQ(KalCmdAssocPrefs().SetDefaultAssociation(KalCmdAssocPrefs::CmdAssocRightClick, association), S_OK);
    ASSERT_NO_FATAL_FAILURE(SelectALineAndATextBox());
    session->Events().Clear();
    session->RightClick(200, 100);
    session->Pump();
    const auto requests = session->Events().OfType("commandRequest");
    if (c.requestCode) {
      ASSERT_EQ(requests.size(), 1u) << c.name;
      EXPECT_EQ(requests[0].textId, c.requestCode) << c.name;
      if (c.kind == KalCmdAssocPrefs::CommandMacro) {
      EXPECT_EQ(requests[0].text, L"Tidy\"\"all");
    }
    } else {
      EXPECT_TRUE(requests.empty()) << c.name;
    }
    EXPECT_EQ(session->ActiveCommandName(), c.commandAfter) << c.name;
    const auto programs = session->Events().OfType("process");
    EXPECT_EQ(programs.size(), c.programStarted ? 1u : 0u) << c.name;
    if (c.programStarted && !programs.empty()) {
      EXPECT_EQ(programs[0].caption, L"/macros/tidy");
    }
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace selector_testing
