/*
 * Drives a ribbon's fields, buttons and accelerators as a user would and checks what reaches its
 * command. Text typed into a field is parsed into database units, checked against the range of its
 * kind, stored and locked, and then sent as a message that the listening command writes down
 * together with the value it reads back. Refused text beeps, leaves the value as it was and sends
 * nothing. Fields backed by a combo box also take list choices and follow the combo's unit or
 * decimals. The fixture adds a length and an angle field and wakes the ribbon before each test.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "basekit/units.h"
#include "commandfixture.h"
#include "control/vexscalarcombobox.h"
#include "control/vexunitcombobox.h"
#include "verbframe/messages.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"

namespace verbframe_testing {
namespace {

// Hears what the ribbon sends, with the value the field holds at that moment.
class ListeningCommand : public VexMsgTarget {
 public:
  VexRibbon* ribbon = nullptr;
  std::vector<std::string> heard;

 protected:
  // The message carries only the field's id; the value is read back from the ribbon, which shows
  // that it was stored before the message went out. std::to_string gives six decimals, so 0.25 in
  // field 1187 is noted as "entered 1187 0.250000".
  LRESULT OnEntered(WPARAM id, LPARAM) {
    double value = 0.0;
    ribbon->GetDoubleValue(static_cast<UINT>(id), &value);
    heard.push_back("entered " + std::to_string(id) + " " + std::to_string(value));
    return 0;
  }
  // Sent for a choice from a combo's list, where typed text comes as VexValueEntered; the
  // different word lets the tests tell the two apart.
  LRESULT OnComboChanged(WPARAM id, LPARAM) {
    double value = 0.0;
    ribbon->GetDoubleValue(static_cast<UINT>(id), &value);
    heard.push_back("changed " + std::to_string(id) + " " + std::to_string(value));
    return 0;
  }
  LRESULT OnUnlocked(WPARAM id, LPARAM) {
    heard.push_back("unlocked " + std::to_string(id));
    return 0;
  }
  LRESULT OnAccelerator(WPARAM character, LPARAM) {
    heard.push_back(std::string("accelerator ") + static_cast<char>(character));
    return 0;
  }
  void OnApply() { heard.push_back("apply"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListeningCommand, VexMsgTarget)
  ON_MESSAGE(VexValueEntered, OnEntered)
  ON_MESSAGE(VexValueUnlocked, OnUnlocked)
  ON_MESSAGE(VexUnitComboChanged, OnComboChanged)
  ON_MESSAGE(VexRibbonAccelerator, OnAccelerator)
  ON_COMMAND(kApplyButton, OnApply)
END_MESSAGE_MAP()

class verbframe_Ribbon : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    command = new ListeningCommand;
    ribbon = new VexRibbon(document->Identity(), command, kRibbonId, resources, nullptr);
    // Must be set before anything is typed, since the handlers read values through this pointer.
    command->ribbon = ribbon;
    ASSERT_TRUE(ribbon->IsBuilt());
    ASSERT_EQ(ribbon->AddEditField(kLengthField, UOM_TYPE_LENGTH), S_OK);
    ASSERT_EQ(ribbon->AddEditField(kAngleField, UOM_TYPE_ANGLE), S_OK);
    ribbon->WakeUp(0);
  }
  void TearDown() override {
    // The ribbon was given the command to send to, so it is released before the command.
    ribbon->ExternalRelease();
    command->ExternalRelease();
    CommandFixture::TearDown();
  }
  double Value(UINT id) {
    double value = -1.0;
    EXPECT_EQ(ribbon->GetDoubleValue(id, &value), S_OK);
    return value;
  }
  BOOL Locked(UINT id) {
    BOOL locked = -1;
    EXPECT_EQ(ribbon->GetLockValue(id, &locked), S_OK);
    return locked;
  }
  // A combo on the ribbon as its field id, of the unit type (VexRibbon::kNumber: plain numbers).
  void AddComboField(CComboBox& combo, UINT id, int unitType) {
    // The combo is created as a child of the ribbon under the field's id before the field is
    // added, so the field finds it there. A failed ASSERT leaves only this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 60, 80), ribbon, id));
    ASSERT_EQ(ribbon->AddEditField(id, unitType), S_OK);
  }

  ListeningCommand* command = nullptr;
  VexRibbon* ribbon = nullptr;
};

TEST_F(verbframe_Ribbon, TypedValuesAreReadInDatabaseUnitsLockedAndSentToTheCommand) {
  struct Case {
    UINT field;
    const wchar_t* text;
    double value;
  } cases[] = {
      {kLengthField, L"2.5", 2.5},                        // the display unit, metres
      {kLengthField, L"25 mm", 0.025},
      {kLengthField, L"-5", -5.0},                        // signs are the command's to judge
      {kAngleField, L"90", std::numbers::pi / 2},         // degrees
      {kAngleField, L"0.5 rad", 0.5},
  };
  for (const Case& c : cases) {
    // Both fields serve several cases, so the record is emptied to hold just the message of this
    // one.
    command->heard.clear();
    ASSERT_EQ(ribbon->TypeInto(c.field, c.text), S_OK) << c.text;
    EXPECT_NEAR(Value(c.field), c.value, 1e-12) << c.text;
    EXPECT_TRUE(Locked(c.field)) << c.text;
    EXPECT_EQ(command->heard, std::vector<std::string>{"entered " + std::to_string(c.field) + " " +
                                                       std::to_string(Value(c.field))});
  }
  // The last length typed was -5; the angle cases after it left this field alone. It shows four
  // decimals and the display unit.
  EXPECT_EQ(ribbon->FieldText(kLengthField), L"-5.0000 m");
}

TEST_F(verbframe_Ribbon, TextThatIsNoValueIsRefusedWithABeep) {
  // Puts 3.0 in unlocked and without a message, so any change, lock or message found below would
  // come from the refused text.
  ribbon->SetDoubleLockValue(kLengthField, 3.0, FALSE, FALSE);
  // Nothing at all, a word, an angle in a length field, and a valid length with text left over
  // after it.
  for (const wchar_t* text : {L"", L"abc", L"90 deg", L"3 m x"}) {
    size_t beeps = Beeps();
    EXPECT_EQ(ribbon->TypeInto(kLengthField, text), E_INVALIDARG) << text;
    EXPECT_EQ(Beeps(), beeps + 1) << text;
  }
  EXPECT_DOUBLE_EQ(Value(kLengthField), 3.0);
  EXPECT_FALSE(Locked(kLengthField));
  EXPECT_EQ(ribbon->FieldText(kLengthField), L"3.0000 m") << "the field shows its value again";
  EXPECT_TRUE(command->heard.empty());
  EXPECT_EQ(ribbon->TypeInto(4711, L"3"), E_INVALIDARG) << "no such field";
}

// Every command's fields share one range per kind of value, so none can take a value its
// geometry cannot hold: the ribbon refuses it before the command hears of it. A size too
// small is the command's to judge.
TEST_F(verbframe_Ribbon, ValuesBeyondTheRangeOfTheirKindAreRefusedWithABeepBeforeTheCommandHearsThem) {
  constexpr UINT kFactor = 1194;
  // Works as a marker because no accepted case in the table has the value -1.
  constexpr double kRefused = -1.0;
  // The angle limit is 1000 full turns, 360000 degrees or 2000 pi radians; the cases at 359999 and
  // 360001 degrees lie on either side of it.
  const double turns = 2000 * std::numbers::pi;
  VexScalarComboBox factor;
  ASSERT_NO_FATAL_FAILURE(AddComboField(factor, kFactor, VexRibbon::kNumber));
  struct Case {
    UINT field;
    const wchar_t* text;
    double taken;  // kRefused when refused
  } cases[] = {
      {kLengthField, L"1e6", 1e6},        {kLengthField, L"-1e6", -1e6},      {kLengthField, L"1000 km", 1e6},
      {kLengthField, L"1e-6", 1e-6},      {kLengthField, L"9e-7", 9e-7},      {kLengthField, L"-1e-300", -1e-300},
      {kLengthField, L"1.0001e6", kRefused}, {kLengthField, L"1e7", kRefused}, {kLengthField, L"4294967296", kRefused},
      {kLengthField, L"-1e15", kRefused}, {kLengthField, L"1e300", kRefused}, {kLengthField, L"1e308 km", kRefused},
      {kLengthField, L"nan", kRefused},   {kLengthField, L"inf", kRefused},
      {kAngleField, L"359999", turns * 359999 / 360000}, {kAngleField, L"1e-9 rad", 1e-9},
      {kAngleField, L"360001", kRefused}, {kAngleField, L"1e15", kRefused},   {kAngleField, L"-1e300", kRefused},
      {kAngleField, L"1e300 rad", kRefused}, {kAngleField, L"nan", kRefused}, {kAngleField, L"-inf", kRefused},
      {kFactor, L"1e6", 1e6},             {kFactor, L"1e-7", 1e-7},           {kFactor, L"1e7", kRefused},
      {kFactor, L"-1e15", kRefused},
  };
  for (const Case& c : cases) {
    const bool taken = c.taken != kRefused;
    // Each case starts from an unlocked 0.5, so a refusal must leave exactly that value and no
    // lock.
    ribbon->SetDoubleLockValue(c.field, 0.5, FALSE, FALSE);
    command->heard.clear();
    const size_t beeps = Beeps();
    EXPECT_EQ(ribbon->TypeInto(c.field, c.text), taken ? S_OK : E_INVALIDARG) << c.text;
    EXPECT_EQ(Beeps(), beeps + (taken ? 0 : 1)) << c.text;
    EXPECT_EQ(command->heard.size(), taken ? 1u : 0u) << c.text;
    // The tolerance grows with the expected value, for example 1e-6 for 1e6 and about 1e-19 for
    // 1e-7, so tiny values are not lost in a fixed one. A refused case is compared with 0.5 to
    // within 1e-12.
    EXPECT_NEAR(Value(c.field), taken ? c.taken : 0.5, std::abs(c.taken) * 1e-12 + 1e-300) << c.text;
    EXPECT_EQ(Locked(c.field), taken) << c.text;
  }
  // A value typed into the field's combo box meets the same range.
  command->heard.clear();
  // The table's last case was refused and left the factor at 0.5, so that value still standing
  // means the combo's own entry path refused 1e9 too.
  factor.TypeAndEnter(L"1e9");
  EXPECT_DOUBLE_EQ(Value(kFactor), 0.5);
  EXPECT_TRUE(command->heard.empty());
  // The combo is a local object and a child of the ribbon's window, so its window is destroyed
  // here, before TearDown() releases the ribbon.
  factor.DestroyWindow();
}

TEST_F(verbframe_Ribbon, ReleasingALockTellsTheCommandOnlyWhenTheValueWasLocked) {
  // Nothing is locked yet, which is answered with S_FALSE rather than an error.
  EXPECT_EQ(ribbon->Unlock(kAngleField), S_FALSE);
  ribbon->TypeInto(kAngleField, L"45");
  // Typing 45 has sent its own "entered" message; emptying the record leaves just the unlock to be
  // seen.
  command->heard.clear();
  EXPECT_EQ(ribbon->Unlock(kAngleField), S_OK);
  EXPECT_FALSE(Locked(kAngleField));
  EXPECT_EQ(command->heard, std::vector<std::string>{"unlocked 1009"});
}

TEST_F(verbframe_Ribbon, ButtonsAndAcceleratorsReachTheCommand) {
  ASSERT_EQ(ribbon->PressButton(kApplyButton), S_OK);
  EXPECT_EQ(ribbon->PressButton(4711), E_INVALIDARG);
  // The first argument is the number of characters in the string: L and A.
  ribbon->SetAccelerators(2, "LA");
  // A text that is just an accelerator character is sent to the command as such and not parsed as
  // a length. The comparison minds the case, so "a" adds nothing to the record.
  ribbon->TypeInto(kLengthField, L"A");
  ribbon->TypeInto(kLengthField, L"a");  // another case is typed as text, and refused
  EXPECT_EQ(command->heard, (std::vector<std::string>{"apply", "accelerator A"}));
}

TEST_F(verbframe_Ribbon, TheRibbonWokenLastAnswersForItsFields) {
  auto* second = new VexRibbon(document->Identity(), command, kRibbonId, resources, nullptr);
  // The second ribbon has only the length field, so the angle field is still answered by the first
  // one while both are awake.
  second->AddEditField(kLengthField);
  EXPECT_EQ(VexRibbon::AwakeWith(kLengthField), ribbon) << "the second sleeps";
  second->WakeUp(0);
  // The ribbon woken last stands first, and AwakeWith() picks the first in this order that has the
  // field.
  EXPECT_EQ(VexRibbon::Awake(), (std::vector<VexRibbon*>{second, ribbon}));
  EXPECT_EQ(VexRibbon::AwakeWith(kLengthField), second);
  EXPECT_EQ(VexRibbon::AwakeWith(kAngleField), ribbon);
  second->Sleep(0);
  EXPECT_EQ(VexRibbon::AwakeWith(kLengthField), ribbon);
  // Releasing the ribbon that has been put to sleep must leave the list with the first one alone.
  second->ExternalRelease();
  EXPECT_EQ(VexRibbon::Awake(), std::vector<VexRibbon*>{ribbon});
}

TEST_F(verbframe_Ribbon, AUnitComboFieldTakesTypedValuesAndListChoicesAndTellsTheCommand) {
  constexpr UINT kStep = 1187;
  VexUnitComboBox step(UOM_TYPE_ANGLE);
  ASSERT_NO_FATAL_FAILURE(AddComboField(step, kStep, UOM_TYPE_ANGLE));
  step.AddString(L"15.00°");
  step.AddString(L"45.00°");

  ASSERT_EQ(ribbon->TypeInto(kStep, L"30"), S_OK);
  // Entries count from 0, so this is 45 degrees, heard as "changed 1187 0.785398". The typed 30
  // before it is heard as "entered 1187 0.523599".
  ASSERT_EQ(step.ChooseEntry(1), S_OK);
  step.TypeAndEnter(L"0.25 rad");
  step.TypeAndEnter(L"steep");  // no angle: refused, the field keeps its value

  EXPECT_EQ(command->heard, (std::vector<std::string>{"entered 1187 " + std::to_string(std::numbers::pi / 6),
                                                      "changed 1187 " + std::to_string(std::numbers::pi / 4),
                                                      "entered 1187 " + std::to_string(0.25)}));
  EXPECT_DOUBLE_EQ(Value(kStep), 0.25);
  EXPECT_TRUE(Locked(kStep));
  // 0.25 rad is about 14.324 degrees; the field shows it in degrees with two decimals although it
  // was typed in radians.
  EXPECT_EQ(ribbon->FieldText(kStep), L"14.32°");
  step.DestroyWindow();
}

TEST_F(verbframe_Ribbon, AUnitComboFieldShowsAndReadsItsValueInTheCombosLocalUnit) {
  constexpr UINT kSize = 1187;
  VexUnitComboBox size(UOM_TYPE_LENGTH);
  ASSERT_NO_FATAL_FAILURE(AddComboField(size, kSize, UOM_TYPE_LENGTH));
  // Stored in metres whatever the combo shows. Changing the local unit afterwards alters only the
  // text, to 25.4 mm, and how a bare number is read.
  ASSERT_EQ(ribbon->SetDoubleValue(kSize, 0.0254, FALSE), S_OK);
  ASSERT_EQ(size.SetLocalUnits(UOM_MILLIMETRE), S_OK);
  GUserText millimetres;
  // The expected text comes from the same formatter with the millimetre unit given, so the test
  // does not fix the number of decimals.
  ASSERT_TRUE(FormatUnit(UOM_TYPE_LENGTH, 0.0254, millimetres, nullptr, UOM_MILLIMETRE));
  EXPECT_EQ(ribbon->FieldText(kSize), millimetres.c_str()) << "the shown value follows the unit";
  ASSERT_EQ(ribbon->TypeInto(kSize, L"5"), S_OK);
  EXPECT_DOUBLE_EQ(Value(kSize), 0.005) << "a bare number is read in the combo's unit";
  ASSERT_EQ(ribbon->TypeInto(kSize, L"1 in"), S_OK);
  EXPECT_DOUBLE_EQ(Value(kSize), 0.0254) << "a typed unit still wins";
  // In document units a bare 5 means 5 metres again, where it meant 0.005 under the combo's
  // millimetres.
  ASSERT_EQ(size.SetUnitMode(VexUnitComboBox::kDocumentUnits), S_OK);
  ASSERT_EQ(ribbon->TypeInto(kSize, L"5"), S_OK);
  EXPECT_DOUBLE_EQ(Value(kSize), 5.0) << "back in the display unit";
  size.DestroyWindow();
}

TEST_F(verbframe_Ribbon, AnEntryTheUserChoosesFromAFieldsListIsTheFieldsNewValue) {
  constexpr UINT kStep = 1187;
  VexUnitComboBox step(UOM_TYPE_ANGLE);
  ASSERT_NO_FATAL_FAILURE(AddComboField(step, kStep, UOM_TYPE_ANGLE));
  step.AddString(L"15.00°");
  step.AddString(L"45.00°");
  // Selecting an entry from code sends no CBN_SELCHANGE, so the next line sends the notification
  // that a user's choice would bring to the combo's parent.
  step.SetCurSel(1);
  ribbon->SendMessage(WM_COMMAND, MAKEWPARAM(kStep, CBN_SELCHANGE), reinterpret_cast<LPARAM>(step.GetSafeHwnd()));
  EXPECT_EQ(command->heard, std::vector<std::string>{"changed 1187 " + std::to_string(std::numbers::pi / 4)});
  EXPECT_DOUBLE_EQ(Value(kStep), std::numbers::pi / 4);
  EXPECT_TRUE(Locked(kStep));
  step.DestroyWindow();
}

TEST_F(verbframe_Ribbon, APlainNumberFieldTakesNumbersWithoutAUnitWithTheDecimalsItsComboShows) {
  constexpr UINT kFactor = 1194;
  VexScalarComboBox factor;
  ASSERT_NO_FATAL_FAILURE(AddComboField(factor, kFactor, VexRibbon::kNumber));
  // A unit type that does not exist is refused, and the field added before it goes on working as a
  // plain number.
  EXPECT_EQ(ribbon->AddEditField(kFactor, 7), E_INVALIDARG) << "no unit type";
  ASSERT_EQ(ribbon->TypeInto(kFactor, L"2.5"), S_OK);
  EXPECT_DOUBLE_EQ(Value(kFactor), 2.5);
  EXPECT_EQ(ribbon->FieldText(kFactor), L"2.50");
  for (const wchar_t* refused : {L"2.5 m", L"half"})
    EXPECT_EQ(ribbon->TypeInto(kFactor, refused), E_INVALIDARG) << "a plain number has no unit";
  EXPECT_DOUBLE_EQ(Value(kFactor), 2.5);
  // Only the number of decimals changes: the text goes from 2.50 to 2.5000 at once, without the
  // value being typed again.
  ASSERT_EQ(factor.SetToDoubleControl(4), S_OK);
  EXPECT_EQ(ribbon->FieldText(kFactor), L"2.5000") << "the field shows what the combo was set to";
  factor.TypeAndEnter(L"0.5");
  EXPECT_DOUBLE_EQ(Value(kFactor), 0.5);
  EXPECT_EQ(command->heard.back(), "entered 1194 " + std::to_string(0.5));
  factor.DestroyWindow();
}

TEST_F(verbframe_Ribbon, AMissingTemplateBuildsNoRibbon) {
  // No template has this id. The object exists all the same, answers that it is not built and
  // refuses fields, and it still has to be released.
  auto* missing = new VexRibbon(document->Identity(), command, 4711, resources, nullptr);
  EXPECT_FALSE(missing->IsBuilt());
  EXPECT_EQ(missing->AddEditField(kLengthField), E_INVALIDARG);
  missing->ExternalRelease();
}

}  // namespace
}  // namespace verbframe_testing
