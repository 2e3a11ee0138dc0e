// The preview object as a property sheet uses it: created by class id through the registry,
// given a window rectangle and elements, fitted and redrawn.
#include <cmath>

#include "glancefixture.h"

namespace {

constexpr int kGlanceWindowSide = GlanceTest::kSide;

class glance_Preview : public GlanceTest {
 protected:
  // Counts the events that the preview's Redraw appends to the session.
  size_t Redraws() { return session->Events().OfType("previewRedraw").size(); }
};

TEST_F(glance_Preview, CreateChecksItsArgumentsAndMakesOneChildWindow) {
  RECT rect{0, 0, 50, 50};
  HWND none = nullptr;
  // The parent is passed as a pointer to its handle; a null pointer there or for the rectangle is
  // refused, and the preview can still be given a window afterwards.
  EXPECT_EQ(preview->Create(nullptr, &rect, nullptr, 16), E_INVALIDARG);
  EXPECT_EQ(preview->Create(&parent, nullptr, nullptr, 16), E_INVALIDARG);
  HWND window = nullptr;
  preview->GetWindow(&window);
  EXPECT_EQ(window, reinterpret_cast<HWND>(-1)) << "no window yet";
  EXPECT_NE(As<IVexViewManip>(IID_IVexViewManip).get(), nullptr) << "the engine view is made with the object";
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  EXPECT_EQ(preview->Create(&parent, &rect, nullptr, 16), E_FAIL) << "made once";
  // The null parent handle makes no difference here: with a window already made, the answer is
  // E_FAIL again.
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
  // A range limited by its width, a horizontal line without height, and a range limited by its
  // height.
  const GlanceFitCase cases[] = {{0, 0, 100, 50}, {-20, 5, 180, 5}, {0, 0, 40, 120}};
  for (const GlanceFitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    NewPreview();
    ASSERT_EQ(CreateWindowOfPreview(), S_OK);
    Add(AddLine(c.x0, c.y0, c.x1, c.y1)->Identity());
    ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->Fit(), S_OK);
    const tagGPosition2d low = ToWindow(c.x0, c.y0), high = ToWindow(c.x1, c.y1);
    // Absolute values are needed because a larger model y gives a smaller pixel y.
    const double width = std::abs(high.x - low.x), height = std::abs(high.y - low.y);
    // For a side of 800 the margin is about 9.76 pixels at each end, which leaves 800 / 1.025,
    // about 780.5, for the limiting side.
    const double margin = kGlanceWindowSide * 0.0125 / 1.025;
    EXPECT_NEAR(std::max(width, height), kGlanceWindowSide - 2 * margin, 1.5) << "fills the window on one side";
    EXPECT_NEAR((low.x + high.x) / 2, kGlanceWindowSide / 2, 1.0) << "centred";
    EXPECT_NEAR((low.y + high.y) / 2, kGlanceWindowSide / 2, 1.0);
  }
}

TEST_F(glance_Preview, ARangeOfOnePixelIsOnlyCentred) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  // The line is 0.0001 units long, about 0.38 pixels at zoom 1, too short to be zoomed to.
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
  // The list must recognise an element by its COM identity and not by the pointer it is given, or
  // this line would be counted twice.
  EXPECT_EQ(elements->AddElement(graphic.get()), S_OK) << "another interface of the same element";
  Add(AddLine(5, 5, 20, 0)->Identity());
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  EXPECT_EQ(display->Redraw(0, 0), S_OK);
  auto redraws = session->Events().OfType("previewRedraw");
  // The single event also shows that making the window records no redraw.
  ASSERT_EQ(redraws.size(), 1u);
  EXPECT_EQ(redraws[0].textId, 2) << "two elements shown";
}

