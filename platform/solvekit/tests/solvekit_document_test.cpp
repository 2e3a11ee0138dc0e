// Relationships in a document: the solver through EngRecompute, undo and redo, copies,
// deletion, driving dimensions and the dump.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "drawcore/elements/dimension.h"
#include "com/runtime.h"
#include "drawcore/select_set.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// Edits lines, relationships and dimensions, runs the solver and compares the resulting ends and
// the dump with what is expected. Permanent relationships show in Relationships() and go through
// undo, while a TempRelationshipSet keeps its own, addressed by the ids it hands out. EngRecompute
// returns S_OK even for a conflict, so tests that need the outcome read LastSolve or ask the
// temporary set. The closing tests cover a point moved through a callback and a larger chain
// solved twice for identical bits.
constexpr double kTight = 1e-9;

using solvekit_Document = DocumentFixture;

// A free function because solvekit_Document is an alias of DocumentFixture and cannot carry
// helpers of its own. The expected vector needs four values: start x and y, then end x and y.
void ExpectEnds(drawcore::Line* line, std::vector<double> expected) {
  std::vector<double> ends = DocumentFixture::Ends(line);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ends[i], expected[i], kTight) << "coordinate " << i;
}

TEST_F(solvekit_Document, HorizontalLineWithOneEndMovedKeepsTheOtherEndsY) {
  drawcore::Line* line = Place(0, 1, 10, 1);
  ASSERT_EQ(CreateRelationship({RelKind::Horizontal, {{line->Identity(), -1}}}, nullptr), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EngNotifyModify(line->Identity(), IID_IVexLineGeometry);
  line->SetEndPoint(12, 4);
  ASSERT_EQ(EngRecompute(), S_OK);
  // The edited end asked for (12, 4). Its x is kept, while its y gives way to the 1 of the start
  // that was not touched.
  ExpectEnds(line, {0, 1, 12, 1});
  EXPECT_EQ(Relationships()[0]["satisfied"], true);
}

TEST_F(solvekit_Document, ChainOfConnectedLinesFollowsAMovedEnd) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 0);
  drawcore::Line* c = Place(20, 0, 30, 0);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddConnectPoints(b->Identity(), 1, c->Identity(), 0, nullptr, nullptr, 0), S_OK);
  EngRecompute();
  a->SetEndPoint(10, 5);
  ASSERT_EQ(EngRecompute(), S_OK);
  ExpectEnds(a, {0, 0, 10, 5});
  EXPECT_NEAR(Ends(b)[0], 10, kTight);
  EXPECT_NEAR(Ends(b)[1], 5, kTight);
  // Nothing pins the far end of b, so c is compared with wherever b's end came to rest rather than
  // with fixed numbers.
  EXPECT_NEAR(Ends(c)[0], Ends(b)[2], kTight);
  EXPECT_NEAR(Ends(c)[1], Ends(b)[3], kTight);
}

// A line keeps its geometry as a point and a direction: the ends the solver writes back may
// read back a bit apart. What the solver wrote is settled all the same: at the next edit it
// gives way to what the user moved, which stays exactly where the user put it.
TEST_F(solvekit_Document, WhatTheSolverWroteBackGivesWayToTheNextEdit) {
  struct Pair {
    drawcore::Line* a;
    drawcore::Line* b;
    std::vector<double> moved;  // b's ends as the user left them
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < 32; ++i) {
    const double y = 10.0 * i, s = 0.1 + 0.37 * i;
    // The two ends to be joined start apart, so the first solve has work to do. For i = 0, s is
    // 0.1: a ends at (7.2, 3.333) and b starts at (7.5, 3.133).
    Pair p{Place(0.3, y + 0.1, 7.1 + s, y + 3.3 + s / 3), Place(7.4 + s, y + 3.1 + s / 3, 15.7, y + 0.9 * s), {}};
    ASSERT_EQ(RelAddConnectPoints(p.a->Identity(), 1, p.b->Identity(), 0, nullptr, nullptr, 0), S_OK);
    pairs.push_back(p);
  }
  ASSERT_EQ(EngRecompute(), S_OK);
  for (Pair& p : pairs) {
    const std::vector<double> b = Ends(p.b);
    p.b->SetStartPoint(b[0] + 0.5, b[1] - 0.25);
    // Read back rather than computed from the arguments, since the stored form may return slightly
    // different ends and the comparison after the solve is exact.
    p.moved = Ends(p.b);
  }
  ASSERT_EQ(EngRecompute(), S_OK);
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<double> b = Ends(pairs[i].b), a = Ends(pairs[i].a);
    // Compared without tolerance: the solver must not write to b at all, not even a rounding's
    // worth. The a side closes the gap and is checked within kTight.
    EXPECT_EQ(b, pairs[i].moved);
    EXPECT_NEAR(a[2], b[0], kTight);
    EXPECT_NEAR(a[3], b[1], kTight);
  }
}

