// The offset relationship: what it answers (type 46, its class, distance and side, its
// modify command), how the solve keeps the copy the offset of its source (source moved,
// distance set, copy moved on its own), refusals, undo, the dump, deletion and copying.
#include <cmath>
#include <functional>
#include <cstring>

#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "planar/planar.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

const GUID kOffsetModifyCommand = {0xFB61FAF0, 0x8B11, 0x11D3, {0x85, 0xA7, 0x00, 0xA0, 0xC9, 0xD8, 0x97, 0x25}};

// Side is read along the source's direction: 1 is left of it and 0 is right. For a line from (0,
// 0) to (10, 0), side 1 puts the copy above and side 0 below; for a counter-clockwise circle, side
// 1 is inside.
class solvekit_OffsetRelationship : public DocumentFixture {
 public:
  // The document holds the element once it is added, so the creating reference is released here
  // and the returned pointer is borrowed: use it only while the document keeps the element. The
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  template <class E>
  E* AddOffsetElement(E* element) {
    EXPECT_EQ(document->AddMember(document->Root(), element), S_OK);
    element->Release();
    return element;
  }
  // Ties copy to source at distance on side; the relationship with a reference kept by the test.
  com::Ref<IUnknown> Tie(drawcore::Element* source, drawcore::Element* copy, double distance, LONG side) {
    // A refused tie is reported but does not stop the test, so a caller that goes on to use the
    // relationship must check the result itself.
    com::Ref<IUnknown> made;
    EXPECT_EQ(RelAddOffset(source->Identity(), copy->Identity(), &distance, &side, nullptr, made.put(), 0), S_OK);
    return made;
  }
  static double OffsetDistance(IUnknown* relationship) {
    com::Ref<IVexModifyTarget> target = COM_QUERY_AS(IVexModifyTarget, relationship);
    // The start value of -1 matches no distance expected here, so a missing interface or a failed
    // read cannot pass for a real answer.
    double distance = -1;
    EXPECT_TRUE(target && SUCCEEDED(target->GetDistance(&distance)));
    return distance;
  }
  // Runs the change and the solve that follows it inside one undo group, so one undo step takes
  // back both the edit and whatever the solve moved. Tests count their undo steps by calls to
  // this. An ASSERT inside the change leaves only the lambda; the recompute still runs.
  void Edit(const std::function<void()>& change) {
    ASSERT_EQ(document->Undo().BeginGroup(1, L"edit"), S_OK);
    change();
    ASSERT_EQ(EngRecompute(), S_OK);
    ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  }
};

