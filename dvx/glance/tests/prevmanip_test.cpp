// The preview's mapping from model points to its window's pixels and the manipulations of it.
#include <cmath>
#include <functional>

#include "glancefixture.h"

namespace {

class glance_Mapping : public GlanceTest {};

struct GlanceMappingCase {
  const char* what;
  LONG width, height;
  // Runs once the window exists and before the point is measured.
  std::function<void()> act;
  // A model point and the pixel it must show at afterwards, and the zoom expected.
  double x, y;
  double pixelX, pixelY;
  double zoom;
};

com::Ref<IVexViewManip> Manip(GlanceTest& test) {
  return test.As<IVexViewManip>(IID_IVexViewManip);
}

TEST_F(glance_Mapping, ModelPointsLandOnTheirPixels) {
  // The pixel length of one model unit at zoom 1 (96 pixels per inch).
  const double unitPixels = 96 / 0.0254;
  // About 0.00053 units, a length that covers two pixels at zoom 1.
  const double twoPixels = 2 / unitPixels;
  const GlanceMappingCase cases[] = {
      {"fresh: the model origin at the bottom-left, y up", 800, 800, [] {}, 0, 0, 0, 800, 1.0},
      {"fresh: one unit up is higher on the screen", 800, 800, [] {}, 0, 0.01, 0, 800 - 0.01 * unitPixels,
       1.0},
      {"a point's fit pans it to the centre and keeps the zoom", 800, 600,
       [&] {
         // The line is 1e-6 units long, about 0.004 pixels, so the fit treats it as a point: it
         // moves 0.05,0.04 to the middle of 800 by 600 and leaves the zoom at 1.
         Add(AddLine(0.05, 0.04, 0.05 + 1e-6, 0.04)->Identity());
         Manip(*this)->Fit();
       },
       0.05, 0.04, 400, 300, 1.0},
      {"a horizontal line's fit: the window height is the vertical factor", 800, 200,
       [&] {
         // The width would allow 800 / 2 = 400, but the line has no height and the window's 200
         // pixels serve as the vertical factor, so the smaller value, 200, is expected.
         Add(AddLine(0, 0, twoPixels, 0)->Identity());
         Manip(*this)->Fit();
       },
       twoPixels / 2, 0, 400, 100, 200.0},
      {"a zoom to a rectangle takes the smaller factor about its centre", 200, 200,
       [&] { Manip(*this)->ZoomTo(50, 100, 150, 150); }, 100 / unitPixels, 75 / unitPixels, 100, 100, 2.0},
      {"a resize keeps the zoom and puts the origin back at the bottom-left", 200, 200,
       [&] {
         // The zoom of 2 must survive the resize while the origin moves to the new bottom edge at
         // 400. SetWindowPos delivers WM_SIZE before it returns, so the mapping can be read at
         // once.
         Manip(*this)->ZoomTo(50, 100, 150, 150);
         ::SetWindowPos(PreviewWindow(), nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
       },
       0, 0, 0, 400, 2.0},
  };
  for (const GlanceMappingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh preview for each case keeps zoom, origin and elements from carrying over.
    NewPreview();
    ASSERT_EQ(CreateWindowOfPreview(c.width, c.height), S_OK);
    c.act();
    const tagGPosition2d at = ToWindow(c.x, c.y);
    EXPECT_NEAR(at.x, c.pixelX, 1.0);
    EXPECT_NEAR(at.y, c.pixelY, 1.0);
    EXPECT_NEAR(Zoom(), c.zoom, 1e-9 * c.zoom);
  }
}

TEST_F(glance_Mapping, PlacementScaleAndBackMatrix) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  auto manip = As<IVexViewManip>(IID_IVexViewManip);
  // A zoom different from the placement scale, so that the check below can tell which of the two
  // is answered.
  ASSERT_EQ(As<IVexViewTransform>(IID_IVexViewTransform)->SetZoom(3.0), S_OK);
  // The second value has no effect on what is read back: both answers are 0.5.
  ASSERT_EQ(manip->SetPlacementScale(0.5, 99.0), S_OK);
  double a = 0, b = 0;
  ASSERT_EQ(manip->GetPlacementScale(&a, &b), S_OK);
  EXPECT_EQ(a, 0.5) << "the placement scale, not the zoom";
  EXPECT_EQ(b, 0.5);
  auto placement = As<IVexViewPlacement>(IID_IVexViewPlacement);
  ASSERT_EQ(placement->SetOffset(0.01, 0.02), S_OK);
  tagGMatrix2d back{};
  EXPECT_EQ(manip->GetBackMatrix(nullptr), E_INVALIDARG);
  ASSERT_EQ(manip->GetBackMatrix(&back), S_OK);
  // A model point placed, viewed and taken to window units comes back through the back matrix.
  const tagGPosition2d model{0.03, -0.01};
  // The placement worked by hand: 0.5 * 0.03 + 0.01 = 0.025 and 0.5 * -0.01 + 0.02 = 0.015.
  const tagGPosition2d placed{0.5 * model.x + 0.01, 0.5 * model.y + 0.02};
  const tagGPosition2d window = ToWindow(placed.x, placed.y);
  const double px = PixelsPerUnit();
  // The back matrix undoes view and placement but not the pixel scale, so the pixels are divided
  // out first. One factor does for both axes because their scales are equal here.
  const tagGPosition2d returned = NumPoint2dTransformed({window.x / px, window.y / px}, back);
  EXPECT_NEAR(returned.x, model.x, 1e-12);
  EXPECT_NEAR(returned.y, model.y, 1e-12);
  EXPECT_EQ(manip->Refresh(), S_OK);
  EXPECT_EQ(manip->Reserved9(), E_NOTIMPL);
}

// An object that aggregates the preview and answers IVexViewTransform itself.
class GlanceOuter final : public IVexViewTransform {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // Identity and the transform are answered here and everything else goes to the preview, so the
    // preview meets this transform whenever it asks its outer object for one.
    if (iid == IID_IUnknown || iid == IID_IVexViewTransform) {
      *out = static_cast<IVexViewTransform*>(this);
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Only counts, without deleting, as the object lives on the test's stack.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT GetPixelScale(double* px, double* py) override { return E_NOTIMPL; }
  HRESULT GetStoredValue(double*) override { return E_NOTIMPL; }
  HRESULT SetStoredValue(double) override { return E_NOTIMPL; }
  HRESULT GetOrigin(double* x, double* y, double* z) override {
    *x = originX, *y = originY, *z = 0;
    return S_OK;
  }
  HRESULT SetOrigin(double x, double y, double) override {
    originX = x, originY = y;
    ++originsSet;
    return S_OK;
  }
  HRESULT GetZoom(double* zoom) override { return E_NOTIMPL; }
  HRESULT SetZoom(double) override { return E_NOTIMPL; }

  ULONG refs = 1;
  IUnknown* inner = nullptr;
  double originX = 5, originY = 7;
  int originsSet = 0;
};

TEST_F(glance_Mapping, AnAggregatingObjectsTransformIsUsed) {
  GlanceOuter outer;
  // Under COM's aggregation rules an object created with an outer one must be asked for IUnknown.
  // The pointer returned is the preview's own, with a count separate from the outer object's.
  ASSERT_EQ(VexCoCreateInstance(CLSID_PreView, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&outer.inner), 1),
            S_OK);
  com::Ref<IVexViewManip> manip;
  ASSERT_EQ(outer.QueryInterface(IID_IVexViewManip, reinterpret_cast<void**>(manip.put())), S_OK);
  ASSERT_EQ(manip->Pan(10, 20), S_OK);
  // The pan must read the origin 5,7 from the outer object and write it back there once, giving
  // -5,-13.
  EXPECT_EQ(outer.originsSet, 1);
  EXPECT_DOUBLE_EQ(outer.originX, 5 - 10.0) << "before a window, one pixel per unit";
  EXPECT_DOUBLE_EQ(outer.originY, 7 - 20.0);
  // This reference is counted on the outer object, so it has to go before the preview is released
  // and before the outer count is compared with its starting value of 1.
  manip = nullptr;
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(outer.refs, 1u);
}

}  // namespace
