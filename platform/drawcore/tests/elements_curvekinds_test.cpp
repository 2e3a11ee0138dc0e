// The curve interfaces each element kind answers, under the ids callers ask by, and what
// their slot 7 copies out.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "planar/ellipses.h"

namespace drawcore::testing {
namespace {

// Checks that drawing elements answer the right curve interfaces and that each kind hands its
// geometry record in and out unaltered. Elements come from their Create functions, are asked for
// interfaces through Identity()->QueryInterface or cast straight to them, and are released by the
// test that made them. The templated helper drives one element through refusal, save, set, copy
// and restore, in that order, because each check relies on the state the previous step left. The
// later tests compare an arc's key points before and after a transform, and read a layer back
// through the elliptical arc's own interface.
class ElementsCurveKinds : public CoreFixture {};

// A successful query hands back a counted reference, so it is released here and the element's
// count ends as it began. Only S_OK counts as an answer; the element itself must not be null.
bool AnswersCurve(Element* element, const GUID& id) {
  IUnknown* answer = nullptr;
  HRESULT hr = element->Identity()->QueryInterface(id, reinterpret_cast<void**>(&answer));
  if (answer) answer->Release();
  return hr == S_OK;
}

// The ids callers ask by, written out.
VEX_IID(kCurveKindLine, A16AFDC0-AEC5-11CD-8BA4-08003624FC01);
VEX_IID(kCurveKindCircle, 5816F070-D3E4-11CD-8AEA-08003601B44A);
VEX_IID(kCurveKindEllipse, 9BE196D0-BA85-11CD-8BA4-08003624FC01);
VEX_IID(kCurveKindEllipticalArc, 6DDF9500-4E38-11CE-976E-08003601E26D);
VEX_IID(kCurveKindPoint, 57CDB650-CBE7-11CD-8BA4-08003624FC01);
VEX_IID(kCurveKindRectangle, 5421D320-D3E4-11CD-8AEA-08003601B44A);
VEX_IID(kEllipticalArcElementKind, 81C8B940-1D6D-11CE-976E-08003601E26D);

TEST_F(ElementsCurveKinds, EachElementAnswersTheCurveInterfacesOfItsKind) {
  const GUID& arc = IID_IVexArc2d;
  // The lists are exact, not minimal: a circle also answers as an ellipse, but an ellipse does not
  // answer as a circle, and an elliptical arc also answers as an arc, but not the other way round.
  struct Case {
    const char* name;
    Element* element;
    std::vector<GUID> answers;
  } cases[] = {
      {"line", Line::Create({{0, 0}, {1, 0}, 0, 5}), {kCurveKindLine}},
      {"circle", Circle::Create({{0, 0}, {2, 0}, {0, 2}}), {kCurveKindCircle, kCurveKindEllipse}},
      {"ellipse", Ellipse::Create({{0, 0}, {3, 0}, {0, 2}}), {kCurveKindEllipse}},
      {"arc", Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25}), {arc}},
      {"elliptical arc", EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25}), {kCurveKindEllipticalArc, arc}},
      {"point", Point::Create({4, 5}), {kCurveKindPoint}},
      {"rectangle", Rectangle::Create({{0, 0}, 4, 2, 0}), {kCurveKindRectangle}},
  };
  // Every element is asked for all seven ids, 49 queries in total, so an interface answered by the
  // wrong kind fails just as a missing one does. A failure prints the index in this array: 5 is
  // the arc id.
  const GUID all[] = {kCurveKindLine,  kCurveKindCircle, kCurveKindEllipse, kCurveKindEllipticalArc,
                      kCurveKindPoint, arc,              kCurveKindRectangle};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.element, nullptr);
    for (size_t i = 0; i < std::size(all); ++i) {
      const bool expected = std::find(c.answers.begin(), c.answers.end(), all[i]) != c.answers.end();
      EXPECT_EQ(AnswersCurve(c.element, all[i]), expected) << "id " << i;
    }
    c.element->Release();
  }
}

