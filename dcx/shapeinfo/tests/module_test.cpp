// The geometry properties module: nine factories whose program ids are their class names, the
// commands enabled for any arguments, what a command tells the engine of itself, no load
// without the drafting resource library, and unloadable once every command it made is released.
#include <gtest/gtest.h>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"
#include "win/host.h"

namespace {

VEX_IID(CLSID_ShapeInfoLineCommand, 0AFD4D40-63B0-11CE-9CA3-08003601E8DE);

class shapeinfo_Module : public shell::testing::ModuleTest {};

// In the module's class order.
TEST_F(shapeinfo_Module, RegistersNineCommandsByClassIdUnderTheirClassNames) {
  const shell::testing::ClassRows expected = {
      {L"KalPropertiesArc", L"{40660700-63D4-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesCircle", L"{2F449460-63D5-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesCurve", L"{0D58CA30-A03D-11CE-A505-08003601E8DE}"},
      {L"KalPropertiesEllipticalArc", L"{5F8777D0-63D8-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesEllipse", L"{A334CBB0-63D8-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesGroup", L"{D6488B21-63D8-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesLine", L"{0AFD4D40-63B0-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesPoint", L"{B08A8490-63D8-11CE-9CA3-08003601E8DE}"},
      {L"KalPropertiesRectangle", L"{D6488B20-63D8-11CE-9CA3-08003601E8DE}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"shapeinfo.dcx"), expected);
}

TEST_F(shapeinfo_Module, EnablesEveryCommandWhateverItsArguments) {
  ASSERT_TRUE(Load(L"shapeinfo.dcx"));
  ExpectEnabledForAnyCommand(CLSID_ShapeInfoLineCommand, L"anything", 1, 2, 3, 4);
}

TEST_F(shapeinfo_Module, ACommandTellsOneAndZeroAndRefusesANullPointer) {
  ASSERT_TRUE(Load(L"shapeinfo.dcx"));
  ExpectHeldWhileCommandsLive(CLSID_ShapeInfoLineCommand, 2, [](IUnknown* command) {
    VexMsgTarget* target = VexMsgTarget::FromCommand(command);
    ASSERT_NE(target, nullptr);
    LONG first = -1, second = -1;
    EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    const size_t errors = win::Host::Current().Events().OfType("error").size();
    EXPECT_EQ(target->GetProperties(nullptr, &second), E_INVALIDARG);
    EXPECT_EQ(target->GetProperties(&first, nullptr), E_INVALIDARG);
    EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors + 2) << "each refusal is reported";
  });
}

TEST_F(shapeinfo_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("shapeinfo.dcx", "KalPropertiesLine");
}

}  // namespace
