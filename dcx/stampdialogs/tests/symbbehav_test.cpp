// The behaviour page: what it reads, which changes it counts and what it writes.
#include "stampdialogsfixture.h"

namespace stampdialogs_testing {
namespace {

using StampdialogsBehavior = StampDialogsSession;

// The undo count is taken after the symbol is placed, so the comparison at the end covers only
// what the sheet did.
TEST_F(StampdialogsBehavior, ANegativeScaleIsRestoredWithABeepAndZeroChangesNothing) {
  drawcore::Symbol* symbol = AddSymbol();
  const size_t steps = UndoSteps();
  // The -2 is looked at before the 0 is typed, so Looked(1) holds the text after the restore and
  // Looked() the state of Apply after the 0. One beep for the two entries means the 0 is passed
  // over silently.
  EXPECT_EQ(Run(symbol, {PageStep(kBehaviorPage), TypeStep(1018, L"-2"), LookStep(1018), TypeStep(1018, L"0"),
                         LookStep(ID_APPLY_NOW), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Looked(1).text, L"1") << "the read scale is back";
  EXPECT_EQ(Looked().answer, 0) << "nothing to apply";
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(symbol->GetSettings().scale, 1.0);
  EXPECT_EQ(UndoSteps(), steps);
}

// A locked symbol refuses a new scale: the lock goes off before the scale is written, and on
// after it.
TEST_F(StampdialogsBehavior, TheLockAndTheScaleAreWrittenInTheOrderThatLetsTheScaleChange) {
  drawcore::Symbol::Settings locked;
  locked.scaleLocked = true;
  drawcore::Symbol* symbol = AddSymbol(locked);
  EXPECT_EQ(Run(symbol, {PageStep(kBehaviorPage), TickStep(1001, false), TypeStep(1018, L"2"), PressStep(IDOK)}), S_OK);
  EXPECT_EQ(symbol->GetSettings().scale, 2.0);
  EXPECT_FALSE(symbol->GetSettings().scaleLocked);
  // This run starts from the unlocked symbol with scale 2 that the first run left, and asks for
  // the reverse order: the 3 has to be written before the lock goes on, or the locked symbol would
  // refuse it.
  EXPECT_EQ(Run(symbol, {PageStep(kBehaviorPage), TypeStep(1018, L"3"), TickStep(1001, true), PressStep(IDOK)}), S_OK);
  EXPECT_EQ(symbol->GetSettings().scale, 3.0);
  EXPECT_TRUE(symbol->GetSettings().scaleLocked);
  EXPECT_EQ(Errors(), 0u);
}

// Control 1019 stands for the display option on and 1021 for it off. With the option on, the
// script goes to 1021 and back to 1019; with it off, 1021 is the starting choice, so ticking it
// again must not count as a change.
TEST_F(StampdialogsBehavior, RadioPairsThatEndWhereTheyStartedLeaveThePageUnmodified) {
  for (bool option : {true, false}) {
    drawcore::Symbol::Settings settings;
    settings.displayOption = option;
    drawcore::Symbol* symbol = AddSymbol(settings);
    std::vector<Step> steps{PageStep(kBehaviorPage)};
    if (option) steps.insert(steps.end(), {TickStep(1021, true), TickStep(1019, true), TickStep(1021, false)});
    else steps.push_back(TickStep(1021, true));
    // The look at Apply has to come before Cancel, while the sheet is still up. It is the last
    // look of each round, so Looked() reads this round's answer and not the one before.
    steps.insert(steps.end(), {LookStep(ID_APPLY_NOW), PressStep(IDCANCEL)});
    Run(symbol, steps);
    EXPECT_EQ(Looked().answer, 0) << "option " << option;
  }
}

// Both symbols get 20396 ticked, but only the one with a kind flag set here takes the option. The
// plain one still takes the two combo choices, Shared as link kind 3 and Never as update choice 2.
TEST_F(StampdialogsBehavior, APlainSymbolNeverWritesTheOptionAndAChangedLinkKindIsWritten) {
  drawcore::Symbol* plain = AddSymbol();
  EXPECT_EQ(Run(plain, {PageStep(kBehaviorPage), TickStep(20396, true), ChooseStep(1014, L"Shared"),
                        ChooseStep(1016, L"Never"), PressStep(IDOK)}),
            S_OK);
  EXPECT_FALSE(plain->GetSettings().option);
  EXPECT_EQ(plain->GetSettings().linkKind, 3);
  EXPECT_EQ(plain->GetSettings().updateChoice, 2);
  drawcore::Symbol::Settings linked;
  linked.kindFlags = 1;
  linked.linkKind = 4;
  drawcore::Symbol* fromDocument = AddSymbol(linked);
  // Combo 1014 is looked at but never chosen from, so the link kind must still be 4 after OK.
  EXPECT_EQ(Run(fromDocument, {PageStep(kBehaviorPage), LookStep(1014), LookStep(1047), TickStep(20396, true),
                               TickStep(1021, false), TickStep(1019, true), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Looked(1).text, L"Linked") << "kind 4 shows as the linked entry";
  EXPECT_EQ(Looked().answer, 0) << "the read-only flag is shown only";
  EXPECT_TRUE(fromDocument->GetSettings().option);
  EXPECT_TRUE(fromDocument->GetSettings().displayOption);
  EXPECT_EQ(fromDocument->GetSettings().linkKind, 4) << "an unchanged entry writes nothing";
}

}  // namespace
}  // namespace stampdialogs_testing
