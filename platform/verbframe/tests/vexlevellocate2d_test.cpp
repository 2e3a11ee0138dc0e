/*
 * Checks the locates that keep a hierarchy of levels: the view's container is level 0, top-level
 * elements are level 1 and the members of a composite are level 2. The leaf locate lists the
 * deepest elements hit and the branch locate the top-level ones, yet both keep the other levels
 * for climbing up and coming back down. A locate call fills the object, after which the listing,
 * parent and child calls read from it. Results handed out are given back with VexFreeLocateResult.
 * The last test checks that the flat top-level locate treats composites alike.
 */
#include <gmock/gmock.h>

#include "compositeelement.h"
#include "drawcore/geometry_interfaces.h"
#include "sensing_fixture.h"
#include "verbframe/vexbranchlocate2d.h"
#include "verbframe/vexleaflocate2d.h"
#include "verbframe/vexlocate2d.h"

namespace verbframe_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a walk hands out: element, level, flags and relation of each result.
struct Seen {
  // The pointer holds no reference; it serves for comparison while the document keeps the element
  // alive.
  IUnknown* element;
  LONG depth;
  LONG flags;
  LONG relation;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Seen. Without it
// a failed comparison would print raw bytes.
void PrintTo(const Seen& seen, std::ostream* os) {
  *os << "{" << seen.element << " level " << seen.depth << " flags " << seen.flags << " relation " << seen.relation
      << "}";
}

class verbframe_LevelLocate : public SensingFixture {
 protected:
  // A composite of two crossing lines, (50,30)-(90,30) and (70,10)-(70,50), placed on top of
  // the document; a plain line (0,30)-(40,30) below it.
  void SetUp() override {
    SensingFixture::SetUp();
    plain = PlaceLine(0, 30, 40, 30);
    composite = CompositeElement::Create(document);
    across = AddMember(50, 30, 90, 30);
    upright = AddMember(70, 10, 70, 50);
    ASSERT_EQ(document->AddMember(document->Root(), composite), S_OK);
    composite->Release();
  }
  drawcore::Line* AddMember(double x0, double y0, double x1, double y1) {
    drawcore::Line* line = FreeLine(x0, y0, x1, y1);
    EXPECT_EQ(document->AddMember(composite->Members(), line), S_OK);
    // The composite's membership keeps the line alive, so the returned pointer stays usable
    // without a reference of its own.
    line->Release();
    return line;
  }
  // Device y runs downwards, so the upper model edge y1 gives the top of the rectangle. Callers
  // pass x0 < x1 and y0 < y1; otherwise the rectangle would come out reversed.
  RECT Fence(double x0, double y0, double x1, double y1) const {
    POINT a = Device(x0, y1), b = Device(x1, y0);
    return RECT{a.x, a.y, b.x, b.y};
  }
  static Seen Of(const tagVexLOCATERESULT& result) {
    return {result.element, result.depth, result.flags, result.relation};
  }
  static std::vector<Seen> Listed(const VexLevelLocate2d& locate) {
    std::vector<Seen> seen;
    tagVexLOCATERESULT result;
    // GetElement takes the index to read and writes the next one into the same variable, so the
    // loop has no step of its own. Its third part frees each result after it was recorded; the
    // call that ends the loop yields none to free.
    for (LONG at = 0; locate.GetElement(at, &at, &result) == S_OK; VexFreeLocateResult(&result))
      seen.push_back(Of(result));
    LONG count = -1;
    // The separate count must agree with the walk, so each use of this helper checks both ways of
    // reading the list.
    EXPECT_EQ(locate.GetCount(&count), S_OK);
    EXPECT_EQ(count, static_cast<LONG>(seen.size()));
    return seen;
  }
  static std::vector<IUnknown*> AtLevel(const VexLevelLocate2d& locate, LONG level) {
    std::vector<IUnknown*> seen;
    tagVexLOCATERESULT result;
    // Walks like Listed but within one level, whichever level the locate itself lists.
    for (LONG at = 0; locate.GetElementAtLevel(level, at, &at, &result) == S_OK; VexFreeLocateResult(&result))
      seen.push_back(result.element);
    LONG count = -1;
    EXPECT_EQ(locate.GetElementsAtLevelCount(level, &count), S_OK);
    EXPECT_EQ(count, static_cast<LONG>(seen.size()));
    return seen;
  }

