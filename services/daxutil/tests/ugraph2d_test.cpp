// Whole-graphic helpers on real elements: transforms, hiding, mirroring, duplicates with
// their relationships and copy map, drawing order with undo, repeated copies, clipboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>

#include "daxutil/UGRAPH2D.h"
#include "daxutil/uvarhold.h"
#include "daxutil_fixture.h"
#include "daxutil_mocks.h"
#include "daxutil_values.h"
#include "solvekit/solvekit.h"

// Arrays taken with new (std::nothrow) fail while a test asks: the next one after arming.
namespace {
// Counts the allocations still to be refused. The operator below takes one off for each refusal,
// so setting it to 1 makes exactly one allocation fail and the next one succeed.
int arrayFailuresArmed = 0;
}  // namespace

// Replaces the nothrow array form of new for the whole linked program, so helpers under test reach
// it without any hook of their own. Plain new, and the allocations of std::vector, use other forms
// and are not affected, which lets the test harness keep working while a failure is armed.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (arrayFailuresArmed > 0) {
    --arrayFailuresArmed;
    return nullptr;
  }
  try {
    // Forwards to the throwing form so that the ordinary delete[] matches the memory. A bad_alloc
    // must be turned into null here, because an exception leaving a noexcept function ends the
    // program.
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::InSequence;
using ::testing::Return;
using daxutil_test::Bool;
using daxutil_test::LeftOut;
using daxutil_test::Long;

constexpr double kPi = 3.14159265358979323846;

// Compares with a tolerance because rotated results are not exact: the cosine of kPi / 2 comes out
// near 6e-17 rather than zero.
void ExpectPoint(const tagGPosition2d& point, double x, double y) {
  EXPECT_NEAR(point.x, x, 1e-9);
  EXPECT_NEAR(point.y, y, 1e-9);
}

class DaxutilGraphics : public daxutil_test::EngineTest {
 protected:
  void SetUp() override {
    // This override hides the base version, so the base must be called by hand or the document and
    // the call log would not be set up.
    EngineTest::SetUp();
    solvekit::InstallEngineHooks();
  }
  // The document's elements (backmost first) as lines.
  std::vector<drawcore::Line*> Lines() {
    // Elements of other kinds are skipped, so an index into the result is a position among the
    // lines, not a position in the document.
    std::vector<drawcore::Line*> lines;
    for (drawcore::Element* element : document->Elements())
      if (auto* line = dynamic_cast<drawcore::Line*>(element)) lines.push_back(line);
    return lines;
  }
  std::vector<IUnknown*> Selected() { return document->Selection()->Items(); }
  // Counts exact name matches in the whole recorded log. Call ClearCalls first when the number
  // should cover a single step.
  static long CallCount(const char* name) {
    std::vector<std::string> calls = Calls();
    return std::count(calls.begin(), calls.end(), name);
  }
  static drawcore::Element* ElementOf(IUnknown* object) { return drawcore::Element::From(object); }
  // An enumerator of the given elements (made through the select set, left empty).
  IEnumUnknown* Enumerate(std::initializer_list<drawcore::Element*> elements) {
    // Building the enumerator wipes the current selection, so a test that needs something selected
    // must select it after calling this.
    document->Selection()->Clear();
    for (drawcore::Element* element : elements) document->Selection()->Add(element->Identity());
    IEnumUnknown* items = nullptr;
    document->Selection()->Enumerate(&items);
    // The tests walk the enumerator after this clear, so it has to keep its elements independently
    // of the live select set. The caller releases it.
    document->Selection()->Clear();
    return items;
  }
};

// ---- Transforms -----------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  std::function<HRESULT(IUnknown*)> apply;
  // Expected end points of a line that began as (0, 0) to (10, 0).
  tagGPosition2d start, end;
};

