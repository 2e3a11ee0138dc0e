/*
 * Works the drafting machine as its user does, through the creator, the two bars, typed fields and
 * clicks, and compares three records of its state: the precision preferences, the ribbon texts and
 * the recorded service calls. A typed value is stored first and pushed to the service second, so a
 * failure at either step shows in which records changed. The first RunCreator installs the machine
 * and further runs hide or show it, so the number of runs in a test matters.
 */
#include <gtest/gtest.h>

#include "basekit/units.h"
#include "locusmarkfixture.h"

namespace locusmark_testing {
namespace {

class locusmark_Machine : public LocusmarkTest {};

// Hiding clears the install flag just as removal does, yet the main ribbon lives on and still
// takes a press. A flag of 0 alone therefore does not tell a hidden machine from a removed one.
TEST_F(locusmark_Machine, TheCreatorInstallsTheMachineThenHidesAndShowsIt) {
  RunCreator();
  ASSERT_TRUE(MainBar());
  ASSERT_TRUE(TargetBar());
  EXPECT_TRUE(Visible(MainBar()));
  EXPECT_FALSE(Visible(TargetBar()));
  VexMainFrame* frame = EngGetMainFrame();
  EXPECT_EQ(frame->PlaceOf(MainBar()).dockBarId, AFX_IDW_DOCKBAR_TOP) << "docked";
  EXPECT_EQ(frame->PlaceOf(TargetBar()).dockBarId, AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(Installed(), 1);
  EXPECT_TRUE(ButtonDown(IDC_KEYSPOT_HIDESHOW));

  RunCreator();
  EXPECT_FALSE(Visible(MainBar())) << "the second run hides the machine";
  EXPECT_FALSE(Visible(TargetBar()));
  EXPECT_EQ(Installed(), 0);

  Press(IDC_KEYSPOT_TARGETBAR);  // the target bar's button is held while hidden
  RunCreator();
  EXPECT_TRUE(Visible(MainBar())) << "the third run shows it again";
  EXPECT_EQ(Installed(), 1);
  EXPECT_TRUE(Visible(TargetBar())) << "with the target bar, its button being held";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(locusmark_Machine, ADocumentTransitionWithoutADocumentRemovesTheMachineOnce) {
  RunCreator();
  ASSERT_TRUE(MainBar());
  // Windows returns the same id for the same name, so this matches the id registered when the
  // module was loaded.
  const UINT transition = RegisterWindowMessage(L"VexDocumentTransition");
  HWND window = nullptr;
  static_cast<IVexView*>(session->DocumentView())->GetWindow(&window);
  SendMessage(window, transition, 0, 0);
  EXPECT_EQ(MainBar(), nullptr) << "the machine slept: its bar went";
  EXPECT_EQ(Installed(), 0);
  SendMessage(window, transition, 0, 0);
  EXPECT_EQ(Errors(), 0u) << "the second finds nothing to remove";
  RunCreator();
  EXPECT_TRUE(Visible(MainBar())) << "the creator installs a new machine";
}

TEST_F(locusmark_Machine, WakeUpResetsTheStepAndTheLocksAndShowsTheRotationLocked) {
  // All three are set before the creator so that waking up has something to change or keep: the
  // step of 0.5 and the X lock of 2 are overwritten, the rotation of 0.25 rad is kept.
  ASSERT_EQ(KalPrefsPrecision().SetStepValue(0.5), S_OK);
  ASSERT_EQ(KalPrefsPrecision().SetXLockValue(2, 1), S_OK);
  ASSERT_EQ(KalPrefsPrecision().SetRotation(0.25), S_OK);
  RunCreator();
  BOOL locked = FALSE;
  EXPECT_EQ(StoredStep(), 1.0) << "one display unit (the session shows metres)";
  EXPECT_EQ(Field(IDC_KEYSPOT_STEP, &locked), 1.0);
  EXPECT_TRUE(locked);
  EXPECT_DOUBLE_EQ(Field(IDC_KEYSPOT_ROTATION, &locked), 0.25);
  EXPECT_TRUE(locked);
  EXPECT_EQ(StoredXLock(), std::make_pair(0.0, 0));
  EXPECT_EQ(FieldText(IDC_KEYSPOT_XLOCK), L"");
  EXPECT_EQ(FieldText(IDC_KEYSPOT_YLOCK), L"");
}

// The target bar's button carries two states. Its check tells whether the bar is visible now,
// while the pressed bit holds the user's choice. Hiding the machine drops the check but not the
// bit, and the bit decides whether the next run shows the bar.
TEST_F(locusmark_Machine, HidingAndShowingAgainKeepsTheTargetBarAndItsRibbon) {
  RunCreator();
  CControlBar* target = TargetBar();
  Press(IDC_KEYSPOT_TARGETBAR);
  ASSERT_TRUE(Visible(target));
  session->Wait(0);
  EXPECT_EQ(SendMessage(Control(IDC_KEYSPOT_TARGETBAR), BM_GETCHECK, 0, 0), BST_CHECKED) << "its check follows the bar";
  Type(IDC_TARGET_X, "2 m");
  RunCreator();
  session->Wait(0);
  EXPECT_EQ(SendMessage(Control(IDC_KEYSPOT_TARGETBAR), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(ButtonDown(IDC_KEYSPOT_TARGETBAR)) << "the pressed bit stays";
  RunCreator();
  EXPECT_EQ(TargetBar(), target);
  EXPECT_TRUE(Visible(target));
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_X), 2.0);
}

// Typed values: what is stored, shown and pushed to the engine's service.
TEST_F(locusmark_Machine, TypedValuesAreStoredShownAndPushedInOrder) {
  RunCreator();
  session->Events().Clear();
  struct Case {
    int field;
    const char* typed;
    double shown;
    size_t beeps;
  };
  // The rows build on each other: the refused 0 leaves the 0.5 of the first row, and the last push
  // carries the step of 2.5 and the rotation of 30 * pi / 180 = 0.5236 along with its own lock
  // distance of 1.
  const Case cases[] = {
      {IDC_KEYSPOT_STEP, "0.5", 0.5, 0},
      {IDC_KEYSPOT_STEP, "0", 0.5, 1},     // refused: the previous step stays
      {IDC_KEYSPOT_STEP, "-2.5", 2.5, 0},  // its size
      {IDC_KEYSPOT_ROTATION, "30 deg", 30 * 3.14159265358979323846 / 180, 0},
      {IDC_KEYSPOT_XLOCK, "-1", 1, 0},
  };
  size_t beeps = 0;
  for (const Case& c : cases) {
    Type(c.field, c.typed);
    beeps += c.beeps;
    EXPECT_NEAR(Field(c.field), c.shown, 1e-9) << c.typed;
    EXPECT_EQ(Beeps(), beeps) << c.typed;
  }
  EXPECT_EQ(StoredStep(), 2.5);
  EXPECT_EQ(StoredXLock().first, 1.0);
  EXPECT_EQ(StoredXLock().second, 1) << "a typed lock distance turns the lock on";
  const std::vector<std::wstring> calls = ServiceCalls();
  ASSERT_EQ(calls.size(), 5u) << "a refused step still pushes the parameters";
  EXPECT_EQ(calls[0], L"SetParameters 0 0.5 0 0") << "rotation, step, X and Y lock distances";
  EXPECT_EQ(calls[1], L"SetParameters 0 0.5 0 0") << "with the previous step";
  EXPECT_EQ(calls[2], L"SetParameters 0 2.5 0 0");
  EXPECT_EQ(calls[4], L"SetParameters 0.52359877559829882 2.5 1 0");
}

TEST_F(locusmark_Machine, UnlockingShowsTheStepLockedAgainAndClearsALockWithoutTellingTheService) {
  RunCreator();
  Type(IDC_KEYSPOT_YLOCK, "2");
  // The typed lock has already pushed parameters; clearing the record makes the empty list at the
  // end speak for the two unlocks alone.
  session->Events().Clear();
  Unlock(IDC_KEYSPOT_STEP);
  BOOL locked = FALSE;
  Field(IDC_KEYSPOT_STEP, &locked);
  EXPECT_TRUE(locked) << "the step cannot be unlocked";
  Unlock(IDC_KEYSPOT_YLOCK);
  EXPECT_EQ(StoredYLock(), std::make_pair(0.0, 0));
  EXPECT_EQ(FieldText(IDC_KEYSPOT_YLOCK), L"");
  EXPECT_TRUE(ServiceCalls().empty());
}

// Text that does not parse stops at the field, so nothing is pushed. A typed 0 gets further: it
// parses, is refused as a step, and the parameters are pushed all the same.
TEST_F(locusmark_Machine, TextThatIsNoNumberIsRefusedByTheField) {
  RunCreator();
  const double before = StoredStep();
  std::string error;
  session->TypeIntoRibbon(IDC_KEYSPOT_STEP, "abc", &error);
  EXPECT_EQ(StoredStep(), before);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_TRUE(ServiceCalls().empty());
}

TEST_F(locusmark_Machine, AFailingPreferenceIsReportedAndLeavesTheMachineAsItWas) {
  RunCreator();
  const double before = StoredStep();
  // Set up after the creator, because waking up stores a step too and would run into the failure.
  FailEngineCall("KalPrefsPrecision::SetStepValue", kInjectedFailure);
  Type(IDC_KEYSPOT_STEP, "3");
  EXPECT_EQ(ErrorsFrom("KalPrefsPrecision::SetStepValue"), 1u);
  EXPECT_EQ(StoredStep(), before);
  EXPECT_TRUE(ServiceCalls().empty()) << "nothing pushed after a failed store";
}

// The store comes before the push and is not undone when the push fails, so the preferences keep a
// rotation the service did not take. The refused call leaves no entry in the record.
TEST_F(locusmark_Machine, AServiceThatRefusesIsReportedAndTheStoredValueStays) {
  RunCreator();
  FailEngineCall("IVexAuxiliaryService::SetParameters", kInjectedFailure);
  Type(IDC_KEYSPOT_ROTATION, "0.5 rad");
  EXPECT_EQ(ErrorsFrom("IVexAuxiliaryService::SetParameters"), 1u);
  double rotation = 0;
  ASSERT_EQ(KalPrefsPrecision().GetRotation(&rotation), S_OK);
  EXPECT_DOUBLE_EQ(rotation, 0.5);
  EXPECT_TRUE(ServiceCalls().empty());
}

TEST_F(locusmark_Machine, WhenTheDisplayUnitDoesNotConvertTheStepIsOneInch) {
  // Waking up turns one display unit into metres for the step, so the unit has to be broken before
  // the creator runs. With an angle unit there is nothing to convert, and the step falls back to
  // 0.0254 m.
  UomSettings broken;
  broken.length.unit = UOM_DEGREE;  // no length unit: nothing converts to it
  SetUomSettings(broken);
  RunCreator();
  SetUomSettings(UomSettings{});
  EXPECT_DOUBLE_EQ(StoredStep(), 0.0254);
}

TEST_F(locusmark_Machine, ANewDisplayUnitShowsTheValuesInItsFormat) {
  RunCreator();
  Type(IDC_KEYSPOT_STEP, "0.5");
  Type(IDC_KEYSPOT_XLOCK, "0.25");
  std::string error;
  ASSERT_TRUE(session->SetLengthUnit("mm", &error)) << error;
  EXPECT_EQ(FieldText(IDC_KEYSPOT_STEP), L"500.0000 mm") << "told of the change, the machine shows it at once";
  EXPECT_EQ(FieldText(IDC_KEYSPOT_XLOCK), L"250.0000 mm");
  EXPECT_EQ(FieldText(IDC_KEYSPOT_YLOCK), L"") << "an unlocked distance stays empty";
  EXPECT_DOUBLE_EQ(StoredStep(), 0.5) << "the values themselves stay";
}

TEST_F(locusmark_Machine, AClickIntoTheMainBarShowsItsValuesInTheUnitsOfTheMoment) {
  RunCreator();
  Type(IDC_KEYSPOT_STEP, "0.5");
  UomSettings millimetres;
  millimetres.length = {UOM_MILLIMETRE, {UOM_DECIMAL, 1}};
  SetUomSettings(millimetres);  // changed behind the engine's back: nobody is told
  EXPECT_EQ(FieldText(IDC_KEYSPOT_STEP), L"0.5000 m");
  Press(IDC_KEYSPOT_CLICKTARGET);
  EXPECT_EQ(FieldText(IDC_KEYSPOT_STEP), L"500.0 mm") << "a click into the bar refreshes the units";
}

// The click handler needs button 1776 before it gets to the locks, so without the button the X
// lock stays at 2. The accelerator does not depend on that button, and its lock still works.
TEST_F(locusmark_Machine, AMissingRibbonControlIsReportedAndEndsTheHandler) {
  RunCreator();
  Type(IDC_KEYSPOT_XLOCK, "2");
  ASSERT_TRUE(DestroyWindow(Control(IDC_KEYSPOT_CLICKTARGET)));
  Click(10, 10);
  EXPECT_EQ(ErrorsWith(E_OUTOFMEMORY), 1u) << "button 1776 is missing";
  EXPECT_EQ(StoredXLock(), std::make_pair(2.0, 1)) << "the click ended before the locks were released";
  Accelerate("KeyspotLockY");
  EXPECT_GT(StoredYLock().second, 0) << "the rest of the machine works on";
}

TEST_F(locusmark_Machine, ClicksInAViewReleaseTheLocksAndMayMoveTheTarget) {
  RunCreator();
  Type(IDC_KEYSPOT_XLOCK, "1");
  Type(IDC_KEYSPOT_YLOCK, "2");
  // The target takes this stored point, (3, 4), and not the clicked (10, 10). The first click
  // finds the button up, so it releases the locks and leaves the target at 0.
  ASSERT_EQ(KalPrefsPrecision().SetEvaluatedPoint({3, 4}), S_OK);
  Click(10, 10);
  EXPECT_EQ(StoredXLock(), std::make_pair(0.0, 0)) << "a lock holds for one point";
  EXPECT_EQ(StoredYLock(), std::make_pair(0.0, 0));
  EXPECT_EQ(FieldText(IDC_KEYSPOT_XLOCK), L"");
  EXPECT_EQ(StoredTarget().x, 0.0) << "button 1776 is up";

  Press(IDC_KEYSPOT_CLICKTARGET);
  Click(10, 10);
  EXPECT_EQ(StoredTarget().x, 3.0);
  EXPECT_EQ(StoredTarget().y, 4.0);
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_X), 3.0);
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_Y), 4.0);
}