TEST_F(solvekit_Document, TemporaryLengthOnAFreeLineWithItsStartFixed) {
  drawcore::Line* line = Free(1, 1, 4, 5);
  line->SetHome(&document->Root());
  TempRelationshipSet temps(Doc());
  ULONG length = 0, start = 0;
  ASSERT_EQ(temps.AddValue(kTempLength, line->Identity(), -1, 5.0 * 2, &length), S_OK);
  ASSERT_EQ(temps.AddFixed(line->Identity(), 0, nullptr, &start), S_OK);
  // Ids are nonzero and distinct, so the 0 the variables start with cannot be taken for an entry.
  EXPECT_NE(length, 0u);
  EXPECT_NE(start, length);
  ASSERT_EQ(EngRecompute(), S_OK);
  // The line runs (3, 4) from its start, a length of 5. Doubled to 10 in the same direction it
  // runs (6, 8), from (1, 1) to (7, 9).
  ExpectEnds(line, {1, 1, 7, 9});
  // Values change in place.
  ASSERT_EQ(temps.SetValue(length, 5.0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Length(line), 5.0, kTight);
  ExpectEnds(line, {1, 1, 4, 5});
  // Never recorded nor dumped.
  EXPECT_TRUE(document->Undo().UndoSteps().empty());
  EXPECT_TRUE(Relationships().empty());
}

TEST_F(solvekit_Document, FixedKeyPointsNeverMove) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(12, 3, 20, 3);
  // Only the end of a is fixed. Its start is free, yet is expected to stay, because moving b's
  // start from (12, 3) to (10, 0) is enough to close the connection.
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{a->Identity(), 1}}}, nullptr), S_OK);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  ExpectEnds(a, {0, 0, 10, 0});
  EXPECT_NEAR(Ends(b)[0], 10, kTight);
  EXPECT_NEAR(Ends(b)[1], 0, kTight);
}

TEST_F(solvekit_Document, EqualDistancesAreAcceptedDifferentOnesFailAndNothingMoves) {
  drawcore::Line* line = Place(0, 0, 3, 4);
  TempRelationshipSet temps(Doc());
  ULONG first = 0, second = 0;
  temps.AddValue(kTempLength, line->Identity(), -1, 6.0, &first);
  // A second length of the same value is redundant but consistent, so the solve succeeds and
  // neither entry counts as failed.
  temps.AddValue(kTempLength, line->Identity(), -1, 6.0, &second);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Length(line), 6.0, kTight);
  LONG status = -1;
  temps.DeleteFailed(&status);
  EXPECT_EQ(status, kFailedNone);

  const std::vector<double> before = Ends(line);
  // The lengths now ask for 6 and 8 at once. Both ids must still be valid here, which holds
  // because DeleteFailed found nothing to delete above.
  temps.SetValue(second, 8.0);
  EXPECT_EQ(EngRecompute(), S_OK);  // a conflict is reported, not an error of the call
  EXPECT_EQ(LastSolve(Doc()).status, SolveStatus::Failed);
  // Exact equality: a failed solve writes nothing back, not even a partial result.
  EXPECT_EQ(Ends(line), before);
  EXPECT_TRUE(temps.Failed(first));
  // Both sides of the conflict are marked, not just the value that was changed last, so
  // DeleteFailed empties the set.
  EXPECT_TRUE(temps.Failed(second));
  temps.DeleteFailed(&status);
  EXPECT_EQ(status, kFailedDeleted);
  EXPECT_EQ(temps.Count(), 0u);
}