TEST_F(DaxutilGraphics, TransformsChangeRealGeometryExactlyAndUndoRestoresIt) {
  // How the expected values arise: moving from (1, 1) to (4, 5) shifts by (3, 4). A quarter turn
  // about (10, 0) takes (0, 0), which lies 10 to the left, to 10 below, giving (10, -10), while
  // the end point is the pivot and stays. Scaling by 2 about the line's centre (5, 0) doubles the
  // distance 5 to 10, giving -5 and 15.
  const TransformCase cases[] = {
      {"move", [](IUnknown* g) { return MoveGraphic(g, 1, 1, 4, 5); }, {3, 4}, {13, 4}},
      {"rotate", [](IUnknown* g) { return RotateGraphic(g, kPi / 2, 10, 0); }, {10, -10}, {10, 0}},
      {"scale", [](IUnknown* g) { return ScaleGraphic(g, 2.0); }, {-5, 0}, {15, 0}},
      {"transform",
       [](IUnknown* g) {
         tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{-2, 7, 0});
         return TransformGraphic(g, &shift);
       },
       {-2, 7},
       {8, 7}},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    drawcore::Line* line = PlaceLine(0, 0, 10, 0);
    ClearCalls();
    // The line is placed before the group opens, so undoing one group takes back the change and
    // leaves the line in the document for the checks that follow.
    document->Undo().BeginGroup(1, L"change");
    EXPECT_EQ(c.apply(line->Identity()), S_OK);
    document->Undo().EndGroup(false);
    ExpectPoint(line->Start(), c.start.x, c.start.y);
    ExpectPoint(line->End(), c.end.x, c.end.y);
    // An assertion rather than an expectation, since front() and back() on an empty log would be
    // undefined.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front(), "EngNotifyModify") << "announced before the change";
    EXPECT_EQ(Calls().back(), "EngRecompute");

    document->Undo().Undo(1);
    ExpectPoint(line->Start(), 0, 0);
    ExpectPoint(line->End(), 10, 0);
  }
  EXPECT_TRUE(Errors().empty());
}

// The circle's range is centred on its own centre (4, 3), so scaling keeps the centre and changes
// the radius from 2 to 3. The range then runs from 1 to 7 in x and from 0 to 6 in y.
TEST_F(DaxutilGraphics, ScaleWorksAboutTheRangeCentreOfACircle) {
  drawcore::Circle* circle = PlaceCircle(4, 3, 2);
  EXPECT_EQ(ScaleGraphic(circle->Identity(), 1.5), S_OK);
  double x = 0, y = 0, radius = 0;
  circle->GetCenter(&x, &y);
  circle->GetRadius(&radius);
  EXPECT_NEAR(x, 4, 1e-9);
  EXPECT_NEAR(y, 3, 1e-9);
  EXPECT_NEAR(radius, 3, 1e-9);

  double x0, y0, x1, y1;
  EXPECT_EQ(GetGraphicRange(circle->Identity(), &x0, &y0, &x1, &y1), S_OK);
  EXPECT_NEAR(x0, 1, 1e-9);
  EXPECT_NEAR(y1, 6, 1e-9);
}

TEST_F(DaxutilGraphics, MirrorReflectsTheGraphicOrAnUnmovedCopyOfIt) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 2);
  IDispatch* result = nullptr;
  // The axis passes through (0, 5) and (1, 5), the horizontal y = 5, so y becomes 10 - y: 0 goes
  // to 10 and 2 goes to 8.
  EXPECT_EQ(MirrorGraphic(line->Identity(), 0, 5, 1, 5, Bool(false), &result), S_OK);
  EXPECT_EQ(ElementOf(result), line) << "a false copy flag mirrors the graphic itself";
  ExpectPoint(line->Start(), 0, 10);
  ExpectPoint(line->End(), 10, 8);
  // The result carries its own reference even when it is the graphic passed in, so each successful
  // call needs a matching Release.
  result->Release();

  // Mirroring about the same axis a second time brings the line back to where it began, which the
  // last part of the test relies on.
  EXPECT_EQ(MirrorGraphic(line->Identity(), 0, 5, 1, 5, LeftOut(), &result), S_OK);
  EXPECT_EQ(ElementOf(result), line) << "a left-out copy flag mirrors the graphic itself";
  result->Release();
  ExpectPoint(line->Start(), 0, 0);

  // The axis is now the vertical x = 5, so x becomes 10 - x: the copy runs from (10, 0) to (0, 2)
  // while the source keeps its place.
  EXPECT_EQ(MirrorGraphic(line->Identity(), 5, 0, 5, 1, Bool(true), &result), S_OK);
  ASSERT_EQ(document->Elements().size(), 2u);
  auto* copy = dynamic_cast<drawcore::Line*>(ElementOf(result));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, line);
  ExpectPoint(copy->Start(), 10, 0);
  ExpectPoint(copy->End(), 0, 2);
  ExpectPoint(line->Start(), 0, 0);
  result->Release();
}

