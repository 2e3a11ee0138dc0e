/*
 * Runs the create, add, drop-from and drop group commands in a session and compares member ids,
 * selection and undo names with what each selection should give. Lines and groups are placed
 * outside the undo history, so the steps counted afterwards come from the command under test. A
 * dump of the drawing is taken before the command, and an equal dump after undoing shows that the
 * whole drawing came back. Member lists run from backmost to frontmost while selections are in
 * picking order, so some expected lists are reversed.
 */
#include <gtest/gtest.h>

#include "clustersfixture.h"

namespace clusters_testing {
namespace {

using drawcore::Element;

class clusters_Groups : public ClustersTest {};

TEST_F(clusters_Groups, CreateMakesAGroupOfThePlainElementsButNotOfOneGroupAlone) {
  Element* a = Line(0);
  Select({a});
  EXPECT_EQ(State(CLSID_CreateGG), kVexCommandEnabled);
  Run("CreateGroup_Command");
  ASSERT_EQ(TopGroups().size(), 1u) << "a group of one";
  Element* group = TopGroups()[0];
  EXPECT_EQ(MembersOf(group), Ids{a->Id()});
  EXPECT_EQ(SelectedIds(), Ids{group->Id()});
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Create Group"});

  // The group just made is now the only selection. The step count of 1 belongs to the first run,
  // so a refused command must not add an empty step either.
  const nlohmann::json before = Drawing();
  Select({group});
  EXPECT_EQ(State(CLSID_CreateGG), kVexCommandDisabled);
  Run("CreateGroup_Command");
  EXPECT_EQ(Drawing(), before) << "one group selected creates nothing";
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(clusters_Groups, CreateTakesElementsOutOfTheirGroupsTheFirstSelectedFrontmost) {
  std::vector<Element*> lines = Lines(4);
  drawcore::Group* left = Group({lines[0], lines[1]});
  drawcore::Group* right = Group({lines[2], lines[3]});
  const nlohmann::json before = Drawing();
  Select({lines[3], lines[0]});
  Run("CreateGroup_Command");
  EXPECT_EQ(MembersOf(left), Ids{lines[1]->Id()});
  EXPECT_EQ(MembersOf(right), Ids{lines[2]->Id()});
  ASSERT_EQ(TopGroups().size(), 3u);
  Element* made = TopGroups()[2];
  EXPECT_EQ(MembersOf(made), (Ids{lines[0]->Id(), lines[3]->Id()})) << "the first selected is frontmost";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
}

// Add to group: which selections add, and to which group.
TEST_F(clusters_Groups, AddJoinsTheOneGroupOrTheGroupSelectedFirst) {
  struct Case {
    const char* what;
    std::vector<int> selection;  // 0..2 lines, 3 and 4 groups
    int target;                  // -1: nothing happens
  };
  const Case cases[] = {
      {"one group among plain elements", {0, 3, 1}, 3},
      {"a group first, another after it", {4, 3}, 4},
      {"a plain element first, two groups after it", {0, 3, 4}, -1},
      {"one element alone", {3}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewSession();
    std::vector<Element*> lines = Lines(5);
    std::vector<Element*> pick = {lines[0], lines[1], lines[2], Group({lines[3]}), Group({lines[4]})};
    std::vector<Element*> selection;
    for (int i : c.selection) selection.push_back(pick[i]);
    Select(selection);
    EXPECT_EQ(State(CLSID_AddToGG), c.target < 0 ? kVexCommandDisabled : kVexCommandEnabled);
    const nlohmann::json before = Drawing();
    const Ids targetBefore = c.target < 0 ? Ids{} : MembersOf(pick[c.target]);
    Run("AddToGroup_Command");
    if (c.target < 0) {
      EXPECT_EQ(Drawing(), before);
      continue;
    }
    Ids expected = targetBefore;
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
      if (*it != pick[c.target]) expected.push_back((*it)->Id());
    EXPECT_EQ(MembersOf(pick[c.target]), expected) << "in front, the first selected frontmost";
    EXPECT_EQ(SelectedIds(), Ids{pick[c.target]->Id()});
    EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Add to Group"});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before);
  }
}

TEST_F(clusters_Groups, DropFromGroupMovesMembersToTheGroupsOwnerAndDeletesAnEmptiedGroupUndoably) {
  std::vector<Element*> lines = Lines(3);
  drawcore::Group* inner = Group({lines[1], lines[2]});
  drawcore::Group* outer = Group({lines[0], inner});
  // Kept as a number because the lookup below runs after the group is deleted.
  const long innerId = inner->Id();
  const nlohmann::json before = Drawing();
  Select({lines[0]});
  EXPECT_EQ(State(CLSID_DropFrGG), kVexCommandEnabled);
  Select({outer});
  EXPECT_EQ(State(CLSID_DropFrGG), kVexCommandDisabled) << "a top-level element";
  // Selecting both members empties inner. They move up one level only, to outer, and not to the
  // sheet.
  Select({lines[1], lines[2]});
  Run("DropFromGroup_Command");
  EXPECT_EQ(MembersOf(outer), (Ids{lines[0]->Id(), lines[1]->Id(), lines[2]->Id()}));
  EXPECT_EQ(Doc()->FindElement(innerId), nullptr) << "the emptied group is deleted";
  EXPECT_EQ(SelectedIds(), Ids{});
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Drop from Group"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before) << "the membership and the group come back exactly";
}

// Drop group: the same result for a group small enough for the stack and one that is not.
TEST_F(clusters_Groups, DropGroupLeavesTheFormerMembersInTheirOrderAndSelected) {
  for (int size : {3, 301}) {
    SCOPED_TRACE(size);
    NewSession();
    Element* behind = Line(0, 5);
    std::vector<Element*> members = Lines(size);
    Element* front = Line(0, 7);
    drawcore::Group* group = Group(members);
    // The group was added frontmost. With this move the sheet reads behind, group, front, so the
    // expected order shows that the members go in front of everything instead of taking the
    // group's old place.
    Doc()->MoveMember(front, Doc()->Root().Size() - 1);
    Doc()->Undo().Clear();
    const nlohmann::json before = Drawing();
    Select({group, front});
    Run("DropGroup_Command");
    Ids expectedOrder{behind->Id(), front->Id()};
    for (Element* member : members) expectedOrder.push_back(member->Id());
    EXPECT_EQ(TopLevel(), expectedOrder) << "the members in front, in their drawing order";
    Ids expectedSelection = IdsOf(members);
    expectedSelection.push_back(front->Id());
    EXPECT_EQ(SelectedIds(), expectedSelection);
    EXPECT_TRUE(TopGroups().empty());
    EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Drop Group"});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before);
  }
}

TEST_F(clusters_Groups, DropGroupTakesASelectedMemberOutToTheGroupsOwner) {
  std::vector<Element*> lines = Lines(2);
  drawcore::Group* group = Group({lines[0], lines[1]});
  Select({lines[1]});
  EXPECT_EQ(State(CLSID_DropGG), kVexCommandEnabled);
  Run("DropGroup_Command");
  EXPECT_EQ(MembersOf(group), Ids{lines[0]->Id()});
  EXPECT_EQ(TopLevel(), (Ids{group->Id(), lines[1]->Id()}));
  EXPECT_EQ(SelectedIds(), Ids{lines[1]->Id()});
}

// A container operation that fails is reported, and no element is left outside every
// container: the step undoes to the document as it was.
TEST_F(clusters_Groups, AFailingContainerOperationIsReportedAndLosesNothing) {
  struct Case {
    const char* command;
    const char* failing;
  };
  const Case cases[] = {
      {"CreateGroup_Command", "IVexGraphicContainer::AddMembers"},
      {"AddToGroup_Command", "IVexGraphicContainer::AddMembers"},
      {"DropFromGroup_Command", "IVexGraphicContainer::AddMembers"},
      {"DropGroup_Command", "IVexGraphicContainer::RemoveAllMembers"},
      {"CreateGroup_Command", "IVexGraphicContainer::RemoveMembers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.failing);
    NewSession();
    std::vector<Element*> lines = Lines(3);
    drawcore::Group* group = Group({lines[1], lines[2]});
    const nlohmann::json before = Drawing();
    const size_t elementsBefore = Doc()->Elements().size();
    // Dropping from a group needs a member as the selection; the other commands get a group and a
    // plain line, so that each has work to do.
    Select(std::string(c.command) == "DropFromGroup_Command" ? std::vector<Element*>{lines[2]}
                                                             : std::vector<Element*>{group, lines[0]});
    FailEngineCall(c.failing, kInjectedFailure);
    Run(c.command);
    EXPECT_GE(ErrorsFrom(c.failing), 1u) << "reported";
    for (Element* line : lines) EXPECT_FALSE(line->IsFree()) << "still in a container";
    // An equal count shows that a group created before the failure does not stay behind in the
    // document.
    EXPECT_EQ(Doc()->Elements().size(), elementsBefore);
    // A failed command may or may not have recorded a step; both are accepted as long as the
    // drawing ends up equal to the dump.
    if (UndoSteps() > 0) {
      ASSERT_TRUE(Undo());
    }
    EXPECT_EQ(Drawing(), before);
  }
}

}  // namespace
}  // namespace clusters_testing
