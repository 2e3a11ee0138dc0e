// Line strings and complex strings made from planar's polyline record and curve list.
#include <cmath>
#include <cstring>

#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/line_string.h"
#include "picturex_fixture.h"
#include "planar/chains.h"
#include "planar/polylines.h"

namespace picturex::testing {
namespace {

class PicturexCreateString : public PicturexFixture {};

// The kinds of a complex string's members, in order.
std::vector<std::string> StringMemberKinds(drawcore::ComplexString* string) {
  std::vector<std::string> kinds;
  for (drawcore::Element* member : string->Members().Members()) kinds.push_back(member->KindName());
  return kinds;
}

// A polyline is read by its points, count and closed mark alone: the three vertices and the 1
// after the count come back through Vertices() and Closed(), though nothing after the header was
// valid.
TEST_F(PicturexCreateString, ALineStringTakesThePolylinesHeaderAlone) {
  tagGPosition2d points[] = {{0, 0}, {10, 0}, {10, 5}};
  G2dPolyline polyline{points, 3, 1, 0, {0, 0}, 3, 0};
  tagGCurve2d buffer;
  // The 0xCD fill turns capacity and whatever follows it into nonsense, so a call that relied on
  // those fields would not arrive at these three vertices.
  std::memset(&buffer, 0xCD, sizeof buffer);  // a copy of the header, nothing after it
  std::memcpy(&buffer, &polyline, offsetof(G2dPolyline, capacity));
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateLineString(nullptr, &buffer, 0, &element, 1), S_OK);
  auto* string = static_cast<drawcore::LineString*>(drawcore::Element::From(element));
  ASSERT_NE(string, nullptr);
  EXPECT_STREQ(string->KindName(), "lineString");
  EXPECT_TRUE(string->IsFree());
  ASSERT_EQ(string->Vertices().size(), 3u);
  EXPECT_EQ(string->Vertices()[2].y, 5);
  EXPECT_TRUE(string->Closed());
  // The caller's array is changed after the call. The string still answers 10 for the last x, so
  // it holds its own vertices and the caller may drop the record at once.
  points[2] = {99, 99};
  EXPECT_EQ(string->Vertices()[2].x, 10) << "the record is read, never kept";

  G2dPolyline* out = nullptr;
  ASSERT_EQ((Through<IVexLineString2d>(element, IID_IVexLineString2d, [&](IVexLineString2d* c) { return c->GetCurve(&out); })),
            S_OK);
  ASSERT_EQ(out->count, 3);
  EXPECT_EQ(out->points[1].x, 10);
  int status = -1;
  // The record handed out by GetCurve belongs to the caller, who gives it back through
  // G2dKindHFree.
  G2dKindHFree(out, &status);
  element->Release();
}

TEST_F(PicturexCreateString, AnAddedLineStringIsOneUndoableChange) {
  tagGPosition2d points[] = {{0, 0}, {10, 0}};
  G2dPolyline polyline{points, 2, 0, 0, {0, 0}, 2, 0};
  IUnknown* element = nullptr;
  // The last argument 0 puts the string on the sheet at once, whereas 1 in the test above left it
  // free. The document holds its own reference, so the caller's can go on the next line.
  ASSERT_EQ(PixCreateLineString(Root(), &polyline, 0, &element, 0), S_OK);
  element->Release();
  ASSERT_EQ(Elements().size(), 1u);
  EXPECT_EQ(Elements()[0]["kind"], "lineString");
  document->Undo().Undo(1);
  EXPECT_TRUE(Elements().empty());
}

TEST_F(PicturexCreateString, BrokenPolylinesAreRefused) {
  // Each record breaks one rule only: too few vertices, a coordinate that is not a number, or a
  // count of 2 with no array behind it.
  tagGPosition2d points[] = {{0, 0}, {NAN, 0}};
  G2dPolyline oneVertex{points, 1, 0, 0, {0, 0}, 1, 0};
  G2dPolyline notFinite{points, 2, 0, 0, {0, 0}, 2, 0};
  G2dPolyline noPoints{nullptr, 2, 0, 0, {0, 0}, 2, 0};
  IUnknown* element = nullptr;
  for (const G2dPolyline* bad : {&oneVertex, &notFinite, &noPoints}) {
    EXPECT_EQ(PixCreateLineString(nullptr, bad, 0, &element, 0), E_INVALIDARG);
    EXPECT_EQ(element, nullptr);
  }
  // A missing record is told apart from a bad one: E_POINTER for null, E_INVALIDARG for contents
  // that make no polyline.
  EXPECT_EQ(PixCreateLineString(nullptr, nullptr, 0, &element, 0), E_POINTER);
  EXPECT_TRUE(Elements().empty());
}

// A curve list of a line, an arc and a three-vertex polyline, in that order.
struct LineArcPolyline {
  LineArcPolyline() {
    line.line = LineRecord();
    arc.arc = ArcRecord();
    polyline.polyline = {points, 3, 0, 0, {0, 0}, 3, 0};
  }
  // The polyline record points at this object's own points, curves at its three records, and list
  // at curves. A member-by-member copy would still point into the source object, so copying is
  // ruled out.
  LineArcPolyline(const LineArcPolyline&) = delete;
  LineArcPolyline& operator=(const LineArcPolyline&) = delete;