TEST_F(DaxutilGraphics, ShowGraphicHidesAndShowsUndoably) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  document->Undo().BeginGroup(1, L"hide");
  EXPECT_EQ(ShowGraphic(line->Identity(), VARIANT_FALSE), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_TRUE(line->IsHidden());
  // The match is on the full log, so an additional engine call, or a recompute ahead of the
  // announcement, fails the test.
  EXPECT_THAT(Calls(), ElementsAre("EngNotifyModify", "EngRecompute"));
  EXPECT_NE(drawcore::EngineCallLog()[0].arguments.find("2C04"), std::string::npos)
      << "announced through IVexDisplayFlags: " << drawcore::EngineCallLog()[0].arguments;
  document->Undo().Undo(1);
  EXPECT_FALSE(line->IsHidden());
  EXPECT_EQ(ShowGraphic(line->Identity(), VARIANT_FALSE), S_OK);
  EXPECT_EQ(ShowGraphic(line->Identity(), VARIANT_TRUE), S_OK);
  EXPECT_FALSE(line->IsHidden());
}

// A graphic that answers the relationship-aware transform interface.
class RelatedGraphic : public daxutil_test::CountedDouble<IVexTransformable>,
                       public IVexRelatedTransform,
                       public IVexGraphic {
 public:
  RelatedGraphic() : CountedDouble(IID_IVexTransformable) {
    // Each extra interface is registered through an explicit cast because the bases sit at
    // different addresses within the object. A caller given the wrong one would call through the
    // wrong function table.
    Answer(IID_IVexRelatedTransform, static_cast<IVexRelatedTransform*>(this));
    Answer(IID_IVexGraphic, static_cast<IVexGraphic*>(this));
  }
  // Each of the three interface bases brings its own QueryInterface, AddRef and Release. These
  // overrides send them all to CountedDouble, so one reference count covers the object whichever
  // interface is used.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return CountedDouble::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return CountedDouble::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return CountedDouble::Release(); }
  MOCK_METHOD(HRESULT, Transform, (const void*, LONG), (override));
  MOCK_METHOD(HRESULT, GetTransformFlags, (DWORD*), (override));
  MOCK_METHOD(HRESULT, BracketTransform, (LONG), (override));
  MOCK_METHOD(HRESULT, TransformSelf, (const void*), (override));
  HRESULT GetGraphicFlags(BYTE* flags) override {
    *flags = 0;
    return S_OK;
  }
  // The range from (0, 0) to (2, 4) gives the centre (1, 2), about which the scaling test expects
  // its matrix to work.
  HRESULT GetRange(tagGBox* range, tagVexFUZZDEFN*) override {
    *range = {{0, 0, 0}, {2, 4, 0}};
    return S_OK;
  }
};

