// The preview object as a property sheet uses it: created by class id through the registry,
// given a window rectangle and elements, fitted and redrawn.
#include <gtest/gtest.h>

#include <cmath>

#include "basekit/cocreate.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "numerics/numerics.h"
#include "drawcore/preview_interfaces.h"
#include "shell/sessiontest.h"
#include "win/api.h"

namespace {

constexpr int kGlanceWindowSide = 800;

class glance_Preview : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    parent = ::CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 1000, 1000, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                  reinterpret_cast<void**>(preview.put()), 1),
              S_OK);
  }
  void TearDown() override {
    preview = nullptr;
    if (parent) ::DestroyWindow(parent);
    SessionTest::TearDown();
  }
  HRESULT CreateWindowOfPreview() {
    RECT rect{10, 20, 10 + kGlanceWindowSide, 20 + kGlanceWindowSide};
    return preview->Create(&parent, &rect, nullptr, 16);
  }
  template <typename I>
  com::Ref<I> As(const IID& iid) {
    com::Ref<I> out;
    preview->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
    return out;
  }
  void Add(IUnknown* element) { ASSERT_EQ(As<IVexViewElements>(IID_IVexViewElements)->AddElement(element), S_OK); }
  // Where the preview shows a model point, in its window's pixels.
  tagGPosition2d ToWindow(double x, double y) {
    auto transform = As<IVexViewTransform>(IID_IVexViewTransform);
    double px = 0, py = 0, ox = 0, oy = 0, zoom = 0;
    transform->GetPixelScale(&px, &py);
    transform->GetOrigin(&ox, &oy, nullptr);
    transform->GetZoom(&zoom);
    return {px * (zoom * x + ox), py * (oy - zoom * y)};
  }
  size_t Redraws() { return session->Events().OfType("previewRedraw").size(); }

  HWND parent = nullptr;
  com::Ref<IVexViewWindow> preview;
};

TEST_F(glance_Preview, CreateChecksItsArgumentsAndMakesOneChildWindow) {
  RECT rect{0, 0, 50, 50};
  HWND none = nullptr;
  EXPECT_EQ(preview->Create(nullptr, &rect, nullptr, 16), E_INVALIDARG);
  EXPECT_EQ(preview->Create(&parent, nullptr, nullptr, 16), E_INVALIDARG);
  HWND window = nullptr;
  preview->GetWindow(&window);
  EXPECT_EQ(window, reinterpret_cast<HWND>(-1)) << "no window yet";
  EXPECT_EQ(As<IVexViewManip>(IID_IVexViewManip).get(), nullptr) << "no view yet, no manipulation";
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  EXPECT_EQ(preview->Create(&parent, &rect, nullptr, 16), E_FAIL) << "made once";
  EXPECT_EQ(preview->Create(&none, &rect, nullptr, 16), E_FAIL);
  preview->GetWindow(&window);
  EXPECT_EQ(::GetParent(window), parent);
  RECT client{};
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, kGlanceWindowSide);
  EXPECT_NE(As<IVexViewManip>(IID_IVexViewManip).get(), nullptr);
  tagGPosition2d origin = ToWindow(0, 0);
  EXPECT_DOUBLE_EQ(origin.x, 0.0);
  EXPECT_DOUBLE_EQ(origin.y, kGlanceWindowSide) << "the model origin at the bottom-left, y up";
  EXPECT_LT(ToWindow(0, 1).y, origin.y);
}

struct GlanceFitCase {
  double x0, y0, x1, y1;
};

