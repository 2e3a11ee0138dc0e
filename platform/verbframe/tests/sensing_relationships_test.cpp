/*
 * Follows sensed and temporary relationships from the pointer to the solver and into the document.
 * KalSMHelper keeps temporary relationships, known by ids, that shape the target while it is being
 * input; EngRecompute or EvaluateSystem solves them, and those that fail are removed by a status
 * protocol. KalConstraintHelper holds what was sensed until Commit makes permanent relationships
 * of it inside an undo group. Key point 0 is a line's start, 1 its end and -1 the element as a
 * whole.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "sensing_fixture.h"
#include "solvekit/solvekit.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"
#include "win/api.h"

namespace verbframe_testing {
namespace {

using solvekit::RelKind;

class verbframe_Relationships : public SensingFixture {
 protected:
  void TearDown() override {
    // Drops the temporary relationships while the document that their elements may belong to is
    // still there.
    sensing.Initialize();
    SensingFixture::TearDown();
  }

  static double Length(drawcore::Line* line) {
    double length = 0;
    line->GetLength(&length);
    return length;
  }
  static tagGPosition2d End(drawcore::Line* line) {
    tagGPosition2d end{};
    line->GetEndPoint(&end.x, &end.y);
    return end;
  }
  // Reads a relationship back as kind and members, so that the tests can check what was made
  // without its interfaces.
  static solvekit::RelationshipSpec Spec(IUnknown* relationship) {
    solvekit::RelationshipSpec spec;
    EXPECT_TRUE(solvekit::DescribeRelationship(relationship, &spec));
    return spec;
  }

  KalSMHelper sensing;
};

TEST_F(verbframe_Relationships, ATemporaryLengthOfFiveGivesLengthFiveWhereverThePointerGoes) {
  drawcore::Line* line = FreeLine(0, 0, 1, 0);
  tagGPosition2d start{0, 0};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &start, nullptr, -1), S_FALSE);  // the command's first input
  ASSERT_EQ(sensing.SetTarget(line->Identity()), S_OK);
  ULONG fixed = 0, length = 0;
  // The fixed start leaves the end as the only part of the line that can give way to the length.
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 0, &fixed), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempLength, line->Identity(), -1, 5.0, &length), S_OK);
  EXPECT_NE(fixed, 0u);
  EXPECT_NE(length, 0u);
  struct Case {
    tagGPosition2d pointer, end;
  };
  // The end lies on the ray from the start through the pointer, 5 units out. For (8, 6), which is
  // 10 away, that is half of it, (4, 3). A pointer nearer than 5, such as (0, -2), is pushed out
  // to (0, -5).
  const Case cases[] = {{{8, 6}, {4, 3}}, {{0, -2}, {0, -5}}, {{-30, 0}, {-5, 0}}, {{3, 4}, {3, 4}}};
  for (const Case& c : cases) {
    tagGPosition2d point = c.pointer;
    // Nothing is sensed in the empty drawing, hence S_FALSE, yet the point comes back moved to
    // where the solve left the line's end.
    ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, nullptr, 1), S_FALSE);
    EXPECT_NEAR(Length(line), 5.0, 1e-6) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_NEAR(point.x, c.end.x, 1e-6) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_NEAR(point.y, c.end.y, 1e-6) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_NEAR(End(line).x, point.x, 1e-9);
  }

  ASSERT_EQ(sensing.SetTempConstraintValues(length, 7.0), S_OK);
  tagGPosition2d point{8, 6};
  sensing.Evaluate(View(), Document(), &point, nullptr, 1);
  EXPECT_NEAR(Length(line), 7.0, 1e-6);

  // Disabled, the temporary relationships take no part in the solve.
  ASSERT_EQ(sensing.EnableTempConstraints(FALSE), S_OK);
  point = {8, 6};
  sensing.Evaluate(View(), Document(), &point, nullptr, 1);
  // The full distance to the pointer, hypot(8, 6) = 10, shows that the length no longer holds.
  EXPECT_NEAR(Length(line), 10.0, 1e-6);
  ASSERT_EQ(sensing.EnableTempConstraints(), S_OK);
  LONG flags = -1;
  ASSERT_EQ(sensing.SetTempConstraintFlags(length, 1), S_OK);
  ASSERT_EQ(sensing.GetTempConstraintFlags(length, &flags), S_OK);
  EXPECT_EQ(flags, 1);

  // Takes the id by address and sets it to 0, so that a deleted id is not used again by mistake.
  ASSERT_EQ(sensing.DeleteTempConstraint(&length), S_OK);
  EXPECT_EQ(length, 0u);
  point = {8, 6};
  sensing.Evaluate(View(), Document(), &point, nullptr, 1);
  EXPECT_NEAR(Length(line), 10.0, 1e-6);  // free again: the end is at the pointer
  // The relationships are cleared before the line is released, as they refer to it. The line was
  // not added to the document, so this test holds a reference of its own.
  sensing.Clear();
  EXPECT_EQ(sensing.TempConstraintCount(), 0u);
  line->Release();
}

TEST_F(verbframe_Relationships, TemporaryRelationshipFormsReachTheSolver) {
  drawcore::Line* guide = PlaceLine(0, 0, 20, 0);
  drawcore::Line* line = FreeLine(3, 4, 9, 8);
  tagGPosition2d nowhere{100, 100};
  sensing.Evaluate(View(), Document(), &nowhere, nullptr, -1);
  sensing.SetTarget(line->Identity());
  // One variable takes all the ids, because none is needed again: Clear removes the relationships
  // together.
  ULONG id = 0;
  // The guide stays; the start goes to a position and stays; the end lies on the guide.
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, guide->Identity(), -1, &id), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 0, tagGPosition2d{2, 2}, &id), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempPointOn, line->Identity(), 1, guide->Identity(), -1, &id), S_OK);
  LONG solved = 0;
  // Solves without a pointer: no key point is being dragged, so the relationships alone decide
  // where the line goes.
  ASSERT_EQ(sensing.EvaluateSystem(Document(), nullptr, &solved), S_OK);
  EXPECT_EQ(solved, 1);
  tagGPosition2d start{};
  line->GetStartPoint(&start.x, &start.y);
  EXPECT_NEAR(start.x, 2, 1e-6);
  EXPECT_NEAR(start.y, 2, 1e-6);
  EXPECT_NEAR(End(line).y, 0, 1e-6);
  // Direction between key points (28): the line points straight down.
  ASSERT_EQ(
      sensing.AddTempConstraint(solvekit::kTempDirection, line->Identity(), 0, line->Identity(), 1, -M_PI / 2, &id),
      S_OK);
  ASSERT_EQ(sensing.EvaluateSystem(Document(), nullptr, &solved), S_OK);
  EXPECT_EQ(solved, 1);
  // The start is held at (2, 2) and the end must lie on y = 0, so straight down leaves just one
  // place for it, (2, 0).
  EXPECT_NEAR(End(line).x, 2, 1e-6);
  EXPECT_NEAR(End(line).y, 0, 1e-6);

  // The overload called has to fit the kind: a length or a direction needs a value, and a fixed
  // element may not have one.
  EXPECT_EQ(sensing.AddTempConstraint(solvekit::kTempLength, line->Identity(), 0, &id), E_INVALIDARG);  // takes a value
  EXPECT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), -1, 1.0, &id), E_INVALIDARG);
  EXPECT_EQ(sensing.AddTempConstraint(solvekit::kTempDirection, line->Identity(), 0, guide->Identity(), -1, &id),
            E_INVALIDARG);
  sensing.Clear();
  line->Release();
}

TEST_F(verbframe_Relationships, FailedStatusProtocol) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  ULONG a = 0, b = 0, length = 0;
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 0, &a), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 1, &b), S_OK);
  // The ends are held 10 apart, so a length of 5 cannot be met together with both fixed ends.
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempLength, line->Identity(), -1, 5.0, &length), S_OK);
  LONG status = -1;
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(sensing.DeleteFailedTempConstraints(&status), S_OK);
  EXPECT_EQ(status, 2);  // deleted what failed: solve again
  // Which of the three goes is up to the solver; the test asks only that at least one does.
  EXPECT_LT(sensing.TempConstraintCount(), 3u);
  EXPECT_NEAR(Length(line), 10.0, 1e-9);  // a failing solve leaves the line as it was
  // Status 2 calls for another solve. What is left can be satisfied, so the second round finds
  // nothing failed and gives 0.
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(sensing.DeleteFailedTempConstraints(&status), S_OK);
  EXPECT_EQ(status, 0);
}

TEST_F(verbframe_Relationships, FailuresTemporaryRelationshipsCannotMendAreReported) {
  drawcore::Line* conflicting = PlaceLine(0, 0, 10, 0);
  drawcore::Line* edited = PlaceLine(0, 20, 10, 20);
  ASSERT_EQ(document->Undo().BeginGroup(1, L""), S_OK);
  // Two permanent lengths on one line contradict each other, and deleting temporary relationships
  // cannot change that. The temporary length concerns another line and can be met.
  ASSERT_EQ(solvekit::CreateRelationship({RelKind::Length, {{conflicting->Identity(), -1}}, 4.0, {}}, nullptr), S_OK);
  ASSERT_EQ(solvekit::CreateRelationship({RelKind::Length, {{conflicting->Identity(), -1}}, 6.0, {}}, nullptr), S_OK);
  ULONG id = 0;
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempLength, edited->Identity(), -1, 8.0, &id), S_OK);
  EngRecompute();
  LONG status = -1;
  ASSERT_EQ(sensing.DeleteFailedTempConstraints(&status), S_OK);
  // Status 3 means that failures remain which are not temporary. The other line still gets its
  // length of 8, so the conflict does not hold it back.
  EXPECT_EQ(status, 3);
  EXPECT_NEAR(Length(edited), 8.0, 1e-6);

  // The protocol tells the user once and does not solve again.
  int solves = 0;
  // The callback is the protocol's way of solving again; counting its calls shows that it gives up
  // at once here.
  ASSERT_EQ(sensing.ResolveFailedTempConstraints(3, nullptr, 12033, [&] { return ++solves, S_OK; }, &status), S_OK);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(solves, 0);
  auto boxes = win::Host::Current().Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textId, 12033);
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONINFORMATION));
  document->Undo().EndGroup(false);
}

TEST_F(verbframe_Relationships, ProtocolRunsPassesAndTellsTheUserOnce) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  ULONG id = 0;
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 0, &id), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 1, &id), S_OK);
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempLength, line->Identity(), -1, 5.0, &id), S_OK);
  EngRecompute();
  int solves = 0;
  LONG status = -1;
  // This time the failure lies in the temporary relationships: they are thinned out and solved
  // again through the callback until the status is 0, and no message is shown.
  ASSERT_EQ(sensing.ResolveFailedTempConstraints(3, nullptr, 12033,
                                                 [&] {
                                                   ++solves;
                                                   return EngRecompute();
                                                 },
                                                 &status),
            S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_GE(solves, 1);
  EXPECT_TRUE(win::Host::Current().Events().OfType("messageBox").empty());
}

TEST_F(verbframe_Relationships, SensedRelationshipsAreCommittedAsPermanentRelationships) {
  drawcore::Line* existing = PlaceLine(0, 0, 20, 0);
  drawcore::Line* line = FreeLine(5, 5, 19.5, 0.5);
  KalConstraintHelper endHolder;
  // The point is 0.71 from the existing line's end at (20, 0), so a connection between the two
  // ends is sensed and the new line's end moves there during the evaluation.
  tagGPosition2d point{19.5, 0.5};
  sensing.SetTarget(line->Identity());
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &endHolder, 1), S_OK);
  EXPECT_EQ(endHolder.Target(), line->Identity());
  EXPECT_EQ(endHolder.TargetKeyPoint(), 1);
  EXPECT_NEAR(End(line).x, 20, 1e-9);  // the end went where it was sensed

  ASSERT_EQ(document->Undo().BeginGroup(12493, L""), S_OK);
  // The line joins the document before its relationships are committed and inside the same undo
  // group, so that one undo step can take all of it back.
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  ASSERT_EQ(endHolder.Commit(View(), 0), S_OK);
  ASSERT_EQ(endHolder.Committed().size(), 1u);
  solvekit::RelationshipSpec spec = Spec(endHolder.Committed()[0]);
  EXPECT_EQ(spec.kind, RelKind::Connect);
  ASSERT_EQ(spec.members.size(), 2u);
  // The target comes first and the element it was sensed on second.
  EXPECT_EQ(spec.members[0].element, line->Identity());
  EXPECT_EQ(spec.members[0].keyPoint, 1);
  EXPECT_EQ(spec.members[1].element, existing->Identity());
  EXPECT_EQ(spec.members[1].keyPoint, 1);

  // A relationship made on purpose concerns its element alone.
  KalConstraintHelper made;
  ASSERT_EQ(made.CreateConstraint(solvekit::CLSID_HorizontalRelation, line->Identity(), -1,
                                  solvekit::IID_HorizontalRelation),
            S_OK);
  LONG type = -1;
  made.GetConstraintsType(&type, nullptr);
  EXPECT_EQ(type, kVexSensedHorizontal);
  ASSERT_EQ(made.Commit(View(), 0), S_OK);
  EXPECT_EQ(Spec(made.Committed()[0]).kind, RelKind::Horizontal);
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  tagGPosition2d start{}, existingEnd{};
  line->GetStartPoint(&start.x, &start.y);
  existing->GetEndPoint(&existingEnd.x, &existingEnd.y);
  // The positions are compared with each other and not with (20, 0): nothing is fixed, so the
  // solver may move either line to satisfy both relationships.
  EXPECT_NEAR(start.y, End(line).y, 1e-6);  // horizontal now, its end still on the existing line's end
  EXPECT_NEAR(End(line).x, existingEnd.x, 1e-6);
  EXPECT_NEAR(End(line).y, existingEnd.y, 1e-6);

  // Undo takes the element and its relationships away.
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  // Preset to -1 so that the 0 must come from the call. The existing line was there before the
  // group and stays, but without the connection.
  LONG count = -1;
  ASSERT_EQ(RelGetElementRelationships(existing->Identity(), &count, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 0);
  line->Release();
}

TEST_F(verbframe_Relationships, WhatWasSensedCanBeCommittedOntoAnotherKeyPoint) {
  drawcore::Line* existing = PlaceLine(0, 0, 20, 0);
  drawcore::Line* other = PlaceLine(0, 10, 5, 10);
  KalConstraintHelper holder;
  tagGPosition2d point{20.25, 0.25};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
  // The holder knows what was sensed but not for whom, so plain Commit would have nothing to
  // relate it to; CommitToKeyPoint supplies the element and key point.
  EXPECT_EQ(holder.Target(), nullptr);  // no target was being input
  ASSERT_EQ(document->Undo().BeginGroup(1, L""), S_OK);
  // Needs an open undo group like any other change to the document here.
  ASSERT_EQ(holder.CommitToKeyPoint(View(), other->Identity(), 1, 0), S_OK);
  ASSERT_EQ(holder.Committed().size(), 1u);
  solvekit::RelationshipSpec spec = Spec(holder.Committed()[0]);
  EXPECT_EQ(spec.kind, RelKind::Connect);
  EXPECT_EQ(spec.members[0].element, other->Identity());
  EXPECT_EQ(spec.members[0].keyPoint, 1);
  EXPECT_EQ(spec.members[1].element, existing->Identity());
  ASSERT_EQ(EngRecompute(), S_OK);
  document->Undo().EndGroup(false);
  tagGPosition2d otherEnd{}, existingEnd{};
  other->GetEndPoint(&otherEnd.x, &otherEnd.y);
  existing->GetEndPoint(&existingEnd.x, &existingEnd.y);
  EXPECT_NEAR(otherEnd.x, existingEnd.x, 1e-6);
  EXPECT_NEAR(otherEnd.y, existingEnd.y, 1e-6);
  EXPECT_EQ(holder.CommitToKeyPoint(View(), nullptr, 1, 0), E_POINTER);
}

TEST_F(verbframe_Relationships, HolderRelationshipsMadeTemporaryHoldWhileThePointerMoves) {
  drawcore::Line* existing = PlaceLine(0, 0, 20, 0);
  KalConstraintHelper startHolder;
  tagGPosition2d start{0.25, 0.5};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &start, &startHolder, 0), S_OK);  // on (0, 0)
  drawcore::Line* line = FreeLine(start.x, start.y, 5, 5);
  // The line did not exist when its start was sensed, so the holder gets its target afterwards.
  // Without one the temporary relationship would have nothing to hold on to the existing line.
  ASSERT_EQ(startHolder.ReplaceTarget(line->Identity(), 0), S_OK);
  sensing.SetTarget(line->Identity());
  ULONG id = 0;
  ASSERT_EQ(sensing.AddTempConstraint(solvekit::kTempHolder, &startHolder, &id), S_OK);
  ASSERT_EQ(line->SetStartPoint(3, 3), S_OK);  // something pulls the start away
  tagGPosition2d point{8, 6};
  // The end, key point 1, follows the pointer, while the holder's relationship has to bring the
  // start back by itself.
  sensing.Evaluate(View(), Document(), &point, nullptr, 1);
  tagGPosition2d now{}, existingStart{};
  line->GetStartPoint(&now.x, &now.y);
  existing->GetStartPoint(&existingStart.x, &existingStart.y);
  EXPECT_NEAR(now.x, existingStart.x, 1e-6);  // back on the key point it was sensed at
  EXPECT_NEAR(now.y, existingStart.y, 1e-6);
  EXPECT_NEAR(End(line).x, point.x, 1e-9);

  KalConstraintHelper empty;
  // An empty holder is no error: nothing is added, and the id is set to 0 instead of keeping the
  // one from before.
  EXPECT_EQ(sensing.AddTempConstraint(solvekit::kTempHolder, &empty, &id), S_FALSE);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(sensing.AddTempConstraint(solvekit::kTempRadius, &startHolder, &id), E_INVALIDARG);
  sensing.Clear();
  line->Release();
}

TEST_F(verbframe_Relationships, HolderQueries) {
  drawcore::Line* a = PlaceLine(0, 0, 20, 0);
  drawcore::Line* b = PlaceLine(10, -10, 10, 10);
  // The crossing at (10, 0) is no key point of either line, so it can be sensed only once this
  // class is in the list.
  sensing.AddConstraintClass(solvekit::CLSID_SensedRelation0);
  KalConstraintHelper holder;
  tagGPosition2d point{10.25, 0.25};
  ASSERT_EQ(sensing.Evaluate(View(), Document(), &point, &holder, 0), S_OK);
  LONG type = -1;
  holder.GetConstraintsType(&type, nullptr);
  ASSERT_EQ(type, kVexSensedOnTwoElements);
  IUnknown* first = nullptr;
  // Preset to a value that is not null, to prove that the call clears the slot when there is no
  // second relationship.
  IUnknown* second = reinterpret_cast<IUnknown*>(1);
  ASSERT_EQ(holder.GetConstraints(&first, &second), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  IVexRelationshipMembers* members = nullptr;
  ASSERT_EQ(first->QueryInterface(IID_IVexRelationshipMembers, reinterpret_cast<void**>(&members)), S_OK);
  IUnknown* elements[2] = {};
  LONG keyPoints[2] = {}, count = 0;
  ASSERT_EQ(members->GetMembers(2, elements, keyPoints, &count), S_OK);
  ASSERT_EQ(count, 2);
  // The two elements may come in either order, as neither is the target.
  EXPECT_THAT((std::vector<IUnknown*>{elements[0], elements[1]}),
              ::testing::UnorderedElementsAre(a->Identity(), b->Identity()));
  // GetMembers, QueryInterface and GetConstraints each hand out references, which are given back
  // here one by one.
  for (IUnknown* element : elements) element->Release();
  members->Release();
  first->Release();

  IUnknown* geoms[2] = {};
  LONG geomKeyPoints[2] = {};
  ASSERT_EQ(holder.GetGeoms(0, 2, geoms, geomKeyPoints), S_OK);
  EXPECT_NE(geoms[0], nullptr);
  // Slots beyond the last geometry are filled with null and -1, so a caller can pass a larger
  // array than needed.
  EXPECT_EQ(geoms[1], nullptr);
  EXPECT_EQ(geomKeyPoints[1], -1);

  // Retargeted onto one of its own elements, the holder drops what ties it to itself.
  ASSERT_EQ(holder.ReplaceTargetClean(a->Identity(), 0), S_OK);
  EXPECT_TRUE(holder.Relationships().empty());

  KalConstraintHelper other;
  ASSERT_EQ(other.CreateConstraint(solvekit::CLSID_ConnectRelation, &point, b->Identity(), 0,
                                   solvekit::IID_ConnectRelation),
            S_OK);
  // Moving empties the source and keeps the receiver's own target, so the connection made in the
  // other holder now concerns a.
  ASSERT_EQ(holder.MoveExisting(&other), S_OK);
  EXPECT_EQ(holder.Relationships().size(), 1u);
  EXPECT_TRUE(other.Relationships().empty());
  EXPECT_EQ(holder.Target(), a->Identity());
  // An interface id that names no relation class is refused.
  EXPECT_EQ(other.CreateConstraint(IID_IVexRelationshipMembers, b->Identity(), 0, IID_IUnknown), E_INVALIDARG);

  // Without a target nothing can be related to: the commit says so.
  KalConstraintHelper untargeted;
  untargeted.CreateConstraint(solvekit::CLSID_ConnectRelation, &point, b->Identity(), 0, solvekit::IID_ConnectRelation);
  // A relationship without a target fails to commit, while an empty holder has nothing to do and
  // gives S_FALSE.
  EXPECT_EQ(untargeted.Commit(View(), 0), E_FAIL);
  EXPECT_EQ(KalConstraintHelper().Commit(View(), 0), S_FALSE);
}

}  // namespace
}  // namespace verbframe_testing