// Each button copies one way; nothing is swapped. Only the copy to the origin reaches the service:
// the single SetOrigin in the record also shows that the two typed target values were stored
// without a push.
TEST_F(locusmark_Machine, TheOriginAndTheTargetTradePlaces) {
  RunCreator();
  ASSERT_EQ(KalPrefsPrecision().SetOriginPoint({-1, 2}), S_OK);
  Press(IDC_KEYSPOT_ORIGINTOTARGET);
  EXPECT_EQ(StoredTarget().x, -1.0);
  EXPECT_DOUBLE_EQ(Field(IDC_TARGET_Y), 2.0);
  EXPECT_TRUE(ServiceCalls().empty()) << "copying the origin tells the service nothing";

  Type(IDC_TARGET_X, "5 m");
  Type(IDC_TARGET_Y, "6 m");
  EXPECT_EQ(StoredTarget().x, 5.0) << "a typed target is stored";
  Press(IDC_TARGET_TOORIGIN);
  EXPECT_EQ(StoredOrigin().x, 5.0);
  EXPECT_EQ(StoredOrigin().y, 6.0);
  EXPECT_EQ(ServiceCalls(), std::vector<std::wstring>{L"SetOrigin 5 6"});
  EXPECT_EQ(StoredTarget().x, 5.0) << "the target stays";
}

}  // namespace
}  // namespace locusmark_testing
