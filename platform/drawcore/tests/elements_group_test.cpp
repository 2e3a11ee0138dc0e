#include <gtest/gtest.h>

#include "core_fixture.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/point.h"

namespace drawcore::testing {
namespace {

// A group of two points, (1, 2) and (5, 6), in the document.
class ElementsGroup : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    group = Group::Create(document);
    ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
    group->Release();
    for (tagGPosition2d at : {tagGPosition2d{1, 2}, tagGPosition2d{5, 6}}) {
      Point* point = Point::Create(at);
      ASSERT_EQ(document->AddMember(group->Members(), point), S_OK);
      point->Release();
      points.push_back(point);
    }
  }
  Group* group = nullptr;
  std::vector<Point*> points;
};

TEST_F(ElementsGroup, ItsKeyPointsAreItsMembersAndMoveThroughTheKeyPointEditUndoably) {
  LONG count = 0;
  ASSERT_EQ(group->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  IVexKeypointEdit* edit = nullptr;
  ASSERT_EQ(group->QueryInterface(IID_IVexKeypointEdit, reinterpret_cast<void**>(&edit)), S_OK);
  tagGPosition at{};
  ASSERT_EQ(edit->GetKeyPoint(1, &at, nullptr, 0), S_OK);
  EXPECT_EQ(at.x, 5);
  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  tagGPosition to{8, -1, 0};
  EXPECT_EQ(edit->SetKeyPoint(1, &to), S_OK);
  EXPECT_EQ(edit->SetKeyPoint(2, &to), E_INVALIDARG) << "a key point beyond the members moves nothing";
  EXPECT_EQ(edit->SetKeyPoint(-1, &to), E_INVALIDARG);
  Undo().EndGroup(false);
  edit->Release();
  EXPECT_EQ(points[1]->At().x, 8);
  EXPECT_EQ(points[0]->At().x, 1);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(points[1]->At().x, 5);
}

TEST_F(ElementsGroup, MovesAndCopiesWithItsMembersAndDumpsTheirIds) {
  tagGTransform3d shift{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}}, {0, 0}};
  ASSERT_EQ(group->Transform(&shift, 0), S_OK);
  EXPECT_EQ(points[0]->At().x, 11);
  EXPECT_EQ(points[1]->At().x, 15);
  nlohmann::json drawing = Drawing();
  ASSERT_EQ(drawing["elements"].size(), 1u);
  EXPECT_EQ(drawing["elements"][0]["kind"], "group");
  EXPECT_EQ(drawing["elements"][0]["geometry"]["members"], (nlohmann::json{points[0]->Id(), points[1]->Id()}));
  Element* copy = group->Clone();
  auto* copied = static_cast<Group*>(copy);
  ASSERT_EQ(copied->Members().Size(), 2u);
  EXPECT_NE(copied->Members().At(0), points[0]) << "the copy holds copies";
  KeyPoint k;
  ASSERT_TRUE(copied->KeyPointAt(1, k));
  EXPECT_EQ(k.x, 15);
  copy->Release();
}

}  // namespace
}  // namespace drawcore::testing
