// What moves when a new element starts on an existing one: the relationships that sensing
// finds at the start point are met by the new element alone, which starts where the click
// fixed it, and the existing element keeps every coordinate exactly.
#include <cmath>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/circle.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

using solvekit_Policy = DocumentFixture;

drawcore::Element* PlaceElement(drawcore::Document* document, drawcore::Element* element) {
  EXPECT_EQ(document->AddMember(document->Root(), element), S_OK);
  element->Release();
  return element;
}

drawcore::Element* PlaceArc(drawcore::Document* document) {
  G2dArc arc{};
  const tagGPosition2d centre{0, 0}, start{5, 0}, end{3, 4};
  int status = 0;
  G2dArcFromCenterStartEnd(&centre, &start, &end, &arc, &status);
  return PlaceElement(document, drawcore::Arc::Create(arc));
}

drawcore::Element* PlaceCircle(drawcore::Document* document) {
  G2dEllipse circle{};
  const tagGPosition2d centre{0, 0};
  int status = 0;
  G2dEllipseFromCenterAxes(&centre, 10, 10, 0, &circle, &status);
  return PlaceElement(document, drawcore::Circle::Create(circle));
}

nlohmann::json Geometry(drawcore::Element* element) {
  nlohmann::json entry;
  element->WriteDump(entry);
  return entry["geometry"];
}

enum class Existing { Line, Arc, Circle };

struct Case {
  const char* name;
  Existing existing;
  tagGPosition2d click;  // where sensing put the start: on the existing element
  LONG keyPoint;         // the existing element's key point there, -1 for a point on it
  std::vector<RelKind> sensed;
};

TEST_F(solvekit_Policy, ANewLineMeetsWhatWasSensedAtItsStartAndNothingPlacedMoves) {
  const Case cases[] = {
      {"connect to a line's end", Existing::Line, {10, 0}, 1, {RelKind::Connect}},
      {"connect and perpendicular", Existing::Line, {10, 0}, 1, {RelKind::Connect, RelKind::Perpendicular}},
      {"connect and collinear", Existing::Line, {10, 0}, 1, {RelKind::Connect, RelKind::Collinear}},
      {"point on a line", Existing::Line, {4, 0}, -1, {RelKind::PointOn}},
      {"connect to an arc's end", Existing::Arc, {3, 4}, 2, {RelKind::Connect}},
      {"connect and tangent to an arc", Existing::Arc, {3, 4}, 2, {RelKind::Connect, RelKind::Tangent}},
      {"point on an arc", Existing::Arc, {4, 3}, -1, {RelKind::PointOn}},
      {"point on a circle", Existing::Circle, {-3, 4}, -1, {RelKind::PointOn}},
      {"point on and tangent to a circle", Existing::Circle, {-3, 4}, -1, {RelKind::PointOn, RelKind::Tangent}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    drawcore::Element* existing = c.existing == Existing::Line  ? Place(0, 0, 10, 0)
                                  : c.existing == Existing::Arc ? PlaceArc(document)
                                                                : PlaceCircle(document);
    ASSERT_EQ(EngRecompute(), S_OK);
    const nlohmann::json before = Geometry(existing);
    // The line being placed, its end where the pointer is, off every sensed direction.
    drawcore::Line* line = Free(c.click.x, c.click.y, c.click.x + 2.3, c.click.y + 7.1);
    line->SetHome(&document->Root());
    TempRelationshipSet temps(Doc());
    ULONG id = 0;
    ASSERT_EQ(temps.AddFixed(line->Identity(), 0, nullptr, &id), S_OK);
    std::vector<RelationshipSpec> specs;
    for (RelKind kind : c.sensed) {
      if (kind == RelKind::Connect)
        specs.push_back({kind, {{line->Identity(), 0}, {existing->Identity(), c.keyPoint}}});
      else if (kind == RelKind::PointOn)
        specs.push_back({kind, {{line->Identity(), 0}, {existing->Identity(), -1}}});
      else
        specs.push_back({kind, {{line->Identity(), -1}, {existing->Identity(), -1}}});
    }
    ASSERT_EQ(temps.AddSpecs(kTempHolder, specs, &id), S_OK);
    EXPECT_EQ(EngRecompute(), S_OK);
    EXPECT_FALSE(temps.Failed(id));
    EXPECT_EQ(Geometry(existing), before) << "the placed element keeps every coordinate";
    const std::vector<double> ends = Ends(line);
    EXPECT_EQ(ends[0], c.click.x) << "the new line starts at the click";
    EXPECT_EQ(ends[1], c.click.y);
    EXPECT_GT(Length(line), 1.0) << "its end met the relationships";
  }
}

// A typed length that the line's relationships cannot take: the conflict is reported
// and neither the line nor what it is joined to moves.
TEST_F(solvekit_Policy, AConflictIsReportedAndNothingMoves) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 10, 6);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{a->Identity(), -1}}}, nullptr), S_OK);
  ASSERT_EQ(CreateRelationship({RelKind::Fix, {{b->Identity(), 1}}}, nullptr), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> beforeA = Ends(a), beforeB = Ends(b);
  TempRelationshipSet temps(Doc());
  ULONG length = 0;
  ASSERT_EQ(temps.AddValue(kTempLength, b->Identity(), -1, 9.0, &length), S_OK);
  EngRecompute();
  EXPECT_EQ(LastSolve(Doc()).status, SolveStatus::Failed);
  EXPECT_TRUE(temps.Failed(length));
  EXPECT_EQ(Ends(a), beforeA);
  EXPECT_EQ(Ends(b), beforeB);
}

// A typed length on one of two connected lines: that line moves its free end; the other
// line does not move, its connection already met.
TEST_F(solvekit_Policy, ATypedLengthMovesTheEditedLineAndLeavesItsNeighbourStill) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 10, 6);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> beforeA = Ends(a);
  TempRelationshipSet temps(Doc());
  ULONG length = 0;
  ASSERT_EQ(temps.AddValue(kTempLength, b->Identity(), -1, 9.0, &length), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(Ends(a), beforeA);
  EXPECT_NEAR(Length(b), 9.0, 1e-9);
  EXPECT_NEAR(Ends(b)[0], 10.0, 1e-12) << "the connected end stays";
  EXPECT_NEAR(Ends(b)[1], 0.0, 1e-12);
  EXPECT_NEAR(Ends(b)[2], 10.0, 1e-9) << "the free end keeps the direction";
}

}  // namespace
}  // namespace solvekit::testing