TEST_F(solvekit_Document, PermanentConflictIsNamedAndReportedToTheUser) {
  drawcore::Line* line = Place(0, 0, 3, 4);
  IUnknown* five = nullptr;
  ASSERT_EQ(CreateRelationship({RelKind::Length, {{line->Identity(), -1}}, 5.0}, &five), S_OK);
  ASSERT_EQ(CreateRelationship({RelKind::Length, {{line->Identity(), -1}}, 7.0}, nullptr), S_OK);
  TempRelationshipSet temps(Doc());
  ULONG angle = 0;
  // A temporary constraint beside the two conflicting permanent lengths. The outcome names two
  // failures, not three.
  temps.AddValue(kTempAngle, line->Identity(), -1, 0.5, &angle);
  const std::vector<double> before = Ends(line);
  EngRecompute();
  const SolveOutcome outcome = LastSolve(Doc());
  EXPECT_EQ(outcome.status, SolveStatus::Failed);
  EXPECT_EQ(outcome.failed.size(), 2u);
  EXPECT_EQ(Ends(line), before);
  LONG status = -1;
  temps.DeleteFailed(&status);
  // The conflict lies among permanent relationships, which the temporary set does not delete; it
  // asks for a report instead.
  EXPECT_EQ(status, kFailedReport);
  // The line still measures 5, as 3 and 4 give, and yet the length of 5 reads as unsatisfied,
  // because it is part of the conflict.
  EXPECT_EQ(Relationships()[0]["satisfied"], false);
  // CreateRelationship handed out a reference through its last argument, and the caller has to
  // give it back.
  five->Release();
}

TEST_F(solvekit_Document, ZeroLengthLineWithAHorizontalRelationshipGivesAStatusNoNaN) {
  // Both ends coincide, so the line has no direction that could be made horizontal.
  drawcore::Line* line = Place(2, 2, 2, 2);
  ASSERT_EQ(CreateRelationship({RelKind::Horizontal, {{line->Identity(), -1}}}, nullptr), S_OK);
  EXPECT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(SolveDocument(Doc()), S_OK);  // nothing changed since
  // The edits down to EndGroup write the coordinates the line already has. They still count as
  // changes, so the next SolveDocument solves again and returns S_FALSE instead of the S_OK for an
  // unchanged document.
  line->SetEndPoint(2, 2);
  EngNotifyModify(line->Identity(), IID_IVexLineGeometry);
  document->Undo().BeginGroup(0, L"");
  line->SetStartPoint(2, 2);
  document->Undo().EndGroup(false);
  EXPECT_EQ(SolveDocument(Doc()), S_FALSE);
  EXPECT_EQ(LastSolve(Doc()).status, SolveStatus::Degenerate);
  // A division by the zero length would show up here as NaN or infinity in the ends.
  for (double v : Ends(line)) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(solvekit_Document, UndoOfACreationRemovesItAndRedoBringsItBackWithItsMembers) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 5);
  document->Undo().BeginGroup(1, L"connect");
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  document->Undo().EndGroup(false);
  const nlohmann::json made = Relationships();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]["kind"], "connect");
  EXPECT_EQ(made[0]["elements"], (nlohmann::json{a->Id(), b->Id()}));
  // Key points are listed in the order of the elements: 1 belongs to a, 0 to b.
  EXPECT_EQ(made[0]["keyPoints"], (nlohmann::json{1, 0}));
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_TRUE(Relationships().empty());
  ASSERT_EQ(document->Undo().Redo(1), S_OK);
  // The whole dump is compared, so redo must restore the same element ids and key points, not
  // merely a connection.
  EXPECT_EQ(Relationships(), made);
  // And the solver sees it again.
  b->SetStartPoint(11, 1);
  EngRecompute();
  // The start of b was the edited point, so a gives way and its end follows to x = 11. A
  // relationship restored in the dump alone would leave it at 10.
  EXPECT_NEAR(Ends(a)[2], 11, kTight);
}

TEST_F(solvekit_Document, DeletingAnElementTakesItsRelationshipsAndUndoBringsBoth) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 5);
  RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0);
  CreateRelationship({RelKind::Horizontal, {{a->Identity(), -1}}}, nullptr);
  document->Undo().BeginGroup(2, L"delete");
  ASSERT_EQ(EngDeleteObject(b->Identity()), S_OK);
  document->Undo().EndGroup(false);
  // The connection went with b, while the horizontal relationship names a alone and stays.
  ASSERT_EQ(Relationships().size(), 1u);
  EXPECT_EQ(Relationships()[0]["kind"], "horizontal");
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  // One undo step restores the element and its connection together, since both were removed inside
  // the same group.
  EXPECT_EQ(Relationships().size(), 2u);
}

