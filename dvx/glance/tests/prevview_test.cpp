// What the preview draws into its window and what the dump shows of it.
#include <cmath>

#include "drawcore/sheet.h"
#include "glancefixture.h"

namespace {

// These tests drive a preview through its COM interfaces and compare what reaches the window, or
// the dump, with values the fixture works out separately. The drawing tests share one path: create
// the window, add elements or set a container, redraw, then read the recorded GDI shapes back.
// Redraw must come before the shapes are read, and where a test calls Fit, it comes before Redraw
// so that the shapes and ToWindow use the same view.
class glance_Drawing : public GlanceTest {};

TEST_F(glance_Drawing, EachListedElementIsDrawnThroughTheMapping) {
  ASSERT_EQ(CreateWindowOfPreview(400, 300), S_OK);
  drawcore::Line* line = AddLine(1, 2, 11, 7);
  Add(line->Identity());
  ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->Fit(), S_OK);
  auto display = As<IVexViewDisplay>(IID_IVexViewDisplay);
  ASSERT_EQ(display->Redraw(0, 0), S_OK);
  std::vector<win::GdiShape> shapes = win::GdiShapes(PreviewWindow());
  ASSERT_EQ(shapes.size(), 1u);
  // GDI takes whole pixels while ToWindow gives fractions, hence the tolerance of one pixel below.
  const tagGPosition2d start = ToWindow(1, 2), end = ToWindow(11, 7);
  EXPECT_EQ(shapes[0].kind, "line");
  EXPECT_NEAR(shapes[0].x1, start.x, 1.0);
  EXPECT_NEAR(shapes[0].y1, start.y, 1.0);
  EXPECT_NEAR(shapes[0].x2, end.x, 1.0);
  EXPECT_NEAR(shapes[0].y2, end.y, 1.0);

  // The placement applies to what is drawn: half the scale draws the line half as long from
  // the model origin's pixel.
  ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->SetPlacementScale(0.5, 0.5), S_OK);
  ASSERT_EQ(display->Redraw(0, 0), S_OK);
  shapes = win::GdiShapes(PreviewWindow());
  // Still one shape after a second Redraw: the new drawing has to replace the old one, not add to
  // it.
  ASSERT_EQ(shapes.size(), 1u);
  // The model points are halved by hand, (1, 2) to (0.5, 1) and (11, 7) to (5.5, 3.5), because
  // ToWindow is expected to leave the placement scale out.
  const tagGPosition2d halfStart = ToWindow(0.5, 1), halfEnd = ToWindow(5.5, 3.5);
  EXPECT_NEAR(shapes[0].x1, halfStart.x, 1.0);
  EXPECT_NEAR(shapes[0].y2, halfEnd.y, 1.0);

  // The points of the display convert through the engine view's matrix both ways.
  POINT device{};
  tagGPosition model{11, 7, 0};
  // The 0.5 placement scale is still set here, yet the result is compared with the unhalved point
  // (11, 7).
  ASSERT_EQ(display->ConvertPoints(1, 1, &device, &model), S_OK);
  EXPECT_NEAR(device.x, ToWindow(11, 7).x, 1.0) << "model to device; placing the point is the caller's";
  tagGPosition back{};
  ASSERT_EQ(display->DeviceToModel(1, &device, &back), S_OK);
  EXPECT_NEAR(back.x, 11, 1e-2);
}

TEST_F(glance_Drawing, AListedSheetIsFittedAndDrawnByItsMembers) {
  ASSERT_EQ(CreateWindowOfPreview(400, 300), S_OK);
  drawcore::Sheet* sheet = nullptr;
  ASSERT_EQ(Doc()->AddSheet(L"Border", true, &sheet), S_OK);
  // One line runs along x to (4, 0) and one along y to (0, 3), so the members together span 4 by
  // 3, the same proportions as the 400 by 300 window.
  for (const auto& [x, y] : {std::pair{4.0, 0.0}, std::pair{0.0, 3.0}}) {
    G2dLine record{};
    tagGPosition2d a{0, 0}, b{x, y};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    ASSERT_EQ(Doc()->AddMember(sheet->Members(), line), S_OK);
    // Gives up the reference from Create; from here the sheet's membership has to keep the line
    // alive until it is drawn.
    line->Release();
  }
  Add(static_cast<IVexSheet*>(sheet));
  ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->Fit(), S_OK);
  ASSERT_EQ(As<IVexViewDisplay>(IID_IVexViewDisplay)->Redraw(0, 0), S_OK);
  const std::vector<win::GdiShape> shapes = win::GdiShapes(PreviewWindow());
  // The list holds one entry, the sheet, but each of its two members must give a shape.
  ASSERT_EQ(shapes.size(), 2u);
  // Index 0 is the member added first, so this also pins the drawing order to the order of adding.
  EXPECT_NEAR(shapes[0].x1, ToWindow(0, 0).x, 1.0);
  EXPECT_NEAR(shapes[0].x2, ToWindow(4, 0).x, 1.0);
  // 200 pixels is half the window's width; a view that ignored the sheet's extent could fall short
  // of it.
  EXPECT_GT(shapes[0].x2 - shapes[0].x1, 200) << "the fit spans the members";
}