// The one handle of the relationship: on the copy opposite the source's start; putting it
// anywhere sets the distance to that point's distance from the source (either side), the
// copy follows and the handle with it; undo takes the distance back.
TEST_F(solvekit_OffsetRelationship, ItsHandleLiesOnTheCopyAndPuttingItSetsTheDistance) {
  // Source and copy are functions because each case adds its own elements to the running test's
  // document. The handle fields are the positions expected before and after the handle is put at
  // putAt.
  struct Case {
    const char* what;
    std::function<drawcore::Element*()> source, copy;
    double distance;
    LONG side;
    tagGPosition2d handle, putAt;
    double distanceThen;
    tagGPosition2d handleThen;
  };
  // Worked through: (7, -3) is 3 from the line y = 0, and since the side stays left, the handle
  // ends at (0, 3), not at (0, -3). For the circle of radius 2, (0, 1) is 1 away, so the copy's
  // radius becomes 2 - 1 = 1 and the handle, opposite the start (2, 0), lands on (1, 0).
  const Case cases[] = {
      {"a line, copy above", [&] { return Place(0, 0, 10, 0); }, [&] { return Place(0, 2, 10, 2); }, 2.0, 1,
       {0, 2}, {4, 5}, 5.0, {0, 5}},
      {"a line, put below it", [&] { return Place(0, 0, 10, 0); }, [&] { return Place(0, 2, 10, 2); }, 2.0, 1,
       {0, 2}, {7, -3}, 3.0, {0, 3}},
      {"a circle, copy inside",
       [&] { return AddOffsetElement(drawcore::Circle::Create({{0, 0}, {2, 0}, {0, 2}})); },
       [&] { return AddOffsetElement(drawcore::Circle::Create({{0, 0}, {1.5, 0}, {0, 1.5}})); }, 0.5, 1,
       {1.5, 0}, {0, 1}, 1.0, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawcore::Element* source = c.source();
    drawcore::Element* copy = c.copy();
    com::Ref<IUnknown> offset = Tie(source, copy, c.distance, c.side);
    com::Ref<IVexKeypoints> handle = COM_QUERY_AS(IVexKeypoints, offset.get());
    ASSERT_TRUE(handle);
    LONG count = 0;
    ASSERT_EQ(handle->GetKeyPointCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    double x = 0, y = 0, z = 0;
    LONG type = 0;
    ASSERT_EQ(handle->GetKeyPoint(0, &x, &y, &z, &type, nullptr), S_OK);
    EXPECT_NEAR(x, c.handle.x, 1e-9);
    EXPECT_NEAR(y, c.handle.y, 1e-9);
    EXPECT_EQ(handle->GetKeyPoint(1, &x, &y, &z, &type, nullptr), E_INVALIDARG);
    Edit([&] { ASSERT_EQ(handle->SetKeyPoint(0, c.putAt.x, c.putAt.y, 0), S_OK); });
    EXPECT_NEAR(OffsetDistance(offset.get()), c.distanceThen, 1e-9);
    ASSERT_EQ(handle->GetKeyPoint(0, &x, &y, &z, &type, nullptr), S_OK);
    EXPECT_NEAR(x, c.handleThen.x, 1e-9) << "the handle goes with the distance";
    EXPECT_NEAR(y, c.handleThen.y, 1e-9);
    com::Ref<IVexModifyTarget> target = COM_QUERY_AS(IVexModifyTarget, offset.get());
    int side = -1;
    target->GetSide(&side);
    EXPECT_EQ(side, c.side) << "the side stays";
    // One step is enough, because the handle's move and its solve share the group made by Edit.
    ASSERT_EQ(document->Undo().Undo(1), S_OK);
    EXPECT_NEAR(OffsetDistance(offset.get()), c.distance, 1e-12) << "undone";
  }
}

TEST_F(solvekit_OffsetRelationship, AnswersItsTypeClassDistanceSideAndModifyCommand) {
  drawcore::Line* source = Place(0, 0, 10, 0);
  drawcore::Line* copy = Place(0, -2, 10, -2);
  com::Ref<IUnknown> offset = Tie(source, copy, -2.0, 0);  // the distance's size counts
  ASSERT_TRUE(offset);
  com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, offset.get());
  LONG type = -1;
  relationship->GetRelationshipType(&type);
  EXPECT_EQ(type, 46);
  EXPECT_EQ(drawcore::Element::From(offset.get())->ClassId(), CLSID_OffsetRelationship);
  EXPECT_EQ(OffsetDistance(offset.get()), 2.0);
  com::Ref<IVexModifyTarget> target = COM_QUERY_AS(IVexModifyTarget, offset.get());
  int side = -1;
  ASSERT_EQ(target->GetSide(&side), S_OK);
  EXPECT_EQ(side, 0);
  // Creating the relationship takes -2.0 as 2.0, but the setter refuses a negative value. The dump
  // below still shows 2.0, so the refused call changes nothing.
  EXPECT_EQ(target->SetDistance(-1.0), E_INVALIDARG);

  com::Ref<IVexCommandInfo> info = COM_QUERY_AS(IVexCommandInfo, offset.get());
  ASSERT_TRUE(info);
  LONG kind = -1;
  CLSID clsid{};
  LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
  ASSERT_EQ(info->GetCommand(0, &kind, &clsid, &library, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(clsid, kOffsetModifyCommand);
  // This must stop the test on null, since building a wstring from a null pointer is undefined.
  // The string is the caller's to free, with CoTaskMemFree.
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(std::wstring(macro), L"ModifyAssociativeOffset_Command");
  CoTaskMemFree(macro);
  EXPECT_EQ(info->GetCommand(2, &kind, &clsid, &library, &macro, &arguments), E_FAIL);

  com::Ref<IVexRelationship> other;
  // A second relationship of another kind gives the dump an entry to compare with; the offset,
  // made first, comes first in the list.
  ASSERT_EQ(RelAddParallel(source->Identity(), Place(0, 5, 10, 5)->Identity(), nullptr, nullptr, 0), S_OK);
  const nlohmann::json dump = Relationships();
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[0]["kind"], "offset");
  EXPECT_EQ(dump[0]["distance"], 2.0);
  EXPECT_EQ(dump[0]["side"], 0);
  EXPECT_FALSE(dump[1].contains("side")) << "other kinds' entries are as they were";
}

TEST_F(solvekit_OffsetRelationship, TheCopyFollowsItsSourceAndItsDistanceAndCannotMoveAway) {
  drawcore::Line* source = Place(0, 0, 10, 0);
  drawcore::Line* copy = Place(0, 1, 10, 1);
  com::Ref<IUnknown> offset = Tie(source, copy, 1.0, 1);
  ASSERT_EQ(EngRecompute(), S_OK);

  // The source now points up from (0, 0) to (0, 10), so its left is towards negative x and the
  // copy must run from (-1, 0) to (-1, 10). Ends gives start x, start y, end x, end y.
  Edit([&] { source->SetLine(&static_cast<const G2dLine&>(Record(0, 0, 0, 10))); });
  std::vector<double> ends = Ends(copy);
  EXPECT_NEAR(ends[0], -1, 1e-9);  // left of the upward source
  EXPECT_NEAR(ends[2], -1, 1e-9);
  EXPECT_NEAR(ends[3], 10, 1e-9);

  com::Ref<IVexModifyTarget> target = COM_QUERY_AS(IVexModifyTarget, offset.get());
  Edit([&] { ASSERT_EQ(target->SetDistance(2.5), S_OK); });
  EXPECT_NEAR(Ends(copy)[0], -2.5, 1e-9);

  Edit([&] { copy->SetLine(&static_cast<const G2dLine&>(Record(5, 5, 6, 6))); });
  ends = Ends(copy);
  EXPECT_NEAR(ends[0], -2.5, 1e-9) << "a copy moved on its own goes back";
  EXPECT_NEAR(ends[3], 10, 1e-9);

  // Of the three edits, the source's turn is left standing. That is why the copy is expected at x
  // = -1 with distance 1, and not back on y = 1.
  ASSERT_EQ(document->Undo().Undo(2), S_OK);  // the copy's move, then the distance
  EXPECT_EQ(OffsetDistance(offset.get()), 1.0);
  EXPECT_NEAR(Ends(copy)[0], -1, 1e-9);
}

TEST_F(solvekit_OffsetRelationship, CirclesKeepTheirCentreAndEllipsesDriveABspline) {
  drawcore::Circle* ring = AddOffsetElement(drawcore::Circle::Create({{0, 0}, {2, 0}, {0, 2}}));
  drawcore::Circle* inner = AddOffsetElement(drawcore::Circle::Create({{0, 0}, {1.5, 0}, {0, 1.5}}));
  Tie(ring, inner, 0.5, 1);  // left of a counter-clockwise circle: inside
  // The cast to a const reference allows the address of a temporary to be taken; it lives until
  // the SetCircle call has returned. The new radius is 5, so the inner circle must have 5 - 0.5 =
  // 4.5 around the moved centre.
  Edit([&] { ring->SetCircle(&static_cast<const G2dEllipse&>(G2dEllipse{{3, 4}, {5, 0}, {0, 5}})); });
  EXPECT_NEAR(inner->Record().centre.x, 3, 1e-12);
  EXPECT_NEAR(std::hypot(inner->Record().major.x, inner->Record().major.y), 4.5, 1e-12);

  G2dEllipse oval{{0, 0}, {4, 0}, {0, 2}};
  drawcore::Ellipse* ellipse = AddOffsetElement(drawcore::Ellipse::Create(oval));
  // The copy starts as any B-spline; the first solve makes it the offset.
  const tagGPosition2d seed[4] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  G2dBspline record{};
  int status = -1;
  G2dBsplineFromPoints(seed, 4, 4, &record, &status);
  drawcore::BsplineCurve* spline = AddOffsetElement(drawcore::BsplineCurve::Create(record));
  // Only the arrays are freed, as the record itself is a local. They must outlive the Create call
  // above, which reads them.
  G2dBsplineFreeArrays(&record, &status);
  Tie(ellipse, spline, 1.0, 0);  // outside
  Edit([&] { ellipse->SetEllipse(&static_cast<const G2dEllipse&>(G2dEllipse{{10, 0}, {4, 0}, {0, 2}})); });
  G2dBspline* now = nullptr;
  ASSERT_EQ(spline->GetGeometry(reinterpret_cast<void**>(&now)), S_OK);
  tagGCurve2d ellipseBuffer{};
  // The curve reference points to a general curve record, so the ellipse is copied to the start of
  // one and the kind passed beside it says how to read it.
  std::memcpy(&ellipseBuffer, &ellipse->Record(), sizeof(G2dEllipse));
  const G2dCurveRef sourceRef{&ellipseBuffer, G2D_KIND_ELLIPSE};
  for (int i = 0; i <= 16; ++i) {
    // A B-spline is defined from knot order - 1 to knot poleCount; with order 4 and 5 poles that
    // is knots[3] to knots[5]. The 17 samples include both ends.
    const double lo = now->knots[now->order - 1], hi = now->knots[now->poleCount];
    tagGPosition2d p{};
    G2dBsplinePointAtParam(now, lo + (hi - lo) * i / 16, &p, &status);
    double d = 0;
    G2dCurvePointDistance(&sourceRef, &p, &d, &status);
    EXPECT_NEAR(d, 1.0, 1e-6) << i;
  }
  // GetGeometry handed over a whole record here, so the test deletes the record and not just its
  // arrays.
  G2dBsplineDelete(now, &status);
}

TEST_F(solvekit_OffsetRelationship, RefusesWhatCannotBeTiedAndMakesNothing) {
  drawcore::Line* line = Place(0, 0, 10, 0);
  drawcore::Circle* circle = AddOffsetElement(drawcore::Circle::Create({{0, 0}, {1, 0}, {0, 1}}));
  drawcore::Circle* other = AddOffsetElement(drawcore::Circle::Create({{0, 0}, {2, 0}, {0, 2}}));
  // Inside a circle of radius 2 an offset of 3 would need a radius of -1, so no copy can exist.
  double distance = 1.0, tooFar = 3.0;
  LONG left = 1;
  // A non-null start value shows that the refusal itself writes null to the result. The pointer is
  // never followed.
  IUnknown* made = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(RelAddOffset(line->Identity(), circle->Identity(), &distance, &left, nullptr, &made, 0), kRelCannotAdd);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(RelAddOffset(other->Identity(), circle->Identity(), &tooFar, &left, nullptr, nullptr, 0), kRelCannotAdd)
      << "the inward offset collapses";
  EXPECT_EQ(RelAddOffset(line->Identity(), nullptr, &distance, &left, nullptr, nullptr, 0), E_POINTER);
  EXPECT_EQ(RelAddOffset(line->Identity(), Free(0, 1, 10, 1)->Identity(), &distance, &left, nullptr, nullptr, 0), kRelCannotAdd)
      << "a free copy";
  EXPECT_TRUE(Relationships().empty());
}

TEST_F(solvekit_OffsetRelationship, GoesWithItsCopyAndIsCopiedWithBothMembers) {
  drawcore::Line* source = Place(0, 0, 10, 0);
  drawcore::Line* copy = Place(0, 1, 10, 1);
  // The returned reference is dropped at once; the relationship lives on in the document, as the
  // dump below shows.
  Tie(source, copy, 1.0, 1);
  IVexObjectCopier* copier = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                             reinterpret_cast<void**>(&copier)),
            S_OK);
  // Document and sheet are each mapped to themselves, so the duplicates are made beside the
  // originals.
  copier->MapTarget(Doc(), Doc(), 0);
  copier->MapTarget(document->RootSheet()->Identity(), document->RootSheet()->Identity(), 0);
  IEnumUnknown* both = nullptr;
  document->Selection()->Add(source->Identity());
  document->Selection()->Add(copy->Identity());
  document->Selection()->Enumerate(&both);
  // The enumerator was taken before the selection is cleared and must still yield both lines for
  // the duplication.
  document->Selection()->Clear();
  ASSERT_EQ(EngDuplicateObjects(both, copier, 0), S_OK);
  both->Release();
  copier->Release();
  const nlohmann::json dump = Relationships();
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[1]["kind"], "offset");
  EXPECT_EQ(dump[1]["side"], 1);
  // The duplicate relationship must tie the duplicated lines, not the original pair again.
  EXPECT_NE(dump[1]["elements"], dump[0]["elements"]);

  ASSERT_EQ(document->Undo().BeginGroup(1, L"delete"), S_OK);
  ASSERT_EQ(document->RemoveMember(copy), S_OK);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  // Removing the first copy takes its relationship along, while the duplicated pair keeps its own.
  // One undo step then brings back both the line and its tie.
  EXPECT_EQ(Relationships().size(), 1u);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(Relationships().size(), 2u);
}

}  // namespace
}  // namespace solvekit::testing
