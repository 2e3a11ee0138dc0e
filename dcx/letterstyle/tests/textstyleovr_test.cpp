// The override command as the user runs it: one undo step whatever the sheet's end, and a
// confirmed change of the active text style that undo takes back exactly.
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "letterstylefixture.h"
#include "prefkeeper/prefstextbox.h"

namespace letterstyle_testing {
namespace {

constexpr int kFormatPageOfOverride = 1;

// Runs the whole command instead of calling the editor, so the undo steps and the clean-up after
// the sheet are covered too.
class letterstyle_Override : public TextStyleSession {
 protected:
  void RunOverride(std::vector<Step> steps) {
    // Cleared first, so that UndoNames afterwards lists only what this command recorded.
    Doc()->Undo().Clear();
    AnswerSheet(std::move(steps));
    StartCommand("CTextStyleOverride");
    // The tests read the document as soon as this returns, so the command has to have run to its
    // end here.
    session->Pump();
  }
  // Uses a new preferences object at each call; -1 cannot be mistaken for the border being off.
  int Border() {
    int on = -1;
    EXPECT_EQ(KalPrefsTextBox().GetBorder(&on), S_OK);
    return on;
  }
};

// Even a cancelled run records its one named step. The typed size must leave no trace: same active
// style object, same style count and no working pair left in the document.
TEST_F(letterstyle_Override, CancellingLeavesOneClosedStepAndNoChange) {
  com::Ref<IUnknown> before = ActiveStyle();
  const LONG styles = CountOf(TextStyleTypeId);
  RunOverride({PageStep(kFormatPageOfOverride), TypeStep(kSizeEdit, L"9 mm"), PressStep(IDCANCEL)});
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Override Text Style"});
  EXPECT_FALSE(Doc()->Undo().GroupOpen());
  EXPECT_EQ(ActiveStyle().get(), before.get());
  EXPECT_EQ(CountOf(TextStyleTypeId), styles);
  EXPECT_FALSE(WorkingPairExists());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(letterstyle_Override, WithoutAStyleChangeOnlyTheTextBoxDefaultsAreWritten) {
  com::Ref<IUnknown> before = ActiveStyle();
  const LONG styles = CountOf(TextStyleTypeId);
  // No style control is touched here, so OK has to keep the very same active style and add none.
  RunOverride({PageStep(kBorderPage), TickStep(kBorderOn, true), PressStep(IDOK)});
  EXPECT_EQ(ActiveStyle().get(), before.get());
  EXPECT_EQ(CountOf(TextStyleTypeId), styles);
  EXPECT_EQ(Border(), 1);
}

TEST_F(letterstyle_Override, ASizeChangeMakesANewActiveStyleOfTheOldNameThatUndoTakesBack) {
  com::Ref<IUnknown> before = ActiveStyle();
  const double size = CharsOf(before.get()).size;
  const LONG styles = CountOf(TextStyleTypeId), formats = CountOf(TextCharStyleTypeId);
  RunOverride({PageStep(kFormatPageOfOverride), TypeStep(kSizeEdit, L"9 mm"), PageStep(kBorderPage), TickStep(kBorderOn, true),
               PressStep(IDOK)});
  com::Ref<IUnknown> after = ActiveStyle();
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(NameOf(after.get()), L"Normal");
  // 9 mm is 0.009 m; the tolerance allows for the unit conversion.
  EXPECT_NEAR(CharsOf(after.get()).size, 0.009, 1e-12);
  EXPECT_DOUBLE_EQ(CharsOf(before.get()).size, size) << "the stored style is not changed";
  // The old style stays in the library beside the new one, although the new active style also
  // reads "Normal".
  EXPECT_EQ(CountOf(TextStyleTypeId), styles + 1);
  EXPECT_EQ(Border(), 1);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Override Text Style"});
  EXPECT_FALSE(WorkingPairExists());

  // One undo has to take back the style, its character format and the preferences together, since
  // all of them belong to the single step.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ActiveStyle().get(), before.get());
  EXPECT_EQ(CountOf(TextStyleTypeId), styles);
  EXPECT_EQ(CountOf(TextCharStyleTypeId), formats);
  EXPECT_EQ(Border(), 0) << "the text box defaults come back too";
}

// A library call that fails in the OK handling keeps the sheet open; the user then cancels.
TEST_F(letterstyle_Override, AFailingStoreLosesNothingAndReleasesTheHold) {
  com::Ref<IUnknown> before = ActiveStyle();
  const LONG styles = CountOf(TextStyleTypeId), formats = CountOf(TextCharStyleTypeId);
  // Set before the command starts, so that the failure meets the OK in the script; the look and
  // the Cancel after it need the sheet to be still open.
  FailEngineCall("StyCreateTextStyle");
  RunOverride({PageStep(kFormatPageOfOverride), TypeStep(kSizeEdit, L"9 mm"), PressStep(IDOK), LookStep(kSizeEdit),
               PressStep(IDCANCEL)});
  EXPECT_EQ(Looked(kSizeEdit).textId, kSizeEdit) << "the sheet stayed open";
  // A hold left behind by the failed OK would show here as a count above zero.
  EXPECT_EQ(EngGetUpdateHoldCount(0), 0);
  EXPECT_EQ(ActiveStyle().get(), before.get());
  EXPECT_EQ(CountOf(TextStyleTypeId), styles);
  EXPECT_EQ(CountOf(TextCharStyleTypeId), formats);
  EXPECT_FALSE(WorkingPairExists());
  EXPECT_GE(Errors(), 1u);
}

}  // namespace
}  // namespace letterstyle_testing
