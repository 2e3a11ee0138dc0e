/*
 * Checks two questions put to an element: which point of its curve is nearest to a given position,
 * and which environment it belongs to. The first compares results with feet and ends worked out
 * from the sample records. The second follows the environment back to the document's root sheet,
 * for a placed and for a free element, and then resets the application to see the lookup fail.
 */
#include <cmath>

#include "drawcore/eng.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexQuery : public PicturexFixture {};

TEST_F(PicturexQuery, TheClosestPointLiesOnTheElementsCurve) {
  struct Case {
    const char* kind;
    tagGPosition2d from, nearest;
  };
  // The line starts at (1, 2) with direction (0.6, 0.8) and length 5. From (5, 0) the foot lies 4
  // * 0.6 - 2 * 0.8 = 0.8 along it, at (1.48, 2.64); from (0, 10) it would lie at 5.8, past the
  // end, so (4, 6) is the answer.
  const Case cases[] = {
      {"line", {0, 10}, {4, 6}},       // beyond the end: the end
      {"line", {5, 0}, {1.48, 2.64}},  // the foot on the segment
      {"circle", {-1, 10}, {-1, 6}},   {"arc", {10, 1}, {5, 1}},
      {"ellipse", {3, 5}, {3, -0.5}},  {"rectangle", {1, 0}, {1 + std::sqrt(3.0) / 4, 0.25}},  // the foot on side "l3"
      {"point", {0, 0}, {7.5, -3.25}},
  };
  for (const Kind& kind : Kinds()) {
    for (const Case& c : cases) {
      if (kind.name != c.kind) continue;
      SCOPED_TRACE(kind.name);
      IUnknown* element = Make(kind);
      tagGPosition2d p = PixElementClosestPoint(element, c.from);
      EXPECT_NEAR(p.x, c.nearest.x, 1e-9);
      EXPECT_NEAR(p.y, c.nearest.y, 1e-9);
      element->Release();
    }
  }
  // The record only points into the arrays of cubic, so cubic has to stay alive while the record
  // is used.
  Cubic cubic;
  G2dBspline record = cubic.Record();
  IUnknown* curve = nullptr;
  ASSERT_EQ(PixCreateBsplineCurve(nullptr, &record, 0, &curve, 1), S_OK);
  tagGPosition2d end = PixElementClosestPoint(curve, {9, 0});
  EXPECT_NEAR(end.x, 8, 1e-9);
  EXPECT_NEAR(end.y, 0, 1e-9);
  curve->Release();
  // Without an element the position asked about comes back unchanged.
  tagGPosition2d same = PixElementClosestPoint(nullptr, {1, 2});
  EXPECT_EQ(same.x, 1);
}

TEST_F(PicturexQuery, AnElementsEnvironmentIsItsDocuments) {
  G2dLine record = LineRecord();
  IUnknown *placed = nullptr, *free = nullptr;
  ASSERT_EQ(PixCreateLine(Root(), &record, 0, &placed, 0), S_OK);
  ASSERT_EQ(PixCreateLine(nullptr, &record, 0, &free, 1), S_OK);
  // The free element is on no sheet yet, but still expects the environment of the document that
  // would receive it.
  for (IUnknown* graphic : {placed, free}) {
    IVexEnvironment* environment = nullptr;
    ASSERT_EQ(PixGetElementEnvironment(graphic, graphic, IID_IVexEnvironment, reinterpret_cast<void**>(&environment)),
              S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(environment->GetEnvironmentName(&name), S_OK);
    EXPECT_EQ(std::wstring(name), L"Draft");
    SysFreeString(name);
    IUnknown* root = nullptr;
    ASSERT_EQ(environment->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&root)), S_OK);
    EXPECT_EQ(root, Root());
    root->Release();
    EXPECT_EQ(EngNotifyModify(environment, IID_IUnknown), S_OK);
    // A result of 0 shows that the caller held the last reference to the environment.
    EXPECT_EQ(environment->Release(), 0u);
  }
  free->Release();
  placed->Release();
  // An element that no document will receive has none.
  drawcore::Application::Reset();
  IUnknown* orphan = nullptr;
  ASSERT_EQ(PixCreateLine(nullptr, &record, 0, &orphan, 1), S_OK);
  // The junk value proves that a failed lookup writes null to the output.
  void* environment = reinterpret_cast<void*>(1);
  EXPECT_EQ(PixGetElementEnvironment(orphan, orphan, IID_IVexEnvironment, &environment), E_FAIL);
  EXPECT_EQ(environment, nullptr);
  EXPECT_EQ(orphan->Release(), 0u);
}

}  // namespace
}  // namespace picturex::testing
