/*
 * Checks that IsGeometry2d gives 1 for an object answering IVexGeometry2d and 0 for one with
 * another interface or for null; the doubles' own methods all return E_NOTIMPL, so what counts is
 * the interface query.
 */
#include <gtest/gtest.h>

#include "daxutil/geom2dtest.h"
#include "daxutil_counted.h"
#include "drawcore/geometry_interfaces.h"

namespace {

class Geometry : public daxutil_test::CountedDouble<IVexGeometry2d> {
 public:
  Geometry() : CountedDouble(IID_IVexGeometry2d) {}
  HRESULT STDMETHODCALLTYPE GetCurves(LONG, LONG, ULONG*, G2dCurveRef**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGeometry(ULONG*, void**, LONG, LONG) override { return E_NOTIMPL; }
};

class Other : public daxutil_test::CountedDouble<IVexLineString> {
 public:
  Other() : CountedDouble(IID_IVexLineString) {}
  HRESULT STDMETHODCALLTYPE GetVertexCount(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetClosed(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsClosed(LONG*) override { return E_NOTIMPL; }
};

TEST(DaxutilGeometry2d, OnlyAnElementWithTwoDimensionalGeometryPassesAndNoReferenceIsKept) {
  auto* geometry = new Geometry;
  auto* other = new Other;
  EXPECT_EQ(IsGeometry2d(geometry), 1);
  // Still only the reference from creation: a successful query adds one, which the helper must
  // have released.
  EXPECT_EQ(geometry->Refs(), 1u);
  EXPECT_EQ(IsGeometry2d(other), 0);
  EXPECT_EQ(IsGeometry2d(nullptr), 0);
  geometry->Release();
  other->Release();
}

}  // namespace