// What relates an element follows the relationships and dimensions as they come and go:
// deleted, undone, redone, an element deleted and brought back, a dimension no longer
// driving or driving again. Each case is a chain a-b-c of its own (b's length driven to 10);
// after its edits a's end moves, and the solve reaches exactly what is still joined to a.
TEST_F(solvekit_Document, TheSolveReachesWhatIsJoinedAfterRelationshipsComeAndGo) {
  struct Chain {
    drawcore::Line* a;
    drawcore::Line* b;
    drawcore::Line* c;
    IUnknown* bc;  // the b-c connection
    drawcore::Dimension* length;
  };
  // Makes each edit one undo step, so Undo(1) and Redo(1) in the cases act on exactly that edit.
  auto inGroup = [&](const std::function<void()>& edit) {
    document->Undo().BeginGroup(1, L"edit");
    edit();
    document->Undo().EndGroup(false);
  };
  struct Case {
    const char* what;
    std::function<void(Chain&)> edit;
    bool cFollows;   // c's start stays on b's end
    bool bKeepsTen;  // b's length is still driven to 10
  };
  // An ASSERT that fails inside one of these lambdas leaves only the lambda; the test body goes on
  // with the rest of the case.
  const Case cases[] = {
      {"nothing changed", [](Chain&) {}, true, true},
      {"b-c connection deleted", [&](Chain& k) { inGroup([&] { ASSERT_EQ(RelDelete(k.bc), S_OK); }); }, false, true},
      {"its deletion undone",
       [&](Chain& k) {
         inGroup([&] { ASSERT_EQ(RelDelete(k.bc), S_OK); });
         ASSERT_EQ(document->Undo().Undo(1), S_OK);
       },
       true, true},
      {"its deletion redone",
       [&](Chain& k) {
         inGroup([&] { ASSERT_EQ(RelDelete(k.bc), S_OK); });
         ASSERT_EQ(document->Undo().Undo(1), S_OK);
         ASSERT_EQ(document->Undo().Redo(1), S_OK);
       },
       false, true},
      {"b deleted and brought back",
       [&](Chain& k) {
         inGroup([&] { ASSERT_EQ(EngDeleteObject(k.b->Identity()), S_OK); });
         ASSERT_EQ(document->Undo().Undo(1), S_OK);
       },
       true, true},
      {"the dimension no longer driving", [&](Chain& k) { inGroup([&] { k.length->SetDriving(VARIANT_FALSE); }); }, true,
       false},
      {"the dimension driving again",
       [&](Chain& k) {
         inGroup([&] { k.length->SetDriving(VARIANT_FALSE); });
         inGroup([&] { k.length->SetDriving(VARIANT_TRUE); });
       },
       true, true},
  };
  // The chains of earlier cases stay in the document. Shifting each new one by 100 keeps it clear
  // of them.
  double y0 = 0.0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Chain k{Place(0, y0, 10, y0), Place(10, y0, 20, y0), Place(20, y0, 30, y0), nullptr, nullptr};
    ASSERT_EQ(RelAddConnectPoints(k.a->Identity(), 1, k.b->Identity(), 0, nullptr, nullptr, 0), S_OK);
    // The returned reference is held in the chain, so the pointer stays valid through deletion and
    // undo until the Release at the end of the case.
    ASSERT_EQ(RelAddConnectPoints(k.b->Identity(), 1, k.c->Identity(), 0, nullptr, &k.bc, 0), S_OK);
    k.length = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, k.b->Identity());
    ASSERT_NE(k.length, nullptr);
    ASSERT_EQ(document->AddMember(document->Root(), k.length), S_OK);
    // The line already measures 10, so driving it there moves nothing before the edit.
    k.length->SetValue(10.0);
    ASSERT_EQ(EngRecompute(), S_OK);
    test.edit(k);
    // Settles the edit first, so that the ends of c recorded next are its resting place and later
    // differences come from moving a.
    EngRecompute();
    const std::vector<double> c = Ends(k.c);
    // This pulls b's start to (10, y0 + 3). With its end left at (20, y0), b would measure the
    // root of 109, about 10.44, so a length driven to 10 forces that end to move and c along with
    // it if still connected.
    k.a->SetEndPoint(10, y0 + 3);
    EngRecompute();
    EXPECT_NEAR(Ends(k.a)[3], y0 + 3, kTight);
    EXPECT_NEAR(Ends(k.b)[0], 10, kTight);
    EXPECT_NEAR(Ends(k.b)[1], y0 + 3, kTight);
    if (test.cFollows) {
      EXPECT_NEAR(Ends(k.c)[0], Ends(k.b)[2], kTight);
      EXPECT_NEAR(Ends(k.c)[1], Ends(k.b)[3], kTight);
    } else {
      // With the connection gone c must not be written at all, hence the exact comparison.
      EXPECT_EQ(Ends(k.c), c);
    }
    // When the dimension no longer drives, the length of b is left unchecked, as nothing
    // prescribes it.
    if (test.bKeepsTen) {
      EXPECT_NEAR(Length(k.b), 10.0, kTight);
    }
    k.bc->Release();
    k.length->Release();
    y0 += 100.0;
  }
}

