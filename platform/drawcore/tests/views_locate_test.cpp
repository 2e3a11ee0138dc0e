#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/line.h"
#include "drawcore/persist_interfaces.h"
#include "drawcore/sheet.h"
#include "drawcore/undo_recorder.h"
#include "drawcore/views/locateindex.h"
#include "drawcore/views/view.h"
#include "planar/lines.h"
#include "views_linearlocate.h"
#include "views_openview.h"
#include "views_testbox.h"
#include "win/windows.h"

namespace drawcore {
namespace {

using testing::Box;
using testing::LinearLocate;
using testing::TestBox;
using Fence = SpatialIndex::Fence;

class DrawcoreLocate : public OpenViewTest {
 protected:
  DrawcoreLocate() : OpenViewTest(1.0, 0.0, 0.0) {}
  void SetUp() override {
    OpenViewTest::SetUp();
    // The edits below are taken back over histories longer than the engine keeps by default.
    SetUndoStepLimit([] { return 1000; });
  }
  void TearDown() override {
    SetUndoStepLimit(nullptr);
    OpenViewTest::TearDown();
  }

  Extent2d RandomBox() {
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 6.0);
    const double x = at(random), y = at(random);
    return Box(x, y, x + size(random), y + size(random));
  }
  Element* RandomMember() {
    const auto& members = document->Elements();
    return members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
  }
  // As one undo step.
  void AddRandomBoxes(int count) {
    Step([&] {
      for (int i = 0; i < count; ++i) {
        auto* box = new TestBox(RandomBox());
        ASSERT_EQ(document->AddMember(document->Root(), box), S_OK);
        box->Release();
      }
    });
  }
  void Step(const std::function<void()>& change) {
    ASSERT_EQ(document->Undo().BeginGroup(1, L""), S_OK);
    change();
    ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  }

  // The walk over the document's visible members, drawing order as the order numbers.
  LinearLocate Reference() const {
    std::vector<SpatialIndex::Entry> entries;
    const auto& members = document->Elements();
    for (size_t i = 0; i < members.size(); ++i)
      if (!members[i]->IsHidden()) entries.push_back({members[i], members[i]->Range(), static_cast<double>(i)});
    return LinearLocate(std::move(entries));
  }

  static std::vector<SpatialIndex::Key> Keys(const std::vector<Element*>& elements) {
    return std::vector<SpatialIndex::Key>(elements.begin(), elements.end());
  }

  void ExpectAgreement() {
    const LinearLocate linear = Reference();
    const LocateIndex& locator = view->Locator();
    std::uniform_real_distribution<double> at(-5.0, 105.0), tolerance(0.0, 2.0), size(0.0, 30.0);
    for (int probe = 0; probe < 150; ++probe) {
      const double x = at(random), y = at(random), tol = tolerance(random);
      ASSERT_EQ(Keys(locator.AtPoint(x, y, tol)), linear.AtPoint(x, y, tol)) << "point " << x << ", " << y;
      const Extent2d fence = Box(x, y, x + size(random), y + size(random));
      ASSERT_EQ(Keys(locator.InFence(fence, Fence::Inside)), linear.InFence(fence, Fence::Inside));
      ASSERT_EQ(Keys(locator.InFence(fence, Fence::Overlap)), linear.InFence(fence, Fence::Overlap));
    }
  }

