/*
 * Checks the key points of the element kinds: their positions, types and order, what moving one
 * changes, and how a command can take one over. Elements come from the shared kind records and are
 * read through a small holder that owns the key-point interface. A fake command is then set as
 * callback; the element asks it before using its own points, and reads and moves it answers go to
 * the command. Holders must let go before the element's last Release, whose zero result proves
 * that no reference was left behind.
 */
#include <cmath>

#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

constexpr double kHalfRoot2 = 0.7071067811865476;
constexpr double kTol = 1e-12;

struct Expected {
  double x, y;
  LONG type;
};

struct KeyPoints {
  IVexKeypoints* points = nullptr;
  // The query takes a reference that the destructor gives back. If the element lacks the
  // interface, points stays null and the destructor does nothing.
  explicit KeyPoints(IUnknown* element) {
    element->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points));
  }
  ~KeyPoints() {
    if (points) points->Release();
  }
  Expected At(LONG index) {
    // NAN and -1 match no expected key point and z starts at 1, so an output the call leaves
    // unwritten fails a check.
    Expected e{NAN, NAN, -1};
    double z = 1.0;
    EXPECT_EQ(points->GetKeyPoint(index, &e.x, &e.y, &z, &e.type, nullptr), S_OK) << "key point " << index;
    EXPECT_EQ(z, 0.0);
    return e;
  }
};

class PicturexKeyPoints : public PicturexFixture {
 protected:
  const Kind& KindNamed(const std::string& name) {
    // The list is static because a reference into it is returned and must outlive the call.
    static const std::vector<Kind> kinds = Kinds();
    for (const Kind& kind : kinds)
      if (kind.name == name) return kind;
    // An unknown name throws, since there is no Kind to return a reference to.
    throw std::out_of_range(name);
  }
};

TEST_F(PicturexKeyPoints, EachKindHasItsKeyPointsInItsOrder) {
  // The height is negative, so the sides run to the other side of the base: c1 is about (4.46, 3),
  // c2 (5.46, 1.27) and c3 (2, -0.73).
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
  // The rectangle: origin (1, 1), width 4 along 30°, height -2.
  const Expected c1{1 + 4 * c30, 1 + 4 * s30, 1}, c2{1 + 4 * c30 + 2 * s30, 1 + 4 * s30 - 2 * c30, 1},
      c3{1 + 2 * s30, 1 - 2 * c30, 1};
  // The order of a row is the index order. The elliptical arc's record runs from 0.125 to 0.625 of
  // a turn: its start at 45° is 0.707 of the major axis (0, 3) plus 0.707 of the minor (-2, 0),
  // about (-1.41, 2.12), and its middle lies at 135°.
  const std::vector<std::pair<std::string, std::vector<Expected>>> table = {
      {"line", {{1, 2, 1}, {4, 6, 1}}},
      {"arc", {{2, 1, 2}, {5, 1, 1}, {2, 4, 1}, {2 + 3 * kHalfRoot2, 1 + 3 * kHalfRoot2, 32}}},
      {"circle", {{-1, 4, 2}, {-1, 6, 32}}},
      {"ellipse",
       {{3, -2, 2},
        {7, -2, 32},
        {3, -3.5, 32},
        {-1, -2, 32},
        {3, -0.5, 32},
        {3 + 4 * kHalfRoot2, -2 - 1.5 * kHalfRoot2, 17}}},
      {"ellipticalArc",
       {{0, 0, 2},
        {-2 * kHalfRoot2, 3 * kHalfRoot2, 1},
        {2 * kHalfRoot2, -3 * kHalfRoot2, 1},
        {-2 * kHalfRoot2, -3 * kHalfRoot2, 32}}},
      {"rectangle",
       {{1, 1, 1},
        c1,
        c2,
        c3,
        {(1 + c1.x) / 2, (1 + c1.y) / 2, 32},
        {(c1.x + c2.x) / 2, (c1.y + c2.y) / 2, 32},
        {(c2.x + c3.x) / 2, (c2.y + c3.y) / 2, 32},
        {(c3.x + 1) / 2, (c3.y + 1) / 2, 32}}},
      {"point", {{7.5, -3.25, 1}}},
  };
  for (const auto& [name, expected] : table) {
    SCOPED_TRACE(name);
    IUnknown* element = Make(KindNamed(name));
    {
      // The holder lives in an inner block so that its reference is gone before the element's
      // Release is checked for 0.
      KeyPoints keys(element);
      LONG count = 0;
      keys.points->GetKeyPointCount(&count);
      // A fatal check, because the loop below uses count to index expected.
      ASSERT_EQ(count, static_cast<LONG>(expected.size()));
      for (LONG i = 0; i < count; ++i) {
        Expected got = keys.At(i);
        EXPECT_NEAR(got.x, expected[i].x, kTol) << "key point " << i;
        EXPECT_NEAR(got.y, expected[i].y, kTol) << "key point " << i;
        EXPECT_EQ(got.type, expected[i].type) << "key point " << i;
      }
      double x = 0, y = 0, z = 0;
      LONG type = 0;
      // Valid indexes run from 0 to count - 1, so count is the first one refused, for reading and
      // for moving alike.
      EXPECT_EQ(keys.points->GetKeyPoint(count, &x, &y, &z, &type, nullptr), E_INVALIDARG);
      EXPECT_EQ(keys.points->SetKeyPoint(count, 0, 0, 0), E_INVALIDARG);
    }
    EXPECT_EQ(element->Release(), 0u);
  }
}