TEST_F(solvekit_Document, ElementRelationshipQueries) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 5);
  drawcore::Line* c = Place(30, 0, 40, 5);
  RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0);
  CreateRelationship({RelKind::Fix, {{b->Identity(), -1}}}, nullptr);
  LONG related = -1;
  unsigned keyPoint = 0;
  RelHasKeypointRelation(b->Identity(), 1, &keyPoint, &related);
  EXPECT_EQ(related, 1);
  // The argument names the key point to ask about. The end of b is covered only by the fix on the
  // whole line, which does not count as a key point relation.
  keyPoint = 1;
  RelHasKeypointRelation(b->Identity(), 1, &keyPoint, &related);
  EXPECT_EQ(related, 0);
  EXPECT_EQ(keyPoint, 1u);
  LONG count = 0;
  IUnknown** relationships = nullptr;
  LONG *keyPoints = nullptr, *types = nullptr;
  ASSERT_EQ(RelGetElementRelationships(b->Identity(), &count, &relationships, &keyPoints, &types), S_OK);
  ASSERT_EQ(count, 2);
  // This is the key point on b, the element asked about; the connection's other side is key point
  // 1 of a.
  EXPECT_EQ(keyPoints[0], 0);
  EXPECT_EQ(types[0], static_cast<LONG>(RelKind::Connect));
  EXPECT_EQ(types[1], static_cast<LONG>(RelKind::Fix));
  LONG type = 0;
  IVexRelationship* relationship = nullptr;
  ASSERT_EQ(relationships[0]->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(&relationship)), S_OK);
  relationship->GetRelationshipType(&type);
  EXPECT_EQ(type, static_cast<LONG>(RelKind::Connect));
  IUnknown* transformable = nullptr;
  // This interface is refused, so there is no reference to release for it, unlike the
  // IVexRelationship pointer above.
  EXPECT_EQ(relationships[0]->QueryInterface(IID_IVexTransformable, reinterpret_cast<void**>(&transformable)),
            E_NOINTERFACE);
  relationship->Release();
  // The arrays were allocated by the query and are freed with the count it returned, so count must
  // not be overwritten before this call.
  RelFreeRelationshipLists(count, relationships, keyPoints, 0, nullptr, types);

  // The set {b}: its fix lies inside it, the connection reaches a outside it; {c} has nothing.
  document->Selection()->Add(b->Identity());
  LONG external = 0;
  ASSERT_EQ(RelGetSetRelationships(static_cast<IVexSelectSet*>(document->Selection()), &count, nullptr, &types, &external, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(external, 1);
  RelFreeRelationshipLists(count, nullptr, types, 0, nullptr, nullptr);
  // Null lists ask for the count alone, leaving nothing to free.
  RelGetElementRelationships(c->Identity(), &count, nullptr, nullptr, nullptr);
  EXPECT_EQ(count, 0);

  // Removes the connection too, although a shares it, so the document ends up with no
  // relationships.
  ASSERT_EQ(RelRemoveRelationships(b->Identity()), S_OK);
  EXPECT_TRUE(Relationships().empty());
}

TEST_F(solvekit_Document, TransformedElementIsHeldWhileItsRelationsFollow) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 0);
  RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0);
  EngRecompute();
  const tagGMatrix2d move = NumMatrix2dTranslation(NumVector2dMake(0, 3));
  // The call runs the solve itself: the ends are checked without an EngRecompute in between.
  ASSERT_EQ(RelTransformElement(a->Identity(), &move), S_OK);
  ExpectEnds(a, {0, 3, 10, 3});
  EXPECT_NEAR(Ends(b)[0], 10, kTight);
  EXPECT_NEAR(Ends(b)[1], 3, kTight);
  // The far end of b is not related to anything and stays at (20, 0), so b is stretched and turned
  // rather than moved along.
  EXPECT_NEAR(Ends(b)[2], 20, kTight);
  EXPECT_NEAR(Ends(b)[3], 0, kTight);
}

