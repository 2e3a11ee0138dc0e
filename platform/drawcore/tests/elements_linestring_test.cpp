/*
 * Line strings are checked from creation to drop: their vertices as key points and named
 * parameters, their dump and picture, moves and copies, and the planar records they hand out. The
 * fixture places a string in the document and returns a borrowed pointer. Tests of undo clear the
 * history first and wrap the change in one group, so a single undo takes back exactly that change.
 * Planar records received from a string belong to the caller and are freed with the planar
 * library's own functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "planar/memory.h"
#include "planar/polylines.h"

namespace drawcore::testing {
namespace {

class ElementsLineString : public CoreFixture {
 protected:
  // The document takes its own reference in AddMember, so the creator's is released and the
  // returned pointer stays valid while the string remains in the document.
  LineString* PlaceString(std::vector<tagGPosition2d> vertices, bool closed) {
    LineString* string = LineString::Create(vertices, closed);
    EXPECT_NE(string, nullptr);
    EXPECT_EQ(document->AddMember(document->Root(), string), S_OK);
    string->Release();
    return string;
  }
  // The selected lines' ends in select-set order: x0 y0 x1 y1 each.
  std::vector<std::vector<double>> SelectedLineEnds() {
    std::vector<std::vector<double>> ends;
    for (IUnknown* object : document->Selection()->Items()) {
      // The cast relies on the selection holding lines, as it should right after a drop; the kind
      // name is checked beside it.
      auto* line = static_cast<Line*>(Element::From(object));
      EXPECT_STREQ(line->KindName(), "line");
      ends.push_back({line->Start().x, line->Start().y, line->End().x, line->End().y});
    }
    return ends;
  }
};

TEST_F(ElementsLineString, NeedsTwoFiniteVertices) {
  // One vertex makes no segment, and a NaN in any vertex spoils the whole string. Create answers
  // both with null, so there is nothing to release.
  EXPECT_EQ(LineString::Create({{0, 0}}, false), nullptr);
  EXPECT_EQ(LineString::Create({{0, 0}, {NAN, 1}}, false), nullptr);
}

TEST_F(ElementsLineString, ItsVerticesAreItsKeyPointsAndMoveOneAtATimeUndoably) {
  LineString* string = PlaceString({{0, 0}, {10, 0}, {10, 5}}, false);
  LONG count = 0;
  ASSERT_EQ(string->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  double x = 0, y = 0;
  // Outputs the caller does not need may be null.
  ASSERT_EQ(string->GetKeyPoint(2, &x, &y, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(string->GetKeyPoint(3, &x, &y, nullptr, nullptr, nullptr), E_INVALIDARG);

  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  EXPECT_EQ(string->SetKeyPoint(1, 12, -3, 0), S_OK);
  // Vertices count from 0, so 3 and -1 lie just outside the range. Both refusals happen inside the
  // open undo group, and the undo must still restore vertex 1 to (10, 0).
  EXPECT_EQ(string->SetKeyPoint(3, 1, 1, 0), E_INVALIDARG) << "no fourth vertex: nothing moves";
  EXPECT_EQ(string->SetKeyPoint(-1, 1, 1, 0), E_INVALIDARG);
  Undo().EndGroup(false);
  EXPECT_EQ(string->Vertices()[1].x, 12);
  EXPECT_EQ(string->Vertices()[1].y, -3);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(string->Vertices()[1].x, 10);
  EXPECT_EQ(string->Vertices()[1].y, 0);
}

// Each number is named for its vertex without making the whole list of names.
TEST_F(ElementsLineString, ItsParametersAreNamedForTheirVertices) {
  LineString* string = PlaceString({{0, 0}, {1, 2}, {3, 2}}, false);
  const std::vector<std::string> names{"x1", "y1", "x2", "y2", "x3", "y3"};
  // Names count vertices from 1 and alternate x and y: index 4 is vertex 4 / 2 + 1 = 3 and even,
  // so "x3". An index past the last gives an empty string.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(string->ParameterName(i), names[i]);
  EXPECT_EQ(string->ParameterName(names.size()), "");
}

TEST_F(ElementsLineString, TheDumpAndThePictureShowItsVerticesAndClosure) {
  LineString* string = PlaceString({{0, 0}, {10, 0}, {10, 5}}, true);
  nlohmann::json drawing = Drawing();
  ASSERT_EQ(drawing["elements"].size(), 1u);
  EXPECT_EQ(drawing["elements"][0]["kind"], "lineString");
  EXPECT_EQ(drawing["elements"][0]["geometry"]["closed"], true);
  // Closing adds no vertex: the list keeps its three points, closure is a separate field, and the
  // picture closes the path with Z.
  EXPECT_EQ(drawing["elements"][0]["geometry"]["vertices"], nlohmann::json::parse("[[0,0],[10,0],[10,5]]"));
  std::string svg = string->SvgShape("stroke=\"black\"");
  EXPECT_NE(svg.find("d=\"M 0 0 L 10 0 L 10 5 Z\""), std::string::npos) << svg;
  LONG closed = 0;
  ASSERT_EQ(string->IsClosed(&closed), S_OK);
  EXPECT_EQ(closed, 1);
}

TEST_F(ElementsLineString, MovesTurnsAndCopiesAsAWhole) {
  LineString* string = PlaceString({{0, 0}, {10, 0}}, false);
  // The fourth triple is the translation (5, 7), so the vertex (10, 0) lands on (15, 7).
  tagGTransform3d shift{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 7, 0}}, {0, 0}};
  ASSERT_EQ(string->Transform(&shift, 0), S_OK);
  EXPECT_EQ(string->Vertices()[1].x, 15);
  EXPECT_EQ(string->Vertices()[1].y, 7);
  // The copy is made after the move, so its first vertex starts at x = 5.
  Element* copy = string->Clone();
  auto* copied = static_cast<LineString*>(copy);
  EXPECT_EQ(copied->Vertices().size(), 2u);
  EXPECT_EQ(copied->Vertices()[0].x, 5);
  copy->Release();
}

TEST_F(ElementsLineString, DroppingGivesOneLinePerSegmentAsTheSelectSetInStringOrder) {
  // The four vertices give three lines when open. Closed, they give a fourth one from the last
  // vertex (0, 5) back to (0, 0).
  struct Case {
    const char* what;
    bool closed;
    std::vector<std::vector<double>> lines;
  };
  for (const Case& c : {Case{"open", false, {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}}},
                        Case{"closed", true, {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}}}}) {
    // Each case needs an empty document. The framework has already run SetUp once, so the loop
    // tears down first, and the last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    // One element on each side of the string makes its place in the drawing order visible after
    // the drop.
    Element* before = Place(-5, -5, -1, -1);
    LineString* string = PlaceString({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, c.closed);
    // The colour is set before the history is cleared: the lines must inherit it, and the one undo
    // below must not touch it.
    string->SetColor(RGB(255, 0, 0));
    Element* after = Place(50, 50, 60, 60);
    Undo().Clear();
    Undo().BeginGroup(1, L"Drop");
    ASSERT_EQ(string->Drop(), S_OK) << c.what;
    Undo().EndGroup(false);
    EXPECT_EQ(SelectedLineEnds(), c.lines) << c.what;
    std::vector<Element*> elements = document->Elements();
    // The string itself is gone, so the document holds the new lines and the two neighbours: 5
    // elements when open, 6 when closed.
    ASSERT_EQ(elements.size(), c.lines.size() + 2) << c.what;
    EXPECT_EQ(elements.front(), before) << "the lines take the string's place: " << c.what;
    EXPECT_EQ(elements.back(), after) << c.what;
    EXPECT_EQ(elements[1]->GetSymbology().color, RGB(255, 0, 0)) << c.what;
    ASSERT_EQ(Undo().Undo(1), S_OK);
    ASSERT_EQ(document->Elements().size(), 3u) << "one undo brings the string back: " << c.what;
    EXPECT_STREQ(document->Elements()[1]->KindName(), "lineString") << c.what;
  }
}

TEST_F(ElementsLineString, AFreeStringCannotDrop) {
  LineString* string = LineString::Create({{0, 0}, {1, 1}}, false);
  // A string outside any document has no place its lines could take, so the drop is refused.
  EXPECT_EQ(string->Drop(), E_UNEXPECTED);
  string->Release();
}

// Slot 7 hands out the string as a planar polyline the caller frees; slot 8 takes one of as
// many points back, undoably.
TEST_F(ElementsLineString, ItsCurveIsAPolylineRecordHandedOutAndTakenBack) {
  LineString* string = PlaceString({{0, 0}, {10, 0}, {10, 5}}, true);
  IVexLineString2d* curve = nullptr;
  ASSERT_EQ(string->QueryInterface(IID_IVexLineString2d, reinterpret_cast<void**>(&curve)), S_OK);
  LONG kind = 0;
  EXPECT_EQ(curve->GetCurveKind(&kind), S_OK);
  EXPECT_EQ(kind, 104);
  G2dPolyline* polyline = nullptr;
  ASSERT_EQ(curve->GetCurve(&polyline), S_OK);
  ASSERT_NE(polyline, nullptr);
  ASSERT_EQ(polyline->count, 3);
  EXPECT_EQ(polyline->closed, 1);
  EXPECT_EQ(polyline->points[2].x, 10);
  EXPECT_EQ(polyline->points[2].y, 5);
  int closed = 0, status = -1;
  G2dKindHIsClosed(polyline, &closed, &status);
  EXPECT_EQ(closed, 1);

  // The record is the caller's own copy, so editing it changes nothing in the string until
  // SetCurve hands it back.
  polyline->points[1] = {12, -3};
  polyline->closed = 0;
  Undo().Clear();
  Undo().BeginGroup(1, L"Reshape");
  EXPECT_EQ(curve->SetCurve(polyline), S_OK);
  Undo().EndGroup(false);
  EXPECT_EQ(string->Vertices()[1].x, 12);
  EXPECT_FALSE(string->Closed());
  // Shortening the count makes the same record one point too few for a string of three vertices,
  // and the refused call must leave all three in place.
  polyline->count = 2;
  EXPECT_EQ(curve->SetCurve(polyline), E_INVALIDARG) << "a vertex short: the key points would change";
  EXPECT_EQ(string->Vertices().size(), 3u);
  G2dKindHFree(polyline, &status);  // the sanitizer build finds a leak of the record
  EXPECT_EQ(status, 0);
  // The vertex and the closure came in by one SetCurve, so one undo must restore both.
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(string->Vertices()[1].x, 10);
  EXPECT_TRUE(string->Closed());
  curve->Release();
}

}  // namespace
}  // namespace drawcore::testing

namespace drawcore::testing {
namespace {

// Its 2D geometry is one polyline reference (a whole curve buffer, as every reader copies
// one), freed with the array helpers' rules.
TEST_F(ElementsLineString, ItsTwoDimensionalGeometryIsItsPolyline) {
  LineString* string = PlaceString({{0, 0}, {4, 0}, {4, 3}}, true);
  IVexGeometry2d* geometry = nullptr;
  ASSERT_EQ(string->Identity()->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)), S_OK);
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  ASSERT_EQ(geometry->GetCurves(4, 0, &count, &curves), S_OK);
  // The interface is released before the curves are read, because the returned array does not
  // depend on it.
  geometry->Release();
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(curves[0].kind, G2D_KIND_POLYLINE);
  // Copying by value reads the full size of tagGCurve2d and not just the polyline part, so the
  // string must hand out a buffer of that whole size.
  const tagGCurve2d copied = *curves[0].curve;
  EXPECT_EQ(copied.polyline.count, 3);
  EXPECT_EQ(copied.polyline.closed, 1);
  EXPECT_EQ(copied.polyline.points[2].y, 3.0);
  int status = -1;
  // Freeing takes two steps in this order: first what the reference points to, then the array that
  // holds the reference.
  G2dCurveRefFree(&curves[0], &status);
  EXPECT_EQ(status, 0);
  G2dFree(curves);
}

}  // namespace
}  // namespace drawcore::testing