// With the flag bit set, scaling must go through TransformSelf and not Transform. Rotating the
// same graphic goes through Transform and is expected not to read the flags at all. Both are
// enclosed by BracketTransform(1) and BracketTransform(0).
TEST_F(DaxutilGraphics, ScaleGoesThroughTheGraphicsOwnScalingWhenItsFlagsSaySo) {
  auto* graphic = new RelatedGraphic;
  // Puts all the expectations in this test into one strict order, the second group for the
  // rotation included. A bracket closed before the transform would therefore fail.
  InSequence order;
  EXPECT_CALL(*graphic, BracketTransform(1)).WillOnce(Return(S_OK));
  EXPECT_CALL(*graphic, GetTransformFlags(_)).WillOnce([](DWORD* flags) {
    *flags = 0x80000000u;
    return S_OK;
  });
  EXPECT_CALL(*graphic, TransformSelf(_)).WillOnce([](const void* record) {
    tagGPosition corner{};
    // Traces the origin through the matrix: scaling by 2 about (1, 2) gives 1 + 2 * (0 - 1) = -1
    // and 2 + 2 * (0 - 2) = -2. Scaling about the origin would leave it at (0, 0).
    NumPosition3dTransformed(&corner, *static_cast<const tagGTransform3d*>(record), tagGPosition{0, 0, 0});
    EXPECT_NEAR(corner.x, -1, 1e-12) << "scaled about the range centre (1, 2)";
    EXPECT_NEAR(corner.y, -2, 1e-12);
    return S_OK;
  });
  EXPECT_CALL(*graphic, BracketTransform(0)).WillOnce(Return(S_OK));
  // The object contains several IUnknown bases, so a direct conversion would be ambiguous. The
  // cast picks one of them.
  EXPECT_EQ(ScaleGraphic(static_cast<IVexTransformable*>(graphic), 2.0), S_OK);

  EXPECT_CALL(*graphic, BracketTransform(1)).WillOnce(Return(S_OK));
  EXPECT_CALL(*graphic, Transform(_, 0)).WillOnce(Return(S_OK));
  EXPECT_CALL(*graphic, BracketTransform(0)).WillOnce(Return(S_OK));
  EXPECT_EQ(RotateGraphic(static_cast<IVexTransformable*>(graphic), 1.0, 0, 0), S_OK);
  // Only the test's own reference is left, so the helpers released each interface they obtained.
  EXPECT_EQ(graphic->Refs(), 1u);
  graphic->Release();
}

class Holder : public daxutil_test::CountedDouble<IVexTransformHolder> {
 public:
  Holder() : CountedDouble(IID_IVexTransformHolder) {}
  // The record is an untyped pointer that is filled as a full tagGTransform3d, so the caller must
  // supply a buffer of that type.
  HRESULT GetTransform(void* record) override {
    *static_cast<tagGTransform3d*>(record) = NumMatrix3dTranslation(tagGPosition{0, 3, 0});
    return S_OK;
  }
};

TEST_F(DaxutilGraphics, TheHoldersTransformIsApplied) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  auto* holder = new Holder;
  EXPECT_EQ(TransformGraphicByHolder(line->Identity(), holder), S_OK);
  ExpectPoint(line->Start(), 0, 3);
  EXPECT_EQ(holder->Refs(), 1u);
  holder->Release();
}

// ---- Duplicates -------------------------------------------------------------------------------

TEST_F(DaxutilGraphics, DuplicateGraphicCopiesInPlaceOrMovedByOffsetsOfAnyType) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  // Baseline for the last check: neither duplicate may leave a reference on the source.
  ULONG held = line->RefCount();
  IDispatch* copy = nullptr;
  // With both offsets left out the copy lies exactly on its source, and no transform is applied.
  EXPECT_EQ(DuplicateGraphic(line->Identity(), LeftOut(), LeftOut(), &copy), S_OK);
  ASSERT_NE(copy, nullptr);
  auto* onTop = dynamic_cast<drawcore::Line*>(ElementOf(copy));
  ASSERT_NE(onTop, nullptr);
  EXPECT_NE(onTop, line);
  ExpectPoint(onTop->Start(), 0, 0);
  EXPECT_EQ(CallCount("EngRecompute"), 0) << "no move was made";
  copy->Release();

  VariantHold<> dy;
  dy->vt = VT_BSTR;
  dy->bstrVal = SysAllocString(L"2.5");
  // The offsets arrive as different variant types, the long 5 and the string "2.5", and both must
  // be converted to numbers. The line from (0, 0) to (10, 0) is then copied to (5, 2.5) and (15,
  // 2.5).
  EXPECT_EQ(DuplicateGraphic(line->Identity(), Long(5), dy[0], &copy), S_OK);
  auto* moved = dynamic_cast<drawcore::Line*>(ElementOf(copy));
  ASSERT_NE(moved, nullptr);
  ExpectPoint(moved->Start(), 5, 2.5);
  ExpectPoint(moved->End(), 15, 2.5);
  copy->Release();
  EXPECT_EQ(document->Elements().size(), 3u);
  EXPECT_EQ(line->RefCount(), held);
}