  std::mt19937 random{424242};
};

std::vector<LONG> IdsInOrder(const Document* document) {
  std::vector<LONG> ids;
  for (const Element* element : document->Elements()) ids.push_back(element->Id());
  return ids;
}

// A drawing of lines saved and opened in place of the document: the new view's index, built
// from all of the file's members at once, finds what a walk finds, the members in the file's
// order; it follows an edit (lines moved, removed, put to the back) and the edit's undo.
TEST_F(DrawcoreLocate, AFileOpenedIsFoundWhereItsLinesAreThroughAnEditAndItsUndo) {
  Step([&] {
    for (int i = 0; i < 3000; ++i) {
      const Extent2d box = RandomBox();
      const tagGPosition2d a{box.minX, box.minY}, b{box.maxX, box.maxY};
      G2dLine record{};
      int status = 0;
      G2dLineFromPoints(&record, &a, &b, &status);
      Line* line = Line::Create(record);
      ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
      line->Release();
    }
  });
  const std::vector<LONG> saved = IdsInOrder(document);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("locate-opened-" + std::to_string(::getpid()) + ".vxd");
  ASSERT_EQ(static_cast<IPersistFile*>(document)->Save(file.wstring().c_str(), TRUE), S_OK);
  Document* opened = Application::Get().NewDocument(L"Opened");
  const HRESULT loaded = static_cast<IPersistFile*>(opened)->Load(file.wstring().c_str(), STGM_READ);
  std::filesystem::remove(file);
  ASSERT_EQ(loaded, S_OK);
  view->Close();
  ASSERT_EQ(view->Release(), 0u);
  document = opened;
  view = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(IdsInOrder(document), saved);
  EXPECT_EQ(view->Locator().Index().Size(), saved.size());
  ExpectAgreement();

  Step([&] {
    for (int i = 0; i < 200; ++i) {
      const Extent2d box = RandomBox();
      auto* line = static_cast<Line*>(RandomMember());
      ASSERT_EQ(line->SetStartPoint(box.minX, box.minY), S_OK);
      ASSERT_EQ(line->SetEndPoint(box.maxX, box.maxY), S_OK);
    }
    for (int i = 0; i < 50; ++i) ASSERT_EQ(document->RemoveMember(RandomMember()), S_OK);
    for (int i = 0; i < 50; ++i) document->MoveMember(RandomMember(), 0);
  });
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(IdsInOrder(document), saved);
  ExpectAgreement();
}

// A group's members taken in and out by blocks: the index holds the group by its whole range
// after each block (it reads that range once per block, not once per member), and after undo.
TEST_F(DrawcoreLocate, AGroupEditedByBlocksIsLocatedByItsWholeRange) {
  AddRandomBoxes(60);
  const std::vector<Element*> boxes = document->Elements();
  Group* group = Group::Create(document);
  ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
  group->Release();
  com::Ref<IVexGraphicContainer> sheet = COM_QUERY_AS(IVexGraphicContainer, document->RootSheet()->Identity());
  com::Ref<IVexGraphicContainer> members = COM_QUERY_AS(IVexGraphicContainer, group->Identity());
  std::vector<IUnknown*> block;
  for (size_t i = 0; i < 40; ++i) block.push_back(boxes[i]->Identity());
  Step([&] {
    ASSERT_EQ(sheet->RemoveMembers(40, block.data()), S_OK);
    ASSERT_EQ(members->AddMembers(40, block.data()), S_OK);
  });
  ExpectAgreement();
  // The boxes furthest right leave the group: its range shrinks.
  std::vector<IUnknown*> right(block);
  std::sort(right.begin(), right.end(), [](IUnknown* a, IUnknown* b) {
    return Element::From(a)->Range().maxX > Element::From(b)->Range().maxX;
  });
  right.resize(20);
  const double widthBefore = group->Range().maxX;
  Step([&] {
    ASSERT_EQ(members->RemoveMembers(20, right.data()), S_OK);
    ASSERT_EQ(sheet->AddMembers(20, right.data()), S_OK);
  });
  ASSERT_LT(group->Range().maxX, widthBefore);
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  ExpectAgreement();
}

TEST_F(DrawcoreLocate, AgreesWithALinearScanThroughEditsUndoAndRedo) {
  AddRandomBoxes(1500);
  ExpectAgreement();

  for (int i = 0; i < 40; ++i) Step([&] { static_cast<TestBox*>(RandomMember())->MoveTo(RandomBox()); });
  for (int i = 0; i < 30; ++i) Step([&] { document->RemoveMember(RandomMember()); });
  for (int i = 0; i < 20; ++i) Step([&] { RandomMember()->SetDisplayFlags(kVexDisplayHidden, 1); });
  for (int i = 0; i < 20; ++i) Step([&] { document->MoveMember(RandomMember(), 0); });
  ExpectAgreement();

  const size_t steps = document->Undo().UndoSteps().size();
  ASSERT_GE(steps, 60u) << "most edits make a step";
  ASSERT_EQ(document->Undo().Undo(static_cast<int>(steps) - 20), S_OK);  // back over all but some moves
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Redo(30), S_OK);
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Undo(static_cast<int>(document->Undo().UndoSteps().size())), S_OK);
  EXPECT_TRUE(document->Elements().empty());
  EXPECT_EQ(view->Locator().Index().Size(), 0u);
  ExpectAgreement();
}

