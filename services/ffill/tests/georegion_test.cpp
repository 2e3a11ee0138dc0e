// The raw-geometry input of the boundary search: records written from curves and read back,
// records in the graph without elements, and raw regions of several loops.
#include "ffill/georegion.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ffill/boundarygraph.h"
#include "planar/georecords.h"
#include "planar/lines.h"
#include "planar/memory.h"

namespace {

using P = tagGPosition2d;

// One curve written as records into planar memory; freed with the object.
struct Written {
  explicit Written(const G2dCurveRef& curve) {
    G2dGeometryFromCurves(&curve, 1, &block, &size, &count, &status);
  }
  ~Written() { G2dFree(block); }
  unsigned Type() const {
    G2dGeometryHeader header;
    std::memcpy(&header, block, sizeof header);
    return header.type & 0x7FFFu;
  }
  void* block = nullptr;
  size_t size = 0;
  int count = 0, status = -1;
};

// The tolerance grows with the first argument only, with a floor of 1: against a = 0.6 it is
// 1e-12, against a = 1000 it is 1e-9. Swapping the arguments can therefore change a borderline
// result.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a)); }
bool Near(const P& a, const P& b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Whether the curve read back is the curve written (the same points at the same parameters).
bool SameCurve(unsigned char kind, const tagGCurve2d& a, const tagGCurve2d& b) {
  // Only the member that kind names is compared, so the caller must pass the kind the curves were
  // made with. Values the reader may rebuild by arithmetic go through Near, while rectangles,
  // points, poles, knots and weights must come back bit for bit.
  switch (kind) {
    case G2D_KIND_LINE:
      return Near(a.line.base, b.line.base) && Near(a.line.direction, b.line.direction) && Near(a.line.t0, b.line.t0) &&
             Near(a.line.t1, b.line.t1);
    case G2D_KIND_RECT:
      return std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0;
    case G2D_KIND_ELLIPSE:
      return Near(a.ellipse.centre, b.ellipse.centre) && Near(a.ellipse.major, b.ellipse.major) &&
             Near(a.ellipse.minor, b.ellipse.minor);
    case G2D_KIND_ARC:
      // The centre and axes are checked by the ellipse case. That relies on an arc beginning with
      // its ellipse, so that a.ellipse and a.arc see the same leading fields.
      return SameCurve(G2D_KIND_ELLIPSE, a, b) && Near(a.arc.start, b.arc.start) && Near(a.arc.end, b.arc.end);
    case G2D_KIND_POLYLINE:
      return a.polyline.count == b.polyline.count && a.polyline.closed == b.polyline.closed &&
             std::memcmp(a.polyline.points, b.polyline.points, sizeof(P) * a.polyline.count) == 0;
    case G2D_KIND_BSPLINE: {
      const G2dBspline &s = a.bspline, &t = b.bspline;
      const size_t n = static_cast<size_t>(s.poleCount);
      // Order, pole count and rational must agree before the arrays are read, since they fix the
      // lengths: 4 poles of order 4 mean 4 + 4 = 8 knots. Weights are compared only when the
      // written curve has them, because a non-rational one carries a null pointer.
      return s.order == t.order && s.poleCount == t.poleCount && s.rational == t.rational &&
             std::memcmp(s.poles, t.poles, sizeof(P) * n) == 0 && std::memcmp(s.knots, t.knots, sizeof(double) * (n + s.order)) == 0 &&
             (!s.weights || std::memcmp(s.weights, t.weights, sizeof(double) * n) == 0);
    }
    default:
      return false;
  }
}

TEST(ffill_GeometryRecords, EveryCurveKindIsWrittenAsItsTypeAndReadBackTheSame) {
  P polyPoints[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  P poles[4] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  double weights[4] = {1, 0.5, 2, 1};
  struct Case {
    const char* name;
    unsigned char kind;
    tagGCurve2d curve;
    unsigned type;
  };
  auto record = [](auto set) {
    tagGCurve2d r{};
    set(r);
    return r;
  };
  // The last column shows that the type depends on the shape and not just the kind. A circle with
  // its major axis along +x expects 89 in either direction of turning, but the same circle with
  // its major axis along y expects 99, as a true ellipse does. Arcs split likewise: equal axes of
  // 5 and 5 expect 97, axes of 5 and 2 expect 126.
  const Case cases[] = {
      {"line", G2D_KIND_LINE, record([](tagGCurve2d& r) { r.line = {{1, 2}, {0.6, 0.8}, -1, 5}; }), 24},
      {"rectangle", G2D_KIND_RECT, record([](tagGCurve2d& r) { r.rect = {{1, 1}, 4, -2, 0.3}; }), 32},
      {"circle", G2D_KIND_ELLIPSE, record([](tagGCurve2d& r) { r.ellipse = {{3, 4}, {2, 0}, {0, 2}}; }), 89},
      {"clockwise circle", G2D_KIND_ELLIPSE, record([](tagGCurve2d& r) { r.ellipse = {{3, 4}, {2, 0}, {0, -2}}; }), 89},
      {"turned circle", G2D_KIND_ELLIPSE, record([](tagGCurve2d& r) { r.ellipse = {{3, 4}, {0, 2}, {-2, 0}}; }), 99},
      {"ellipse", G2D_KIND_ELLIPSE, record([](tagGCurve2d& r) { r.ellipse = {{0, 0}, {3, 4}, {-0.8, 0.6}}; }), 99},
      {"arc", G2D_KIND_ARC, record([](tagGCurve2d& r) { r.arc = {{{1, 1}, {5, 0}, {0, 5}}, 0.75, 1.25}; }), 97},
      {"elliptical arc", G2D_KIND_ARC, record([](tagGCurve2d& r) { r.arc = {{{1, 1}, {0, 5}, {2, 0}}, 0.1, 0.6}; }), 126},
      {"polyline", G2D_KIND_POLYLINE, record([&](tagGCurve2d& r) { r.polyline = {polyPoints, 4, 1, 0, {}, 4, 0}; }), 132},
      {"rational B-spline", G2D_KIND_BSPLINE,
       record([&](tagGCurve2d& r) { r.bspline = {4, 4, 1, 4, poles, knots, weights, 0, 0}; }), 93},
      {"B-spline", G2D_KIND_BSPLINE, record([&](tagGCurve2d& r) { r.bspline = {4, 4, 0, 4, poles, knots, nullptr, 0, 0}; }), 93},
  };
  for (const Case& c : cases) {
    tagGCurve2d source = c.curve;
    Written written(G2dCurveRef{&source, c.kind});
    ASSERT_EQ(written.status, 0) << c.name;
    ASSERT_EQ(written.count, 1) << c.name;
    EXPECT_EQ(written.Type(), c.type) << c.name;
    EXPECT_EQ(written.size % 8, 0u) << c.name;
    tagGCurve2d read{};
    // Kind 0 matches no case in the table, so the check of out.kind proves that the reader set it.
    G2dCurveRef out{&read, 0};
    ASSERT_EQ(CurveFromGeometryRecord(written.block, &out), S_OK) << c.name;
    EXPECT_EQ(out.kind, c.kind) << c.name;
    EXPECT_TRUE(SameCurve(c.kind, c.curve, read)) << c.name;
    // A deep copy lives on without the record.
    G2dCurveRef copy{};
    int status = -1;
    G2dCurveRefCopy(&out, &copy, &status);
    ASSERT_EQ(status, 0);
    // The copy is made in two steps, the curve and then its arrays, and is compared only after
    // both. For a polyline or B-spline the comparison follows the pointers in the copy.
    G2dCurveRefCopyArrays(&out, &copy, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(SameCurve(c.kind, c.curve, *copy.curve)) << c.name;
    // Only the copy is freed here: out refers to the local read, which is not a block of its own.
    G2dCurveRefFree(&copy, &status);
  }
}

TEST(ffill_GeometryRecords, ALineByTwoPointsIsReadAndOtherTypesAndNullAreRefused) {
  struct {
    G2dGeometryHeader header;
    G2dGeoLinePoints body;
  } line{};
  line.header.type = 24 | 0x8000;  // bit 15 is no part of the type
  line.header.size = sizeof line;
  line.body = {{1, 2}, {4, 6}};
  tagGCurve2d read{};
  G2dCurveRef out{&read, 0};
  ASSERT_EQ(CurveFromGeometryRecord(&line, &out), S_OK);
  EXPECT_EQ(out.kind, G2D_KIND_LINE);
  EXPECT_TRUE(Near(read.line.base, P{1, 2}));
  EXPECT_TRUE(Near(P{read.line.base.x + read.line.t1 * read.line.direction.x, read.line.base.y + read.line.t1 * read.line.direction.y},
                   P{4, 6}));
  // The parameter span is the length of the line: from (1,2) to (4,6) is a step of (3,4), and its
  // length is 5.
  EXPECT_NEAR(read.line.t1 - read.line.t0, 5.0, 1e-12);

  line.header.type = 50;
  tagGCurve2d untouched{};
  G2dCurveRef other{&untouched, 0};
  EXPECT_EQ(CurveFromGeometryRecord(&line, &other), E_NOTIMPL);
  line.header.type = 24;
  line.header.size = sizeof(G2dGeometryHeader) + 8;  // shorter than its body
  EXPECT_EQ(CurveFromGeometryRecord(&line, &other), E_NOTIMPL);
  EXPECT_EQ(other.kind, 0);
  EXPECT_EQ(CurveFromGeometryRecord(nullptr, &out), E_POINTER);
  EXPECT_EQ(CurveFromGeometryRecord(&line, nullptr), E_POINTER);
}

TEST(ffill_GeometryRecords, TheGraphTracesARegionOfRawRecordsWithoutElements) {
  tagGCurve2d square[4] = {};
  // The first corner is repeated at the end so that side i can run from corners[i] to corners[i +
  // 1], and side 3 closes the square at (0,0).
  const P corners[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    int status = 0;
    G2dLineFromPoints(&square[i].line, &corners[i], &corners[i + 1], &status);
  }
  tagGCurve2d hole{};
  hole.ellipse = {{5, 5}, {2, 0}, {0, 2}};
  // Held by pointer because Written frees its block on destruction: a copy made by a growing
  // vector would free the same block twice. The vector is declared before graph, so the records
  // outlive the graph, which hands out their addresses as members.
  std::vector<std::unique_ptr<Written>> records;
  for (tagGCurve2d& side : square) records.push_back(std::make_unique<Written>(G2dCurveRef{&side, G2D_KIND_LINE}));
  records.push_back(std::make_unique<Written>(G2dCurveRef{&hole, G2D_KIND_ELLIPSE}));

  BoundaryGraph graph;
  for (const auto& record : records) ASSERT_EQ(graph.AddElement(nullptr, record->block), S_OK);
  // Adding a known record succeeds without adding a curve, which the count of 5 below confirms:
  // four sides and one circle, from six accepted calls.
  EXPECT_EQ(graph.AddElement(nullptr, records[0]->block), S_OK) << "the same record again";
  EXPECT_EQ(graph.AddElement(nullptr, nullptr), E_INVALIDARG);
  int count = 0;
  graph.GetCurveCount(&count);
  EXPECT_EQ(count, 5);
  // Inside the square but outside the circle, whose centre is about 5.66 away against a radius of
  // 2. The four sides thus form the enclosing loop, and the circle is left to be found as an
  // island.
  const P pick{1, 1};
  ASSERT_EQ(graph.FindEnclosingLoop(&pick), S_OK);
  ASSERT_EQ(graph.FindIslands(&pick), S_OK);
  VexArray<BoundaryMember> members;
  ASSERT_EQ(graph.GetMembers(&members), S_OK);
  ASSERT_EQ(members.GetSize(), 5);
  std::vector<const void*> seen;
  for (int i = 0; i < members.GetSize(); ++i) {
    EXPECT_EQ(members[i].element, nullptr);
    seen.push_back(members[i].geometry);
  }
  EXPECT_EQ(seen.back(), records[4]->block) << "the island, the circle's record";
  EXPECT_EQ(members[4].flags & MemberInner, MemberInner);
}

// A raw region record written by hand: loops of curves, each a kind byte and its body.
class RegionRecord {
 public:
  RegionRecord& Loop(int curves) {
    Put(static_cast<std::uint64_t>(static_cast<std::uint32_t>(curves)));  // the count, two flag bytes 0
    return *this;
  }
  template <class Body>
  RegionRecord& Curve(unsigned char kind, const Body& body) {
    std::uint64_t tag = kind;
    Put(tag);
    Put(body);
    return *this;
  }
  // The record with its loop count, the trailing point and byte.
  std::vector<std::uint64_t> Finish(int loops, P point, unsigned char tail) {
    // The point and tail are appended to the same buffer as the loops, so a builder can be
    // finished only once; a second call would append them again. The total is three words of
    // header, one of loop count and the buffer.
    Put(point);
    Put(std::uint64_t{tail});
    std::vector<std::uint64_t> words(3 + 1 + bytes_.size() / 8);
    G2dGeometryHeader header{};
    header.size = static_cast<std::uint32_t>(words.size() * 8);
    std::memcpy(words.data(), &header, sizeof header);
    const std::int64_t count = loops;
    std::memcpy(&words[3], &count, 8);
    std::memcpy(&words[4], bytes_.data(), bytes_.size());
    return words;
  }

 private:
  template <class T>
  void Put(const T& value) {
    const auto* raw = reinterpret_cast<const unsigned char*>(&value);
    bytes_.insert(bytes_.end(), raw, raw + sizeof value);
    while (bytes_.size() % 8) bytes_.push_back(0);
  }
  // Its length is a multiple of 8 after each Put, which Finish relies on when it divides by 8 to
  // get words.
  std::vector<unsigned char> bytes_;
};

TEST(ffill_GeometryRegions, ARegionRecordGivesItsLoopsAsChainsAndItsTrailingPoint) {
  const G2dRect outer{{0, 0}, 20, 10, 0};
  // The ellipse record gives its minor axis as a ratio: 0.5 times the length 2 of the major axis
  // gives the (0,1) expected below.
  const G2dGeoEllipse island{{5, 5}, {2, 0}, 0.5, 1, {}};
  const G2dGeoLinePoints bar{{12, 2}, {18, 2}};
  std::vector<std::uint64_t> record =
      RegionRecord().Loop(1).Curve('i', outer).Loop(2).Curve('s', island).Curve('g', bar).Finish(2, {7, 8}, 9);
  GeometryRegion region;
  ASSERT_EQ(RegionFromGeometryRecord(record.data(), &region), S_OK);
  ASSERT_EQ(region.count, 2);
  ASSERT_EQ(region.chains[0].count, 1);
  EXPECT_EQ(region.chains[0].curves[0].kind, G2D_KIND_RECT);
  EXPECT_EQ(std::memcmp(&region.chains[0].curves[0].curve->rect, &outer, sizeof outer), 0);
  ASSERT_EQ(region.chains[1].count, 2);
  EXPECT_EQ(region.chains[1].curves[0].kind, G2D_KIND_ELLIPSE);
  EXPECT_TRUE(Near(region.chains[1].curves[0].curve->ellipse.minor, P{0, 1}));
  EXPECT_EQ(region.chains[1].curves[1].kind, G2D_KIND_LINE);
  EXPECT_NEAR(region.chains[1].curves[1].curve->line.t1 - region.chains[1].curves[1].curve->line.t0, 6.0, 1e-12);
  EXPECT_TRUE(Near(region.point, P{7, 8}));
  EXPECT_EQ(region.tail, 9);

  // A second region while the first holds the module's block gets a block of its own; the
  // module's block serves again once given back.
  const G2dCurveList* lent = region.chains;
  GeometryRegion second;
  ASSERT_EQ(RegionFromGeometryRecord(record.data(), &second), S_OK);
  EXPECT_NE(second.chains, lent);
  FreeGeometryRegion(&second);
  FreeGeometryRegion(&region);
  EXPECT_EQ(region.chains, nullptr);
  ASSERT_EQ(RegionFromGeometryRecord(record.data(), &region), S_OK);
  EXPECT_EQ(region.chains, lent);
  FreeGeometryRegion(&region);
}

TEST(ffill_GeometryRegions, ARecordWhoseLoopsRunPastItsSizeOrHoldAnUnknownKindIsRefused) {
  const G2dRect outer{{0, 0}, 20, 10, 0};
  // After the one rectangle only the trailing point and byte remain, which must not be taken for a
  // second curve.
  std::vector<std::uint64_t> truncated = RegionRecord().Loop(2).Curve('i', outer).Finish(1, {0, 0}, 0);
  GeometryRegion region;
  EXPECT_EQ(RegionFromGeometryRecord(truncated.data(), &region), E_INVALIDARG) << "two curves announced, one there";
  std::vector<std::uint64_t> unknown = RegionRecord().Loop(1).Curve('z', outer).Finish(1, {0, 0}, 0);
  EXPECT_EQ(RegionFromGeometryRecord(unknown.data(), &region), E_INVALIDARG);
  EXPECT_EQ(region.chains, nullptr) << "nothing written";
  // The record holds one real loop and a true size, so only the count of 1000 is wrong.
  std::vector<std::uint64_t> many = RegionRecord().Loop(1).Curve('i', outer).Finish(1000, {0, 0}, 0);
  EXPECT_EQ(RegionFromGeometryRecord(many.data(), &region), E_INVALIDARG) << "loops beyond the record";
}

}  // namespace