TEST_F(DaxutilGraphics, DuplicateGraphicsGivesMovedSelectedCopiesWithTheirRelationshipsAndAMap) {
  drawcore::Line* a = PlaceLine(0, 0, 10, 0);
  drawcore::Line* b = PlaceLine(10, 0, 10, 10);
  drawcore::Line* other = PlaceLine(30, 0, 40, 0);
  IUnknown* relationship = nullptr;
  // Joins the end of a to the start of b. Both already lie at (10, 0), so the relationship holds
  // without either line having to move.
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, &relationship, 0), S_OK);
  relationship->Release();
  IEnumUnknown* sources = Enumerate({a, b});
  // Selected so that the test can show the copies replacing an earlier selection rather than being
  // added to it.
  document->Selection()->Add(other->Identity());
  GraphicCopyMap map;

  ClearCalls();
  EXPECT_EQ(DuplicateGraphics(sources, Long(0), Long(20), &map), S_OK);
  // Three placed lines and two copies. The copies follow at indexes 3 and 4 in the order of the
  // enumerated sources.
  ASSERT_EQ(document->Elements().size(), 5u);
  auto* copyA = dynamic_cast<drawcore::Line*>(document->Elements()[3]);
  auto* copyB = dynamic_cast<drawcore::Line*>(document->Elements()[4]);
  ASSERT_TRUE(copyA && copyB);
  ExpectPoint(copyA->Start(), 0, 20);
  ExpectPoint(copyA->End(), 10, 20);
  ExpectPoint(copyB->Start(), 10, 20);
  ExpectPoint(copyB->End(), 10, 30);
  ExpectPoint(b->End(), 10, 10);  // the sources stay
  EXPECT_EQ(Selected(), (std::vector<IUnknown*>{copyA->Identity(), copyB->Identity()}))
      << "the copies replace the select set";

  LONG count = 0;
  IUnknown** relationships = nullptr;
  ASSERT_EQ(RelGetElementRelationships(copyB->Identity(), &count, &relationships, nullptr, nullptr), S_OK);
  ASSERT_EQ(count, 1) << "the relationship among the sources joins their copies";
  solvekit::RelationshipSpec described;
  ASSERT_TRUE(solvekit::DescribeRelationship(relationships[0], &described));
  ASSERT_EQ(described.members.size(), 2u);
  EXPECT_EQ(ElementOf(described.members[0].element), copyA);
  EXPECT_EQ(ElementOf(described.members[1].element), copyB);
  RelFreeRelationshipLists(count, relationships, nullptr, 0, nullptr, nullptr);

  EXPECT_EQ(map.count, 2);
  // The map is keyed by the copy and yields its source, so looking up a source finds nothing.
  EXPECT_EQ(map.Lookup(copyA->Identity()), a->Identity());
  EXPECT_EQ(map.Lookup(copyB->Identity()), b->Identity());
  EXPECT_EQ(map.Lookup(a->Identity()), nullptr);

  auto calls = Calls();
  // Gives the position of the first call with this name, or the length of the log if there is
  // none. A missing earlier call therefore cannot compare as less than a later one.
  auto at = [&](const char* name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  EXPECT_LT(at("EngGetObjectDocument"), at("EngDuplicateObjects"));
  EXPECT_LT(at("EngDuplicateObjects"), at("EngRegisterNewObject"));
  EXPECT_LT(at("EngRegisterNewObject"), at("EngGetApplication"));

  // Taken while the map still holds the copy, so freeing the map must lower the count by exactly
  // one.
  ULONG held = copyA->RefCount();
  EXPECT_EQ(FreeCopyMap(&map), S_OK);
  EXPECT_EQ(copyA->RefCount(), held - 1);
  EXPECT_EQ(map.count, 0);
  // Emptying the map keeps its bucket count, which is why it can be filled again straight away.
  EXPECT_EQ(map.bucketCount, 17u);
  EXPECT_EQ(map.SetAt(copyA->Identity(), a->Identity()), S_OK) << "an emptied map fills again";
  EXPECT_EQ(map.Lookup(copyA->Identity()), a->Identity());
  sources->Release();
}

