// The engine's functions over the undo history as steps: counts and names, several steps in
// one call with the range and tolerance they changed, and groups opened by handle.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

// Adds two helpers to CoreFixture: Step writes named steps through the recorder itself, and Names
// reads them back through the engine's functions, so the two paths check each other.
class DrawcoreEngSteps : public CoreFixture {
 protected:
  IVexPersistManager* Manager() { return document; }
  // Whatever the change records between BeginGroup and EndGroup(false) becomes one step under the
  // given name. A failed ASSERT leaves only this helper, so the calling test would run on without
  // the step.
  void Step(LONG textId, const std::wstring& name, const std::function<void()>& change) {
    ASSERT_EQ(Undo().BeginGroup(textId, name), S_OK);
    change();
    ASSERT_EQ(Undo().EndGroup(false), S_OK);
  }
  // Asks for at most maximum names from one side of the history and hands back copies.
  std::vector<std::wstring> Names(bool undo, LONG maximum) {
    LPWSTR* names = nullptr;
    LONG count = -1;
    HRESULT hr = undo ? EngGetUndoNames(Manager(), maximum, &names, &count)
                      : EngGetRedoNames(Manager(), maximum, &names, &count);
    EXPECT_EQ(hr, S_OK);
    // The texts are copied into strings before the array is freed; the raw pointers could not be
    // used after that.
    std::vector<std::wstring> listed(names, names + count);
    EXPECT_EQ(EngFreeStepNames(count, names), S_OK);
    return listed;
  }
  static tagGTransform3d Shift(double dx, double dy) { return NumMatrix3dTranslation(tagGPosition{dx, dy, 0.0}); }
};

TEST_F(DrawcoreEngSteps, CountsAndNamesTheStepsMostRecentFirstAndFreesEveryNameArray) {
  Segment* a = Place(0, 0, 1, 0);
  // Placing the segment is a change too. Clearing the history here makes the count of 3 below
  // stand for the three named steps alone.
  Undo().Clear();
  tagGTransform3d shift = Shift(1, 0);
  Step(0, L"First", [&] { a->Transform(&shift, 0); });
  Step(0, L"Second", [&] { a->Transform(&shift, 0); });
  Step(0, L"Third", [&] { a->Transform(&shift, 0); });
  LONG count = 0;
  ASSERT_EQ(EngGetUndoCount(Manager(), &count), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Names(true, 3), (std::vector<std::wstring>{L"Third", L"Second", L"First"}));
  EXPECT_EQ(Names(true, 2), (std::vector<std::wstring>{L"Third", L"Second"}));
  // Nothing has been undone yet, so there is nothing to redo. A maximum above the number of steps
  // is no error, just a shorter list.
  EXPECT_TRUE(Names(false, 5).empty());
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  // Takes back Third and then Second. The redo list therefore starts with Second, the step a redo
  // would bring back first.
  ASSERT_EQ(EngUndoSteps(Manager(), 2, &range, &fuzz), S_OK);
  ASSERT_EQ(EngGetRedoCount(Manager(), &count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Names(false, 9), (std::vector<std::wstring>{L"Second", L"Third"}));
  // Checked after four successful listings, so one array left unfreed would show here.
  EXPECT_EQ(OutstandingStepNames(), 0);
  LPWSTR* names = nullptr;
  // A negative maximum and a missing manager are told apart by their codes.
  EXPECT_EQ(EngGetUndoNames(Manager(), -1, &names, &count), E_INVALIDARG);
  EXPECT_EQ(EngGetUndoNames(nullptr, 1, &names, &count), E_POINTER);
}

TEST_F(DrawcoreEngSteps, StepsSeveralStepsAsOneCallAndAnswersTheRangeAndTheWidestLine) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(10, 10, 12, 10);
  Place(50, 50, 60, 60);  // never touched: stays out of the range
  Undo().Clear();
  const nlohmann::json start = Drawing();
  tagGTransform3d shift = Shift(0, 5);
  Step(0, L"Move a", [&] { a->Transform(&shift, 0); });
  Step(0, L"Widen b", [&] { b->SetWidth(0.25); });
  const nlohmann::json end = Drawing();
  tagGBox range{};
  // The sevens must not survive: a widest line worked out by raising the value passed in would
  // stay at 7.0 instead of giving 0.25.
  tagVexFUZZDEFN fuzz{7, 7.0, 7.0};
  ASSERT_EQ(EngUndoSteps(Manager(), 2, &range, &fuzz), S_OK);
  EXPECT_EQ(Drawing(), start);
  // Segment a spans x 0 to 1 at y 0 and y 5, b spans x 10 to 12 at y 10, which joins to (0, 0) to
  // (12, 10). The width of b does not enlarge the box; it is answered through the tolerance only.
  EXPECT_DOUBLE_EQ(range.low.x, 0.0);
  EXPECT_DOUBLE_EQ(range.low.y, 0.0);
  EXPECT_DOUBLE_EQ(range.high.x, 12.0);
  EXPECT_DOUBLE_EQ(range.high.y, 10.0);  // a before (y 0) and after (y 5), b at y 10
  EXPECT_EQ(fuzz.pixels, 0);
  EXPECT_DOUBLE_EQ(fuzz.model, 0.25);     // b's line while widened
  EXPECT_DOUBLE_EQ(fuzz.paper, 0.0);
  ASSERT_EQ(EngRedoSteps(Manager(), 2, &range, &fuzz), S_OK);
  EXPECT_EQ(Drawing(), end);
  EXPECT_DOUBLE_EQ(range.high.x, 12.0);

  // A count beyond the history is refused as a whole rather than cut down to the two steps there
  // are, so the drawing and the count stay as they were.
  EXPECT_EQ(EngUndoSteps(Manager(), 3, &range, &fuzz), E_INVALIDARG);  // only two exist
  EXPECT_EQ(Drawing(), end);
  LONG count = 0;
  EXPECT_EQ(EngGetUndoCount(Manager(), &count), S_OK);
  EXPECT_EQ(count, 2);
}