// A run of member edits that moves most of the drawing (as a solve writes its result back):
// the index takes the moved members together when the run ends, and a search made during the
// run already finds them where they are; removed members leave it at once; undo follows.
TEST_F(DrawcoreLocate, MembersMovedInOneRunAreFoundWhereTheyAreDuringAndAfterIt) {
  AddRandomBoxes(1200);
  std::vector<Element*> members = document->Elements();
  Step([&] {
    Document::MemberEdits edits(*document);
    for (size_t i = 0; i < 900; ++i) static_cast<TestBox*>(members[i])->MoveTo(RandomBox());
    ExpectAgreement();
    for (size_t i = 900; i < 1000; ++i) static_cast<TestBox*>(members[i])->MoveTo(RandomBox());
    for (size_t i = 900; i < 1000; i += 2) static_cast<TestBox*>(members[i])->MoveTo(RandomBox());
    for (size_t i = 950; i < 960; ++i) document->RemoveMember(members[i]);
  });
  ExpectAgreement();
  EXPECT_EQ(view->Locator().Index().Size(), 1190u);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  ExpectAgreement();
}

// A moved member is indexed again between its new neighbours; moving members between the same
// two again and again uses up the numbers between them, and the index renumbers.
TEST_F(DrawcoreLocate, AgreesWithALinearScanWhenMembersMoveAnywhereInTheOrder) {
  AddRandomBoxes(300);
  std::uniform_int_distribution<size_t> position(0, 299);
  for (int i = 0; i < 200; ++i) Step([&] { document->MoveMember(RandomMember(), position(random)); });
  ExpectAgreement();
  for (int i = 0; i < 80; ++i) Step([&] { document->MoveMember(document->Elements().back(), 1); });
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Undo(150), S_OK);
  ExpectAgreement();
  ASSERT_EQ(document->Undo().Redo(100), S_OK);
  ExpectAgreement();
}

// Every box holds the point (50, 50), so a locate there answers the whole drawing order,
// top-most first; the test keeps a plain list of the order it expects beside it.
class DrawcoreLocateOrder : public DrawcoreLocate {
 protected:
  void Insert(size_t position) {
    std::uniform_real_distribution<double> reach(0.0, 5.0);
    auto* box = new TestBox(Box(50 - reach(random), 50 - reach(random), 50 + reach(random), 50 + reach(random)));
    ASSERT_EQ(document->AddMember(document->Root(), box, position), S_OK);
    expected.insert(expected.begin() + static_cast<long>(position), box);
    box->Release();
  }
  void Remove(size_t position) {
    ASSERT_EQ(document->RemoveMember(expected[position]), S_OK);
    expected.erase(expected.begin() + static_cast<long>(position));
  }
  void Move(size_t from, size_t to) {
    Element* moved = expected[from];
    ASSERT_EQ(document->MoveMember(moved, to), S_OK);
    expected.erase(expected.begin() + static_cast<long>(from));
    expected.insert(expected.begin() + static_cast<long>(to), moved);
  }
  void ExpectTheListsOrder() {
    ASSERT_EQ(document->Elements(), expected);
    const std::vector<Element*> topMostFirst(expected.rbegin(), expected.rend());
    ASSERT_EQ(view->Locator().AtPoint(50, 50, 0), topMostFirst);
    const SpatialIndex& index = view->Locator().Index();
    for (size_t i = 1; i < expected.size(); ++i)
      ASSERT_LT(index.Find(expected[i - 1])->order, index.Find(expected[i])->order) << "at " << i;
  }
  std::vector<Element*> expected;
};

TEST_F(DrawcoreLocateOrder, TenThousandInsertsAtOnePlaceKeepTheListsOrder) {
  Step([&] {
    for (size_t i = 0; i < 100; ++i) Insert(i);
    for (size_t i = 0; i < 5000; ++i) Insert(50);          // each behind the one before
    for (size_t i = 0; i < 5000; ++i) Insert(5050 + i);    // each in front of the one before
  });
  ExpectTheListsOrder();
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(view->Locator().Index().Size(), 0u);
  ASSERT_EQ(document->Undo().Redo(1), S_OK);
  ExpectTheListsOrder();
}