TEST_F(PicturexKeyPoints, AMovedKeyPointLandsWhereItIsPutAndTheKindKeepsWhatItKeeps) {
  struct Case {
    std::string kind;
    LONG index;
    tagGPosition2d to;
    LONG stays;  // a key point that does not move (-1: none checked)
  };
  const Case cases[] = {
      {"line", 1, {10, 10}, 0},
      {"line", 0, {-3, 0.5}, 1},
      {"arc", 0, {0, 0}, -1},
      {"arc", 1, {6, 2}, 2},
      {"arc", 2, {1, 5}, 1},
      {"arc", 3, {5, 4}, 1},
      {"circle", 0, {3, 3}, -1},
      {"circle", 1, {2, 4}, 0},
      {"ellipse", 1, {3, 5}, 0},
      {"ellipse", 4, {4, -2}, 0},
      {"ellipse", 5, {6, 1}, 0},
      {"ellipticalArc", 1, {0, 3}, 2},
      {"ellipticalArc", 3, {1, -4}, 0},
      {"rectangle", 2, {9, 4}, 0},
      {"rectangle", 0, {-1, -1}, 2},
      {"rectangle", 3, {0, -4}, 1},
      {"point", 0, {-8, 8}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + std::to_string(c.index));
    IUnknown* element = Make(KindNamed(c.kind));
    {
      KeyPoints keys(element);
      // The resting point is read before the move, so it is compared with where it really was
      // rather than with a table value.
      Expected kept = c.stays >= 0 ? keys.At(c.stays) : Expected{};
      ASSERT_EQ(keys.points->SetKeyPoint(c.index, c.to.x, c.to.y, 0.0), S_OK);
      Expected moved = keys.At(c.index);
      EXPECT_NEAR(moved.x, c.to.x, 1e-9);
      EXPECT_NEAR(moved.y, c.to.y, 1e-9);
      if (c.stays >= 0) {
        Expected now = keys.At(c.stays);
        EXPECT_NEAR(now.x, kept.x, 1e-9);
        EXPECT_NEAR(now.y, kept.y, 1e-9);
      }
    }
    EXPECT_EQ(element->Release(), 0u);
  }
}

