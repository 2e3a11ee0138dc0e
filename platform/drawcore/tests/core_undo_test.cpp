#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core_fixture.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

using DrawcoreUndo = CoreFixture;

tagGTransform3d Shift(double dx, double dy) { return NumMatrix3dTranslation(tagGPosition{dx, dy, 0.0}); }

TEST_F(DrawcoreUndo, AStepChangesExactlyWhatItRecorded) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Segment* c = Place(0, 2, 1, 2);
  Undo().Clear();
  nlohmann::json before = Drawing();

  Undo().BeginGroup(12493, L"Move");
  tagGTransform3d shift = Shift(5, 5);
  EXPECT_EQ(b->Transform(&shift, 0), S_OK);
  EXPECT_EQ(Undo().EndGroup(false), S_OK);

  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  EXPECT_EQ(Undo().UndoSteps()[0].textId, 12493);
  EXPECT_EQ(Undo().UndoSteps()[0].name, L"Move");
  EXPECT_EQ(Undo().ChangesInStep(0), 1u);
  EXPECT_EQ(b->Geometry(), (Segment::Ends{5, 6, 6, 6}));

  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(a->Geometry(), (Segment::Ends{0, 0, 1, 0}));
  EXPECT_EQ(c->Geometry(), (Segment::Ends{0, 2, 1, 2}));
}

TEST_F(DrawcoreUndo, UndoThenRedoGivesTheIdenticalDumpAfterEveryKindOfChange) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  document->AddLayer(L"Walls");
  Undo().Clear();
  IVexGraphicContainer* sheet = document->RootSheet();
  tagGTransform3d shift = Shift(2, 0);
  const std::vector<std::function<void()>> steps = {
      [&] { a->Transform(&shift, 0); },
      [&] { a->SetColor(RGB(255, 0, 0)), a->SetWidth(0.5); },
      [&] { b->SetDisplayFlags(kVexDisplayHidden, 1); },
      [&] { b->SetLayerName(L"Walls"); },
      [&] {
        VARIANT number;
        VariantInit(&number);
        number.vt = VT_I4;
        number.lVal = 4;
        b->SetAttributes({AttributeSet{L"_Tag", {AttributeValue(L"n", number)}}});
      },
      [&] { sheet->MoveInDrawingOrder(0, b->Identity(), nullptr); },
      [&] { Place(3, 3, 4, 4); },
      [&] { EngDeleteObject(a->Identity()); },
      [&] { document->SetActiveLayer(L"Walls"); },
  };
  std::vector<nlohmann::json> states = {Drawing()};
  for (size_t i = 0; i < steps.size(); ++i) {
    Undo().BeginGroup(static_cast<LONG>(100 + i), L"");
    steps[i]();
    Undo().EndGroup(false);
    states.push_back(Drawing());
    ASSERT_NE(states.back(), states[states.size() - 2]) << "step " << i << " changed nothing";
  }
  ASSERT_EQ(Undo().UndoSteps().size(), steps.size());
  for (size_t i = steps.size(); i-- > 0;) {
    ASSERT_EQ(Undo().Undo(1), S_OK);
    EXPECT_EQ(Drawing(), states[i]) << "undo of step " << i;
  }
  EXPECT_EQ(document->ActiveLayer(), L"Default");
  for (size_t i = 1; i <= steps.size(); ++i) {
    ASSERT_EQ(Undo().Redo(1), S_OK);
    EXPECT_EQ(Drawing(), states[i]) << "redo of step " << i - 1;
  }
  EXPECT_EQ(document->ActiveLayer(), L"Walls");
}

TEST_F(DrawcoreUndo, UndoAndRedoSeveralStepsAtOnce) {
  std::vector<nlohmann::json> states = {Drawing()};
  for (int i = 0; i < 3; ++i) {
    Undo().BeginGroup(i + 1, L"");
    Place(i, 0, i, 1);
    Undo().EndGroup(false);
    states.push_back(Drawing());
  }
  EXPECT_EQ(Undo().Undo(2), S_OK);
  EXPECT_EQ(Drawing(), states[1]);
  EXPECT_EQ(Undo().RedoSteps().size(), 2u);
  EXPECT_EQ(Undo().Undo(2), E_INVALIDARG);  // only one step left
  EXPECT_EQ(Drawing(), states[1]);
  EXPECT_EQ(Undo().Redo(2), S_OK);
  EXPECT_EQ(Drawing(), states[3]);
}

