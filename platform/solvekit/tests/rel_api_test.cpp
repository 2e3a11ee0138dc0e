// The relationship calls commands make: the type-code table, the participants and the
// satisfied flag of a relationship, the lists around a select set, and the builders.
#include <cmath>

#include "drawcore/elements/circle.h"
#include "drawcore/select_set.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

using solvekit_RelApi = DocumentFixture;

// Builds relationships between lines and circles in a fixture document and reads them back in two
// ways: through the relationship object itself and through the list calls. The helpers query
// IVexRelationship for the type code, the satisfied flag and the participants, and release what
// they acquire, so a test only releases the references its builders gave it. One group of tests
// needs a shared starting state, two selected lines with a third tied to them, and compares how
// the set's relationships are split. The others place their own geometry, then check refusals,
// flags read before a solve, or positions after EngRecompute.
LONG TypeOf(IUnknown* relationship) {
  IVexRelationship* r = nullptr;
  if (FAILED(relationship->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(&r)))) return -1;
  LONG type = -1;
  r->GetRelationshipType(&type);
  r->Release();
  return type;
}

// The argument must answer IVexRelationship, since the query's result is used unchecked, where
// TypeOf would return -1. Starting from -1 keeps a flag that was never written apart from both 0
// and 1.
LONG SatisfiedOf(IUnknown* relationship) {
  IVexRelationship* r = nullptr;
  relationship->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(&r));
  LONG satisfied = -1;
  r->IsSatisfied(&satisfied);
  r->Release();
  return satisfied;
}

// The pointers returned are borrowed: the reference that comes with each participant is released
// as soon as the pointer is stored. They serve for comparing identities while the document still
// holds the elements. The order of the enumeration is kept, so a test can check which participant
// comes first.
std::vector<std::pair<IUnknown*, LONG>> Participants(IUnknown* relationship) {
  IVexRelationship* r = nullptr;
  relationship->QueryInterface(IID_IVexRelationship, reinterpret_cast<void**>(&r));
  IEnumVexParticipants* participants = nullptr;
  r->EnumParticipants(&participants);
  r->Release();
  std::vector<std::pair<IUnknown*, LONG>> list;
  tagVexRELPARTICIPANT p{};
  // One participant is asked for at a time, which lets the fetched count be null. Next stops
  // returning S_OK at the end of the list, and that ends the loop.
  while (participants->Next(1, &p, nullptr) == S_OK) {
    list.emplace_back(p.element, p.keyPoint);
    p.element->Release();
  }
  participants->Release();
  return list;
}

TEST_F(solvekit_RelApi, EveryKindReportsItsTypeCodeFromOneTable) {
  // The lines meet at (10, 0), a level and b upright, so all the cases but parallel already hold
  // as placed. No solve is run here; only the reported type matters.
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 10, 10);
  struct Case {
    const char* what;
    // Creation is wrapped in a function so that each relationship is made inside the loop, after
    // the previous one was deleted. Called directly in the table, they would all exist at once and
    // the last entry of a's list would not belong to the case at hand.
    std::function<HRESULT(IUnknown**)> make;
    LONG type;
  } cases[] = {
      {"horizontal line", [&](IUnknown** r) { return RelAddHorizontal(a->Identity(), nullptr, r, 0); }, 0},
      {"vertical line", [&](IUnknown** r) { return RelAddVertical(b->Identity(), nullptr, r, 0); }, 1},
      {"connect", [&](IUnknown** r) { return RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, r, 0); }, 2},
      {"key point on an element",
       [&](IUnknown** r) { return CreateRelationship({RelKind::PointOn, {{b->Identity(), 0}, {a->Identity(), -1}}}, r); }, 3},
      {"fix", [&](IUnknown** r) { return CreateRelationship({RelKind::Fix, {{a->Identity(), -1}}}, r); }, 16},
      {"horizontal key points",
       [&](IUnknown** r) { return RelAddHorizontalPoints(a->Identity(), 0, b->Identity(), 0, nullptr, r, 0); }, 19},
      {"vertical key points",
       [&](IUnknown** r) { return RelAddVerticalPoints(a->Identity(), 1, b->Identity(), 1, nullptr, r, 0); }, 20},
      {"horizontal given two key points",
       [&](IUnknown** r) { return CreateRelationship({RelKind::Horizontal, {{a->Identity(), 0}, {b->Identity(), 0}}}, r); },
       19},
      {"parallel", [&](IUnknown** r) { return RelAddParallel(a->Identity(), b->Identity(), nullptr, r, 0); },
       static_cast<LONG>(RelKind::Parallel)},
  };
  for (const Case& c : cases) {
    IUnknown* made = nullptr;
    ASSERT_EQ(c.make(&made), S_OK) << c.what;
    EXPECT_EQ(TypeOf(made), c.type) << c.what;
    LONG count = 0;
    LONG *keyPoints = nullptr, *types = nullptr;
    RelGetElementRelationships(a->Identity(), &count, nullptr, &keyPoints, &types);
    // Type 1, the vertical line, is made on b alone, so a's list has no entry for it. In the other
    // cases a takes part, and the newest relationship is expected last, at count - 1.
    if (TypeOf(made) != 1) {
      EXPECT_EQ(types[count - 1], c.type) << c.what;
    }
    RelFreeRelationshipLists(count, nullptr, keyPoints, 0, nullptr, types);
    // Deleting the relationship and giving up the caller's reference are separate steps; both are
    // needed before the next case starts.
    RelDelete(made);
    made->Release();
  }
}

