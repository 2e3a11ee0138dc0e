// The planar array helpers, case by case in one table. Leaks and double frees show up in the
// sanitizer build, which runs the same table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "garray/garray.h"
#include "planar/lines.h"
#include "planar/memory.h"

namespace {

// The curve must come from planar memory, because FreeCurveRefArray hands it to G2dCurveRefFree.
G2dCurveRef PlanarLine() {
  auto* curve = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  tagGPosition2d p0{0, 0}, p1{1, 1};
  int status = 0;
  G2dLineFromPoints(&curve->line, &p0, &p1, &status);
  return {curve, G2D_KIND_LINE};
}

// An array set lives on the general heap instead, to match the std::free calls in FreeArraySet.
// calloc zeroes the record, so the entry left unset is null and std::free ignores it.
G2dCurveRef HeapArraySet() {
  auto* record = static_cast<G2dArraySet*>(std::calloc(1, sizeof(G2dArraySet)));
  record->arrays[0] = std::malloc(24);
  record->arrays[2] = std::malloc(8);
  record->arrays[3] = std::malloc(16);  // arrays[1] stays null
  return {reinterpret_cast<tagGCurve2d*>(record), G2D_KIND_ARRAY_SET};
}

// The array itself comes from planar memory too, since a completed walk ends in G2dFree. It takes
// over the curves in the list, so one call frees both.
G2dCurveRef* CurveArray(std::initializer_list<G2dCurveRef> curves) {
  auto* array = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * curves.size()));
  std::copy(curves.begin(), curves.end(), array);
  return array;
}

struct Case {
  const char* name;
  std::function<void()> run;
};

class garray_Helpers : public ::testing::TestWithParam<Case> {
 protected:
  // The failure setting outlasts a case: the first one ends with it at 0, and without this reset
  // the allocations of the next would fail.
  void TearDown() override { G2dFailAllocationsAfter(-1); }
};

const Case kCases[] = {
    {"AllocGivesABlockOrOutOfMemory",
     [] {
       void* block = nullptr;
       EXPECT_EQ(AllocGeometryRecord(&block, 48), S_OK);
       EXPECT_NE(block, nullptr);
       EXPECT_EQ(FreeGeometryRecord(block), S_OK);
       G2dFailAllocationsAfter(0);
       EXPECT_EQ(AllocGeometryRecord(&block, 48), E_OUTOFMEMORY);
       EXPECT_EQ(block, nullptr);
     }},
    {"FailedReallocationKeepsTheCallersBlockValidAndUntouched",
     [] {
       void* block = nullptr;
       ASSERT_EQ(AllocGeometryRecord(&block, 8), S_OK);
       // Seven characters and the terminator fill the 8 bytes exactly, so the string checks below
       // cover the whole block.
       std::memcpy(block, "kept!!!", 8);
       void* before = block;
       G2dFailAllocationsAfter(0);
       EXPECT_EQ(ReallocGeometryRecord(&block, 1 << 20), E_OUTOFMEMORY);
       EXPECT_EQ(block, before);
       EXPECT_STREQ(static_cast<char*>(block), "kept!!!");
       G2dFailAllocationsAfter(-1);
       EXPECT_EQ(ReallocGeometryRecord(&block, 1 << 20), S_OK);
       EXPECT_STREQ(static_cast<char*>(block), "kept!!!");
       FreeGeometryRecord(block);
     }},
    {"CountZeroLeavesTheArrayAloneEvenWithThePointerSet",
     [] {
       G2dCurveRef* array = CurveArray({PlanarLine()});
       EXPECT_EQ(FreeCurveRefArray(0, array), S_OK);
       EXPECT_NE(array[0].curve, nullptr);  // still ours: freed below
       EXPECT_EQ(FreeCurveRefArray(1, array), S_OK);
       EXPECT_EQ(FreeCurveRefArray(3, nullptr), S_OK);
     }},
    {"NullCurvesAreSkippedAndTheRestFreed",
     [] { EXPECT_EQ(FreeCurveRefArray(3, CurveArray({{nullptr, G2D_KIND_LINE}, PlanarLine(), {nullptr, 0}})), S_OK); }},
    {"ArraySetIsEmptiedAndStillHandedOn",
     [] { EXPECT_EQ(FreeCurveRefArray(2, CurveArray({HeapArraySet(), PlanarLine()})), S_OK); }},
    // A composite's record holds a list of curves of its own: all of it is freed with it.
    {"ACompositeIsFreedWithItsMembers",
     [] {
       // FreeCurveRefArray does not look inside a 'p' reference; G2dCurveRefFree has to find the
       // list at the start of the record and free both members. The list's array is planar memory
       // as well for that reason.
       auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
       *reinterpret_cast<G2dCurveList*>(record) = G2dCurveList{CurveArray({PlanarLine(), PlanarLine()}), 2, 2};
       G2dCurveRef* array = CurveArray({{record, 'p'}, PlanarLine()});
       EXPECT_EQ(FreeCurveRefArray(2, array), S_OK);
     }},
    {"AReferencePlanarCannotFreeStopsTheWalk",
     [] {
       // The address of a local serves as a record that planar did not allocate, under a kind it
       // refuses to free. The walk frees entry 0, stops at entry 1 and never reaches entry 2, so
       // the test must free that line and the array itself.
       int foreign = 7;
       G2dCurveRef* array = CurveArray({PlanarLine(), {reinterpret_cast<tagGCurve2d*>(&foreign), 200}, PlanarLine()});
       EXPECT_EQ(FreeCurveRefArray(3, array), S_OK);
       EXPECT_EQ(array[0].curve, nullptr);
       EXPECT_EQ(array[1].curve, reinterpret_cast<tagGCurve2d*>(&foreign));
       ASSERT_NE(array[2].curve, nullptr);
       int status = 0;
       G2dCurveRefFree(&array[2], &status);
       G2dFree(array);
     }},
    {"AcceptCurveKindOverEveryKind",
     [] {
       tagGCurve2d record{};
       for (int kind = 0; kind < 256; ++kind) {
         SCOPED_TRACE(kind);
         bool accepted = kind == 'g' || kind == 'h' || kind == 'i' || kind == 'p' || kind == 's' || kind == 't' ||
                         kind == 127 || kind == 145;
         G2dCurveRef source{&record, static_cast<unsigned char>(kind)};
         // Kind 99 and a null curve show what a refusal writes: the kind goes to 0, while the
         // curve is left as it was.
         G2dCurveRef out{nullptr, 99};
         int status = -1;
         EXPECT_EQ(AcceptCurveKind(&source, &out, &status), accepted ? 1 : 0);
         EXPECT_EQ(status, accepted ? 0 : 2);
         EXPECT_EQ(out.kind, accepted ? kind : 0);
         EXPECT_EQ(out.curve, accepted ? &record : nullptr);
       }
     }},
};

TEST_P(garray_Helpers, Case) { GetParam().run(); }

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, garray_Helpers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