TEST_F(DrawcoreUndo, ANewStepDropsTheRedoTail) {
  for (int i = 0; i < 2; ++i) {
    Undo().BeginGroup(i + 1, L"");
    Place(i, 0, i, 1);
    Undo().EndGroup(false);
  }
  Undo().Undo(2);
  ASSERT_EQ(Undo().RedoSteps().size(), 2u);
  Undo().BeginGroup(7, L"");
  Place(9, 9, 8, 8);
  Undo().EndGroup(false);
  EXPECT_TRUE(Undo().RedoSteps().empty());
  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  EXPECT_EQ(Undo().UndoSteps()[0].textId, 7);
  EXPECT_EQ(Undo().Redo(1), E_INVALIDARG);
}

TEST_F(DrawcoreUndo, TheHistoryKeepsAtMostTheLimitsStepsDroppingTheOldestFirst) {
  SetUndoStepLimit([] { return 2; });
  for (int i = 0; i < 3; ++i) {
    Undo().BeginGroup(i + 1, L"");
    Place(i, 0, i, 1);
    Undo().EndGroup(false);
  }
  SetUndoStepLimit(nullptr);
  ASSERT_EQ(Undo().UndoSteps().size(), 2u);
  EXPECT_EQ(Undo().UndoSteps()[0].textId, 3);
  EXPECT_EQ(Undo().UndoSteps()[1].textId, 2) << "the first step was dropped";
  EXPECT_EQ(Undo().Undo(2), S_OK);
  EXPECT_EQ(Undo().Undo(1), E_INVALIDARG);
  EXPECT_EQ(UndoStepLimit(), kUndoStepsWithoutLimit);
}

TEST_F(DrawcoreUndo, AGroupThatChangedNothingLeavesNoStepAndKeepsTheRedoTail) {
  Undo().BeginGroup(1, L"");
  Place(0, 0, 1, 1);
  Undo().EndGroup(false);
  Undo().Undo(1);
  Undo().BeginGroup(2, L"");
  Undo().EndGroup(false);
  EXPECT_TRUE(Undo().UndoSteps().empty());
  EXPECT_EQ(Undo().RedoSteps().size(), 1u);
}

TEST_F(DrawcoreUndo, EndingWithDiscardLeavesTheDocumentAsBeforeAndNoStep) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Undo().BeginGroup(1, L"Before");
  Undo().EndGroup(false);
  Undo().Clear();
  nlohmann::json before = Drawing();
  LONG undoCount = static_cast<LONG>(Undo().UndoSteps().size());

  ASSERT_EQ(document->BeginUndoGroup(12500, nullptr, 0), S_OK);
  tagGTransform3d shift = Shift(1, 1);
  a->Transform(&shift, 0);
  a->SetColor(RGB(0, 0, 255));
  Place(5, 5, 6, 6);
  EngDeleteObject(b->Identity());
  document->RootSheet()->MoveInDrawingOrder(1, a->Identity(), nullptr);
  document->AddLayer(L"Temp");
  ASSERT_EQ(document->EndUndoGroup(1), S_OK);

  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(static_cast<LONG>(Undo().UndoSteps().size()), undoCount);
  EXPECT_EQ(document->Layers(), std::vector<std::wstring>{L"Default"});
  EXPECT_EQ(document->IsUndoGroupOpen(), S_FALSE);
}