  tagGCurve2d line{}, arc{}, polyline{};
  tagGPosition2d points[3] = {{5, 4}, {8, 4}, {8, 0}};
  G2dCurveRef curves[3] = {{&line, G2D_KIND_LINE}, {&arc, G2D_KIND_ARC}, {&polyline, G2D_KIND_POLYLINE}};
  G2dCurveList list{curves, 3, 3};
};

TEST_F(PicturexCreateString, AComplexStringHoldsOneMemberPerCurveInListOrderAndUndoesWhole) {
  LineArcPolyline curves;
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateComplexString(Root(), &curves.list, 7, &element, 0), S_OK);
  auto* string = static_cast<drawcore::ComplexString*>(drawcore::Element::From(element));
  ASSERT_NE(string, nullptr);
  EXPECT_STREQ(string->KindName(), "complexString");
  EXPECT_EQ(StringMemberKinds(string), (std::vector<std::string>{"line", "arc", "lineString"}));
  EXPECT_EQ(string->StyleKey(), 7);
  // The string's key points are its members' laid end to end, so the expected count is the sum
  // over the members and the last index, sum - 1, falls on the polyline's third vertex (8, 0).
  LONG memberKeyPoints = 0;
  for (drawcore::Element* member : string->Members().Members()) memberKeyPoints += member->KeyPointCount();
  EXPECT_EQ(string->KeyPointCount(), memberKeyPoints) << "the members' key points, member after member";
  drawcore::KeyPoint last{};
  ASSERT_TRUE(string->KeyPointAt(memberKeyPoints - 1, last));
  EXPECT_EQ(last.x, 8);
  EXPECT_EQ(last.y, 0) << "the line string's last vertex ends the string's key points";
  ASSERT_EQ(Elements().size(), 1u);
  EXPECT_EQ(Elements()[0]["kind"], "complexString");
  EXPECT_EQ(Elements()[0]["geometry"]["members"].size(), 3u);

  // One step takes out the string with its three members, as they were never separate entries of
  // the sheet. The caller's reference is still held across the undo and redo.
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_TRUE(Elements().empty());
  ASSERT_EQ(document->Undo().Redo(1), S_OK);
  EXPECT_EQ(Elements()[0]["geometry"]["members"].size(), 3u) << "back with its members";
  element->Release();
}

// Its curve interface hands the members' curves back as the list it was made from.
TEST_F(PicturexCreateString, AComplexStringHandsBackItsCurveListInStringOrder) {
  LineArcPolyline curves;
  IUnknown* element = nullptr;
  ASSERT_EQ(PixCreateComplexString(Root(), &curves.list, 0, &element, 0), S_OK);
  IVexComplexString2d* string = nullptr;
  ASSERT_EQ(element->QueryInterface(IID_IVexComplexString2d, reinterpret_cast<void**>(&string)), S_OK);
  LONG kind = 0;
  ASSERT_EQ(string->GetCurveKind(&kind), S_OK);
  EXPECT_EQ(kind, 112);
  G2dCurveList list{};
  ASSERT_EQ(string->GetCurve(&list), S_OK);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.curves[0].kind, G2D_KIND_LINE);
  // Only the bytes of the curve's own kind are compared, since each record sits in a tagGCurve2d
  // that must also have room for the other kinds.
  EXPECT_EQ(std::memcmp(&list.curves[0].curve->line, &curves.line.line, sizeof(G2dLine)), 0);
  EXPECT_EQ(list.curves[1].kind, G2D_KIND_ARC);
  EXPECT_EQ(std::memcmp(&list.curves[1].curve->arc, &curves.arc.arc, sizeof(G2dArc)), 0);
  ASSERT_EQ(list.curves[2].kind, G2D_KIND_POLYLINE);
  const G2dPolyline& back = list.curves[2].curve->polyline;
  ASSERT_EQ(back.count, 3);
  // Different addresses with equal contents show that the list carries its own vertices, so
  // freeing it leaves both the source array and the string's member alone.
  EXPECT_NE(back.points, curves.points) << "a copy of the member's own vertices";
  EXPECT_EQ(back.points[2].x, 8);
  int status = -1;
  // The list filled by GetCurve is the caller's, and G2dChainFree releases it. A status of 0
  // replaces the -1 set before, so the call did report.
  G2dChainFree(&list, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(string->GetCurve(nullptr), E_POINTER);
  string->Release();
  element->Release();
}

TEST_F(PicturexCreateString, AComplexStringOfNoCurveOrOfAKindItCannotHoldIsRefused) {
  tagGCurve2d line{}, rectangle{};
  line.line = LineRecord();
  rectangle.rect = RectangleRecord();
  G2dCurveRef withRectangle[] = {{&line, G2D_KIND_LINE}, {&rectangle, G2D_KIND_RECT}};
  G2dCurveRef withoutRecord[] = {{&line, G2D_KIND_LINE}, {nullptr, G2D_KIND_LINE}};
  // The three lists are a count of 0 despite a filled array, a rectangle as second curve, and a
  // second entry that names a kind but has no record. In the last two the first curve is good, so
  // one bad entry refuses the whole list.
  G2dCurveList lists[] = {{withRectangle, 0, 2}, {withRectangle, 2, 2}, {withoutRecord, 2, 2}};
  IUnknown* element = nullptr;
  for (const G2dCurveList& list : lists) {
    EXPECT_EQ(PixCreateComplexString(Root(), &list, 0, &element, 0), E_INVALIDARG);
    EXPECT_EQ(element, nullptr);
  }
  // A count of 1 reads only the line of the same array, which leaves the style key -1 as the one
  // reason for refusal.
  G2dCurveList good{withRectangle, 1, 2};
  EXPECT_EQ(PixCreateComplexString(Root(), &good, -1, &element, 0), E_INVALIDARG) << "no such style";
  EXPECT_EQ(PixCreateComplexString(Root(), nullptr, 0, &element, 0), E_POINTER);
  // These calls asked for the element to be added to the sheet, so an empty sheet shows that a
  // refusal leaves no half-made string behind.
  EXPECT_TRUE(Elements().empty());
}

}  // namespace
}  // namespace picturex::testing
