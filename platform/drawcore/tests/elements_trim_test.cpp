// Trimming, extending and cornering curve elements (IVexTrimmable, IVexExtendable) and
// their planar curves (IVexGeometry2d): the geometry they leave, ids, and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core_fixture.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/rectangle.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/memory.h"

namespace drawcore::testing {
namespace {


// Builds small drawings and runs the find, apply and free steps of trimming on them. The find
// calls hand out an opaque pointer that the test must return to the same element to be freed.
class ElementsTrim : public CoreFixture {
 protected:
  // Makes an element from its geometry record and leaves the document as its owner; the pointer
  // returned is borrowed.
  template <class Kind, class Record>
  Kind* Add(const Record& record) {
    Kind* element = Kind::Create(record);
    EXPECT_NE(element, nullptr);
    EXPECT_EQ(document->AddMember(document->Root(), element), S_OK);
    element->Release();
    return element;
  }
  Line* AddLine(double x0, double y0, double x1, double y1) {
    // A line record is an origin, a direction and a parameter range. With the full difference as
    // direction, 0 to 1 spans the segment: (3, -1) to (3, 1) gives direction (0, 2).
    G2dLine line{{x0, y0}, {x1 - x0, y1 - y0}, 0, 1};
    return Add<Line>(line);
  }
  // Lists the document's elements in order, including the one about to be trimmed or extended, so
  // an element has to cope with finding itself among its cutters. The pointers are borrowed.
  std::vector<IVexGraphic*> All() {
    std::vector<IVexGraphic*> all;
    for (Element* e : document->Elements()) all.push_back(static_cast<IVexGraphic*>(e));
    return all;
  }
  static void ExpectEnds(Element* element, tagGPosition2d start, tagGPosition2d end) {
    // The cast also checks the kind: an element replaced by something other than a line fails
    // here.
    auto* line = dynamic_cast<Line*>(element);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, start.x, 1e-9);
    EXPECT_NEAR(line->Start().y, start.y, 1e-9);
    EXPECT_NEAR(line->End().x, end.x, 1e-9);
    EXPECT_NEAR(line->End().y, end.y, 1e-9);
  }
  // A cubic B-spline through points (closed when the first point is repeated last).
  BsplineCurve* AddSpline(std::vector<tagGPosition2d> points) {
    G2dBspline made{};
    int status = 0;
    G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), 4, &made, &status);
    EXPECT_EQ(status, 0);
    BsplineCurve* curve = Add<BsplineCurve>(made);
    // Frees the record's arrays while the new curve lives on, so the curve must not depend on
    // them.
    G2dBsplineFreeArrays(&made, &status);
    return curve;
  }
  // The distance of point from the curve of element.
  static double DistanceTo(Shape* element, const tagGPosition2d& point) {
    tagGCurve2d record;
    unsigned char kind = 0;
    EXPECT_TRUE(element->CurveRecord(record, kind));
    // The reference points at the local record, so it is good only within this call. Parameter and
    // nearest point are required outputs that go unused.
    G2dCurveRef ref{&record, kind};
    double t = 0, d = 0;
    tagGPosition2d nearest{};
    int status = 0;
    G2dCurveNearestPoint(&ref, &point, &t, &nearest, &d, &status);
    return d;
  }
  static std::pair<tagGPosition2d, tagGPosition2d> SplineEnds(Element* element) {
    auto* spline = dynamic_cast<BsplineCurve*>(element);
    EXPECT_NE(spline, nullptr);
    if (!spline) return {};
    // Takes the first and last poles as the curve's ends, which holds for a clamped spline.
    return {spline->Geometry().poles.front(), spline->Geometry().poles.back()};
  }
  // Finds and trims the piece at pick in one undo group; S_FALSE when there is none.
  HRESULT TrimAt(Shape* element, tagGPosition2d pick) {
    // The piece is looked for before the undo group opens, so a search that finds nothing leaves
    // no undo step. After a refused Trim the group is still closed and the piece still freed, and
    // the refusal is what the caller gets.
    auto cutters = All();
    void* piece = nullptr;
    HRESULT hr = element->FindPiece(static_cast<ULONG>(cutters.size()), cutters.data(), &pick, &piece);
    if (hr != S_OK) return hr;
    Undo().BeginGroup(1, L"Trim");
    hr = element->Trim(piece);
    Undo().EndGroup(false);
    element->FreePiece(&piece);
    EXPECT_EQ(piece, nullptr);
    return hr;
  }
};