TEST_F(DrawcoreUndo, DiscardingAnInnerGroupUndoesOnlyWhatItRecorded) {
  Segment* a = Place(0, 0, 1, 0);
  Undo().Clear();
  Undo().BeginGroup(1, L"Outer");
  a->SetColor(RGB(1, 2, 3));
  nlohmann::json afterOuter = Drawing();
  Undo().BeginGroup(2, L"Inner");
  a->SetColor(RGB(9, 9, 9));
  tagGTransform3d shift = Shift(3, 0);
  a->Transform(&shift, 0);
  Undo().EndGroup(true);
  EXPECT_EQ(Drawing(), afterOuter);
  a->SetWidth(2.0);
  Undo().EndGroup(false);
  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  EXPECT_EQ(Undo().UndoSteps()[0].textId, 1);
  Undo().Undo(1);
  EXPECT_EQ(a->GetSymbology(), Symbology{});
}

class DrawcoreUndoDrag : public CoreFixture {
 protected:
  // The drag is one step of that many changes; undo gives the drawing before it, redo the one
  // after.
  void ExpectOneStepOf(size_t changes, const nlohmann::json& before, const nlohmann::json& after) {
    ASSERT_EQ(Undo().UndoSteps().size(), 1u);
    EXPECT_EQ(Undo().ChangesInStep(0), changes);
    ASSERT_EQ(Undo().Undo(1), S_OK);
    EXPECT_EQ(Drawing(), before);
    ASSERT_EQ(Undo().Redo(1), S_OK);
    EXPECT_EQ(Drawing(), after);
  }
  // The drag of a and b, b's colour changed on the way, is one step of their geometry and b's
  // colour.
  void ExpectOneStepOfThreeChanges(const nlohmann::json& before, const nlohmann::json& after) {
    ExpectOneStepOf(3, before, after);
  }
};

// A drag: many inner groups kept inside one, each changing the same elements. The step keeps
// one change per element and aspect; undo gives the drawing before the drag, redo the last.
TEST_F(DrawcoreUndoDrag, InnerGroupsKeptInsideOneRecordEachElementOnce) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Undo().Clear();
  nlohmann::json before = Drawing();
  Undo().BeginGroup(1, L"Drag");
  for (int step = 0; step < 5; ++step) {
    Undo().BeginGroup(0, L"");
    tagGTransform3d shift = Shift(1, 0);
    a->Transform(&shift, 0);
    b->Transform(&shift, 0);
    if (step == 2) b->SetColor(RGB(4, 5, 6));
    Undo().EndGroup(step == 3);  // the fourth step is taken back
  }
  Undo().EndGroup(false);
  nlohmann::json after = Drawing();
  EXPECT_EQ(a->Geometry(), (Segment::Ends{4, 0, 5, 0}));
  ExpectOneStepOfThreeChanges(before, after);
}

// The same with groups of their own inside the steps, changing what the step changed before
// or after them, one of them and one step taken back: still one change per element and
// aspect, and each take-back gives exactly what was there before it.
TEST_F(DrawcoreUndoDrag, GroupsInsideADragsStepsRecordEachElementOnce) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Undo().Clear();
  nlohmann::json before = Drawing();
  const tagGTransform3d shift = Shift(1, 0);
  Undo().BeginGroup(1, L"Drag");
  for (int step = 0; step < 4; ++step) {
    nlohmann::json atStep = Drawing();
    Undo().BeginGroup(0, L"");
    a->Transform(&shift, 0);
    nlohmann::json beforeInner = Drawing();
    Undo().BeginGroup(0, L"");
    a->Transform(&shift, 0);
    b->Transform(&shift, 0);
    Undo().EndGroup(step == 1);
    if (step == 1) {
      EXPECT_EQ(Drawing(), beforeInner);
    }
    b->SetColor(RGB(step, 0, 0));
    Undo().EndGroup(step == 2);
    if (step == 2) {
      EXPECT_EQ(Drawing(), atStep);
    }
  }
  Undo().EndGroup(false);
  nlohmann::json after = Drawing();
  EXPECT_EQ(a->Geometry(), (Segment::Ends{5, 0, 6, 0}));
  EXPECT_EQ(b->Geometry(), (Segment::Ends{2, 1, 3, 1}));
  ExpectOneStepOfThreeChanges(before, after);
}

