/*
 * Tests the process-wide list that shows a select set's elements, drawn apart only while a display
 * transform is set. A list is bound to a view and select set with SetView, may be given a range
 * callback, and is filled by Update; the JSON dump, the SVG and the dynamics displays then show
 * its state. The callback has a plain range form and a record form, which is asked again at each
 * draw. Freeing the list gives back its references to the elements.
 */
#include "verbframe/vexnwselectedelement.h"

#include <gtest/gtest.h>

#include "commandfixture.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "planar/lines.h"
#include "render/timer.h"
#include "verbframe/displaydump.h"

namespace verbframe_testing {
namespace {

class verbframe_SelectedElementList : public CommandFixture {
 protected:
  void TearDown() override {
    // The list outlives a test unless it is freed, and the first test expects to start without
    // one. Freeing is harmless when no list exists, as after a test that already freed it.
    VerbFreeSelectedElementList();
    CommandFixture::TearDown();
  }
  IVexSelectSet* Set() { return static_cast<IVexSelectSet*>(document->Selection()); }
};

// The plain form of the callback: owner is the pointer given at registration, here the box to
// fill.
HRESULT RememberRange(void* owner, const tagGBox2d& range) {
  *static_cast<tagGBox2d*>(owner) = range;
  return S_OK;
}

TEST_F(verbframe_SelectedElementList, OneSharedListShowsTheSelectSetUnderItsDisplayTransform) {
  EXPECT_EQ(VerbGetSelectedElementList(), nullptr);
  VexNWSelectedElement* list = nullptr;
  ASSERT_EQ(VerbCreateSelectedElementList(&list), S_OK);
  VexNWSelectedElement* again = nullptr;
  ASSERT_EQ(VerbCreateSelectedElementList(&again), S_OK);
  EXPECT_EQ(again, list) << "one list per process";
  EXPECT_EQ(VerbGetSelectedElementList(), list);

  drawcore::Line* a = PlaceLine(0, 0, 10, 0);
  drawcore::Line* b = PlaceLine(0, 5, 10, 15);
  Set()->Add(a->Identity());
  Set()->Add(b->Identity());
  // Taken after the select set has its reference and before the list gets one, so the same count
  // at the end shows that the list kept none.
  const ULONG refs = a->RefCount();
  tagGBox2d range{};
  ASSERT_EQ(list->SetView(view->Identity(), 1, Set()), S_OK);
  ASSERT_EQ(list->SetCallBackFunction(&range, RememberRange), S_OK);
  ASSERT_EQ(list->Update(), S_OK);
  EXPECT_EQ(list->Elements().size(), 2u);
  // The top of the range comes from the second line, which ends at (10, 15).
  EXPECT_DOUBLE_EQ(range.y2, 15.0);
  EXPECT_TRUE(VexNWSelectedElement::SvgOfShown(view->Identity()).empty()) << "no transform: drawn in place";
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());

  tagGMatrix4 shift = NumMatrix4Translation(tagGPosition{3.0, -2.0, 0.0});
  ASSERT_EQ(list->SetDisplayTransform(&shift), S_OK);
  const nlohmann::json shown = verbframe::DisplayJson(view->Identity())["selectedElementList"];
  EXPECT_EQ(shown["elements"], nlohmann::json::array({a->Id(), b->Id()}));
  // The matrix is stored as 16 numbers with the translation in the fourth group, so x and y stand
  // at 12 and 13.
  EXPECT_EQ(shown["transform"][12], 3.0);
  EXPECT_EQ(shown["transform"][13], -2.0);
  EXPECT_EQ(render::ShownDynamicsDisplays(), std::vector<int>{list->DisplayId()});
  const std::string svg = VexNWSelectedElement::SvgOfShown(view->Identity());
  EXPECT_NE(svg.find("matrix(1 0 0 1 3 -2)"), std::string::npos) << svg;
  // The path keeps the line's own coordinates; the shift is carried by the matrix alone and the
  // element itself does not move.
  EXPECT_NE(svg.find("M 0 5 L 10 15"), std::string::npos) << svg;

  // Null takes the transform away: the list stays bound, but nothing is drawn apart any more.
  ASSERT_EQ(list->SetDisplayTransform(nullptr), S_OK);
  EXPECT_TRUE(verbframe::DisplayJson(view->Identity())["selectedElementList"]["transform"].is_null());
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());