TEST_F(solvekit_Document, DrivingDimensionsDriveTheirElement) {
  drawcore::Line* line = Place(0, 0, 3, 4);
  drawcore::Dimension* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
  ASSERT_NE(dimension, nullptr);
  ASSERT_EQ(document->AddMember(document->Root(), dimension), S_OK);
  dimension->SetValue(10.0);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_NEAR(Length(line), 10.0, kTight);
  // 3 / 4 = 0.75. Only the ratio is checked, which holds whichever way the line is drawn.
  EXPECT_NEAR(Ends(line)[2] / Ends(line)[3], 0.75, kTight);  // the direction stays
  dimension->Release();
}

TEST_F(solvekit_Document, CopiesOfElementsTakeTheRelationshipsAmongThem) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 5);
  drawcore::Line* c = Place(20, 5, 30, 5);
  RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0);
  RelAddConnectPoints(b->Identity(), 1, c->Identity(), 0, nullptr, nullptr, 0);
  IUnknown* copier = nullptr;
  // The 1 is CLSCTX_INPROC_SERVER. The copier is a reference of the test's own and is released
  // after the duplication.
  ASSERT_EQ(CoCreateInstance(CLSID_VexObjectCopier, nullptr, 1, IID_IUnknown, reinterpret_cast<void**>(&copier)), S_OK);
  document->Selection()->Add(a->Identity());
  document->Selection()->Add(b->Identity());
  IEnumUnknown* items = nullptr;
  document->Selection()->Enumerate(&items);
  ASSERT_EQ(EngDuplicateObjects(items, copier, 0), S_OK);
  items->Release();
  copier->Release();
  const nlohmann::json list = Relationships();
  ASSERT_EQ(list.size(), 3u);  // the copy of a-b only: b-c reaches outside the copies
  EXPECT_EQ(list[2]["kind"], "connect");
  // The two original connections come first, so index 2 is the new one. Ids other than those of a
  // and b show that it joins the copies, not the originals.
  EXPECT_NE(list[2]["elements"][0], a->Id());
  EXPECT_NE(list[2]["elements"][1], b->Id());
}

}  // namespace
}  // namespace solvekit::testing