TEST_F(solvekit_RelApi, ParticipantsComeAsElementAndKeyPointWithTheSatisfiedFlag) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 20, 5);
  IUnknown* connect = nullptr;
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, &connect, 0), S_OK);
  const std::vector<std::pair<IUnknown*, LONG>> expected = {{a->Identity(), 1}, {b->Identity(), 0}};
  EXPECT_EQ(Participants(connect), expected);
  // No solve has run yet: a's end and b's start were both placed at (10, 0), so the connection
  // holds from the outset.
  EXPECT_EQ(SatisfiedOf(connect), 1);

  // Two conflicting lengths: the solve leaves one unsatisfied.
  IUnknown *five = nullptr, *seven = nullptr;
  ASSERT_EQ(CreateRelationship({RelKind::Length, {{b->Identity(), -1}}, 5.0}, &five), S_OK);
  ASSERT_EQ(CreateRelationship({RelKind::Length, {{b->Identity(), -1}}, 7.0}, &seven), S_OK);
  // The result is not asserted, because b cannot be 5 and 7 long at once. The flags read next are
  // what the test judges.
  EngRecompute();
  EXPECT_EQ(SatisfiedOf(five) + SatisfiedOf(seven), 0) << "a failed component names both";
  for (IUnknown* r : {connect, five, seven}) r->Release();
}

// a-b connected, b-c connected, a horizontal, a's start fixed at its place: the set {a, b}.
class solvekit_RelApiSet : public DocumentFixture {
 public:
  // The base set-up comes first because Place and the selection need its document. The lines are
  // placed so that all four relationships hold without a solve: ends meet at (10, 0) and (20, 5),
  // a is level and its start is at (0, 0).
  void SetUp() override {
    DocumentFixture::SetUp();
    a = Place(0, 0, 10, 0);
    b = Place(10, 0, 20, 5);
    c = Place(20, 5, 30, 5);
    RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, &ab, 0);
    RelAddConnectPoints(b->Identity(), 1, c->Identity(), 0, nullptr, &bc, 0);
    RelAddHorizontal(a->Identity(), nullptr, &level, 0);
    CreateRelationship({RelKind::Fix, {{a->Identity(), 0}}, 1.0, {0, 0}}, &pinned);
    document->Selection()->Add(a->Identity());
    document->Selection()->Add(b->Identity());
  }
  void TearDown() override {
    // The references taken in SetUp are given up before the base fixture's own tear-down.
    for (IUnknown* r : {ab, bc, level, pinned}) r->Release();
    DocumentFixture::TearDown();
  }
  IUnknown* Set() { return static_cast<IVexSelectSet*>(document->Selection()); }

  drawcore::Line *a, *b, *c;
  IUnknown *ab = nullptr, *bc = nullptr, *level = nullptr, *pinned = nullptr;
};

// The objects' identities, in order.
std::vector<IUnknown*> Identities(IUnknown* const* objects, LONG count) {
  std::vector<IUnknown*> list;
  // Each object is reduced to its identity pointer first, so two different interface pointers to
  // one object compare equal.
  for (LONG i = 0; i < count; ++i) list.push_back(drawcore::Element::From(objects[i])->Identity());
  // Sorting by pointer value makes the comparison independent of the order in which the list call
  // returns its entries, while a missing or doubled entry still shows.
  std::sort(list.begin(), list.end());
  return list;
}

