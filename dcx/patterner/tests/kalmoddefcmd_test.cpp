// The default modify command: the style ribbon its selection gets, a colour chosen there
// reaching the members of groups in group mode, key point drags, and the right click's
// default association.
#include <gtest/gtest.h>

#include "drawcore/elements/line.h"
#include "drawcore/member_list.h"
#include "drawcore/elements/text_box.h"
#include "patternerfixture.h"

namespace patterner_testing {
namespace {

// The constant below separates the two ribbons, since both of them offer this list.
constexpr int kColourList = 1302;
constexpr int kWidthList = 1304;  // only the line style ribbon has one

class patterner_DefaultModify : public PatternSession {
 protected:
  // The answer comes from trying an edit: the text 1 goes to the combo box, and a refused edit
  // counts as a missing control. A probe that succeeds has therefore also typed into the ribbon.
  bool RibbonHasControl(int id) {
    std::string error;
    return session->EditRibbonCombo(id, "1", &error);
  }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  void ChooseColour(const char* name) {
    std::string error;
    ASSERT_TRUE(session->ChooseInRibbon(kColourList, name, &error)) << error;
  }
};

TEST_F(patterner_DefaultModify, TheSelectionDecidesTheStyleRibbon) {
  struct Case {
    const char* name;
    bool textBox, lineSelected, relationshipOnly;
    bool lineStyleRibbon;
  };
  for (const Case& c : {Case{"a line and a text box", true, true, false, false}, Case{"a line", false, true, false, true},
                        Case{"bare relationships only", false, false, true, true}}) {
    Fresh();
    drawcore::Line* a = AddLine(0, 0, 10, 0);
    drawcore::Line* b = AddLine(0, 5, 10, 5);
    if (c.lineSelected) Select({a});
    // Select adds to what is already selected, so in the first case the line and the text box are
    // selected together.
    if (c.textBox) Select({PutDirectly(drawcore::TextBox::CreateSized({20, 20}, 6, 3, 0))});
    if (c.relationshipOnly) {
      IUnknown* parallel = nullptr;
      solvekit::RelationshipSpec spec;
      spec.kind = solvekit::RelKind::Parallel;
      spec.members = {Whole(a), Whole(b)};
      ASSERT_EQ(solvekit::CreateRelationship(spec, &parallel), S_OK);
      // A relationship is no drawcore element, so it goes into the select set directly; the
      // reference CreateRelationship handed out is given back afterwards. Lines a and b stay
      // unselected in this case.
      Doc()->Selection()->Add(parallel);
      parallel->Release();
    }
    StartCommand("DefaultModify_Command");
    EXPECT_TRUE(RibbonHasControl(kColourList)) << c.name;
    EXPECT_EQ(RibbonHasControl(kWidthList), c.lineStyleRibbon) << c.name;
  }
}

TEST_F(patterner_DefaultModify, AColourInGroupModeReachesEveryGroupMember) {
  drawcore::TextBox* box = PutDirectly(drawcore::TextBox::CreateSized({20, 20}, 6, 3, 0));
  AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  std::string error;
  ASSERT_TRUE(session->MakeGroup(2, &error)) << error;
  const auto elements = Dump()["elements"];
  Doc()->Selection()->Add(box->Identity());
  // The dump tells which element is the group; its id then leads to the live element, which Select
  // needs.
  for (const auto& element : elements)
    if (element["kind"] == "group") {
      for (drawcore::Element* e : Doc()->Elements())
        if (e->Id() == element["id"].get<long>()) Select({e});
    }
  // The text box and the group, not the two lines inside it.
  ASSERT_EQ(Selected().size(), 2u);
  const size_t steps = UndoSteps();
  StartCommand("DefaultModify_Command");
  ChooseColour("Red");
  long members = 0;
  // Elements without members of their own return null here and are passed over, so the box's
  // colour is not checked.
  for (drawcore::Element* element : Doc()->Elements())
    if (drawcore::MemberList* list = element->OwnMembers())
      for (drawcore::Element* member : list->Members()) {
        COLORREF colour = 0;
        member->GetColor(&colour);
        // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
        EXPECT_EQ(colour, 0x0000FFu) << member->Id();
        ++members;
      }
  // Without this count the loop would pass even if it found no group at all.
  EXPECT_EQ(members, 2);
  EXPECT_EQ(UndoSteps(), steps + 1) << "the colour is one undo step";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(patterner_DefaultModify, ARightClickWithoutADefaultAssociationDoesNothing) {
  Select({AddLine(0, 0, 10, 0)});
  StartCommand("DefaultModify_Command");
  RightClick(50, 50);
  EXPECT_TRUE(session->Events().OfType("commandRequest").empty());
  EXPECT_EQ(session->ActiveCommandName(), "DefaultModify_Command");
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace patterner_testing