namespace solvekit::testing {
namespace {

TEST_F(solvekit_Document, TheSolverMovesACommandsPointThroughTheElement) {
  drawcore::Line* placed = Place(20, 0, 20, 10);
  drawcore::Line* moving = Free(0, 0, 5, 5);
  MovingPoint command;
  ASSERT_EQ(moving->SetKeyPointCallback(&command), S_OK);
  TempRelationshipSet temps(Doc());
  ULONG fixed = 0, sensed = 0;
  // With the placed line held whole, the connection can be met only by moving the other line's end
  // to (20, 10), which the callback then receives.
  ASSERT_EQ(temps.AddFixed(placed->Identity(), -1, nullptr, &fixed), S_OK);
  ASSERT_EQ(temps.AddSpecs(kTempHolder, {{RelKind::Connect, {{moving->Identity(), 1}, {placed->Identity(), 1}}}}, &sensed),
            S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  // The solver may report the point more than once, so only a lower bound is checked and the last
  // position counts.
  EXPECT_GE(command.moves, 1);
  EXPECT_NEAR(command.at.x, 20, kTight);
  EXPECT_NEAR(command.at.y, 10, kTight);
  ExpectEnds(placed, {20, 0, 20, 10});
  // The command lives on this test's stack, so its pointer is taken back before it goes out of
  // scope.
  moving->SetKeyPointCallback(nullptr);
}

// Chained rectangles whose corners start off their places, solved whole and then dragged by
// one corner: every coordinate of the drawing afterwards, in drawing order.
std::vector<double> SolvedChainDraggedByACorner(DocumentFixture& fixture) {
  std::vector<drawcore::Line*> firsts, all;
  unsigned seed = 7;
  // A private generator with a fixed seed, so each call of the function draws the same offsets.
  // The unsigned product wraps, and results run from -0.5 to 0.499. From seed 7 the first state is
  // 3429651764; shifted and reduced it gives 77, hence an offset of -0.423.
  const auto jitter = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 1000) / 1000.0 - 0.5;
  };
  for (int i = 0; i < 12; ++i) {
    const double x = 15.0 * i;
    double corners[4][2] = {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}};
    for (auto& c : corners) c[0] += jitter(), c[1] += jitter();
    drawcore::Line* l[4];
    for (int k = 0; k < 4; ++k)
      all.push_back(l[k] = fixture.Place(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]));
    // Side k ends where side k + 1 starts; the remainder joins side 3 back to side 0 and closes
    // the rectangle.
    for (int k = 0; k < 4; ++k) RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0);
    // Sides 0 and 2 are horizontal, 1 and 3 vertical. With the lengths 10 and 5 below this sets
    // the size of the rectangle.
    for (int k = 0; k < 4; ++k) CreateRelationship({k % 2 ? RelKind::Vertical : RelKind::Horizontal, {{l[k]->Identity(), -1}}}, nullptr);
    CreateRelationship({RelKind::Length, {{l[0]->Identity(), -1}}, 10.0}, nullptr);
    CreateRelationship({RelKind::Length, {{l[1]->Identity(), -1}}, 5.0}, nullptr);
    // The first rectangle has no predecessor. Later ones are tied to the one before: first corners
    // level and 15 apart.
    if (!firsts.empty()) {
      CreateRelationship({RelKind::HorizontalPoints, {{firsts.back()->Identity(), 0}, {l[0]->Identity(), 0}}}, nullptr);
      CreateRelationship({RelKind::Length, {{firsts.back()->Identity(), 0}, {l[0]->Identity(), 0}}, 15.0}, nullptr);
    }
    firsts.push_back(l[0]);
  }
  EXPECT_EQ(EngRecompute(), S_OK);
  // The seventh of twelve, so the drag pulls on neighbours to both sides.
  drawcore::Line* dragged = firsts[6];
  TempRelationshipSet holds(fixture.Doc());
  ULONG held = 0;
  // Holds the dragged corner, so each solve moves the rest of the chain to it instead of pulling
  // it back.
  holds.AddFixed(dragged->Identity(), 0, nullptr, &held);
  double x = 0, y = 0;
  dragged->GetStartPoint(&x, &y);
  for (int step = 0; step < 8; ++step) {
    // Even steps go 0.5 forward and odd ones 0.3 back, while y rises by 0.2 each time. After eight
    // steps the corner is 0.8 further in x and 1.6 in y.
    x += step % 2 ? -0.3 : 0.5, y += 0.2;
    dragged->SetKeyPoint(0, x, y, 0.0);
    EXPECT_EQ(EngRecompute(), S_OK);
  }
  holds.Clear();
  std::vector<double> values;
  for (drawcore::Line* line : all)
    for (double v : DocumentFixture::Ends(line)) values.push_back(v);
  // Twelve rectangles of four lines with four coordinates give 192 values.
  return values;
}

// The sketch of a solve is built in an order that does not depend on where the elements
// happen to lie in memory: the same drawing and drag solve to the same bits again.
TEST_F(solvekit_Document, TheSameDragOnACopyOfTheDrawingSolvesToTheSameBits) {
  const std::vector<double> first = SolvedChainDraggedByACorner(*this);
  document = drawcore::Application::Get().NewDocument(L"Draft2");
  // Kept until the test ends; freed earlier, the blocks could be handed to the elements of the
  // second drawing.
  std::vector<std::unique_ptr<int>> elsewhere;  // the copy's elements land at other addresses
  for (int i = 0; i < 100; ++i) elsewhere.push_back(std::make_unique<int>(i));
  const std::vector<double> again = SolvedChainDraggedByACorner(*this);
  ASSERT_EQ(again.size(), first.size());
  // Bytes are compared because == would take 0.0 and -0.0 for the same value. The size check above
  // keeps the indexing of the second vector in range.
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(std::memcmp(&first[i], &again[i], sizeof(double)), 0) << "coordinate " << i << ": " << first[i] << " and " << again[i];
}

}  // namespace
}  // namespace solvekit::testing