TEST_F(solvekit_RelApiSet, ListsSplitTheSetsRelationshipsFromItsTies) {
  using Lister = HRESULT (*)(IUnknown*, LONG*, IUnknown***, LONG**, LONG*, IUnknown***, LONG**);
  struct Case {
    const char* what;
    Lister list;
    // The four relationships are split without overlap. For the standing set, only bc reaches
    // outside, to c, giving 3 and 1. For the moving set, pinned changes sides because it holds a's
    // start to a place, giving 2 and 2.
    std::vector<IUnknown*> inside;
    std::vector<IUnknown*> ties;
  } cases[] = {
      {"the set as it stands", RelGetSetRelationships, {ab, level, pinned}, {bc}},
      {"the set about to move: the pinned point ties it too", RelGetMovedSetRelationships, {ab, level}, {pinned, bc}},
  };
  for (const Case& k : cases) {
    LONG count = 0, relatedCount = 0;
    IUnknown **relationships = nullptr, **related = nullptr;
    LONG *types = nullptr, *extra = nullptr;
    ASSERT_EQ(k.list(Set(), &count, &relationships, &types, &relatedCount, &related, &extra), S_OK) << k.what;
    EXPECT_EQ(Identities(relationships, count), Identities(k.inside.data(), static_cast<LONG>(k.inside.size()))) << k.what;
    EXPECT_EQ(Identities(related, relatedCount), Identities(k.ties.data(), static_cast<LONG>(k.ties.size()))) << k.what;
    // The type array runs parallel to the relationship array: entry i of one describes entry i of
    // the other. The same is checked for the ties below.
    for (LONG i = 0; i < count; ++i) EXPECT_EQ(types[i], TypeOf(relationships[i])) << k.what;
    for (LONG i = 0; i < relatedCount; ++i) EXPECT_EQ(extra[i], TypeOf(related[i])) << k.what;
    RelFreeRelationshipLists(count, relationships, types, relatedCount, related, extra);
  }
}