TEST_F(DrawcoreEngSteps, AStepOfNoElementAnswersTheAllZeroBoxAndALayerStepTheUnboundedOne) {
  document->AddLayer(L"Walls");
  Undo().Clear();
  Step(0, L"Active layer", [&] { document->SetActiveLayer(L"Walls"); });
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  ASSERT_EQ(EngUndoSteps(Manager(), 1, &range, &fuzz), S_OK);
  // The step touches no element that could give a range, yet it answers the unbounded box and not
  // an empty one.
  EXPECT_EQ(range.low.x, -kVexUnboundedCoordinate);
  EXPECT_EQ(range.high.z, kVexUnboundedCoordinate);
  // Zero steps is a valid request. It must overwrite the unbounded box left in range by the call
  // before.
  ASSERT_EQ(EngUndoSteps(Manager(), 0, &range, &fuzz), S_OK);
  const tagGBox zero{};
  EXPECT_EQ(NumBoxEqual(range, zero), 1);
}

TEST_F(DrawcoreEngSteps, AStepOpenedByHandleClosesOnlyByThatHandle) {
  Segment* a = Place(0, 0, 1, 0);
  Undo().Clear();
  EXPECT_EQ(EngIsUndoStepOpen(Manager()), S_FALSE);
  LONG outer = 0, inner = 0;
  // The third argument goes with the kind of text: 0 with the narrow "Outer", 1 with the wide
  // L"Inner". The name read back below shows that the narrow text arrives as a wide one.
  ASSERT_EQ(EngBeginUndoStep(Manager(), "Outer", 0, &outer), S_OK);
  ASSERT_EQ(EngBeginUndoStep(Manager(), L"Inner", 1, &inner), S_OK);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(EngIsUndoStepOpen(Manager()), S_OK);
  tagGTransform3d shift = Shift(3, 0);
  a->Transform(&shift, 0);
  // Steps close from the inside out. The refused call closes nothing, since the inner handle still
  // works on the next line.
  EXPECT_EQ(EngEndUndoStep(Manager(), outer, 0), E_INVALIDARG);  // the inner one is open
  EXPECT_EQ(EngEndUndoStep(Manager(), inner, 0), S_OK);
  // A handle is spent once its step is closed, even though another step is still open.
  EXPECT_EQ(EngEndUndoStep(Manager(), inner, 0), E_INVALIDARG);
  EXPECT_EQ(EngEndUndoStep(Manager(), outer, 0), S_OK);
  EXPECT_EQ(EngIsUndoStepOpen(Manager()), S_FALSE);
  // The move was made while Inner was open, but closing Inner leaves no step of its own: the
  // history gets a single step, named after the outermost.
  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  EXPECT_EQ(Undo().UndoSteps()[0].name, L"Outer");

  LONG discarded = 0;
  ASSERT_EQ(EngBeginUndoStep(Manager(), nullptr, 0, &discarded), S_OK);
  a->Transform(&shift, 0);
  // A last argument of 1 discards the step. The move had taken a from x 3..4 to 6..7; the close
  // puts it back to 3..4 and adds nothing to the history.
  EXPECT_EQ(EngEndUndoStep(Manager(), discarded, 1), S_OK);
  EXPECT_EQ(a->Geometry(), (Segment::Ends{3, 0, 4, 0}));
  EXPECT_EQ(Undo().UndoSteps().size(), 1u);
}

TEST_F(DrawcoreEngSteps, PreparingTheEndMakesLooseChangesAStepOfTheirOwn) {
  Segment* a = Place(0, 0, 1, 0);
  Undo().Clear();
  tagGTransform3d shift = Shift(1, 0);
  a->Transform(&shift, 0);  // no group open: the implicit step
  // With no step open, this closes the loose move into a step, so the one opened next does not
  // take it in.
  ASSERT_EQ(EngPrepareUndoStepEnd(Manager(), 0, 0), S_OK);
  EXPECT_EQ(Undo().PendingChanges(), 0u);
  LONG step = 0;
  ASSERT_EQ(EngBeginUndoStep(Manager(), L"Own", 1, &step), S_OK);
  a->Transform(&shift, 0);
  // Inside an open step the same call does not close it: the handle is still good for the end that
  // follows.
  ASSERT_EQ(EngPrepareUndoStepEnd(Manager(), 0, 0), S_OK);
  ASSERT_EQ(EngEndUndoStep(Manager(), step, 0), S_OK);
  ASSERT_EQ(Undo().UndoSteps().size(), 2u);
  EXPECT_EQ(Undo().ChangesInStep(0), 1u);
}

// The two answers run opposite ways as numbers: the engine's function gives 1 for read-only, while
// the document's method gives S_OK, which is 0. Neither can stand in for the other.
TEST_F(DrawcoreEngSteps, ReadOnlyIsAnsweredAsOneOnlyForADocumentOpenedSo) {
  EXPECT_EQ(EngIsReadOnly(Manager()), 0);
  EXPECT_EQ(document->IsReadOnly(), S_FALSE);
  document->SetReadOnly(true);
  EXPECT_EQ(EngIsReadOnly(Manager()), 1);
  EXPECT_EQ(document->IsReadOnly(), S_OK);
  EXPECT_EQ(EngIsReadOnly(nullptr), 0) << "no document names nothing to refuse";
}

}  // namespace
}  // namespace drawcore::testing