TEST_F(glance_Preview, ReferencesAreExactAndTheModuleUnloadsAfterwards) {
  drawcore::Line* line = AddLine(0, 0, 10, 10);
  // AddRef returns the count after adding, so one less is the count before; the Release that
  // follows restores it.
  const ULONG lineReferences = line->AddRef() - 1;
  line->Release();
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  Add(line->Identity());
  HWND window = nullptr;
  preview->GetWindow(&window);
  // Detached so that the test balances the count by hand and can read the value of every Release.
  IVexViewWindow* raw = preview.detach();
  // A count of 2 means one reference was held before, so the window, the site and the engine view
  // add none to the preview's own count.
  EXPECT_EQ(raw->AddRef(), 2u);
  IVexViewManip* view = nullptr;
  ASSERT_EQ(raw->QueryInterface(IID_IVexViewManip, reinterpret_cast<void**>(&view)), S_OK);
  // The manipulation interface shares the preview's count: the query raised it to 3 and this
  // brings it back to 2.
  EXPECT_EQ(view->Release(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 1u) << "a live object holds the module";
  EXPECT_EQ(raw->Release(), 0u);
  // The last Release has to destroy the window as well, even though its parent still exists.
  EXPECT_FALSE(::IsWindow(window)) << "the window goes with the object";
  EXPECT_EQ(line->AddRef() - 1, lineReferences) << "the element's reference is given back";
  line->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

TEST_F(glance_Preview, TheListRemovesAndEnumeratesItsElements) {
  drawcore::Line* first = AddLine(0, 0, 10, 10);
  drawcore::Line* second = AddLine(5, 5, 20, 0);
  drawcore::Line* never = AddLine(1, 1, 2, 2);
  auto elements = As<IVexViewElements>(IID_IVexViewElements);
  Add(first->Identity());
  Add(second->Identity());
  EXPECT_EQ(elements->RemoveElement(nullptr), E_INVALIDARG);
  EXPECT_EQ(elements->RemoveElement(never->Identity()), S_OK) << "one not listed is ignored";
  EXPECT_EQ(elements->EnumElements(nullptr), E_INVALIDARG);
  // Walks the list one element at a time until the enumerator runs out. The comparisons below
  // expect identity pointers in the order in which the elements were added.
  auto listed = [&] {
    std::vector<IUnknown*> walked;
    com::Ref<IEnumUnknown> all;
    EXPECT_EQ(elements->EnumElements(all.put()), S_OK);
    for (;;) {
      com::Ref<IUnknown> element;
      if (all->Next(1, element.put(), nullptr) != S_OK) break;
      walked.push_back(element.get());
    }
    return walked;
  };
  EXPECT_EQ(listed(), (std::vector<IUnknown*>{first->Identity(), second->Identity()}));
  // Taking out the first element must leave the second in place, which the next walk confirms.
  EXPECT_EQ(elements->RemoveElement(first->Identity()), S_OK);
  EXPECT_EQ(listed(), std::vector<IUnknown*>{second->Identity()});
  EXPECT_EQ(elements->ElementsOption(1), E_NOTIMPL) << "passed to the engine view, which has no use for it";
}

TEST_F(glance_Preview, InterfacesAnsweredAndRefused) {
  void* out = nullptr;
  EXPECT_EQ(preview->QueryInterface(IID_IVexSelectSetHost, &out), E_NOINTERFACE);
  // These interfaces lead back to the preview, as COM requires: whatever one interface of an
  // object can reach, the others must reach too.
  for (const IID* passed : {&IID_IVexViewDisplayList, &IID_IVexViewWindowSite, &IID_IVexViewCamera,
                            &IID_IVexSetObserver, &IID_IVexViewPlacement}) {
    com::Ref<IUnknown> answer;
    EXPECT_EQ(preview->QueryInterface(*passed, reinterpret_cast<void**>(answer.put())), S_OK);
    com::Ref<IVexViewWindow> back;
    EXPECT_EQ(answer->QueryInterface(IID_IVexViewWindow, reinterpret_cast<void**>(back.put())), S_OK)
        << "an interface passed through still belongs to the preview";
  }
  auto related = As<IVexRelatedObjects>(IID_IVexRelatedObjects);
  // Starts at a value other than zero, so that reading 0 proves the call wrote to it even though
  // it answers S_FALSE.
  LONG count = 7;
  EXPECT_EQ(related->GetCount(&count), S_FALSE);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(related->Relate(preview.get()), E_FAIL);
  LONG kind = 5;
  com::Ref<IUnknown> frame;
  EXPECT_EQ(preview->GetHostFrame(&kind, frame.put()), S_OK);
  EXPECT_EQ(kind, 0) << "the preview is its own view";
}

TEST_F(glance_Preview, WithoutTheEngineViewThereIsNoPreview) {
  preview = nullptr;
  // The preview builds on the engine view, so with that class gone its creation must fail and
  // leave the pointer empty.
  com::UnregisterPlatformClass(CLSID_EngineView);
  EXPECT_TRUE(FAILED(VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                         reinterpret_cast<void**>(preview.put()), 1)));
  EXPECT_EQ(preview.get(), nullptr);
  // Registered again so that the class is back once this test is over; NewPreview then shows that
  // creation works as before.
  drawcore::RegisterEngineViewClass();
  NewPreview();
}

TEST_F(glance_Preview, MessagesOfTheWindow) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  const HWND window = PreviewWindow();
  // The low word of lParam holds the hit-test code and the high word the mouse message. A click on
  // a caption must not activate, while one in the client area gets another answer.
  EXPECT_EQ(::SendMessage(window, WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)), MA_NOACTIVATE);
  EXPECT_NE(::SendMessage(window, WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
  Add(AddLine(0, 0, 10, 10)->Identity());
  auto display = As<IVexViewDisplay>(IID_IVexViewDisplay);
  ::ShowWindow(parent, SW_MINIMIZE);
  // The redraw itself succeeds; it is the window's WM_PAINT handling that draws nothing while the
  // parent is minimised.
  ASSERT_EQ(display->Redraw(0, 0), S_OK);
  EXPECT_TRUE(win::GdiShapes(window).empty()) << "a minimised parent: nothing painted";
  ::ShowWindow(parent, SW_RESTORE);
  ASSERT_EQ(display->Redraw(0, 0), S_OK);
  EXPECT_FALSE(win::GdiShapes(window).empty());
  ::DestroyWindow(window);
  // WM_DESTROY made the preview forget its handle, so it reports no window and the redraw below
  // has nothing to do.
  EXPECT_EQ(PreviewWindow(), reinterpret_cast<HWND>(-1)) << "the parent may destroy the window";
  EXPECT_EQ(display->Redraw(0, 0), S_OK);
}

TEST_F(glance_Preview, TheModuleServesItsOneClassAndStaysWhileLockedOrUsed) {
  com::Ref<IClassFactory> factory;
  // The class object makes previews but is not one, so it refuses the preview's interface.
  EXPECT_EQ(CoGetClassObject(CLSID_PreView, CLSCTX_INPROC_SERVER, nullptr, IID_IVexViewWindow,
                             reinterpret_cast<void**>(factory.put())),
            E_NOINTERFACE);
  // A second class id registered to the same module: the module is loaded for it but must refuse
  // any class other than its own.
  const CLSID foreign = {0x1A2B3C4D, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_EQ(com::RegisterServer(foreign, L"", L"glance.dvx"), S_OK);
  EXPECT_EQ(CoGetClassObject(foreign, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(factory.put())),
            E_FAIL);
  com::UnregisterServer(foreign, L"");
  ASSERT_EQ(CoGetClassObject(CLSID_PreView, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(factory.put())),
            S_OK);
  // With the preview gone, only the factory reference and the lock can keep the module loaded.
  preview = nullptr;
  IClassFactory* locked = factory.detach();
  ASSERT_EQ(locked->LockServer(TRUE), S_OK);
  locked->Release();  // the lock keeps the factory
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 1u) << "locked";
  // The raw pointer is still usable here because the lock holds the factory. Once the lock is
  // lifted nothing holds the module, and the next call unloads it.
  ASSERT_EQ(locked->LockServer(FALSE), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

}  // namespace