TEST_F(PicturexKeyPoints, WhatEachKindKeepsWhenAKeyPointMoves) {
  // An arc end keeps the other end and the signed sweep.
  IUnknown* arc = Make(KindNamed("arc"));
  double sweep = 0;
  // Key point 1 is the arc's start. Its end stays at (2, 4), so the centre and radius must give
  // way to keep the quarter turn.
  Through<IVexKeypoints>(arc, IID_IVexKeypoints, [](IVexKeypoints* k) { return k->SetKeyPoint(1, 6, 2, 0); });
  Through<IVexArcGeometry>(arc, IID_IVexArcGeometry, [&](IVexArcGeometry* a) { return a->GetSweepAngle(&sweep); });
  EXPECT_NEAR(sweep, kPi / 2, 1e-12);
  arc->Release();
  // An ellipse's major end keeps the minor half axis; its minor end keeps the major one.
  IUnknown* ellipse = Make(KindNamed("ellipse"));
  double major = 0, minor = 0;
  Through<IVexKeypoints>(ellipse, IID_IVexKeypoints, [](IVexKeypoints* k) { return k->SetKeyPoint(1, 3, 5, 0); });
  Through<IVexEllipseGeometry>(ellipse, IID_IVexEllipseGeometry, [&](IVexEllipseGeometry* e) {
    e->GetMajorRadius(&major);
    return e->GetMinorRadius(&minor);
  });
  // The centre (3, -2) stays and the major end goes to (3, 5), so the major half axis becomes 7
  // and turns upright, while the minor one stays 1.5.
  EXPECT_NEAR(major, 7.0, 1e-12);
  EXPECT_NEAR(minor, 1.5, 1e-12);
  ellipse->Release();
  // A rectangle's side middle moves that side along its normal; the angle stays.
  G2dRect square{{0, 0}, 2.0, 2.0, 0.0};
  IUnknown* rectangle = nullptr;
  ASSERT_EQ(PixCreateRectangle(nullptr, &square, 0, &rectangle, 1), S_OK);
  // Key point 5 is the middle of the side between corners 1 and 2, at x = 2. Only the x of (7, 9)
  // counts, because the side moves along its normal: the width becomes 7 and the height stays 2.
  Through<IVexKeypoints>(rectangle, IID_IVexKeypoints, [](IVexKeypoints* k) { return k->SetKeyPoint(5, 7, 9, 0); });
  G2dRect after{};
  Through<IVexRectangleGeometry>(rectangle, IID_IVexRectangleGeometry,
                                 [&](IVexRectangleGeometry* r) { return r->GetRectangle(&after); });
  EXPECT_EQ(after.width, 7.0);
  EXPECT_EQ(after.height, 2.0);
  EXPECT_EQ(after.angle, 0.0);
  // A corner put onto the opposite side collapses it: refused, nothing changes.
  EXPECT_EQ(
      Through<IVexKeypoints>(rectangle, IID_IVexKeypoints, [](IVexKeypoints* k) { return k->SetKeyPoint(2, 0, 5, 0); }),
      E_INVALIDARG);
  // Corner 2 stood at (7, 2). Moving it to x = 0 would have made the width 0, so the old 7 must
  // still be read.
  Through<IVexRectangleGeometry>(rectangle, IID_IVexRectangleGeometry,
                                 [&](IVexRectangleGeometry* r) { return r->GetRectangle(&after); });
  EXPECT_EQ(after.width, 7.0);
  rectangle->Release();
}

// A command's key-point interface: it answers one index with its moving point.
class FakeCommand : public IVexKeypointEdit {
 public:
  explicit FakeCommand(LONG index) : index_(index) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IVexKeypointEdit) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // The count is kept for the tests to inspect and never deletes the object, which lives on the
  // test's stack.
  ULONG Release() override { return --refs; }
  HRESULT GetKeyPointCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG) override {
    // The index is noted before it is refused, so asked shows each question in order, including
    // those answered with E_FAIL.
    asked.push_back(index);
    if (index != index_) return E_FAIL;
    if (element) {  // reads the element while answering, as the select tool does
      double z = 0;
      LONG t = 0;
      // This calls back into the element that is waiting for the answer. Should the element ask
      // the command again for key point 0, that index differs from index_, so the call returns
      // above and does not recurse.
      element->GetKeyPoint(0, &position->x, &position->y, &z, &t, nullptr);
      inner = NumPositionTo2d(*position);
    }
    *position = {point.x, point.y, 0.0};
    *type = 0x8000;
    return S_OK;
  }
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override {
    if (index != index_) return E_FAIL;
    point = NumPositionTo2d(*position);
    return S_OK;
  }
  HRESULT GetKeyPointName(LONG, BSTR*) override { return E_NOTIMPL; }

  ULONG refs = 1;
  LONG index_;
  // Far from the key points of the elements used here, so an answer from the command cannot be
  // mistaken for one of theirs.
  tagGPosition2d point{100, 200};
  std::vector<LONG> asked;
  // Borrowed, with no reference taken: the test keeps the interface alive while the command uses
  // it.
  IVexKeypoints* element = nullptr;
  tagGPosition2d inner{};
};