TEST_F(solvekit_RelApiSet, TheSelectToolsCallReadsExternalAsRelatedCount) {
  LONG count = 0, external = 0;
  LONG* types = nullptr;
  // Null is passed for the arrays the caller does not want; both counts are still written. The 3
  // are ab, level and pinned, and the 1 is bc.
  ASSERT_EQ(RelGetSetRelationships(Set(), &count, nullptr, &types, &external, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(external, 1);
  RelFreeRelationshipLists(count, nullptr, types, 0, nullptr, nullptr);
  // With c selected too, bc has both its lines in the set and moves from the external count to the
  // inner one: 3 + 1 becomes 4 + 0. The first type array was freed before the pointer is reused.
  document->Selection()->Add(c->Identity());
  ASSERT_EQ(RelGetSetRelationships(Set(), &count, nullptr, &types, &external, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(external, 0);
  RelFreeRelationshipLists(count, nullptr, types, 0, nullptr, nullptr);
}

TEST_F(solvekit_RelApi, BuildersMakeRelationshipsTheSolverHolds) {
  drawcore::Line* level = Place(0, 0, 10, 1);
  drawcore::Line* upright = Place(20, 0, 21, 10);
  drawcore::Line* follower = Place(30, 0, 40, 3);
  drawcore::Line* points = Place(50, 2, 60, 7);
  ASSERT_EQ(RelAddHorizontal(level->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddVertical(upright->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddParallel(level->Identity(), follower->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddVerticalPoints(points->Identity(), 0, upright->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddHorizontalPoints(points->Identity(), 1, upright->Identity(), 1, nullptr, nullptr, 0), S_OK);
  // The notice goes out before the geometry is written. The end is set to (10, 1), where it
  // already is, so the shape is unchanged and everything that moves afterwards is the solve's
  // doing.
  EngNotifyModify(level->Identity(), IID_IVexLineGeometry);
  level->SetEndPoint(10, 1);  // the solve runs over what changed
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> l = Ends(level), u = Ends(upright), f = Ends(follower), p = Ends(points);
  EXPECT_NEAR(l[1], l[3], 1e-9);
  EXPECT_NEAR(u[0], u[2], 1e-9);
  // This is the cross product of the two directions, zero when they are parallel. As placed it is
  // 3 * 10 - 10 * 1 = 20.
  EXPECT_NEAR((f[3] - f[1]) * (l[2] - l[0]) - (f[2] - f[0]) * (l[3] - l[1]), 0, 1e-9);
  EXPECT_NEAR(p[0], u[0], 1e-9);
  EXPECT_NEAR(p[3], u[3], 1e-9);
  for (const auto& r : Relationships()) EXPECT_EQ(r["satisfied"], true) << r.dump();
}

TEST_F(solvekit_RelApi, ABuilderThatCannotMakeItsRelationshipRefusesAndMakesNothing) {
  drawcore::Line* line = Place(0, 0, 10, 0);
  drawcore::Circle* circle = drawcore::Circle::Create({{0, 0}, {1, 0}, {0, 1}});
  ASSERT_EQ(document->AddMember(document->Root(), circle), S_OK);
  circle->Release();
  // The pointer starts as a non-null value that must not be dereferenced, so finding null at the
  // end proves that a refusing builder clears its output.
  IUnknown* made = reinterpret_cast<IUnknown*>(1);
  struct Case {
    const char* what;
    HRESULT hr;
  } cases[] = {
      {"horizontal circle", RelAddHorizontal(circle->Identity(), nullptr, &made, 0)},
      {"vertical circle", RelAddVertical(circle->Identity(), nullptr, &made, 0)},
      {"parallel to a circle", RelAddParallel(line->Identity(), circle->Identity(), nullptr, &made, 0)},
      {"key point the circle lacks", RelAddHorizontalPoints(line->Identity(), 0, circle->Identity(), 7, nullptr, &made, 0)},
      {"vertical key point the line lacks", RelAddVerticalPoints(line->Identity(), 9, circle->Identity(), 0, nullptr, &made, 0)},
      {"mirror of a line as a circle", RelAddSymmetric(line->Identity(), line->Identity(), circle->Identity(), nullptr, &made, 0)},
      {"mirror about a circle", RelAddSymmetric(circle->Identity(), line->Identity(), line->Identity(), nullptr, &made, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hr, kRelCannotAdd) << c.what;
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(Relationships().empty());
  EXPECT_EQ(RelAddHorizontal(nullptr, nullptr, nullptr, 0), E_POINTER);
}

TEST_F(solvekit_RelApi, SymmetricRelationshipMirrorsTheImageAndSaysWhetherItCanHold) {
  drawcore::Line* axis = Place(0, 0, 10, 10);  // the diagonal: (x, y) mirrors to (y, x)
  drawcore::Line* source = Place(1, 0, 4, 2);
  drawcore::Line* image = Place(5, 5, 6, 9);
  // With the axis and the source held, the image is the only line left to move, which makes the
  // expected result unique.
  for (drawcore::Line* held : {axis, source}) ASSERT_EQ(CreateRelationship({RelKind::Fix, {{held->Identity(), -1}}}, nullptr), S_OK);
  IUnknown* symmetric = nullptr;
  ASSERT_EQ(RelAddSymmetric(axis->Identity(), source->Identity(), image->Identity(), nullptr, &symmetric, 0), S_OK);
  EXPECT_EQ(TypeOf(symmetric), static_cast<LONG>(RelKind::Symmetric));
  // Read before the solve, while the image is still at (5, 5) to (6, 9): the flag says that the
  // mirror can hold, not that it does yet.
  EXPECT_EQ(SatisfiedOf(symmetric), 1);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> i = Ends(image);
  // Swapping the coordinates of the source's ends, (1, 0) and (4, 2), gives (0, 1) and (2, 4).
  const std::vector<double> want = {0, 1, 2, 4};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(i[k], want[k], 1e-7) << k;
  EXPECT_EQ(Ends(source), (std::vector<double>{1, 0, 4, 2}));
  symmetric->Release();

  // An image fixed where it is cannot be brought there.
  drawcore::Line* fixed = Place(5, 5, 6, 9);
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{fixed->Identity(), -1}}}, nullptr), S_OK);
  ASSERT_EQ(RelAddSymmetric(axis->Identity(), source->Identity(), fixed->Identity(), nullptr, &symmetric, 0), S_OK);
  EXPECT_EQ(SatisfiedOf(symmetric), 0);
  symmetric->Release();

  // A point on the axis is its own image: a circle centred there mirrors to itself.
  drawcore::Circle* round = drawcore::Circle::Create({{3, 3}, {1, 0}, {0, 1}});
  drawcore::Circle* roundImage = drawcore::Circle::Create({{3, 3}, {2, 0}, {0, 2}});
  for (drawcore::Circle* c : {round, roundImage}) {
    ASSERT_EQ(document->AddMember(document->Root(), c), S_OK);
    c->Release();
  }
  // The radii differ, 1 and 2, and no solve follows; the test asks only whether the relationship
  // can hold.
  ASSERT_EQ(RelAddSymmetric(axis->Identity(), round->Identity(), roundImage->Identity(), nullptr, &symmetric, 0), S_OK);
  EXPECT_EQ(SatisfiedOf(symmetric), 1);
  symmetric->Release();
}

}  // namespace
}  // namespace solvekit::testing
