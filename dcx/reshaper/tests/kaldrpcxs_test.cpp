/*
 * Exercises the command that breaks complex strings into their pieces, and the handles a complex
 * string gets while it is modified. SetUp puts one string of two lines into the document, and Drop
 * selects elements and starts the drop command, which has finished its work when the start
 * returns. The tests then compare the document dump, the undo list and the error count with
 * earlier values. An element whose own drop fails serves to check that a half-done drop is rolled
 * back.
 */
#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/line.h"
#include "reshaperfixture.h"

namespace reshaper_testing {
namespace {

// An element that answers the complex string's drop but whose drop fails.
class UndroppableComplexString : public InertElement, public IVexDropComplexString {
 public:
  static UndroppableComplexString* Create() { return new UndroppableComplexString(); }
  DRAWCORE_ELEMENT_IUNKNOWN
  UndroppableComplexString() : InertElement("undroppableString", CLSID_ComplexString) {}
  // The cast to the exact interface matters: the result travels as void*, so no later conversion
  // could adjust the pointer between the base classes.
  void* KindInterface(REFIID iid) override {
    return iid == IID_IVexDropComplexString ? static_cast<IVexDropComplexString*>(this) : nullptr;
  }
  HRESULT Drop() override { return E_FAIL; }
};

// A complex string of two lines, (0, 0)-(20, 0) and (20, 0)-(20, 15), in the document.
class reshaper_ComplexString : public ModifySession {
 protected:
  reshaper_ComplexString() : ModifySession("ModifyComplexString_Command") {}

  void SetUp() override {
    ModifySession::SetUp();
    ASSERT_NO_FATAL_FAILURE(AddContainer(&string));
    first = AddMemberLine(string->Members(), 0, 0, 20, 0);
    second = AddMemberLine(string->Members(), 20, 0, 20, 15);
  }
  bool Drop(std::initializer_list<IUnknown*> elements) {
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    std::string error;
    return session->Start("DropComplexString_Command", "", &error);
  }

  drawcore::ComplexString* string = nullptr;
  drawcore::Line* first = nullptr;
  drawcore::Line* second = nullptr;
};

TEST_F(reshaper_ComplexString, DroppingGivesItsPiecesAsOneNamedStepAndLeavesOtherElementsAlone) {
  drawcore::Line* other = AddLine(50, 50, 60, 50);
  const size_t steps = UndoSteps();
  ASSERT_TRUE(Drop({string->Identity(), other->Identity()}));
  EXPECT_TRUE(Elements("complexString").empty());
  std::vector<long> lines;
  // These are the ids the lines had inside the string, so the drop has to hand out the existing
  // pieces and not copies of them.
  for (const auto& line : Lines()) lines.push_back(line["id"]);
  EXPECT_EQ(lines, (std::vector<long>{first->Id(), second->Id(), other->Id()})) << "the pieces take the string's place";
  EXPECT_NEAR(other->End().x, 60, 1e-9);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drop Complex String");
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Elements("complexString").size(), 1u);
  // Only the unrelated line is counted, because lines held by a complex string are not among
  // Lines().
  EXPECT_EQ(Lines().size(), 1u) << "the pieces are the string's again";
}

TEST_F(reshaper_ComplexString, DroppingWithoutAComplexStringRecordsNothing) {
  drawcore::Line* other = AddLine(50, 50, 60, 50);
  const size_t steps = UndoSteps();
  ASSERT_TRUE(Drop({other->Identity()}));
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null());
  EXPECT_EQ(Elements("complexString").size(), 1u);
}

// A drop that fails after another string was dropped: reported, the dropped string back
// whole, no step and no open undo group.
TEST_F(reshaper_ComplexString, ADropThatFailsTakesBackWhatItDroppedAndClosesItsGroup) {
  const auto held = com::Ref<UndroppableComplexString>::Adopt(UndroppableComplexString::Create());
  UndroppableComplexString* undroppable = held.get();
  ASSERT_EQ(Doc()->AddMember(Doc()->Root(), undroppable), S_OK);
  const size_t steps = UndoSteps(), errors = Errors();
  // The string that can be dropped is selected first, so there is something to take back when the
  // second one fails.
  Drop({string->Identity(), undroppable->Identity()});
  EXPECT_GT(Errors(), errors) << "the failure is reported";
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null()) << "no undo group stays open";
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Elements("complexString").size(), 1u) << "the string dropped first is back";
  EXPECT_EQ(string->Members().Size(), 2u);
}

TEST_F(reshaper_ComplexString, ItsHandlesAreItsPiecesKeyPointsAndDragWithoutSensing) {
  AddLine(41, 0, 60, 0);  // a key point the pointer passes near
  StartFor({string->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleAt(0, 0), 0);
  // Key points are numbered through the pieces, two to a line: 0 and 1 on the first, 2 and 3 on
  // the second. Handle 3 is therefore the second line's end.
  EXPECT_EQ(HandleAt(20, 15), 3);
  const size_t steps = UndoSteps();
  // The release point is about 0.22 away from the other line's start at (41, 0). Ending at (40.8,
  // 0.1) shows that the drag was not pulled onto that key point.
  EXPECT_EQ(DragHandle(20, 15, 40.8, 0.1), S_OK);
  EXPECT_NEAR(second->End().x, 40.8, 1e-6);
  EXPECT_NEAR(second->End().y, 0.1, 1e-6);
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Drag");
  EXPECT_EQ(HandleAt(40.8, 0.1), 3) << "the handles are active again";
}

}  // namespace
}  // namespace reshaper_testing