// Steps of a drag over elements of several kinds (lines, arcs, the test's segments), each
// step moving some of them, in the order of the step before or in another, and some steps
// taken back: each take-back gives exactly the drawing the step began with, and the drag is
// one step of one change per element.
TEST_F(DrawcoreUndoDrag, StepsMovingElementsOfSeveralKindsInAnyOrderAreEachTakenBackExactly) {
  Line* line = Line::Create({{0, 0}, {2, 0}, 0.0, 1.0});
  Arc* arc = Arc::Create(Arc::Make({5, 5}, 1, 0.0, 1.5));
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  ASSERT_EQ(document->AddMember(document->Root(), arc), S_OK);
  line->Release();
  arc->Release();
  Segment* segment = Place(0, 3, 1, 3);
  Undo().Clear();
  const nlohmann::json before = Drawing();
  const tagGTransform3d shift = Shift(1, 0.5);
  Element* const l = line;
  Element* const a = arc;
  Element* const g = segment;
  const std::vector<std::pair<std::vector<Element*>, bool>> steps = {
      {{l, a, g}, false}, {{l, a, g}, false}, {{l, a, g}, true}, {{g, l, a}, true},
      {{a, g}, false},    {{g, a, l}, true},  {{l}, false},      {{a, l, g}, false}};
  Undo().BeginGroup(1, L"Drag");
  for (const auto& [moved, takenBack] : steps) {
    const nlohmann::json atStep = Drawing();
    Undo().BeginGroup(0, L"");
    for (Element* element : moved) element->Transform(&shift, 0);
    Undo().EndGroup(takenBack);
    if (takenBack) {
      EXPECT_EQ(Drawing(), atStep);
    }
  }
  Undo().EndGroup(false);
  EXPECT_EQ(segment->Geometry(), (Segment::Ends{4, 5, 5, 5})) << "four steps kept moved it";
  ExpectOneStepOf(3, before, Drawing());
}

// A drag's step holding groups of its own, one kept and one taken back, each moving what the
// drag moved before (a) and what it had not (c, and d in the one taken back only), the step
// then moving them again and changing a colour (b): taking back the inner group gives what it
// began with, taking back the step everything the step began with, and a kept step leaves one
// change per element and aspect.
TEST_F(DrawcoreUndoDrag, AStepWithGroupsInsideTakesBackWhatItAndEachOfThemChanged) {
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Segment* c = Place(0, 2, 1, 2);
  Segment* d = Place(0, 3, 1, 3);
  Undo().Clear();
  const nlohmann::json before = Drawing();
  const tagGTransform3d shift = Shift(1, 0);
  const auto moveBoth = [&] {
    a->Transform(&shift, 0);
    c->Transform(&shift, 0);
  };
  Undo().BeginGroup(1, L"Drag");
  Undo().BeginGroup(0, L"");
  a->Transform(&shift, 0);
  Undo().EndGroup(false);
  for (const bool takenBack : {true, false}) {
    const nlohmann::json atStep = Drawing();
    Undo().BeginGroup(0, L"");
    a->Transform(&shift, 0);
    Undo().BeginGroup(0, L"");
    moveBoth();
    Undo().EndGroup(false);
    const nlohmann::json beforeInner = Drawing();
    Undo().BeginGroup(0, L"");
    moveBoth();
    d->Transform(&shift, 0);
    Undo().EndGroup(true);
    EXPECT_EQ(Drawing(), beforeInner);
    moveBoth();
    d->Transform(&shift, 0);
    b->SetColor(RGB(7, 8, 9));
    Undo().EndGroup(takenBack);
    if (takenBack) {
      EXPECT_EQ(Drawing(), atStep);
    }
  }
  Undo().EndGroup(false);
  EXPECT_EQ(a->Geometry(), (Segment::Ends{4, 0, 5, 0}));
  EXPECT_EQ(c->Geometry(), (Segment::Ends{2, 2, 3, 2}));
  EXPECT_EQ(d->Geometry(), (Segment::Ends{1, 3, 2, 3}));
  ExpectOneStepOf(4, before, Drawing());
}

