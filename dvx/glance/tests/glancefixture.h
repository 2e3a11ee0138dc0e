// The preview object as a property sheet uses it: created by class id through the registry,
// given a window rectangle in a parent window and elements, fitted and redrawn.
#pragma once

#include <gtest/gtest.h>

#include "basekit/cocreate.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/engine_view.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "numerics/numerics.h"
#include "shell/sessiontest.h"
#include "win/api.h"
#include "win/gdi.h"

// Each test starts with a parent window and a preview that has no window yet. Tests call
// CreateWindowOfPreview themselves, which lets them check behaviour before it exists.
class GlanceTest : public shell::testing::SessionTest {
 public:
  static constexpr int kSide = 800;

 protected:
  void SetUp() override {
    SessionTest::SetUp();
    parent = ::CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 1000, 1000, nullptr, nullptr, nullptr, nullptr);
    NewPreview();
  }
  void TearDown() override {
    // The preview goes before its parent window and before the session it was created in.
    preview = nullptr;
    if (parent) ::DestroyWindow(parent);
    SessionTest::TearDown();
  }
  // The old preview is released before the new one is made. A failed assertion leaves only this
  // helper, not the calling test.
  void NewPreview() {
    preview = nullptr;
    ASSERT_EQ(VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                  reinterpret_cast<void**>(preview.put()), 1),
              S_OK);
  }

 public:
  HRESULT CreateWindowOfPreview(LONG width = kSide, LONG height = kSide) {
    // The offsets place the window in its parent and cancel out in its size: 800 by 800 gives
    // 10,20,810,820.
    RECT rect{10, 20, 10 + width, 20 + height};
    return preview->Create(&parent, &rect, nullptr, 16);
  }
  // Yields an empty reference when the interface is refused.
  template <typename I>
  com::Ref<I> As(const IID& iid) {
    com::Ref<I> out;
    preview->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
    return out;
  }
  void Add(IUnknown* element) { ASSERT_EQ(As<IVexViewElements>(IID_IVexViewElements)->AddElement(element), S_OK); }
  HWND PreviewWindow() {
    HWND window = nullptr;
    preview->GetWindow(&window);
    return window;
  }
  // Where the preview shows a model point, in its window's pixels.
  tagGPosition2d ToWindow(double x, double y) {
    auto transform = As<IVexViewTransform>(IID_IVexViewTransform);
    double px = 0, py = 0, ox = 0, oy = 0, zoom = 0;
    transform->GetPixelScale(&px, &py);
    transform->GetOrigin(&ox, &oy, nullptr);
    transform->GetZoom(&zoom);
    // The y term is reversed because window pixels count downwards. The placement is not applied,
    // so a test that sets one must place its point first.
    return {px * (zoom * x + ox), py * (oy - zoom * y)};
  }
  double Zoom() {
    double zoom = 0;
    As<IVexViewTransform>(IID_IVexViewTransform)->GetZoom(&zoom);
    return zoom;
  }
  double PixelsPerUnit() {
    double px = 0;
    As<IVexViewTransform>(IID_IVexViewTransform)->GetPixelScale(&px, nullptr);
    return px;
  }

  HWND parent = nullptr;
  com::Ref<IVexViewWindow> preview;
};