// The measuring commands ask for an arc's curve by the arc curve id: both arc kinds answer
// it with their arc record, the other kinds not.
VEX_IID(kCurveKindArc, 7D97F660-CBE7-11CD-8BA4-08003624FC01);
TEST_F(ElementsCurveKinds, BothArcKindsAnswerTheArcCurveIdWithTheirArcRecord) {
  Element* circular = Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25});
  Element* elliptical = EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25});
  Element* circle = Circle::Create({{0, 0}, {2, 0}, {0, 2}});
  for (Element* arc : {circular, elliptical}) {
    IVexArc2d* curve = nullptr;
    // The pointer is used as an IVexArc2d without a further cast, so the query has to return that
    // very interface of the object and not merely report success.
    ASSERT_EQ(arc->Identity()->QueryInterface(kCurveKindArc, reinterpret_cast<void**>(&curve)), S_OK);
    // The record starts zeroed, so finding 0.25 as its end shows that GetCurve filled it in.
    G2dArc record{};
    EXPECT_EQ(curve->GetCurve(&record), S_OK);
    EXPECT_EQ(record.end, 0.25);
    curve->Release();
  }
  EXPECT_FALSE(AnswersCurve(circle, kCurveKindArc));
  for (Element* e : {circular, elliptical, circle}) e->Release();
}

// A circle's ellipse record has equal half axes, an elliptical arc's arc record different
// ones: planar tells them apart; a point's slot 7 copies its position.
TEST_F(ElementsCurveKinds, SlotSevenCopiesTheRecordOfTheCurveInterface) {
  Circle* circle = Circle::Create({{1, 1}, {2, 0}, {0, 2}});
  EllipticalArc* elliptical = EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25});
  Point* point = Point::Create({4, 5});
  G2dEllipse ellipse{};
  // The cast picks one curve interface of the object without a query, so no reference is added and
  // none is released for it.
  ASSERT_EQ(static_cast<IVexEllipse2d*>(circle)->GetCurve(&ellipse), S_OK);
  G2dArc arcRecord{};
  ASSERT_EQ(static_cast<IVexArc2d*>(elliptical)->GetCurve(&arcRecord), S_OK);
  // Both start at -1, a value neither check expects, so a result that was never written cannot
  // pass.
  int isCircle = -1, status = -1;
  G2dEllipseIsCircle(&ellipse, &isCircle, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(isCircle, 1);
  // The half axes here are (3, 0) and (0, 2), lengths 3 and 2, where the circle's were both 2.
  G2dEllipseIsCircle(&arcRecord.ellipse, &isCircle, &status);
  EXPECT_EQ(isCircle, 0);
  IVexPoint2d* asCurve = nullptr;
  ASSERT_EQ(point->Identity()->QueryInterface(IID_IVexPoint2d, reinterpret_cast<void**>(&asCurve)), S_OK);
  tagGPosition2d at{};
  ASSERT_EQ(asCurve->GetCurve(&at), S_OK);
  EXPECT_EQ(at.x, 4);
  EXPECT_EQ(at.y, 5);
  const tagGPosition2d moved{6, 7};
  ASSERT_EQ(asCurve->SetCurve(&moved), S_OK);
  // The new position is read from the element itself, which shows that the interface writes to the
  // element and not to a copy.
  EXPECT_EQ(point->At().x, 6);
  EXPECT_EQ(asCurve->GetCurve(nullptr), E_POINTER);
  asCurve->Release();
  point->Release();
  elliptical->Release();
  circle->Release();
}