  VerbFreeSelectedElementList();
  EXPECT_EQ(VerbGetSelectedElementList(), nullptr);
  EXPECT_TRUE(verbframe::DisplayJson(view->Identity())["selectedElementList"].is_null());
  EXPECT_EQ(a->RefCount(), refs) << "the list let go of its elements";
}

// What the record form of the callback was handed, and the range it answers.
struct ListRecordsSeen {
  std::vector<tagVexLISTRECORD> records;
  int calls = 0;
};

// The record form of the callback. It copies the records so that the test can read them after the
// call, and answers a fixed box that matches no element, which shows that the range kept is the
// callback's own.
int KeepListRecords(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range, tagVexFUZZDEFN* fuzz,
                    int* changed) {
  auto* seen = static_cast<ListRecordsSeen*>(owner);
  seen->records.assign(records, records + count);
  ++seen->calls;
  *range = tagGBox{{1.0, 2.0, 0.0}, {3.0, 4.0, 0.0}};
  *fuzz = tagVexFUZZDEFN{2, 0.5, 0.0};
  *changed = 0;
  return count > 0 ? 1 : 0;
}

TEST_F(verbframe_SelectedElementList, TheRecordCallbackSeesEachMemberAndItsRangeIsKept) {
  VexNWSelectedElement* list = nullptr;
  ASSERT_EQ(VerbCreateSelectedElementList(&list), S_OK);
  drawcore::Line* shown = PlaceLine(0, 0, 10, 0);
  drawcore::Line* hidden = PlaceLine(0, 5, 10, 15);
  hidden->SetDisplayFlags(kVexDisplayHidden, kVexDisplayHidden);
  Set()->Add(shown->Identity());
  Set()->Add(hidden->Identity());
  ListRecordsSeen seen;
  ASSERT_EQ(list->SetView(view->Identity(), 1, Set()), S_OK);
  ASSERT_EQ(list->SetCallBackFunction(&seen, KeepListRecords), S_OK);
  ASSERT_EQ(list->Update(), S_OK);
  ASSERT_EQ(seen.records.size(), 2u);
  // Both elements are members of the list; the hidden one only lacks the shown flag, so a callback
  // must check flags before it counts an element as visible.
  EXPECT_EQ(seen.records[0].flags, kVexListRecordMember | kVexListRecordShown);
  EXPECT_EQ(seen.records[1].flags, kVexListRecordMember) << "a hidden element is listed, not shown";
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  ASSERT_EQ(list->Range(&range, &fuzz), S_OK);
  EXPECT_EQ(fuzz.pixels, 2);
  // The dump gives the box as x and y of the low corner, then of the high one, leaving out z.
  EXPECT_EQ(verbframe::DisplayJson(view->Identity())["selectedElementList"]["range"],
            nlohmann::json::array({1.0, 2.0, 3.0, 4.0}));
  list->DrawDynamicLists();
  EXPECT_EQ(seen.calls, 2) << "each draw asks again";

  ASSERT_EQ(list->ClearList(), S_OK);
  // Clearing also forgets the range, which is reported as S_FALSE and not as an error.
  EXPECT_EQ(list->Range(&range, &fuzz), S_FALSE);
  // A bare nullptr would fit both callback forms, so the cast picks the overload. Removing the
  // callback also matters because seen is a local, while the list lives on until TearDown.
  ASSERT_EQ(list->SetCallBackFunction(nullptr, static_cast<VexNWSelectedElement::RecordRangeCallback>(nullptr)),
            S_OK);
  ASSERT_EQ(list->Update(), S_OK);
  EXPECT_EQ(seen.calls, 2) << "a removed callback is not called";
  EXPECT_TRUE(verbframe::DisplayJson(view->Identity())["selectedElementList"]["range"].is_null());
}

TEST_F(verbframe_SelectedElementList, RefusesAMissingViewOrSelectSet) {
  // A separate object on the stack, not the shared list. Both refused SetView calls leave it
  // unbound, so Update has nothing to do and answers S_FALSE.
  VexNWSelectedElement list;
  EXPECT_EQ(list.SetView(nullptr, 1, Set()), E_POINTER);
  EXPECT_EQ(list.SetView(view->Identity(), 1, nullptr), E_POINTER);
  EXPECT_EQ(list.Update(), S_FALSE) << "nothing bound";
}

}  // namespace
}  // namespace verbframe_testing