// The cutters cross the line at x = 3 and x = 7. Picking at 1 removes 0..3, picking at 9 removes
// 7..10, and picking at 5 removes the middle, leaving two lines.
TEST_F(ElementsTrim, LinePiecesBetweenTheNearestCuttersOrToTheEnd) {
  struct Case {
    const char* name;
    tagGPosition2d pick;
    std::vector<std::array<double, 4>> left;  // the lines left, in the document's order
  };
  const Case cases[] = {
      {"start piece shortens the line", {1, 0}, {{3, 0, 10, 0}}},
      {"end piece shortens the line", {9, 0}, {{0, 0, 7, 0}}},
      {"middle piece splits it in two", {5, 0}, {{0, 0, 3, 0}, {7, 0, 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty document, and the fixture's pointer has to be set again because the
    // reset ends the old one.
    Application::Reset();
    document = Application::Get().NewDocument(L"Draft1");
    Line* line = AddLine(0, 0, 10, 0);
    AddLine(3, -1, 3, 1);
    AddLine(7, -1, 7, 1);
    AddLine(7, -1, 7, 1);  // a coincident cutter: one crossing
    nlohmann::json before = Drawing();
    LONG id = line->Id();
    ASSERT_EQ(TrimAt(line, c.pick), S_OK);
    // The trimmed line is changed in place and keeps its id; only a split adds an element, which
    // goes to the end of the document.
    EXPECT_EQ(line->Id(), id);
    ExpectEnds(line, {c.left[0][0], c.left[0][1]}, {c.left[0][2], c.left[0][3]});
    // Three cutters plus the lines left: 4 elements after an end is trimmed, 5 after a split.
    ASSERT_EQ(document->Elements().size(), 3 + c.left.size());
    if (c.left.size() > 1) ExpectEnds(document->Elements().back(), {7, 0}, {10, 0});
    Undo().Undo(1);
    EXPECT_EQ(Drawing(), before);
    Undo().Redo(1);
    EXPECT_EQ(document->Elements().size(), 3 + c.left.size());
  }
}

// The line along the x axis cuts the circle of radius 5 at (-5, 0) and (5, 0), and the pick at the
// top removes the upper half. A circle can't hold an open piece, so an Arc takes its place at the
// front of the document and has to carry over the layer.
TEST_F(ElementsTrim, APieceOfACircleLeavesAnArcInItsPlace) {
  ASSERT_EQ(document->AddLayer(L"Walls"), S_OK);
  Circle* circle = Add<Circle>(G2dEllipse{{0, 0}, {5, 0}, {0, 5}});
  ASSERT_EQ(circle->SetLayerName(L"Walls"), S_OK);
  AddLine(-10, 0, 10, 0);
  nlohmann::json before = Drawing();
  ASSERT_EQ(TrimAt(circle, {0, 5}), S_OK);
  ASSERT_EQ(document->Elements().size(), 2u);
  auto* arc = dynamic_cast<Arc*>(document->Elements().front());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->LayerName(), L"Walls");
  EXPECT_NEAR(arc->End().y + arc->Start().y, 0, 1e-9);
  // Either direction of the arc is accepted, so only the size of the sweep is compared.
  EXPECT_NEAR(std::abs(arc->Sweep()), kPi, 1e-9);
  EXPECT_LT(arc->Record().ellipse.centre.y, 1e-9);
  // Ends and sweep are the same for the upper and lower halves; the middle point at y = -5 is what
  // tells them apart.
  KeyPoint middle;
  ASSERT_TRUE(arc->KeyPointAt(3, middle));
  EXPECT_NEAR(middle.y, -5, 1e-9);  // the lower half is left
  Undo().Undo(1);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(ElementsTrim, NoPieceWithoutCrossingsOrOnAClosedCurveCutOnce) {
  Line* lone = AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);  // parallel, no crossing
  AddLine(10, 0, 10, 5);  // meets the lone line only at its end
  auto cutters = All();
  // Starts as a non-null value to show that a search without result clears the pointer rather than
  // leaving it untouched.
  void* piece = reinterpret_cast<void*>(1);
  tagGPosition2d pick{5, 0};
  EXPECT_EQ(lone->FindPiece(static_cast<ULONG>(cutters.size()), cutters.data(), &pick, &piece), S_FALSE);
  EXPECT_EQ(piece, nullptr);
  Circle* circle = Add<Circle>(G2dEllipse{{20, 0}, {2, 0}, {0, 2}});
  // The line starts at the circle's centre and leaves through (22, 0) only. One crossing does not
  // bound a piece of a closed curve, whereas on an open line the end would serve as the other
  // bound.
  AddLine(20, 0, 30, 0);  // crosses the circle once
  cutters = All();
  pick = {22, 0.5};
  EXPECT_EQ(circle->FindPiece(static_cast<ULONG>(cutters.size()), cutters.data(), &pick, &piece), S_FALSE);
}

TEST_F(ElementsTrim, ProtectedElementsRefuseAndStayAsTheyAre) {
  Line* line = AddLine(0, 0, 10, 0);
  AddLine(5, -1, 5, 1);
  // Set before the dump is taken, so the comparison shows only what the refused trim might have
  // changed.
  line->SetDisplayFlags(kVexDisplayProtected, 1);
  nlohmann::json before = Drawing();
  EXPECT_EQ(TrimAt(line, {1, 0}), kVexChangeRefused);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(ElementsTrim, HitPieceFollowsThePieceOnly) {
  Line* line = AddLine(0, 0, 10, 0);
  AddLine(5, -1, 5, 1);
  auto cutters = All();
  void* piece = nullptr;
  tagGPosition2d pick{2, 0};
  ASSERT_EQ(line->FindPiece(static_cast<ULONG>(cutters.size()), cutters.data(), &pick, &piece), S_OK);
  // Neither of the possible answers, so a call that never writes the result fails the first check.
  int hit = -1;
  tagGPosition2d on{4, 0.05}, past{6, 0}, off{2, 1};
  line->HitPiece(&on, 0.1, piece, &hit);
  EXPECT_EQ(hit, 1);
  line->HitPiece(&past, 0.1, piece, &hit);
  EXPECT_EQ(hit, 0);
  line->HitPiece(&off, 0.1, piece, &hit);
  EXPECT_EQ(hit, 0);
  line->FreePiece(&piece);
}

TEST_F(ElementsTrim, ExtensionReachesTheFirstBoundaryBeyondThePickedEnd) {
  struct Case {
    const char* name;
    tagGPosition2d pick;
    std::array<double, 4> result;
  };
  // The pick chooses the end that moves: 1.8 is nearer the end at 2, which stops at the wall at 5
  // and not at 8; 0.2 is nearer the start, which runs back to -3.
  const Case cases[] = {
      {"the end runs on to the nearer wall", {1.8, 0}, {0, 0, 5, 0}},
      {"the start runs back to its wall", {0.2, 0}, {-3, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    document = Application::Get().NewDocument(L"Draft1");
    Line* line = AddLine(0, 0, 2, 0);
    AddLine(5, -1, 5, 1);
    AddLine(8, -1, 8, 1);
    AddLine(-3, -1, -3, 1);
    auto boundaries = All();
    void* change = nullptr;
    ASSERT_EQ(line->FindExtension(static_cast<ULONG>(boundaries.size()), boundaries.data(), &c.pick, &change), S_OK);
    int hit = 0;
    // A point 0.1 in from the result's start: x = 0.1 on the existing line in the first case, x =
    // -2.9 on the added stretch in the second. A hit in both shows that the change covers the
    // whole resulting line.
    tagGPosition2d onResult{c.result[0] + 0.1, 0};
    line->HitChange(&onResult, 0.01, change, &hit);
    EXPECT_EQ(hit, 1);
    ASSERT_EQ(line->Extend(change), S_OK);
    line->FreeChange(&change);
    ExpectEnds(line, {c.result[0], c.result[1]}, {c.result[2], c.result[3]});
  }
}

TEST_F(ElementsTrim, ArcExtendsAlongItsCircleAndNothingInTheWayMeansNoExtension) {
  Arc* arc = Add<Arc>(Arc::Make({0, 0}, 5, 0, kPi / 4));
  AddLine(-1, 0, -10, 0);  // the negative x axis: the arc's end reaches it after a half turn
  auto boundaries = All();
  void* change = nullptr;
  // Close to the arc's end at about (3.54, 3.54), so that end grows on round the circle from an
  // eighth of a turn to (-5, 0), and the start stays.
  tagGPosition2d nearEnd{3.5, 3.6};
  ASSERT_EQ(arc->FindExtension(static_cast<ULONG>(boundaries.size()), boundaries.data(), &nearEnd, &change), S_OK);
  ASSERT_EQ(arc->Extend(change), S_OK);
  arc->FreeChange(&change);
  EXPECT_NEAR(arc->End().x, -5, 1e-9);
  EXPECT_NEAR(arc->End().y, 0, 1e-9);

  // Its end runs right along y = 20, where no boundary lies: the arc and the axis line stay far
  // below and the slanted line starts at y = 30.
  Line* lone = AddLine(0, 20, 1, 20);
  AddLine(0, 30, 1, 31);  // parallel-ish, far off its way
  boundaries = All();
  tagGPosition2d pick{0.9, 20};
  EXPECT_EQ(lone->FindExtension(static_cast<ULONG>(boundaries.size()), boundaries.data(), &pick, &change), S_FALSE);
  EXPECT_EQ(change, nullptr);
}

TEST_F(ElementsTrim, CornerTrimsOrExtendsBothToTheirCrossingKeepingThePickedSides) {
  // The two do not touch yet: their lines cross at (5, 0), so the first grows from 4 to 5 and the
  // second down from y = 1 to 0.
  Line* first = AddLine(0, 0, 4, 0);
  Line* second = AddLine(5, 1, 5, 6);
  tagGPosition2d p1{1, 0}, p2{5, 4};
  void* change = nullptr;
  // The first pick belongs to the element passed in, the second to the one called. MakeCorner then
  // changes both elements.
  ASSERT_EQ(second->FindCorner(static_cast<IVexGraphic*>(first), &p1, &p2, &change), S_OK);
  ASSERT_EQ(second->MakeCorner(change), S_OK);
  second->FreeChange(&change);
  ExpectEnds(first, {0, 0}, {5, 0});
  ExpectEnds(second, {5, 0}, {5, 6});

  // Here the lines already cross, at (15, 0), so both are shortened, and the picks decide which
  // side survives: (12, 0) keeps the left part, (15, 3) the upper.
  Line* a = AddLine(10, 0, 20, 0);
  Line* b = AddLine(15, -5, 15, 5);
  p1 = {12, 0};
  p2 = {15, 3};
  ASSERT_EQ(b->FindCorner(static_cast<IVexGraphic*>(a), &p1, &p2, &change), S_OK);
  ASSERT_EQ(b->MakeCorner(change), S_OK);
  b->FreeChange(&change);
  ExpectEnds(a, {10, 0}, {15, 0});
  ExpectEnds(b, {15, 0}, {15, 5});

  Line* parallel = AddLine(10, 1, 20, 1);
  EXPECT_EQ(parallel->FindCorner(static_cast<IVexGraphic*>(a), &p1, &p2, &change), S_FALSE);
  EXPECT_EQ(change, nullptr);
}

// The rectangle comes out as one curve of its own kind, not as four lines. It offers planar
// geometry but not trimming, so asking for IVexTrimmable is refused.
TEST_F(ElementsTrim, GetCurvesHandsOutPlanarCopiesARectangleItsRecord) {
  Rectangle* rectangle = Add<Rectangle>(G2dRect{{0, 0}, 4, 2, 0});
  IVexGeometry2d* geometry = nullptr;
  ASSERT_EQ(rectangle->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)), S_OK);
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  ASSERT_EQ(geometry->GetCurves(4, 0, &count, &curves), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(curves[0].kind, G2D_KIND_RECT);
  EXPECT_EQ(curves[0].curve->rect.width, 4);
  int status = 0;
  // The caller owns both levels: the curve inside the reference is freed first, then the array,
  // which can't be read afterwards.
  G2dCurveRefFree(&curves[0], &status);
  G2dFree(curves);
  geometry->Release();
  IUnknown* none = nullptr;
  EXPECT_EQ(rectangle->QueryInterface(IID_IVexTrimmable, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
}

// Vertical cutters at x = 3 and x = 7 fix the x of each cut end, so the expected ends need no
// curve evaluation. The picks at y = 0.5 need not lie on the curve.
TEST_F(ElementsTrim, APieceOfABsplineLeavesItsSubCurvesOnTheSameShape) {
  struct Case {
    const char* name;
    tagGPosition2d pick;
    size_t splines;                           // left after the trim
    std::vector<std::array<double, 2>> ends;  // x of each one's start and end
  };
  const Case cases[] = {
      {"start piece", {1, 0.5}, 1, {{{3, 12}}}},
      {"end piece", {10, 0.5}, 1, {{{0, 7}}}},
      {"middle piece splits it", {5, 0.5}, 2, {{{0, 3}}, {{7, 12}}}},
  };
  const std::vector<tagGPosition2d> through = {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}, {10, 1}, {12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    document = Application::Get().NewDocument(L"Draft1");
    BsplineCurve* spline = AddSpline(through);
    LONG id = spline->Id();
    AddLine(3, -2, 3, 3);
    AddLine(7, -2, 7, 3);
    nlohmann::json before = Drawing();
    ASSERT_EQ(TrimAt(spline, c.pick), S_OK);
    std::vector<Element*> splines;
    // The cutting lines are in the document too, so only the splines are collected, in document
    // order.
    for (Element* e : document->Elements())
      if (dynamic_cast<BsplineCurve*>(e)) splines.push_back(e);
    ASSERT_EQ(splines.size(), c.splines);
    EXPECT_EQ(splines[0]->Id(), id) << "the first keeps the element's id";
    for (size_t i = 0; i < splines.size(); ++i) {
      auto [start, end] = SplineEnds(splines[i]);
      EXPECT_NEAR(start.x, c.ends[i][0], 1e-9);
      EXPECT_NEAR(end.x, c.ends[i][1], 1e-9);
    }
    for (const tagGPosition2d& p : through) {  // the curve passes through them
      // Numbers the stretches before, between and after the cutters. A pick at x = 5 is in stretch
      // 1, so the points at 4 and 6 are skipped and those at 0, 2, 8, 10 and 12 must still lie on
      // what is left.
      auto stretch = [](double x) { return x < 3 ? 0 : x < 7 ? 1 : 2; };
      if (stretch(p.x) == stretch(c.pick.x)) continue;  // trimmed off
      double nearest = HUGE_VAL;
      // After a split a point lies on only one of the two splines, hence the smaller distance
      // counts.
      for (Element* e : splines) nearest = std::min(nearest, DistanceTo(static_cast<Shape*>(e), p));
      EXPECT_LT(nearest, 1e-9) << "the kept stretch stays on the curve at x = " << p.x;
    }
    Undo().Undo(1);
    EXPECT_EQ(Drawing(), before);
  }
}

TEST_F(ElementsTrim, AClosedBsplineHasAPieceOnlyBetweenTwoCrossings) {
  // Repeating the first point closes the loop through the corners of a square of side 10.
  BsplineCurve* loop = AddSpline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_TRUE(loop->Closed());
  AddLine(5, -5, 5, 2);  // crosses the loop once, near its bottom
  auto cutters = All();
  void* piece = nullptr;
  tagGPosition2d pick{5, 10};
  EXPECT_EQ(loop->FindPiece(static_cast<ULONG>(cutters.size()), cutters.data(), &pick, &piece), S_FALSE);
  EXPECT_EQ(piece, nullptr);
  AddLine(5, 8, 5, 15);  // and once near its top
  nlohmann::json before = Drawing();
  // The crossings at the bottom and top divide the loop in two; this pick removes the half through
  // (0, 0) and (0, 10).
  pick = {0, 5};  // on the left half
  ASSERT_EQ(TrimAt(loop, pick), S_OK);
  ASSERT_EQ(document->Elements().front(), loop) << "the open rest takes the loop's place";
  EXPECT_FALSE(loop->Closed());
  auto [start, end] = SplineEnds(loop);
  // Both cutters stand at x = 5, so both new ends do too.
  EXPECT_NEAR(start.x, 5, 1e-6);
  EXPECT_NEAR(end.x, 5, 1e-6);
  // The curve bulges past the square between its corners, so the crossings lie below 0 and above
  // 10. The smaller and larger y are compared because either end may come first.
  EXPECT_LT(std::min(start.y, end.y), 0) << "from one crossing to the other";
  EXPECT_GT(std::max(start.y, end.y), 10);
  EXPECT_GT(DistanceTo(loop, {0, 0}), 1.0) << "the left half is gone";
  EXPECT_GT(DistanceTo(loop, {0, 10}), 1.0);
  EXPECT_LT(DistanceTo(loop, {10, 0}), 1e-9) << "the right half stays as it was";
  EXPECT_LT(DistanceTo(loop, {10, 10}), 1e-9);
  Undo().Undo(1);
  EXPECT_EQ(Drawing(), before);
}

}  // namespace
}  // namespace drawcore::testing