TEST_F(DrawcoreUndo, UndoOfADeletionRestoresTheElementAtItsDrawingOrderPosition) {
  Place(0, 0, 1, 0);
  Segment* middle = Place(0, 1, 1, 1);
  Place(0, 2, 1, 2);
  std::vector<LONG> order = Order();
  middle->AddRef();

  Undo().BeginGroup(12528, L"Delete");
  EXPECT_EQ(EngDeleteObject(middle->Identity()), S_OK);
  Undo().EndGroup(false);
  EXPECT_TRUE(middle->IsFree());
  EXPECT_EQ(Order(), (std::vector<LONG>{order[0], order[2]}));

  Undo().Undo(1);
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(document->Elements()[1], middle);
  EXPECT_EQ(document->FindElement(order[1]), middle);
  Undo().Redo(1);
  EXPECT_EQ(document->FindElement(order[1]), nullptr);
  Undo().Clear();
  EXPECT_EQ(middle->Release(), 0u);  // the test's own reference was the last
}

TEST_F(DrawcoreUndo, FreeElementsNeverAppearInAStep) {
  Segment* free = Segment::Make(0, 0, 1, 1);
  Undo().BeginGroup(1, L"");
  tagGTransform3d shift = Shift(1, 0);
  free->Transform(&shift, 0);
  free->SetColor(RGB(1, 1, 1));
  EngNotifyModify(free->Identity(), IID_IVexTransformable);
  Undo().EndGroup(false);
  EXPECT_TRUE(Undo().UndoSteps().empty());

  Undo().BeginGroup(2, L"Place");
  free->SetHome(&document->Root());
  EXPECT_EQ(EngRegisterNewObject(free->Identity()), S_OK);
  Undo().EndGroup(false);
  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  EXPECT_EQ(Undo().ChangesInStep(0), 1u);  // the insertion only
  Undo().Undo(1);
  EXPECT_TRUE(free->IsFree());
  EXPECT_EQ(free->Geometry(), (Segment::Ends{1, 0, 2, 1}));  // as it was made, free
  Undo().Clear();
  EXPECT_EQ(free->Release(), 0u);
}

TEST_F(DrawcoreUndo, ChangesOutsideAnyGroupBecomeOneImplicitStep) {
  Segment* a = Place(0, 0, 1, 0);
  a->SetColor(RGB(5, 5, 5));
  Undo().BeginGroup(3, L"Next");
  a->SetWidth(1.0);
  Undo().EndGroup(false);
  auto steps = Undo().UndoSteps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].textId, 3);
  EXPECT_EQ(steps[1].textId, 0);
  Undo().Undo(2);
  EXPECT_TRUE(document->Elements().empty());
}

TEST_F(DrawcoreUndo, RollbackUndoesTheLastStepWithoutRedo) {
  Undo().BeginGroup(1, L"");
  Place(0, 0, 1, 1);
  Undo().EndGroup(false);
  EXPECT_EQ(document->RollbackSteps(1), S_OK);
  EXPECT_TRUE(document->Elements().empty());
  LONG count = -1;
  document->GetRedoCount(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(DrawcoreUndo, EndingAGroupThatIsNotOpenIsRefused) {
  EXPECT_EQ(document->EndUndoGroup(0), E_UNEXPECTED);
  EXPECT_EQ(document->UndoSteps(1), E_INVALIDARG);
}

TEST_F(DrawcoreUndo, DiscardingANewObjectLeavesNoTrace) {
  Undo().BeginGroup(1, L"");
  Segment* a = Place(0, 0, 1, 1);
  a->SetColor(RGB(1, 0, 0));
  EXPECT_EQ(EngDiscardNewObject(a->Identity()), S_OK);
  Undo().EndGroup(false);
  EXPECT_TRUE(document->Elements().empty());
  EXPECT_TRUE(Undo().UndoSteps().empty());
}

}  // namespace
}  // namespace drawcore::testing