// Inserts mostly crowd a few places, so that the numbers between neighbours run out again
// and again; removals and moves thin the drawing out elsewhere.
TEST_F(DrawcoreLocateOrder, RandomInsertsRemovalsAndMovesKeepTheListsOrder) {
  std::discrete_distribution<int> action({6, 1, 2, 1});  // crowded insert, insert anywhere, remove, move
  std::uniform_int_distribution<size_t> crowd(0, 2), nudge(0, 2);
  Step([&] {
    for (size_t i = 0; i < 200; ++i) Insert(i);
  });
  for (int round = 0; round < 6; ++round) {
    Step([&] {
      for (int i = 0; i < 1000; ++i) {
        const size_t size = expected.size();
        const auto anywhere = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
        switch (action(random)) {
          case 0: Insert(std::min(size, crowd(random) * size / 3 + nudge(random))); break;
          case 1: Insert(anywhere(size + 1)); break;
          case 2: Remove(anywhere(size)); break;
          default: Move(anywhere(size), anywhere(size)); break;
        }
      }
    });
    ExpectTheListsOrder();
  }
}

TEST_F(DrawcoreLocate, AnswersTopMostFirstAndSkipsHiddenMembers) {
  auto add = [&](const Extent2d& box) {
    auto* element = new TestBox(box);
    document->AddMember(document->Root(), element);
    element->Release();
    return element;
  };
  Element* back = add(Box(0, 0, 10, 10));
  Element* middle = add(Box(2, 2, 8, 8));
  Element* front = add(Box(4, 4, 6, 6));
  EXPECT_EQ(view->Locator().AtPoint(5, 5, 0), (std::vector<Element*>{front, middle, back}));

  document->MoveMember(front, 0);  // now the backmost
  EXPECT_EQ(view->Locator().AtPoint(5, 5, 0), (std::vector<Element*>{middle, back, front}));
  middle->SetDisplayFlags(kVexDisplayHidden, 1);
  EXPECT_EQ(view->Locator().AtPoint(5, 5, 0), (std::vector<Element*>{back, front}));
  EXPECT_EQ(view->Locator().InFence(Box(1, 1, 9, 9), Fence::Inside), (std::vector<Element*>{front}));
  EXPECT_EQ(view->Locator().InFence(Box(1, 1, 9, 9), Fence::Overlap), (std::vector<Element*>{back, front}));
}

// A group added empty and filled afterwards (members moved into it one by one) is found by
// its members' range, which follows their edits and the undo of each.
TEST_F(DrawcoreLocate, AGroupIsFoundByTheRangeOfTheMembersItGainsLosesAndChanges) {
  TestBox* inner = nullptr;
  Group* group = Group::Create(document);
  Step([&] {
    ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
    for (const Extent2d& box : {Box(0, 0, 10, 10), Box(20, 0, 30, 10)}) {
      auto* member = new TestBox(box);
      ASSERT_EQ(document->AddMember(group->Members(), member), S_OK);
      inner = member;
      member->Release();
    }
  });
  const std::vector<Element*> justTheGroup{group};
  EXPECT_EQ(view->Locator().AtPoint(5, 5, 0), justTheGroup);
  EXPECT_EQ(view->Locator().AtPoint(25, 5, 0), justTheGroup);

  Step([&] { ASSERT_EQ(inner->MoveTo(Box(50, 50, 60, 60)), S_OK); });
  EXPECT_EQ(view->Locator().AtPoint(55, 55, 0), justTheGroup);
  Step([&] { ASSERT_EQ(document->RemoveMember(inner), S_OK); });
  EXPECT_TRUE(view->Locator().AtPoint(55, 55, 0).empty());
  EXPECT_EQ(view->Locator().InFence(Box(-1, -1, 11, 11), Fence::Inside), justTheGroup);

  ASSERT_EQ(document->Undo().Undo(2), S_OK);
  EXPECT_EQ(view->Locator().AtPoint(25, 5, 0), justTheGroup);
  EXPECT_TRUE(view->Locator().AtPoint(55, 55, 0).empty());
  group->Release();
}

}  // namespace
}  // namespace drawcore