TEST_F(DaxutilGraphics, DuplicateGraphicsOutOfMemoryLeavesNoCopiesBehind) {
  drawcore::Line* a = PlaceLine(0, 0, 10, 0);
  drawcore::Line* b = PlaceLine(0, 5, 10, 5);
  IEnumUnknown* sources = Enumerate({a, b});
  document->Selection()->Add(a->Identity());
  std::vector<LONG> before = Order();
  ClearCalls();

  // Armed directly before the call, since any nothrow array allocation in between would use up the
  // failure.
  arrayFailuresArmed = 1;
  EXPECT_EQ(DuplicateGraphics(sources, Long(5), Long(0), nullptr), E_OUTOFMEMORY);
  // Disarmed even if the helper never made such an allocation, so that the failure cannot spill
  // into a later test.
  arrayFailuresArmed = 0;
  EXPECT_EQ(Order(), before);
  EXPECT_EQ(Selected(), (std::vector<IUnknown*>{a->Identity()}));
  // The failure comes before the engine is asked for duplicates, so there is nothing to take back:
  // the order and the selection are as they were.
  EXPECT_EQ(CallCount("EngDuplicateObjects"), 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].hr, E_OUTOFMEMORY);
  EXPECT_EQ(Errors()[0].source, "services\\daxutil\\UGRAPH2D");
  sources->Release();
}

TEST_F(DaxutilGraphics, DuplicateGraphicsOfNothingTouchesNothing) {
  PlaceLine(0, 0, 1, 0);
  IEnumUnknown* nothing = Enumerate({});
  document->Selection()->Add(document->Elements()[0]->Identity());
  // An empty enumerator counts as success, and unlike a real duplication it leaves the select set
  // alone.
  EXPECT_EQ(DuplicateGraphics(nothing, LeftOut(), LeftOut(), nullptr), S_OK);
  EXPECT_EQ(Selected().size(), 1u);
  EXPECT_EQ(document->Elements().size(), 1u);
  nothing->Release();
}

TEST_F(DaxutilGraphics, TheCopyMapReleasesTheSourceItReplaces) {
  auto* copy = new daxutil_test::Counted;
  auto* first = new daxutil_test::Counted;
  auto* second = new daxutil_test::Counted;
  {
    // The inner scope destroys the map before the final counts are read, which shows that the
    // destructor gives up its references without FreeCopyMap.
    GraphicCopyMap map;
    EXPECT_EQ(map.SetAt(copy, first), S_OK);
    EXPECT_EQ(map.SetAt(copy, second), S_OK);
    EXPECT_EQ(map.count, 1);
    EXPECT_EQ(map.Lookup(copy), second);
    // The test's reference plus one from the map make 2. Recording the same copy again replaces
    // the source and must not add another reference to the key.
    EXPECT_EQ(copy->Refs(), 2u) << "one reference on the copy, however often it is recorded";
    EXPECT_EQ(first->Refs(), 1u) << "the replaced source was released";
    EXPECT_EQ(second->Refs(), 2u);
  }
  EXPECT_EQ(copy->Refs(), 1u) << "a destroyed map lets go of what it held";
  EXPECT_EQ(second->Refs(), 1u);
  for (auto* object : {copy, first, second}) object->Release();
}

