/*
 * Exercises one open view both through the COM interfaces it answers and through its own C++
 * methods. The fixture supplies the document and a view of 400 by 300 pixels at 0.5 model units
 * per pixel, with model point (10, 20) at the bottom-left, and the expected numbers rest on those
 * values. The tests cover conversion, identity, resizing, redraw records, closing, refused
 * creation and stored settings. Interfaces are held as raw pointers here, so each successful
 * request is paired with a Release.
 */
#include "drawcore/views/view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/application.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/embedding.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/document.h"
#include "numerics/numerics.h"
#include "views_openview.h"
#include "win/windows.h"

namespace drawcore {
namespace {

using DrawcoreView = OpenViewTest;

TEST_F(DrawcoreView, ConvertsThroughItsGraphicViewInterface) {
  IVexGraphicView* graphic = nullptr;
  ASSERT_EQ(view->QueryInterface(IID_IVexGraphicView, reinterpret_cast<void**>(&graphic)), S_OK);
  const POINT device{100, 50};
  tagGPosition model{};
  // Device (100, 50) becomes x = 10 + 100 * 0.5 = 60 and y = 20 + (300 - 50) * 0.5 = 145; z is 0
  // because the view is flat.
  ASSERT_EQ(graphic->DCToModel(&device, &model), S_OK);
  EXPECT_DOUBLE_EQ(model.x, 60.0);
  EXPECT_DOUBLE_EQ(model.y, 145.0);
  EXPECT_DOUBLE_EQ(model.z, 0.0);
  POINT back{};
  ASSERT_EQ(graphic->ModelToDC(&model, &back), S_OK);
  EXPECT_EQ(back.x, 100);
  EXPECT_EQ(back.y, 50);
  double scale = 0;
  ASSERT_EQ(graphic->GetScale(&scale), S_OK);
  EXPECT_DOUBLE_EQ(scale, 0.5);
  EXPECT_EQ(graphic->DCToModel(nullptr, &model), E_POINTER);
  graphic->Release();
}

// Private interfaces each have an id of their own: a view answers its scale interface, and is
// neither the command manager nor an embedding site.
TEST_F(DrawcoreView, AnswersItsScaleInterfaceAndNoOtherPrivateOneUnderItsId) {
  void* out = nullptr;
  ASSERT_EQ(view->QueryInterface(IID_IVexViewScale, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  for (const IID* other : {&IID_IVexCommandManager, &IID_IVexOleSite}) {
    // Starts from a non-null value, so the check below proves that a refused QueryInterface clears
    // the pointer, as COM requires.
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(view->QueryInterface(*other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(DrawcoreView, GivesItsWindowDocumentAndTheContainerItShows) {
  HWND window = nullptr;
  ASSERT_EQ(view->GetWindow(&window), S_OK);
  EXPECT_TRUE(IsWindow(window));
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);

  IVexGraphicContainer* container = nullptr;
  ASSERT_EQ(view->GetContainer(IID_IVexGraphicContainer, reinterpret_cast<void**>(&container)), S_OK);
  IVexGraphicContainer* root = nullptr;
  ASSERT_EQ(document->GetRootContainer(IID_IVexGraphicContainer, reinterpret_cast<void**>(&root)), S_OK);
  EXPECT_EQ(container, root);
  container->Release();
  root->Release();

  IVexPersistManager* manager = nullptr;
  ASSERT_EQ(view->GetDocument(IID_IVexPersistManager, reinterpret_cast<void**>(&manager)), S_OK);
  // The cast selects the document's IVexPersistManager base, whose address can differ from that of
  // the document itself; without it the comparison could be between different base pointers.
  EXPECT_EQ(manager, static_cast<IVexPersistManager*>(document));
  manager->Release();
  // The active view is kept as the view's IUnknown identity, so it is compared with Identity() and
  // not with the View pointer.
  EXPECT_EQ(document->ActiveView(), view->Identity());
}

TEST_F(DrawcoreView, ResizingTheWindowResizesTheTransform) {
  view->Resize(640, 480);
  EXPECT_EQ(view->Transform().Width(), 640);
  EXPECT_EQ(view->Transform().Height(), 480);
  double x = 0, y = 0;
  // Device y equal to the new height, 480, is the bottom edge. Had the transform kept the old
  // height of 300, this pixel would give y = 20 + (300 - 480) * 0.5 = -70.
  view->Transform().DeviceToModel(0, 480, &x, &y);  // the origin stays at the bottom-left
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 20.0);
}

TEST_F(DrawcoreView, RecordsRedrawRequests) {
  EXPECT_EQ(view->RedrawCount(), 0);
  const tagGBox range{{20.0, 30.0, 0.0}, {30.0, 40.0, 0.0}};
  ASSERT_EQ(view->Redraw(&range, 0), S_OK);
  EXPECT_EQ(view->RedrawCount(), 1);
  ASSERT_TRUE(view->LastRedrawRange().has_value());
  EXPECT_DOUBLE_EQ(view->LastRedrawRange()->minX, 20.0);
  EXPECT_DOUBLE_EQ(view->LastRedrawRange()->maxY, 40.0);
  RECT invalid{};
  ASSERT_TRUE(win::GetInvalidRect(view->Window(), &invalid));
  EXPECT_EQ(invalid.left, 20);   // (20 - 10) / 0.5
  EXPECT_EQ(invalid.top, 260);   // 300 - (40 - 20) / 0.5

  // A null range asks for the whole view: the count still rises, and the last range is cleared.
  ASSERT_EQ(view->Redraw(nullptr, 0), S_OK);
  EXPECT_EQ(view->RedrawCount(), 2);
  EXPECT_FALSE(view->LastRedrawRange().has_value());
}

TEST_F(DrawcoreView, ClosingLeavesTheDocumentAndDestroysTheWindow) {
  HWND window = view->Window();
  // Both values are read before Close, which destroys the window, clears Window() and gives back
  // the one reference the view holds on its document.
  const ULONG documentRefs = document->RefCount();
  view->Close();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(view->Window(), nullptr);
  EXPECT_EQ(document->RefCount(), documentRefs - 1);
  EXPECT_EQ(document->ActiveView(), nullptr);
  HWND none = nullptr;
  EXPECT_EQ(view->GetWindow(&none), E_FAIL);
  // The closed view object lives on until this last reference goes. The pointer is then cleared
  // because it would otherwise dangle in the fixture.
  EXPECT_EQ(view->Release(), 0u);
  view = nullptr;
}

// Create returns null instead of a view, so callers have to check. Converting to device divides by
// the scale, which rules out 0, and a negative scale would mirror the drawing.
TEST_F(DrawcoreView, RefusesAScaleThatCannotConvert) {
  EXPECT_EQ(View::Create(document, 100, 100, 0.0, 0.0, 0.0), nullptr);
  EXPECT_EQ(View::Create(document, 100, 100, -1.0, 0.0, 0.0), nullptr);
  EXPECT_EQ(View::Create(nullptr, 100, 100, 1.0, 0.0, 0.0), nullptr);
}

TEST_F(DrawcoreView, KeepsItsSheetViewSettingsAndPixelDustAsSet) {
  IVexSheetView* sheetView = nullptr;
  ASSERT_EQ(view->QueryInterface(IID_IVexSheetView, reinterpret_cast<void**>(&sheetView)), S_OK);
  // The starting values differ from the expected defaults, so a getter that wrote nothing would be
  // noticed.
  SHORT a = 0, d = 1;
  ASSERT_EQ(sheetView->GetSettingA(&a), S_OK);
  ASSERT_EQ(sheetView->GetSettingD(&d), S_OK);
  EXPECT_EQ(a, -1) << "A starts on";
  EXPECT_EQ(d, 0);
  ASSERT_EQ(sheetView->SetSettingD(5), S_OK);
  ASSERT_EQ(sheetView->GetSettingD(&d), S_OK);
  EXPECT_EQ(d, 5) << "answered back as set";
  double slope = 0, second = 0;
  ULONG width = 9;
  ASSERT_EQ(sheetView->GetPixelDust(&slope, &second, &width), S_OK);
  EXPECT_EQ(slope, 2000.0);
  EXPECT_EQ(width, 0u);
  ASSERT_EQ(sheetView->SetPixelDust(2500, 0.5, 3), S_OK);
  // The refused call carries a width of 1, so finding 2500 and 3 afterwards shows that nothing of
  // it was stored.
  EXPECT_EQ(sheetView->SetPixelDust(std::nan(""), 0, 1), E_INVALIDARG);
  EXPECT_EQ(view->Settings().pixelDustSlope, 2500.0);
  EXPECT_EQ(view->Settings().pixelDustMaxWidth, 3u);
  EXPECT_EQ(sheetView->GetPixelDust(nullptr, &second, &width), E_POINTER);
  sheetView->Release();
}

}  // namespace
}  // namespace drawcore