// Compares bytes, so there is no tolerance: 0.0 and -0.0 differ, and any padding in a record would
// count too. That suits records meant to be copied without recomputing.
template <class Record>
bool SameRecord(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// What every kind kept as one record does with it: slot 7 copies it out, slot 8 takes a
// valid one whole and refuses an invalid one leaving the element as it was; a copy and undo's
// saved state carry it; the planar curve (none for a point) is it.
template <class Kind, class Record>
void CheckRecordKeptWhole(Kind* element, const Record& other, const Record& invalid, LONG curveKind, LONG kindCode) {
  ASSERT_NE(element, nullptr);
  // Held by value, because the element's own record changes below and is compared with this one
  // twice more.
  const Record original = element->Record();
  LONG kind = -1;
  EXPECT_EQ(element->GetCurveKind(&kind), S_OK);
  EXPECT_EQ(kind, curveKind);
  EXPECT_EQ(element->KindCode(), kindCode);
  EXPECT_EQ(element->GetCurve(nullptr), E_POINTER);
  EXPECT_EQ(element->SetCurve(nullptr), E_POINTER);
  EXPECT_EQ(element->SetCurve(&invalid), E_INVALIDARG);
  EXPECT_TRUE(SameRecord(element->Record(), original)) << "a refused record changes nothing";

  // Saved before the new record goes in, so that restoring has to bring back the original.
  const std::any saved = element->SaveGeometry();
  ASSERT_EQ(element->SetCurve(&other), S_OK);
  Record out{};
  ASSERT_EQ(element->GetCurve(&out), S_OK);
  EXPECT_TRUE(SameRecord(out, other));
  // Cloned while the element holds the other record, so a copy built from the creation values
  // would be noticed.
  Element* copy = element->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(SameRecord(static_cast<Kind*>(copy)->Record(), other));
  copy->Release();
  element->RestoreGeometry(saved);
  EXPECT_TRUE(SameRecord(element->Record(), original));

  tagGCurve2d curve{};
  unsigned char curveCode = 0;
  EXPECT_EQ(element->CurveRecord(curve, curveCode), kindCode != 0);
  if (kindCode != 0) {
    EXPECT_EQ(curveCode, kindCode);
    // Reads the record from the first byte of tagGCurve2d, so each kind's record has to start
    // there. The element was restored above, hence the comparison with the original.
    EXPECT_TRUE(SameRecord(*reinterpret_cast<const Record*>(&curve), original));
  } else {
    EXPECT_EQ(element->AssignCurve(curve), E_NOTIMPL);
  }
  element->Release();
}

TEST_F(ElementsCurveKinds, EveryKindKeptAsOneRecordTakesGivesAndCopiesItWhole) {
  const double nan = std::nan("");
  {
    SCOPED_TRACE("line");
    // The refused line has (0, 0) where the accepted ones have a unit vector, so it has no
    // direction.
    CheckRecordKeptWhole(Line::Create({{0, 0}, {1, 0}, 0, 5}), G2dLine{{1, 2}, {0, 1}, -1, 3},
                         G2dLine{{1, 2}, {0, 0}, 0, 1}, G2D_KIND_LINE, G2D_KIND_LINE);
  }
  {
    SCOPED_TRACE("circle");
    // Half axes (0, 3) and (-3, 0) are equally long and perpendicular, so a turned circle is
    // accepted; lengths 3 and 2 are refused, although an ellipse may have them.
    CheckRecordKeptWhole(Circle::Create({{0, 0}, {2, 0}, {0, 2}}), G2dEllipse{{5, 5}, {0, 3}, {-3, 0}},
                         G2dEllipse{{0, 0}, {3, 0}, {0, 2}}, G2D_KIND_ELLIPSE, G2D_KIND_CIRCLE);
  }
  {
    SCOPED_TRACE("ellipse");
    CheckRecordKeptWhole(Ellipse::Create({{0, 0}, {3, 0}, {0, 2}}), G2dEllipse{{1, 1}, {0, 4}, {-1, 0}},
                         G2dEllipse{{0, 0}, {0, 0}, {0, 2}}, G2D_KIND_ELLIPSE, G2D_KIND_ELLIPSE);
  }
  {
    SCOPED_TRACE("arc");
    // The refused record is the very one the elliptical arc below is created from: unequal axes
    // are wrong for a circular arc only.
    CheckRecordKeptWhole(Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25}), G2dArc{{{1, 0}, {0, 1}, {-1, 0}}, 0.0, 0.5},
                         G2dArc{{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25}, G2D_KIND_ARC, G2D_KIND_ARC);
  }
  {
    SCOPED_TRACE("elliptical arc");
    // NaN makes ordinary comparisons false, so a check for a zero or negative length alone would
    // let this axis through.
    CheckRecordKeptWhole(EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25}),
                         G2dArc{{{1, 1}, {4, 0}, {0, 1}}, 0.25, 0.75}, G2dArc{{{0, 0}, {3, 0}, {0, nan}}, 0.0, 0.25},
                         G2D_KIND_ARC, G2D_KIND_ELLIPTICAL_ARC);
  }
  {
    SCOPED_TRACE("rectangle");
    // A side of -2 is accepted and kept with its sign; a side of 0 is refused.
    CheckRecordKeptWhole(Rectangle::Create({{0, 0}, 4, 2, 0}), G2dRect{{1, 1}, 3, -2, 0.5}, G2dRect{{0, 0}, 0, 2, 0},
                         G2D_KIND_RECT, G2D_KIND_RECT);
  }
  {
    SCOPED_TRACE("point");
    CheckRecordKeptWhole(Point::Create({4, 5}), tagGPosition2d{6, 7}, tagGPosition2d{nan, 1}, 0, 0);
  }
}

