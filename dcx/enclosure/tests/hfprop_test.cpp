// The frame properties command and its pages, driven through the scripted sheet.
#include <gtest/gtest.h>

#include "drawcore/select_set.h"
#include "drawcore/testing/picturefiles.h"
#include "enclosurefixture.h"
#include "enclosureids.h"
#include "shell/sheetsteps.h"

namespace enclosure_testing {
namespace {

using shell::testing::Step;
using namespace shell::testing::sheet_words;


class enclosure_FrameProperties : public EnclosureSession {
 protected:
  // A frame selected: an embedded picture, or an object that draws itself (mode 3 offered).
  drawcore::OleFrame* SelectFrame(double scale = 1.0, bool ownDrawing = false) {
    drawcore::OleFrame::Object object;
    object.content = ownDrawing ? drawcore::OleFrame::Content::NewObject : drawcore::OleFrame::Content::EmbeddedFile;
    object.bytes = drawcore::OleFrame::Share(kTwoPixelPng);
    object.label = L"two.png";
    drawcore::OleFrame* frame = PutDirectly(drawcore::OleFrame::Create(object, 0.1, 0.05, {0.1, 0.1}));
    frame->SetScale(scale);
    Doc()->Selection()->Add(frame->Identity());
    return frame;
  }
  // The sheet's steps, then the answer to a message box it raises (0: none).
  void RunSheet(std::vector<Step> steps, int messageBoxAnswer = 0) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(answer);
    if (messageBoxAnswer) {
      win::UserAnswer box;
      box.kind = win::UserAnswer::Kind::MessageBox;
      box.id = messageBoxAnswer;
      session->QueueAnswer(box);
    }
    StartCommand("HlframeProp");
  }
  // What a control showed when the sheet looked at it.
  win::Event Looked(int control) {
    for (const win::Event& e : session->Events().OfType("sheetControl"))
      if (e.textId == control) return e;
    ADD_FAILURE() << "not looked at: " << control;
    return {};
  }
  // What a control showed when the sheet closed.
  win::Event ClosedControl(int control) {
    for (const win::Event& e : session->Events().OfType("sheetClosedControl"))
      if (e.textId == control) return e;
    ADD_FAILURE() << "not recorded at the close: " << control;
    return {};
  }
  static std::wstring NameOf(drawcore::OleFrame* frame, const wchar_t* item) {
    for (const drawcore::AttributeSet& set : frame->Attributes())
      if (set.name == L"_DisplayManager")
        if (const drawcore::AttributeValue* value = set.Find(item))
          return value->Value().vt == VT_BSTR && value->Value().bstrVal ? value->Value().bstrVal : L"";
    return L"<none>";
  }
  static bool HasNameSet(drawcore::OleFrame* frame) {
    for (const drawcore::AttributeSet& set : frame->Attributes())
      if (set.name == L"_DisplayManager") return true;
    return false;
  }
  size_t MessageBoxes() { return session->Events().OfType("messageBox").size(); }
};

// The border page's off state writes no colour, no width and no style, as one step; the next
// sheet opens on the page left with OK.
TEST_F(enclosure_FrameProperties, OkWritesTheRecordInOneStepAndTheNextSheetOpensOnThePageLeft) {
  drawcore::OleFrame* frame = SelectFrame();
  frame->SetBorderColor(0xFF);
  frame->SetBorderWidth(0.001);
  const size_t steps = UndoSteps();
  RunSheet({Page(1), Tick(IDC_BORDER_SHOWN, false), Press(IDOK)});
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify Group") << "string 12661 of the shared resource library";
  nlohmann::json border = Frames()[0]["geometry"]["border"];
  EXPECT_EQ(border["shown"], false);
  LONG color = 0;
  double width = 1;
  frame->GetBorderColor(&color);
  frame->GetBorderWidth(&width);
  EXPECT_EQ(color, 0xFF) << "a hidden border keeps its look";
  RunSheet({Look(IDC_DISPLAY_MODE), Press(IDCANCEL)});
  EXPECT_EQ(Looked(IDC_DISPLAY_MODE).answer, 1) << "the border page is active: its mode list is there";
}

// Leaving display mode 1 asks; No keeps mode 1 while the other changes apply.
TEST_F(enclosure_FrameProperties, LeavingContentModeAsksAndNoKeepsIt) {
  for (const char* answer : {"YES", "NO"}) {
    Fresh();
    drawcore::OleFrame* frame = SelectFrame(1.0, true);
    RunSheet({Page(1), Choose(IDC_DISPLAY_MODE, L"#2"), Tick(IDC_BORDER_SHOWN, false), Press(IDOK)},
             std::string(answer) == "YES" ? IDYES : IDNO);
    EXPECT_EQ(MessageBoxes(), 1u);
    LONG mode = 0;
    frame->GetMode(&mode);
    EXPECT_EQ(mode, std::string(answer) == "YES" ? 3 : 1) << answer;
    VARIANT_BOOL shown = VARIANT_TRUE;
    frame->GetBorderShown(&shown);
    EXPECT_EQ(shown, VARIANT_FALSE) << answer << ": the rest applies";
  }
}

// A frame that cannot draw itself offers two mode lines.
TEST_F(enclosure_FrameProperties, AFrameWithoutItsOwnDrawingOffersTwoModes) {
  SelectFrame();
  RunSheet({Page(1), Look(IDC_DISPLAY_MODE), Press(IDCANCEL)});
  EXPECT_EQ(Looked(IDC_DISPLAY_MODE).x, 2);
}

// Opening and cancelling leaves no name set and no step; clearing the name gives back the
// embedded name.
TEST_F(enclosure_FrameProperties, CancelLeavesNothingAndAClearedNameTakesTheEmbeddedOne) {
  drawcore::OleFrame* frame = SelectFrame();
  const size_t steps = UndoSteps();
  RunSheet({Press(IDCANCEL)});
  EXPECT_FALSE(HasNameSet(frame)) << "the set the loading added is gone";
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_TRUE(Dump()["redo"].empty());

  drawcore::AttributeSets sets = frame->Attributes();
  VARIANT name, embedded;
  name.vt = embedded.vt = VT_BSTR;
  name.bstrVal = SysAllocString(L"Mine");
  embedded.bstrVal = SysAllocString(L"Picture 1");
  drawcore::AttributeSet set(L"_DisplayManager");
  set.Set(L"_Name", name);
  set.Set(L"_EmbeddedDocName", embedded);
  VariantClear(&name);
  VariantClear(&embedded);
  sets.push_back(set);
  ASSERT_EQ(frame->SetAttributes(sets), S_OK);
  RunSheet({TypeIn(IDC_NAME, L"Renamed"), Press(IDOK)});
  EXPECT_EQ(NameOf(frame, L"_Name"), L"Renamed");
  RunSheet({TypeIn(IDC_NAME, L""), Press(IDOK)});
  EXPECT_EQ(NameOf(frame, L"_Name"), L"Picture 1");
}

// The scale radios and list by the frame's scale: lines match by paper and model, not ratio.
TEST_F(enclosure_FrameProperties, TheScaleShowsAsFullSizeAStandardLineOrCustom) {
  struct Case {
    double scale;
    int on;
    std::wstring line;
  } cases[] = {{1.0, IDC_FULL_SIZE, L"1:1"}, {0.25, IDC_STANDARD, L"1:4"}, {2.5, IDC_CUSTOM, L""}, {0.01, IDC_STANDARD, L"1:100"}};
  for (const Case& c : cases) {
    Fresh();
    SelectFrame(c.scale);
    RunSheet({Look(IDC_SCALES), Look(IDC_PAPER), Press(IDCANCEL)});
    for (int radio : {IDC_FULL_SIZE, IDC_STANDARD, IDC_CUSTOM})
      EXPECT_EQ(ClosedControl(radio).flags, radio == c.on ? 1u : 0u) << c.scale << " radio " << radio;
    win::Event list = Looked(IDC_SCALES);
    EXPECT_EQ(list.x, 48) << "three groups with their compute lines";
    if (!c.line.empty()) {
      EXPECT_EQ(list.text, c.line) << c.scale;
    }
    EXPECT_EQ(list.answer, c.on == IDC_STANDARD ? 1 : 0) << c.scale << ": the list is enabled for a standard scale";
    EXPECT_EQ(Looked(IDC_PAPER).answer, c.on == IDC_CUSTOM ? 1 : 0) << c.scale << ": the edits for a custom one";
  }
}

// A chosen line gives the frame its scale; each compute line asks the frame to compute.
TEST_F(enclosure_FrameProperties, AChosenLineOrAComputedScaleReachesTheFrame) {
  drawcore::OleFrame* frame = SelectFrame();
  RunSheet({Tick(IDC_STANDARD, true), Choose(IDC_SCALES, L"1:100"), Press(IDOK)});
  double scale = 0;
  frame->GetScale(&scale);
  EXPECT_DOUBLE_EQ(scale, 0.01);
  for (const wchar_t* computeLine : {L"#0", L"#16", L"#35"}) {
    frame->SetCropRight(0.0005);  // half the window: the whole picture would span it at scale 0.02
    RunSheet({Tick(IDC_STANDARD, true), Choose(IDC_SCALES, computeLine), Press(IDOK)});
    frame->GetScale(&scale);
    EXPECT_NEAR(scale, 0.005, 1e-12) << computeLine;
    frame->SetScale(0.01);
    frame->SetCropRight(1);
  }
}

// An engine that refuses the change while the sheet applies is reported; the frame stays as
// it was and the command ends.
TEST_F(enclosure_FrameProperties, ARefusedApplyIsReportedAndChangesNothing) {
  drawcore::OleFrame* frame = SelectFrame();
  const nlohmann::json before = Frames();
  const size_t steps = UndoSteps();
  FailEngineCall("EngNotifyModify", kInjectedFailure, 1);
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = {Page(1), Tick(IDC_BORDER_SHOWN, false), Press(IDOK)};
  session->QueueAnswer(answer);
  std::string error;
  session->Start("HlframeProp", "", &error);  // the wake-up answers the failure
  EXPECT_EQ(UndoSteps(), steps) << "nothing of the run stays";
  EXPECT_GE(ErrorsFrom("EngNotifyModify"), 1u);
  EXPECT_EQ(Frames(), before);
  EXPECT_FALSE(CommandRuns());
  VARIANT_BOOL shown = VARIANT_FALSE;
  frame->GetBorderShown(&shown);
  EXPECT_EQ(shown, VARIANT_TRUE);
}

// A picture of 96 x 72 pixels, inserted, selected with the select tool and given a standard
// scale: its height of 0.75 inch shows rounded ("0.0190 m"), and an OK that leaves the size
// alone keeps the scale chosen; a width typed still sizes the frame.
TEST_F(enclosure_FrameProperties, AStandardScaleOutlivesTheRoundedSizeAndATypedWidthSizesTheFrame) {
  AnswerFile(WriteFile("pic.png", drawcore::testing::Png(96, 72)), false);
  StartPlacement();
  Click(0.1, 0.1);
  drawcore::OleFrame* frame = LastFrame();
  ASSERT_NE(frame, nullptr);
  StartCommand("KALNWArrow_Command");
  Click(0.1, 0.1);
  ASSERT_EQ(Selected().size(), 1u);
  RunSheet({Page(0), Tick(IDC_STANDARD, true), Choose(IDC_SCALES, L"1:4"), Look(IDC_HEIGHT), Press(IDOK)});
  EXPECT_EQ(Looked(IDC_HEIGHT).text, L"0.0190 m");
  double scale = 0;
  frame->GetScale(&scale);
  EXPECT_EQ(scale, 0.25);
  tagGBox range{};
  frame->GetRange(&range, nullptr);
  EXPECT_NEAR(range.high.x - range.low.x, 0.25 * kInch, 1e-12) << "drawn at a quarter";
  EXPECT_NEAR(range.high.y - range.low.y, 0.1875 * kInch, 1e-12);

  tagVexFramePlacement placement{};
  frame->GetFramePlacement(&placement);
  placement.flags |= kVexPlaceFixed;  // a fixed frame's size is editable
  ASSERT_EQ(frame->SetFramePlacement(&placement), S_OK);
  session->Events().Clear();
  RunSheet({Page(0), Look(IDC_WIDTH), TypeIn(IDC_WIDTH, L"0.5 in"), Press(IDOK)});
  EXPECT_EQ(Looked(IDC_WIDTH).answer, 1) << "the width is enabled";
  frame->GetScale(&scale);
  EXPECT_NEAR(scale, 0.5, 1e-12) << "twice the width: twice the scale";
}

// A custom scale whose model length shows rounded ("3.3333 in" for 1:0.3) and a placement value
// come back from an OK that leaves them alone as they were.
TEST_F(enclosure_FrameProperties, OkKeepsACustomScaleAndPlacementValuesItsFieldsRound) {
  drawcore::OleFrame* frame = SelectFrame(0.3);
  tagVexFramePlacement placement{};
  frame->GetFramePlacement(&placement);
  placement.values[0] = 0.0123456789;
  ASSERT_EQ(frame->SetFramePlacement(&placement), S_OK);
  RunSheet({Page(0), Look(IDC_MODEL), Press(IDOK)});
  EXPECT_EQ(Looked(IDC_MODEL).text, L"3.3333 in");
  double scale = 0;
  frame->GetScale(&scale);
  EXPECT_NEAR(scale, 0.3, 1e-12);
  frame->GetFramePlacement(&placement);
  EXPECT_EQ(placement.values[0], 0.0123456789);
}

// The custom edits show millimetres for a metric line and inches for the others.
TEST_F(enclosure_FrameProperties, TheCustomEditsTakeTheUnitOfTheChosenGroup) {
  SelectFrame();
  RunSheet({Tick(IDC_STANDARD, true), Choose(IDC_SCALES, L"1:100 mm"), Look(IDC_PAPER), Press(IDCANCEL)});
  const std::wstring metric = Looked(IDC_PAPER).text;
  session->Events().Clear();
  RunSheet({Tick(IDC_STANDARD, true), Choose(IDC_SCALES, L"1:100"), Look(IDC_PAPER), Press(IDCANCEL)});
  const std::wstring plain = Looked(IDC_PAPER).text;
  EXPECT_EQ(metric, L"1.0000 mm") << "one millimetre of paper";
  EXPECT_EQ(plain, L"1.0000 in") << "one inch of paper";
}

}  // namespace
}  // namespace enclosure_testing