TEST_F(glance_Preview, FitLeavesAMarginOfOneAndAQuarterPercentOnTheLimitingSide) {
  const GlanceFitCase cases[] = {{0, 0, 100, 50}, {-20, 5, 180, 5}, {0, 0, 40, 120}};
  for (const GlanceFitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    preview = nullptr;
    ASSERT_EQ(VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                  reinterpret_cast<void**>(preview.put()), 1),
              S_OK);
    ASSERT_EQ(CreateWindowOfPreview(), S_OK);
    Add(AddLine(c.x0, c.y0, c.x1, c.y1)->Identity());
    ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->Fit(), S_OK);
    const tagGPosition2d low = ToWindow(c.x0, c.y0), high = ToWindow(c.x1, c.y1);
    const double width = std::abs(high.x - low.x), height = std::abs(high.y - low.y);
    const double margin = kGlanceWindowSide * 0.0125 / 1.025;
    EXPECT_NEAR(std::max(width, height), kGlanceWindowSide - 2 * margin, 1.5) << "fills the window on one side";
    EXPECT_NEAR((low.x + high.x) / 2, kGlanceWindowSide / 2, 1.0) << "centred";
    EXPECT_NEAR((low.y + high.y) / 2, kGlanceWindowSide / 2, 1.0);
  }
}

TEST_F(glance_Preview, ARangeOfOnePixelIsOnlyCentred) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  Add(AddLine(30, 40, 30.0001, 40)->Identity());
  auto manip = As<IVexViewManip>(IID_IVexViewManip);
  ASSERT_EQ(manip->Fit(), S_OK);
  double zoom = 0;
  As<IVexViewTransform>(IID_IVexViewTransform)->GetZoom(&zoom);
  EXPECT_EQ(zoom, 1.0) << "not zoomed";
  const tagGPosition2d at = ToWindow(30, 40);
  EXPECT_NEAR(at.x, kGlanceWindowSide / 2, 0.5);
  EXPECT_NEAR(at.y, kGlanceWindowSide / 2, 0.5);
}

TEST_F(glance_Preview, AnElementIsShownOnceHoweverOftenItIsGiven) {
  drawcore::Line* line = AddLine(0, 0, 10, 10);
  auto elements = As<IVexViewElements>(IID_IVexViewElements);
  EXPECT_EQ(elements->AddElement(nullptr), E_INVALIDARG);
  ASSERT_EQ(preview->QueryInterface(IID_IVexViewDisplay, nullptr), E_INVALIDARG);
  auto display = As<IVexViewDisplay>(IID_IVexViewDisplay);
  EXPECT_EQ(display->Redraw(0, 0), S_OK);
  EXPECT_EQ(Redraws(), 0u) << "before the window exists a redraw does nothing";
  com::Ref<IVexGraphic> graphic;
  ASSERT_EQ(line->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(graphic.put())), S_OK);
  EXPECT_EQ(elements->AddElement(line->Identity()), S_OK);
  EXPECT_EQ(elements->AddElement(graphic.get()), S_OK) << "another interface of the same element";
  Add(AddLine(5, 5, 20, 0)->Identity());
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  EXPECT_EQ(display->Redraw(0, 0), S_OK);
  auto redraws = session->Events().OfType("previewRedraw");
  ASSERT_EQ(redraws.size(), 1u);
  EXPECT_EQ(redraws[0].textId, 2) << "two elements shown";
}

TEST_F(glance_Preview, ReferencesAreExactAndTheModuleUnloadsAfterwards) {
  drawcore::Line* line = AddLine(0, 0, 10, 10);
  const ULONG lineReferences = line->AddRef() - 1;
  line->Release();
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  Add(line->Identity());
  HWND window = nullptr;
  preview->GetWindow(&window);
  IVexViewWindow* raw = preview.detach();
  EXPECT_EQ(raw->AddRef(), 2u);
  IVexViewManip* view = nullptr;
  ASSERT_EQ(raw->QueryInterface(IID_IVexViewManip, reinterpret_cast<void**>(&view)), S_OK);
  EXPECT_EQ(view->Release(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 1u) << "a live object holds the module";
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_FALSE(::IsWindow(window)) << "the window goes with the object";
  EXPECT_EQ(line->AddRef() - 1, lineReferences) << "the element's reference is given back";
  line->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

}  // namespace