TEST_F(PicturexKeyPoints, ACommandsKeyPointStandsInForTheIndexItAnswers) {
  IUnknown* line = Make(KindNamed("line"));
  KeyPoints keys(line);
  FakeCommand command(7);
  ASSERT_EQ(keys.points->SetKeyPointCallback(&command), S_OK);
  // One reference is the test's own, the second was taken by the element.
  EXPECT_EQ(command.refs, 2u);

  Expected got = keys.At(7);  // beyond the line's own: the command's moving point
  EXPECT_EQ(got.x, 100);
  EXPECT_EQ(got.type, 0x8000);
  ASSERT_EQ(keys.points->SetKeyPoint(7, 5, 6, 0), S_OK);
  EXPECT_EQ(command.point.x, 5);
  EXPECT_EQ(keys.At(1).x, 4);  // the command moves its point, the line stays
  // The line's own key points: the command is asked for i, then for i + count.
  command.asked.clear();
  EXPECT_EQ(keys.At(0).x, 1);
  // The line has two key points, so index 0 is asked as 0 and then as 0 + 2. The command answers
  // neither, and the line's own point (1, 2) is used.
  EXPECT_EQ(command.asked, (std::vector<LONG>{0, 2}));

  // Clearing the callback gives the reference back. It must happen before command leaves scope, or
  // the element would keep a pointer to a dead object.
  ASSERT_EQ(keys.points->SetKeyPointCallback(nullptr), S_OK);
  EXPECT_EQ(command.refs, 1u);
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  EXPECT_EQ(keys.points->GetKeyPoint(7, &x, &y, &z, &type, nullptr), E_INVALIDARG);
  // Released by hand so that the line's Release can be checked for 0; the null keeps the
  // destructor from releasing a second time.
  keys.points->Release();
  keys.points = nullptr;
  EXPECT_EQ(line->Release(), 0u);
}

TEST_F(PicturexKeyPoints, ACommandAnsweringForAnOwnKeyPointReplacesItAndMayReadTheElement) {
  IUnknown* ellipse = Make(KindNamed("ellipse"));
  KeyPoints keys(ellipse);
  FakeCommand command(1 + 6);  // the command's own point for key point 1 of six
  command.element = keys.points;
  keys.points->SetKeyPointCallback(&command);
  // The command refuses index 1 but answers 1 + 6 = 7, so its point replaces the ellipse's own (7,
  // -2).
  Expected got = keys.At(1);
  EXPECT_EQ(got.x, 100);
  EXPECT_EQ(got.type, 0x8000);
  // While answering, the command reads the element's own key point 0.
  EXPECT_EQ(command.inner.x, 3);
  EXPECT_EQ(command.inner.y, -2);
  // The move goes to the command as well. The ellipse is untouched, which shows once the callback
  // is cleared and key point 1 reads x = 7 again.
  ASSERT_EQ(keys.points->SetKeyPoint(1, -4, 4, 0), S_OK);
  EXPECT_EQ(command.point.x, -4);
  keys.points->SetKeyPointCallback(nullptr);
  EXPECT_EQ(keys.At(1).x, 7);
  keys.points->Release();
  keys.points = nullptr;
  EXPECT_EQ(ellipse->Release(), 0u);
}

TEST_F(PicturexKeyPoints, TheElementsOwnKeyPointEditIsTheSameKeyPoints) {
  IUnknown* rectangle = Make(KindNamed("rectangle"));
  IVexKeypointEdit* edit = nullptr;
  ASSERT_EQ(rectangle->QueryInterface(IID_IVexKeypointEdit, reinterpret_cast<void**>(&edit)), S_OK);
  LONG count = 0;
  edit->GetKeyPointCount(&count);
  // Four corners and four side middles.
  EXPECT_EQ(count, 8);
  tagGPosition to{9, 4, 0}, at{};
  LONG type = 0;
  ASSERT_EQ(edit->SetKeyPoint(2, &to), S_OK);
  ASSERT_EQ(edit->GetKeyPoint(2, &at, &type, 0), S_OK);
  EXPECT_NEAR(at.x, 9, 1e-12);
  EXPECT_NEAR(at.y, 4, 1e-12);
  EXPECT_EQ(type, 1);
  BSTR name = nullptr;
  ASSERT_EQ(edit->GetKeyPointName(4, &name), S_OK);
  // Key point 4 is the middle of the first side, between corners 0 and 1. The caller owns the
  // returned string and frees it.
  EXPECT_EQ(std::wstring(name), L"l0");
  SysFreeString(name);
  edit->Release();
  EXPECT_EQ(rectangle->Release(), 0u);
}

}  // namespace
}  // namespace picturex::testing
