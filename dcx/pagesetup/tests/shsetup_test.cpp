// The sheet setup command: one undo group around the modal sheet, what OK writes and in
// which order, what Cancel leaves, and the failures that must lose nothing.
#include "pagesetupfixture.h"

namespace pagesetup_testing {
namespace {

class pagesetup_Command : public PageSetupSession {};

// Changes are made on two pages before Cancel, and the sheet's whole record is compared, so any
// value written early would show.
TEST_F(pagesetup_Command, CancelWritesNothingAndLeavesNoUndoStep) {
  const auto before = FirstSheet();
  const size_t steps = UndoNames().size();
  Run({Choose(IDC_PAPER_SIZES, L"#28"), Page(2), TypeIn(IDC_SHEET_NAME, L"Other"), Press(IDCANCEL)});
  // Makes sure that the sheet was really shown; a command that never opened it would pass the
  // checks below as well.
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
  EXPECT_EQ(FirstSheet(), before);
  EXPECT_EQ(UndoNames().size(), steps);
  EXPECT_EQ(Errors(), 0u);
}

// Changes units, size, scale and margin in one run, so that a single Undo has to bring all of them
// back.
TEST_F(pagesetup_Command, OkWritesTheValuesAsOneUndoStepThatPutsTheSheetBack) {
  const auto before = FirstSheet();
  Run({Tick(IDC_SIZE_STANDARD, true), Choose(IDC_PAPER_SIZES, L"#28"), Choose(IDC_PAPER_UNITS, L"#1"),
       Tick(IDC_SCALE_STANDARD, true), Choose(IDC_SCALES, L"#13"), Page(1), TypeIn(IDC_LEFT_MARGIN, L"10 mm"),
       Press(IDOK)});
  const auto after = FirstSheet();
  EXPECT_EQ(after["paperUnits"], 1);
  EXPECT_EQ(after["sizeOption"], 28);
  EXPECT_NEAR(after["width"].get<double>(), 0.210, 1e-12);
  EXPECT_NEAR(after["height"].get<double>(), 0.297, 1e-12);
  EXPECT_EQ(after["scaleOption"], 14);
  EXPECT_NEAR(after["paperScale"].get<double>(), 0.001, 1e-12) << "line 13: 1:500 mm";
  // 0.001 to 0.5 is 1 mm on paper for 500 mm in the model, the 1:500 of the line chosen.
  EXPECT_NEAR(after["modelScale"].get<double>(), 0.5, 1e-12);
  EXPECT_NEAR(after["margins"][1].get<double>(), 0.010, 1e-12) << "10 mm";
  ASSERT_FALSE(UndoNames().empty());
  EXPECT_EQ(UndoNames().front(), L"Sheet Setup");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(FirstSheet(), before);
  EXPECT_EQ(Errors(), 0u);
}

// Three runs on the same sheet: an emptied name, an untouched name and a new one. That no message
// box was recorded at the end shows that neither of the first two was taken for a conflict.
TEST_F(pagesetup_Command, TheNameIsRenamedOnlyWhenChangedAndAnEmptyNameKeepsTheOld) {
  const std::string name = FirstSheet()["name"];
  Run({Page(2), TypeIn(IDC_SHEET_NAME, L""), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["name"], name);
  Run({Page(2), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["name"], name);
  Run({Page(2), TypeIn(IDC_SHEET_NAME, L"Plan"), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["name"], "Plan");
  EXPECT_TRUE(Recorded("messageBox").empty());
}

TEST_F(pagesetup_Command, ANameTakenByAnotherSheetShowsTheConflictAndTheOtherValuesStayWritten) {
  AddSheet(L"Taken", false);
  const std::string name = FirstSheet()["name"];
  // The last argument queues one answer for the conflict box that OK raises.
  Run({Choose(IDC_PAPER_SIZES, L"#13"), Page(2), TypeIn(IDC_SHEET_NAME, L"Taken"), Press(IDOK)}, 1);
  const auto boxes = Recorded("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(L"Another sheet already has this name"), std::wstring::npos);
  // 0x2000 is MB_TASKMODAL and 0x30 MB_ICONWARNING; the mask leaves the other bits, such as the
  // choice of buttons, unchecked.
  EXPECT_EQ(boxes[0].flags & 0x2030u, 0x2030u);
  EXPECT_EQ(FirstSheet()["name"], name);
  EXPECT_EQ(FirstSheet()["sizeOption"], 13) << "written before the name";
}

// The three runs build on each other: Cancel must leave no background, OK sets one, and the last
// run needs that one in place to take it away.
TEST_F(pagesetup_Command, TheBackgroundSheetAndItsVisibilityAreWrittenOnOkOnly) {
  AddSheet(L"Border", true);
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"Border"), Press(IDCANCEL)});
  EXPECT_TRUE(FirstSheet()["background"].is_null());
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"Border"), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["background"], "Border");
  EXPECT_EQ(FirstSheet()["backgroundVisible"], true);
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"#0"), Press(IDOK)});
  EXPECT_TRUE(FirstSheet()["background"].is_null()) << "the empty line takes the background away";
  EXPECT_EQ(FirstSheet()["backgroundVisible"], false);
}