TEST_F(DaxutilGraphics, TheCopyMapGrowsPastOneBlockAndBucketsCollide) {
  std::vector<daxutil_test::Counted*> objects;
  GraphicCopyMap map;
  for (int i = 0; i < 40; ++i) objects.push_back(new daxutil_test::Counted);
  // Even entries serve as copies and the odd entries after them as sources, making 20 pairs. With
  // 17 buckets, 20 keys cannot all have a bucket to themselves, so lookups must also follow
  // entries that share one.
  for (int i = 0; i < 40; i += 2) EXPECT_EQ(map.SetAt(objects[i], objects[i + 1]), S_OK);
  EXPECT_EQ(map.count, 20);
  for (int i = 0; i < 40; i += 2) EXPECT_EQ(map.Lookup(objects[i]), objects[i + 1]);
  int visited = 0;
  map.ForEach([&](IUnknown*, IUnknown*) { ++visited; });
  EXPECT_EQ(visited, 20);
  // The objects are released in the loop below while the map is still alive. Freeing has to empty
  // the map as well, or its destructor would release them a second time.
  FreeCopyMap(&map);
  for (auto* object : objects) {
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
  }
}

TEST_F(DaxutilGraphics, RepeatedCopiesRotateAboutTheirOwnCentreOrMove) {
  drawcore::Line* line = PlaceLine(0, 0, 10, 0);
  // Each angle is measured from the source, not from the previous copy. About the centre (5, 0), a
  // quarter turn takes the start (0, 0) to (5, -5) and a half turn takes it to (10, 0). Adding the
  // angles up would put the second copy at three quarters instead.
  const double angles[] = {kPi / 2, kPi, 3 * kPi / 2};
  EXPECT_EQ(CopyGraphicRepeatedly(line->Identity(), 3, nullptr, nullptr, angles), S_OK);
  std::vector<drawcore::Line*> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  ExpectPoint(lines[1]->Start(), 5, -5);
  ExpectPoint(lines[1]->End(), 5, 5);
  ExpectPoint(lines[2]->Start(), 10, 0);
  ExpectPoint(lines[2]->End(), 0, 0);
  ExpectPoint(lines[3]->Start(), 5, 5);
  ExpectPoint(lines[3]->End(), 5, -5);

  // Offsets are also taken from the source: the copies start at (0, 3) and (20, 0). If they
  // accumulated, the second would start at (20, 3).
  const double dx[] = {0, 20};
  const double dy[] = {3, 0};
  ClearCalls();
  EXPECT_EQ(CopyGraphicRepeatedly(line->Identity(), 2, dx, dy, nullptr), S_OK);
  lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  ExpectPoint(lines[4]->Start(), 0, 3);
  ExpectPoint(lines[5]->Start(), 20, 0);
  // One copy call is made per repetition, and a single closing call follows the whole series.
  EXPECT_EQ(CallCount("EngCopyObjects"), 2);
  EXPECT_EQ(CallCount("EngEndCopies"), 1);

  // A count of zero succeeds and adds nothing, even though offset arrays are given.
  EXPECT_EQ(CopyGraphicRepeatedly(line->Identity(), 0, dx, dy, nullptr), S_OK);
  EXPECT_EQ(Lines().size(), 6u);
}

// ---- Drawing order, select set, clipboard ------------------------------------------------------

