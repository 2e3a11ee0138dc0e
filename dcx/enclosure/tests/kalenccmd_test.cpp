// The frame modify command: handles, cursors and drags on one selected frame.
#include <gtest/gtest.h>

#include <array>

#include "drawcore/application.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "enclosurefixture.h"
#include "shell/modifyhandlestest.h"

namespace enclosure_testing {
namespace {

// Drives the modify command through its IVexModifyHandles interface, then reads the frame, the
// dump, the SVG and the undo stack to see what a drag left behind. StartFor has to come first: it
// selects the elements, starts the command and stores the interface in the fixture's handles
// pointer, which DragHandle, UndoText and OwnCursorAt call through. DragHandle replays a whole
// mouse drag inside one undo group. Points are given in drawing coordinates and go through
// ToDevice, since the interface takes device positions.
constexpr LONG kShift = 1;

// A frame of 0.1 x 0.05 at (0.1, 0.1) (scale 1), the command started for the selection, and
// handle drags in the select tool's order of calls.
class enclosure_ModifyFrame : public EnclosureSession {
 protected:
  // The fixture's reference to the command is given up before the base class takes the session
  // down.
  void TearDown() override {
    if (handles) handles->Release();
    handles = nullptr;
    EnclosureSession::TearDown();
  }
  // Adds to the selection without clearing it, so a second call in the same session selects the
  // earlier elements as well. The pointer is overwritten, so a reference still held from an
  // earlier start has to be released first.
  void StartFor(std::initializer_list<IUnknown*> elements, bool shiftAtLocate = false) {
    for (IUnknown* element : elements) Doc()->Selection()->Add(element);
    StartCommand("Enclosure_Command");
    ASSERT_EQ(session->ActiveCommand()->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(&handles)),
              S_OK);
    if (shiftAtLocate) session->KeyDown(VK_SHIFT);
    // The centre of the standard frame: 0.1 + 0.1 / 2 and 0.1 + 0.05 / 2. Shift, if asked for, is
    // down only around this one locate call.
    POINT at = session->ToDevice(0.15, 0.125);
    tagVexHandleHit hit{};
    handles->LocateHandle(at.x, at.y, &hit);
    // The hit carries a reference to the element it found, which the caller has to release.
    if (hit.element) hit.element->Release();
    if (shiftAtLocate) session->KeyUp(VK_SHIFT);
  }
  // Phase 1, moves, then the end, inside one undo group named by the command.
  HRESULT DragHandle(double ax, double ay, double bx, double by, LONG keys = 0, int steps = 4) {
    POINT press = session->ToDevice(ax, ay);
    tagVexHandleHit hit{};
    handles->LocateHandle(press.x, press.y, &hit);
    if (hit.element) hit.element->Release();
    // The group opens before phase 1 and is closed on a refused start too, so begin and end stay
    // paired.
    Doc()->BeginUndoGroup(0, UndoText().c_str(), 0);
    HRESULT started = handles->DragHandle(1, nullptr, keys, 0, press.x, press.y, nullptr);
    // Any result other than S_OK means the drag never began, so no later phase is sent.
    if (started == S_OK) {
      for (int i = 1; i <= steps; ++i) {
        // Evenly spaced points ending on the target: from x 0.2 to 0.17 in four steps they are
        // 0.1925, 0.185, 0.1775 and 0.17.
        POINT p = session->ToDevice(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps);
        for (LONG phase : {2, 3, 4}) handles->DragHandle(phase, nullptr, keys, 0, p.x, p.y, nullptr);
      }
      POINT end = session->ToDevice(bx, by);
      // One more phase 2 at the exact end point comes before phase 5 finishes the drag.
      handles->DragHandle(2, nullptr, keys, 0, end.x, end.y, nullptr);
      handles->DragHandle(5, nullptr, keys, 0, end.x, end.y, nullptr);
    }
    Doc()->EndUndoGroup(0);
    return started;
  }
  std::wstring UndoText() { return shell::testing::HandlesUndoText(handles); }
  size_t HandleCount() {
    const nlohmann::json shown = Dump()["handles"];
    // With no handles shown the list is empty, and its first entry must not be read.
    return shown.empty() ? 0 : shown[0]["handles"].size();
  }
  // Whether the command sets its own cursor over a point (the handle there).
  bool OwnCursorAt(double x, double y) {
    POINT p = session->ToDevice(x, y);
    tagVexHandleHit hit{};
    handles->LocateHandle(p.x, p.y, &hit);
    HRESULT over = handles->OverHandle(&hit);
    // Released only after OverHandle, which still reads the hit.
    if (hit.element) hit.element->Release();
    return over == S_OK;
  }
  // Edge positions measured from the picture's lower left corner at the current scale, not amounts
  // cut off: an uncropped standard frame gives 0, 0, 0.1, 0.05. The order matches the crop column
  // of the drag table.
  std::array<double, 4> Crop(drawcore::OleFrame* frame) {
    std::array<double, 4> edges{};
    frame->GetCropLeft(&edges[0]);
    frame->GetCropBottom(&edges[1]);
    frame->GetCropRight(&edges[2]);
    frame->GetCropTop(&edges[3]);
    return edges;
  }
  IVexModifyHandles* handles = nullptr;
};

TEST_F(enclosure_ModifyFrame, OneSelectedFrameShowsEightHandlesAndTwoShowNone) {
  drawcore::OleFrame* frame = AddFrame(0.1, 0.1, 0.1, 0.05);
  drawcore::OleFrame* other = AddFrame(0.25, 0.1, 0.05, 0.05);
  StartFor({frame->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleCount(), 8u);
  EXPECT_EQ(UndoText(), L"Modify Group") << "string 12661 of the shared resource library";
  session->StopActiveCommand();
  handles->Release();
  // Cleared so that TearDown cannot release the same reference twice if the next start fails.
  handles = nullptr;
  // The first frame is still selected, so adding the other makes two.
  StartFor({other->Identity()});
  handles->ShowHandles();
  EXPECT_EQ(HandleCount(), 0u) << "two selected elements";
}

// One table over handle, capabilities, Shift at the drag and the fixed flag: where the frame
// ends up, one step per drag, undone exactly.
TEST_F(enclosure_ModifyFrame, DragsResizeOrCropAsTheHandleAndCapabilitiesSay) {
  struct Case {
    const char* what;
    double ax, ay, bx, by;
    DWORD capabilities;
    LONG keys;
    bool fixed;
    // In the first row the pointer ends (0.205, 0.09) from the fixed corner. Projected on the
    // diagonal (0.1, 0.05) that is 0.025 / 0.0125 = 2, although width alone would give 2.05 and
    // height 1.8.
    double scale;                 // after the drag
    // Moving the right edge from 0.2 to 0.17 leaves 0.07. Pulling the left edge out to 0.05 would
    // need -0.05, so it stays at 0.
    std::array<double, 4> crop;   // left, bottom, right, top after the drag
    // Moves only when the left or bottom is cropped: 0.02 and 0.01 cut there put it at (0.12,
    // 0.11).
    std::array<double, 2> lowerLeft;  // of the range
    // 1 is S_FALSE, the refused start.
    HRESULT started;
  } cases[] = {
      {"corner keeps proportions, opposite fixed", 0.2, 0.15, 0.305, 0.19, kVexCanStretch | kVexCanCrop, 0, false, 2.0,
       {0, 0, 0.2, 0.1}, {0.1, 0.1}, S_OK},
      {"right edge crops", 0.2, 0.125, 0.17, 0.13, kVexCanStretch | kVexCanCrop, 0, false, 1.0, {0, 0, 0.07, 0.05},
       {0.1, 0.1}, S_OK},
      {"left edge stops at the picture's border", 0.1, 0.125, 0.05, 0.125, kVexCanStretch | kVexCanCrop, 0, false,
       1.0, {0, 0, 0.1, 0.05}, {0.1, 0.1}, S_OK},
      {"top edge crops", 0.15, 0.15, 0.15, 0.14, kVexCanStretch | kVexCanCrop, 0, false, 1.0, {0, 0, 0.1, 0.04},
       {0.1, 0.1}, S_OK},
      {"Shift on a corner crops", 0.2, 0.15, 0.18, 0.14, kVexCanStretch | kVexCanCrop, kShift, false, 1.0,
       {0, 0, 0.08, 0.04}, {0.1, 0.1}, S_OK},
      {"a corner without stretching crops", 0.1, 0.1, 0.12, 0.11, kVexCanCrop, 0, false, 1.0, {0.02, 0.01, 0.1, 0.05},
       {0.12, 0.11}, S_OK},
      {"an edge without cropping does nothing", 0.2, 0.125, 0.17, 0.125, kVexCanStretch, 0, false, 1.0,
       {0, 0, 0.1, 0.05}, {0.1, 0.1}, S_OK},
      {"Shift on a fixed frame's corner is refused", 0.2, 0.15, 0.18, 0.14, kVexCanStretch | kVexCanCrop, kShift, true,
       1.0, {0, 0, 0.1, 0.05}, {0.1, 0.1}, 1},
  };
  for (const Case& c : cases) {
    Fresh();
    drawcore::OleFrame* frame = AddFrame(0.1, 0.1, 0.1, 0.05, c.capabilities);
    if (c.fixed) {
      tagVexFramePlacement placement{};
      frame->GetFramePlacement(&placement);
      placement.flags |= kVexPlaceFixed;
      frame->SetFramePlacement(&placement);
    }
    // Taken after the fixed flag is set, so undoing the drag must bring back that flag too.
    const nlohmann::json before = Dump()["elements"];
    const size_t steps = UndoSteps();
    StartFor({frame->Identity()});
    EXPECT_EQ(DragHandle(c.ax, c.ay, c.bx, c.by, c.keys), c.started) << c.what;
    double scale = 0;
    frame->GetScale(&scale);
    EXPECT_NEAR(scale, c.scale, 1e-6) << c.what;
    const std::array<double, 4> crop = Crop(frame);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crop[i], c.crop[i], 1e-6) << c.what << " edge " << i;
    EXPECT_NEAR(frame->Range().minX, c.lowerLeft[0], 1e-6) << c.what;
    EXPECT_NEAR(frame->Range().minY, c.lowerLeft[1], 1e-6) << c.what;
    // Starts as true, so a getter that writes nothing fails the check.
    VARIANT_BOOL dragging = VARIANT_TRUE;
    frame->GetDragProperty(&dragging);
    EXPECT_EQ(dragging, VARIANT_FALSE) << c.what << ": the drag property is back";
    // Rows that leave the frame as it was have no step to undo, so the undo checks are skipped.
    if (Dump()["elements"] == before) continue;
    ASSERT_EQ(UndoSteps(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Group");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Dump()["elements"], before) << c.what << ": undo restores the frame exactly";
  }
}

// The cursor: size cursors on corners of a stretchable frame, the crop cursor on edges only
// where the frame crops.
TEST_F(enclosure_ModifyFrame, EdgesShowTheCropCursorOnlyWhereTheFrameCrops) {
  for (DWORD capabilities : {kVexCanStretch | kVexCanCrop, kVexCanStretch}) {
    Fresh();
    drawcore::OleFrame* frame = AddFrame(0.1, 0.1, 0.1, 0.05, capabilities);
    StartFor({frame->Identity()});
    EXPECT_TRUE(OwnCursorAt(0.2, 0.15)) << "a corner sizes";
    // The corner check holds for both capability sets; only the edge depends on kVexCanCrop.
    EXPECT_EQ(OwnCursorAt(0.2, 0.125), capabilities == (kVexCanStretch | kVexCanCrop)) << "an edge crops";
  }
}

// The picture follows the crop: the SVG's clip window shrinks with the right edge.
TEST_F(enclosure_ModifyFrame, ThePictureFollowsTheCrop) {
  drawcore::OleFrame* frame = AddFrame(0.1, 0.1, 0.1, 0.05);
  StartFor({frame->Identity()});
  ASSERT_EQ(DragHandle(0.2, 0.125, 0.15, 0.125), S_OK);
  const std::string svg = frame->SvgShape("");
  const size_t clip = svg.find("<clipPath");
  ASSERT_NE(clip, std::string::npos) << svg;
  // Searching from the clip path's position skips any width written earlier. The 7 is the length
  // of the attribute name, equals sign and opening quote, and stod stops at the closing quote.
  const size_t width = svg.find("width=\"", clip);
  EXPECT_NEAR(std::stod(svg.substr(width + 7)), 0.05, 1e-9) << "the window is half the picture";
  EXPECT_NE(svg.find("<image"), std::string::npos);
}

// A linked frame, once located, names its link in the application's status prompt.
TEST_F(enclosure_ModifyFrame, ALinkedFrameShowsItsLinkInTheStatusPrompt) {
  const std::string picture = WriteFile("linked.png", kTwoPixelPng);
  drawcore::OleFrame::Object object;
  object.content = drawcore::OleFrame::Content::LinkedFile;
  object.itemFlags = kVexOleItemLinked;
  drawcore::OleFrame* frame =
      PutDirectly(drawcore::OleFrame::Create(object, 0.1, 0.05, {0.1, 0.1}, resfile::Utf8ToWideLossy(picture)));
  // No drag is needed, because StartFor itself locates a point inside the frame.
  StartFor({frame->Identity()});
  EXPECT_EQ(drawcore::Application::Get().StatusPrompt(), picture);
}

// A drag step the engine refuses is reported; the frame stays as it was.
TEST_F(enclosure_ModifyFrame, AFailedStepIsReportedAndChangesNothing) {
  drawcore::OleFrame* frame = AddFrame(0.1, 0.1, 0.1, 0.05);
  StartFor({frame->Identity()});
  // Injected after StartFor, so the command starts normally and only the drag meets the failure.
  FailEngineCall("EngNotifyModify", kInjectedFailure, 100);
  DragHandle(0.2, 0.125, 0.15, 0.125);
  // A drag sends many phases, so more than one report is accepted.
  EXPECT_GE(ErrorsFrom("EngNotifyModify"), 1u);
  // Index 2 is the right edge, which a working drag would have brought to 0.05.
  EXPECT_NEAR(Crop(frame)[2], 0.1, 1e-9);
}

}  // namespace
}  // namespace enclosure_testing