TEST_F(pagesetup_Command, AShownBackgroundSheetLeavesOutTheBorderPageAndDisablesTheScaleOnly) {
  AddSheet(L"Border", true);
  ShowSheet(L"Border");
  Run({Look(), Press(IDCANCEL)});
  ASSERT_EQ(PagesSeen().size(), 1u);
  // 6011 is the border page's number, the one its help topic has too; the page must be missing
  // from the list of those the sheet offered.
  EXPECT_EQ(PagesSeen()[0].find(L"6011"), std::wstring::npos) << resfile::WideToUtf8Lossy(PagesSeen()[0]);
  const auto shown = Shown(IDD_SHEET_SIZE_SCALE);
  for (int id : {IDC_SCALE_FULL, IDC_SCALE_STANDARD, IDC_SCALES, IDC_SCALE_CUSTOM, IDC_PAPER_SCALE, IDC_MODEL_SCALE})
    EXPECT_FALSE(shown.at(id).Enabled()) << id;
  for (int id : {IDC_SIZE_PRINTER, IDC_SIZE_STANDARD, IDC_SIZE_CUSTOM, IDC_PAPER_SIZES})
    EXPECT_TRUE(shown.at(id).Enabled()) << id;
}

// The second run starts from the 1:20 the first one left, so equal paper and model scales show
// that the sheet's scale followed the option and was not merely left alone.
TEST_F(pagesetup_Command, AStandardOrFullScaleWritesNoScaleOfItsOwnButTheSheetTakesTheOptionsScale) {
  Run({Tick(IDC_SCALE_CUSTOM, true), TypeIn(IDC_PAPER_SCALE, L"1"), TypeIn(IDC_MODEL_SCALE, L"20"), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["scaleOption"], 0);
  EXPECT_NEAR(FirstSheet()["modelScale"].get<double>() / FirstSheet()["paperScale"].get<double>(), 20.0, 1e-9);
  Run({Tick(IDC_SCALE_FULL, true), Press(IDOK)});
  EXPECT_EQ(FirstSheet()["scaleOption"], -1);
  EXPECT_DOUBLE_EQ(FirstSheet()["paperScale"].get<double>(), FirstSheet()["modelScale"].get<double>());
}

// Each turn makes one of the two calls the command needs before its sheet can open fail, in a
// session of its own.
TEST_F(pagesetup_Command, WithoutADocumentOrSheetNothingShowsTheFailureIsReportedAndTheGroupClosed) {
  for (const char* missing : {"IVexApplicationService::GetActiveDocument", "IVexDocument::GetActiveSheet"}) {
    NewSession();
    const size_t steps = UndoNames().size();
    // The failure is set for one call, since the run at the end of the turn needs the same call to
    // succeed.
    FailEngineCall(missing, kInjectedFailure, 1);
    std::string error;
    session->Start("SheetSetup_Command", "", &error);
    session->Pump();
    EXPECT_TRUE(Sheets().empty()) << missing;
    EXPECT_GE(ErrorsFrom(missing), 1u) << missing;
    // The undo group was already open when the call failed; closed without a change in it, it must
    // not appear as an undo step.
    EXPECT_EQ(UndoNames().size(), steps) << missing;
    // The group was closed and the resources given back: the command runs again.
    Run({Choose(IDC_PAPER_SIZES, L"#13"), Press(IDOK)});
    EXPECT_EQ(FirstSheet()["sizeOption"], 13) << missing;
  }
}

TEST_F(pagesetup_Command, AFailingWriteIsReportedAndUndoPutsTheSheetBackExactly) {
  const auto before = FirstSheet();
  // The one failure meets the first write, that of the paper units; the writes that follow go
  // through.
  FailEngineCall("IVexSheetSetup::Put", kInjectedFailure, 1);
  EXPECT_FALSE(Run({Choose(IDC_PAPER_UNITS, L"#1"), Choose(IDC_PAPER_SIZES, L"#28"), Page(1),
                    TypeIn(IDC_TOP_MARGIN, L"5 mm"), Press(IDOK)}))
      << "the command answers the failure";
  EXPECT_GE(ErrorsFrom("IVexSheetSetup::Put"), 1u);
  const auto after = FirstSheet();
  EXPECT_EQ(after["paperUnits"], 0) << "the write that failed";
  EXPECT_EQ(after["sizeOption"], 28) << "the writes after it";
  // The command answered a failure, yet its undo group must have been closed with the writes that
  // succeeded, or the size and margin could not be taken back.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(FirstSheet(), before);
}

}  // namespace
}  // namespace pagesetup_testing