TEST_F(DaxutilGraphics, DrawingOrderMovesPastOverlappingGraphicsAndUndoes) {
  // Placed backmost first. Rectangle apart overlaps none of the others, while touching and front
  // both meet back, so a single step must stop after the first of these.
  drawcore::Rectangle* back = PlaceRectangle(0, 0, 10, 10);
  drawcore::Rectangle* apart = PlaceRectangle(50, 50, 5, 5);
  drawcore::Rectangle* touching = PlaceRectangle(10, 0, 5, 5);  // shares the edge x = 10 with back
  drawcore::Rectangle* front = PlaceRectangle(2, 2, 3, 3);
  auto ids = [](std::initializer_list<drawcore::Element*> elements) {
    std::vector<LONG> list;
    for (auto* e : elements) list.push_back(e->Id());
    return list;
  };
  std::vector<LONG> original = Order();

  // Wraps each move in its own undo group, so the four moves below are taken back by undoing four
  // groups.
  auto step = [&](HRESULT (*move)(IUnknown*), drawcore::Element* graphic) {
    document->Undo().BeginGroup(1, L"order");
    HRESULT hr = move(graphic->Identity());
    document->Undo().EndGroup(false);
    return hr;
  };
  // From back, apart, touching, front, the nearest overlapping graphic ahead of back is touching.
  // Back lands just after it and still behind front, although front overlaps it too.
  EXPECT_EQ(step(BringGraphicForward, back), S_OK);
  EXPECT_EQ(Order(), ids({apart, touching, back, front})) << "past the touching one, not past the one apart";
  EXPECT_EQ(step(SendGraphicBackward, back), S_OK);
  EXPECT_EQ(Order(), ids({apart, back, touching, front}));
  EXPECT_EQ(step(BringGraphicToFront, apart), S_OK);
  EXPECT_EQ(Order(), ids({back, touching, front, apart}));
  EXPECT_EQ(step(SendGraphicToBack, front), S_OK);
  EXPECT_EQ(Order(), ids({front, back, touching, apart}));

  std::vector<LONG> now = Order();
  // This call and the next change nothing and open no undo group, so the four groups counted below
  // are still the four moves.
  EXPECT_EQ(BringGraphicForward(apart->Identity()), S_OK) << "the frontmost stays";
  EXPECT_EQ(SendGraphicBackward(apart->Identity()), S_OK) << "nothing behind overlaps it";
  EXPECT_EQ(Order(), now);

  document->Undo().Undo(4);
  EXPECT_EQ(Order(), original);
}

TEST_F(DaxutilGraphics, AGraphicOfNoContainerHasNoDrawingOrder) {
  drawcore::Line* free = FreeLine(0, 0, 1, 0);
  // Order is a place within a container, and a free line has none, so the call fails and reports
  // one error instead of quietly succeeding.
  EXPECT_EQ(BringGraphicToFront(free->Identity()), E_FAIL);
  EXPECT_EQ(Errors().size(), 1u);
  free->Release();
}

TEST_F(DaxutilGraphics, AddToActiveSelectSetSelectsTheElement) {
  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  EXPECT_EQ(AddToActiveSelectSet(line->Identity()), S_OK);
  EXPECT_EQ(Selected(), std::vector<IUnknown*>{line->Identity()});
  // Adding an element that is already selected gives S_FALSE, which is still a success code, so
  // callers that need to tell the two apart must compare with S_OK.
  EXPECT_EQ(AddToActiveSelectSet(line->Identity()), S_FALSE);
}

TEST_F(DaxutilGraphics, ClipboardCopyKeepsTheGraphicAndCutDeletesIt) {
  drawcore::Line* kept = PlaceLine(0, 0, 1, 0);
  drawcore::Line* cut = PlaceLine(0, 1, 1, 1);
  ULONG held = kept->RefCount();
  EXPECT_EQ(CopyGraphicToClipboard(kept->Identity(), 0), S_OK);
  EXPECT_EQ(document->CanPaste(), S_OK);
  EXPECT_EQ(document->Elements().size(), 2u);
  EXPECT_EQ(kept->RefCount(), held);

  document->Undo().BeginGroup(1, L"cut");
  // The flag 1 turns the copy into a cut: the element leaves the document, and the pointer cut is
  // not used after this.
  EXPECT_EQ(CopyGraphicToClipboard(cut->Identity(), 1), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_EQ(document->Elements().size(), 1u);
  IEnumUnknown* pasted = nullptr;
  // Pasting brings the element count back from 1 to 2, so the clipboard data outlives the deleted
  // graphic.
  EXPECT_EQ(document->Paste(nullptr, &pasted), S_OK);
  EXPECT_EQ(document->Elements().size(), 2u);
  if (pasted) pasted->Release();
}

}  // namespace