namespace enclosure_testing {
namespace {

class enclosure_FrameFiles : public EnclosureSession {};

// A document with an embedded and a linked picture frame reopens with the same bytes, link,
// crop and scale.
TEST_F(enclosure_FrameFiles, FramesSurviveSaveAndOpen) {
  const std::string picture = WriteFile("pic.png", kTwoPixelPng);
  AnswerFile(picture, false);
  StartPlacement();
  Click(0.1, 0.1);
  AnswerFile(picture, true);
  StartPlacement();
  Click(0.3, 0.2);
  for (drawcore::Element* element : Doc()->Elements()) {
    auto* frame = dynamic_cast<drawcore::OleFrame*>(element);
    ASSERT_NE(frame, nullptr);
    frame->SetCropLeft(0.001);
    frame->SetScale(1.5);
  }
  const nlohmann::json saved = Frames();
  ASSERT_EQ(saved.size(), 2u);
  const std::filesystem::path file = folder->Path() / "frames.vxd";
  std::string error;
  ASSERT_TRUE(session->SaveDocumentFile(file, &error)) << error;
  ASSERT_TRUE(session->OpenDocumentFile(file, &error)) << error;
  const nlohmann::json reopened = Frames();
  ASSERT_EQ(reopened.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(reopened[i]["geometry"], saved[i]["geometry"]) << i;
  EXPECT_EQ(reopened[0]["geometry"]["bytes"], 70);
  EXPECT_EQ(reopened[1]["geometry"]["link"], picture);
  for (drawcore::Element* element : Doc()->Elements()) {
    auto* frame = dynamic_cast<drawcore::OleFrame*>(element);
    ASSERT_NE(frame, nullptr);
    if (frame->HeldObject().bytes) {
      EXPECT_EQ(*frame->HeldObject().bytes, kTwoPixelPng) << "the very bytes";
    }
  }
}

}  // namespace
}  // namespace enclosure_testing