  drawcore::Line* plain = nullptr;
  CompositeElement* composite = nullptr;
  drawcore::Line* across = nullptr;
  drawcore::Line* upright = nullptr;
};

TEST_F(verbframe_LevelLocate, AtAPointTheLeafLocateListsMembersAndTheBranchLocateTheirComposite) {
  struct Case {
    double x, y;
    std::vector<Seen> leaf, branch;
  };
  IUnknown* group = composite->Identity();
  const std::vector<Case> cases = {
      {10, 30, {{plain->Identity(), 1, 0, kVexLocateOverlap}}, {{plain->Identity(), 1, 0, kVexLocateOverlap}}},
      {60, 30,
       {{across->Identity(), 2, kVexLocateMember, kVexLocateOverlap}},
       {{group, 1, 0, kVexLocateOverlap}}},
      {70, 30,  // both members, the later one first
       {{upright->Identity(), 2, kVexLocateMember, kVexLocateOverlap},
        {across->Identity(), 2, kVexLocateMember, kVexLocateOverlap}},
       {{group, 1, 0, kVexLocateOverlap}}},
      {60, 40, {}, {}},  // inside the composite's range, on none of its members
  };
  for (const Case& c : cases) {
    VexLeafLocate2d leaf;
    VexBranchLocate2d branch;
    // A locate that finds nothing answers S_FALSE, a success code, so callers must compare with
    // S_OK and not merely test for failure.
    EXPECT_EQ(leaf.LocateElements(View(), 2, Device(c.x, c.y), 4), c.leaf.empty() ? S_FALSE : S_OK);
    EXPECT_EQ(branch.LocateElements(View(), 2, Device(c.x, c.y), 4), c.branch.empty() ? S_FALSE : S_OK);
    EXPECT_EQ(Listed(leaf), c.leaf) << c.x << ", " << c.y;
    EXPECT_EQ(Listed(branch), c.branch) << c.x << ", " << c.y;
  }
}

TEST_F(verbframe_LevelLocate, InARectangleEachLevelTellsInsideFromAcross) {
  VexBranchLocate2d branch;
  // The right border at x = 75 cuts the member from x = 50 to 90, while the upright one at x = 70,
  // from y = 10 to 50, fits between 5 and 55. One member across is enough to make the whole
  // composite an overlap.
  ASSERT_EQ(branch.LocateElements(View(), 2, Fence(-5, 5, 75, 55)), S_OK);
  // The plain line lies inside; the composite crosses the border, its upright member inside.
  EXPECT_THAT(Listed(branch), ElementsAre(Seen{composite->Identity(), 1, 0, kVexLocateOverlap},
                                          Seen{plain->Identity(), 1, 0, kVexLocateInside}));
  EXPECT_THAT(AtLevel(branch, 1), ElementsAre(composite->Identity(), plain->Identity()));
  // The branch locate lists only the composite, but its members remain readable one level down.
  EXPECT_THAT(AtLevel(branch, 2), ElementsAre(upright->Identity(), across->Identity()));
  EXPECT_THAT(AtLevel(branch, 3), IsEmpty());

  VexLeafLocate2d leaf;
  ASSERT_EQ(leaf.LocateElements(View(), 2, Fence(-5, 5, 75, 55)), S_OK);
  EXPECT_THAT(Listed(leaf), ElementsAre(Seen{upright->Identity(), 2, kVexLocateMember, kVexLocateInside},
                                        Seen{across->Identity(), 2, kVexLocateMember, kVexLocateOverlap},
                                        Seen{plain->Identity(), 1, 0, kVexLocateInside}));
  // A new locate on the same object replaces the earlier results, even when it finds nothing.
  EXPECT_EQ(leaf.LocateElements(View(), 2, Fence(95, 70, 99, 74)), S_FALSE);
  EXPECT_THAT(Listed(leaf), IsEmpty());
}

TEST_F(verbframe_LevelLocate, ParentsClimbToTheViewsContainerAndChildrenComeBackDown) {
  VexLeafLocate2d leaf;
  ASSERT_EQ(leaf.LocateElements(View(), 2, Device(70, 30), 4), S_OK);
  tagVexLOCATERESULT member, parent, container;
  LONG next = 0, position = 0;
  ASSERT_EQ(leaf.GetElement(0, &next, &member), S_OK);
  // GetParent takes a result obtained earlier and answers the element one level up, so feeding its
  // answer back in climbs step by step: level 2, then 1, then 0.
  ASSERT_EQ(leaf.GetParent(member, &position, &parent), S_OK);
  EXPECT_EQ(Of(parent), (Seen{composite->Identity(), 1, 0, kVexLocateOverlap}));
  EXPECT_EQ(position, 0);
  ASSERT_EQ(leaf.GetParent(parent, &position, &container), S_OK);
  // The container ends the climb: its level is 0 and the position given for it is -1, where the
  // composite had position 0.
  EXPECT_EQ(container.depth, 0);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(container.element, document->Root().Self());

  LONG count = 0;
  ASSERT_EQ(leaf.GetChildCount(parent, &count), S_OK);
  // GetChildren is given no array size, so the count has to be confirmed before it writes into the
  // two entries below.
  ASSERT_EQ(count, 2);
  tagVexLOCATERESULT children[2];
  ASSERT_EQ(leaf.GetChildren(parent, children), S_OK);
  EXPECT_EQ(children[0].element, upright->Identity());
  EXPECT_EQ(children[1].element, across->Identity());
  // Each of the five results was filled by its own call and is given back once.
  for (tagVexLOCATERESULT* result : {&member, &parent, &container, &children[0], &children[1]})
    VexFreeLocateResult(result);

  // The plain line was not hit at (70, 30), so the locate does not know it and refuses to name a
  // parent. The pointer is set without a reference, so this result is not freed.
  tagVexLOCATERESULT stranger;
  stranger.element = plain->Identity();
  EXPECT_EQ(leaf.GetParent(stranger, &position, &parent), E_INVALIDARG);
}

TEST_F(verbframe_LevelLocate, ABranchLocateTakesTheLeafLocatesResultsToClimbFromThem) {
  VexLeafLocate2d leaf;
  ASSERT_EQ(leaf.LocateElements(View(), 2, Device(60, 30), 4), S_OK);
  IVexLocateInfoArray* info = nullptr;
  ASSERT_EQ(leaf.GetLocateInfo(&info), S_OK);
  // Clearing the leaf locate first shows that the info array keeps the results on its own. The
  // array can likewise be released once the branch locate has taken it over.
  leaf.Clear();
  VexBranchLocate2d branch;
  ASSERT_EQ(branch.SetLocateInfo(info), S_OK);
  info->Release();
  // The leaf locate had listed the member at level 2; from the same results the branch locate
  // lists the composite at level 1.
  EXPECT_THAT(Listed(branch), ElementsAre(Seen{composite->Identity(), 1, 0, kVexLocateOverlap}));
  tagVexLOCATERESULT member, parent;
  // The element and its level are enough to find the parent, so a result filled in by hand works
  // as well as one handed out.
  member.element = across->Identity();
  member.depth = 2;
  // Starts at -2, which is neither the -1 of the container nor a valid position, so the check
  // shows that the call wrote it.
  LONG position = -2;
  ASSERT_EQ(branch.GetParent(member, &position, &parent), S_OK);
  EXPECT_EQ(parent.element, composite->Identity());
  EXPECT_EQ(position, 0);
  VexFreeLocateResult(&parent);
}

TEST_F(verbframe_LevelLocate, TheInterfaceFilterKeepsResultsOutOfTheListsNotOutOfTheHierarchy) {
  VexLeafLocate2d leaf;
  ASSERT_EQ(leaf.SetInterface(IID_IVexLine2d), S_OK);
  ASSERT_EQ(leaf.LocateElements(View(), 2, Fence(-5, 5, 95, 55)), S_OK);
  EXPECT_THAT(AtLevel(leaf, 1), ElementsAre(plain->Identity()));  // the composite answers no line
  tagVexLOCATERESULT member, parent;
  LONG next = 0, position = 0;
  ASSERT_EQ(leaf.GetElement(0, &next, &member), S_OK);
  ASSERT_EQ(member.element, upright->Identity());
  // The composite is missing from the level 1 list above, yet it is still found as the parent of
  // its member.
  ASSERT_EQ(leaf.GetParent(member, &position, &parent), S_OK);
  EXPECT_EQ(parent.element, composite->Identity());
  VexFreeLocateResult(&member);
  VexFreeLocateResult(&parent);

  VexBranchLocate2d branch;
  ASSERT_EQ(branch.SetInterface(IID_IVexLine2d), S_OK);
  // The lines hit here are members, and the composite the branch locate would list is not a line,
  // so nothing is left to list.
  EXPECT_EQ(branch.LocateElements(View(), 2, Device(70, 30), 4), S_FALSE);
  EXPECT_EQ(branch.LocateElements(nullptr, 2, Device(70, 30), 4), E_POINTER);
}

// The top-level locate takes a composite the same way: through a member under the point,
// never through the empty parts of its range.
TEST_F(verbframe_LevelLocate, TheTopLevelLocateFindsACompositeOnlyThroughAMemberUnderThePoint) {
  VexLocate2d locate;
  // The point lies within the composite's range of (50,10)-(90,50), but 15 units above one member
  // and 10 beside the other. The next one, (80, 30), is on the horizontal member.
  EXPECT_EQ(locate.LocateElements(view->Identity(), 2, Device(80, 45), 2), S_FALSE);
  ASSERT_EQ(locate.LocateElements(view->Identity(), 2, Device(80, 30), 2), S_OK);
  ASSERT_EQ(locate.GetCount(), 1);
  EXPECT_EQ(locate.GetElement(0), composite->Identity());
}

}  // namespace
}  // namespace verbframe_testing