// An arc under a transform covers the images of the points it covered: its start, end and
// middle are the images of the old ones, when the transform turns, mirrors or (for the
// elliptical arc, whose new axes then need a parameter shift) shears.
TEST_F(ElementsCurveKinds, AnArcTransformedCoversTheImagesOfItsPoints) {
  // Holds a function rather than an element, so each case transforms a fresh arc and none sees an
  // earlier case's result.
  struct Case {
    const char* what;
    Element* (*make)();
    tagGTransform3d transform;
  };
  auto circular = [] { return static_cast<Element*>(Arc::Create(Arc::Make({1, 2}, 3.0, 0.4, 2.0))); };
  auto elliptical = [] {
    return static_cast<Element*>(EllipticalArc::Create({Ellipse::Make({1, 2}, {3, 1}, 0.5, true), 0.1, 0.45}));
  };
  // Points multiply the matrix as rows, with the shift in the last row. This one maps x to 4 - x,
  // so (1, 2) goes to (3, 2).
  const tagGTransform3d mirror{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 0, 0}}, {0, 0}};
  // A quarter turn and a shift: (x, y) goes to (-y, x + 5), so (1, 2) goes to (-2, 6).
  const tagGTransform3d turn{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 5, 0}}, {0, 0}};
  // Adds 0.7 y to x, so (1, 2) goes to (2.4, 2). Perpendicular axes do not stay perpendicular
  // under it.
  const tagGTransform3d shear{{{1, 0, 0}, {0.7, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {0, 0}};
  const Case cases[] = {
      {"arc mirrored", circular, mirror},
      {"arc turned", circular, turn},
      {"elliptical arc mirrored", elliptical, mirror},
      {"elliptical arc sheared", elliptical, shear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Element* arc = c.make();
    ASSERT_NE(arc, nullptr);
    const tagGTransform3d& m = c.transform;
    auto image = [&](const KeyPoint& p) {
      return tagGPosition2d{p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[3][0], p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[3][1]};
    };
    std::vector<tagGPosition2d> expected;
    // Collected before Transform, which changes the arc in place.
    for (LONG i = 1; i <= 3; ++i) {  // start, end, middle
      KeyPoint before;
      ASSERT_TRUE(arc->KeyPointAt(i, before));
      expected.push_back(image(before));
    }
    ASSERT_EQ(arc->Transform(&m, 0), S_OK);
    for (LONG i = 1; i <= 3; ++i) {
      KeyPoint after;
      ASSERT_TRUE(arc->KeyPointAt(i, after));
      // Points are matched by index, so the old start must still be the start after a mirror; an
      // arc with its ends swapped would fail.
      EXPECT_NEAR(after.x, expected[i - 1].x, 1e-9) << "key point " << i;
      EXPECT_NEAR(after.y, expected[i - 1].y, 1e-9) << "key point " << i;
    }
    // A count of 0 shows that nothing above kept a reference to the arc.
    EXPECT_EQ(arc->Release(), 0u);
  }
}

// The elliptical arc's kind interface (the circular arc answers none): slots 7 and 8 read
// and write the layer.
TEST_F(ElementsCurveKinds, AnEllipticalArcAnswersItsKindInterfaceWithItsLayer) {
  EllipticalArc* elliptical = EllipticalArc::Create({{{0, 0}, {3, 0}, {0, 2}}, 0.0, 0.25});
  Arc* arc = Arc::Create({{{0, 0}, {2, 0}, {0, 2}}, 0.0, 0.25});
  EXPECT_FALSE(AnswersCurve(arc, kEllipticalArcElementKind));
  IVexEllipticalArcElement* kind = nullptr;
  ASSERT_EQ(elliptical->Identity()->QueryInterface(kEllipticalArcElementKind, reinterpret_cast<void**>(&kind)), S_OK);
  ASSERT_EQ(kind->SetLayer(L"Walls"), S_OK);
  // The returned string belongs to the caller, who compares a copy of it and then frees it.
  BSTR layer = nullptr;
  ASSERT_EQ(kind->GetLayer(&layer), S_OK);
  EXPECT_EQ(std::wstring(layer), L"Walls");
  SysFreeString(layer);
  EXPECT_EQ(kind->SetLayer(nullptr), E_POINTER);
  kind->Release();
  arc->Release();
  elliptical->Release();
}

}  // namespace
}  // namespace drawcore::testing