TEST_F(glance_Drawing, TheActiveContainerIsDrawnInsteadOfTheList) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  Add(AddLine(0, 0, 1, 1)->Identity());
  // Slopes the opposite way to the listed line, so direction alone tells which was drawn: window y
  // grows downwards, and only this line starts at the smaller y. That is why no Fit is needed.
  drawcore::Line* other = AddLine(0, 1, 1, 0);
  ASSERT_EQ(preview->SetContainer(other->Identity()), S_OK);
  ASSERT_EQ(As<IVexViewDisplay>(IID_IVexViewDisplay)->Redraw(0, 0), S_OK);
  const std::vector<win::GdiShape> shapes = win::GdiShapes(PreviewWindow());
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_LT(shapes[0].y1, shapes[0].y2) << "the container's line, from top-left down";
  com::Ref<IUnknown> container;
  EXPECT_EQ(preview->GetContainer(nullptr), E_INVALIDARG);
  ASSERT_EQ(preview->GetContainer(container.put()), S_OK);
  // COM identity is the IUnknown pointer, so comparing pointers proves it is the same object.
  EXPECT_EQ(container.get(), other->Identity());
}

TEST_F(glance_Drawing, RebuildAndTheElementsOptionReturn) {
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  Add(AddLine(0, 0, 1, 1)->Identity());
  auto elements = As<IVexViewElements>(IID_IVexViewElements);
  EXPECT_EQ(elements->Rebuild(0), S_OK);
  EXPECT_EQ(elements->ElementsOption(3), E_NOTIMPL) << "forwarded once to the engine view, no recursion";
  EXPECT_EQ(elements->ReservedElements3(2), S_OK);
}

TEST_F(glance_Drawing, TheDumpShowsEachLivePreview) {
  // Drops the fixture's preview, since the dump must leave the key out altogether when none is
  // alive.
  preview = nullptr;
  EXPECT_FALSE(Dump().contains("previews")) << "none alive";
  NewPreview();
  ASSERT_EQ(CreateWindowOfPreview(200, 100), S_OK);
  drawcore::Line* line = AddLine(0, 0, 3, 4);
  Add(line->Identity());
  ASSERT_EQ(As<IVexViewManip>(IID_IVexViewManip)->Fit(), S_OK);
  ASSERT_EQ(As<IVexViewDisplay>(IID_IVexViewDisplay)->Redraw(0, 0), S_OK);
  const nlohmann::json dump = Dump();
  ASSERT_EQ(dump["previews"].size(), 1u);
  const nlohmann::json& shown = dump["previews"][0];
  RECT rect{};
  ::GetWindowRect(PreviewWindow(), &rect);
  EXPECT_EQ(shown["window"], nlohmann::json({rect.left, rect.top, rect.right, rect.bottom}));
  EXPECT_EQ(rect.right - rect.left, 200);
  EXPECT_EQ(shown["shown"], nlohmann::json::array({line->Id()}));
  // Counts the single Redraw above; another redraw before the dump would change it.
  EXPECT_EQ(shown["paints"], 1);
  EXPECT_EQ(shown["background"], "#ffffff");
  EXPECT_DOUBLE_EQ(shown["zoom"].get<double>(), Zoom());
  EXPECT_EQ(shown["placementScale"], 1.0);
}

TEST_F(glance_Drawing, PixelsPerInchComeFromTheWindowsDeviceContext) {
  // Set before the window exists, so the value is in place whenever the preview reads it.
  win::Host::Current().Input().pixelsPerInchX = 192;
  win::Host::Current().Input().pixelsPerInchY = 192;
  ASSERT_EQ(CreateWindowOfPreview(), S_OK);
  // An inch is 0.0254 m, so 192 pixels per inch is about 7559 pixels per model unit of one metre.
  EXPECT_NEAR(PixelsPerUnit(), 192 / 0.0254, 1e-6);
}

}  // namespace
