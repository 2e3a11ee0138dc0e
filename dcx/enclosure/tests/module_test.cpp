// The frame module: four factories, the commands enabled whatever they are asked, the grid
// messages registered at load, and no load without the drafting resource library.
#include <gtest/gtest.h>

#include <string>

#include "shell/moduletest.h"
#include "win/api.h"

namespace {

VEX_IID(CLSID_OleVerbTest, 149E2440-545B-11D0-9806-080036CAF901);

class enclosure_Module : public shell::testing::ModuleTest {};

TEST_F(enclosure_Module, RegistersFourCommandsByClassIdAndProgramId) {
  const shell::testing::ClassRows expected = {
      {L"Place_Holdframe_Command", L"{83134DA3-2E92-11CF-B403-08003601C5F3}"},
      {L"Enclosure_Command", L"{723C888C-2E74-11CF-88E9-080036642702}"},
      {L"Ole_Verb_Handler", L"{149E2440-545B-11D0-9806-080036CAF901}"},
      {L"HlframeProp", L"{534357D4-2F51-11CF-88E9-080036642702}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"enclosure.dcx"), expected);
}

TEST_F(enclosure_Module, EnablesEveryCommandWhateverItsArguments) {
  ASSERT_TRUE(Load(L"enclosure.dcx"));
  ExpectEnabledForAnyCommand(CLSID_OleVerbTest, L"anything", 1, 2, 3, 4);
}

TEST_F(enclosure_Module, LoadingRegistersTheGridControlsSeventeenMessages) {
  const wchar_t* const names[] = {
      L"VexGRIDMSG_EDITCELL",        L"VexGRIDMSG_SELECTCOLUMN",    L"VexGRIDMSG_SELECTRECORD",
      L"VexGRIDMSG_INSERTRECORDS",   L"VexGRIDMSG_DELETERECORDS",   L"VexGRIDMSG_UPDATECELL",
      L"VexGRIDMSG_LOCATECELL",      L"VexGRIDMSG_LDBLCLICKRECORD", L"VexGRIDMSG_SETRECORDPTR",
      L"VexGRIDMSG_POSTCREATE",      L"VexGRIDMSG_SELECTCELL",      L"VexGRIDMSG_HYPERTEXTLAUNCH",
      L"VexGRIDMSG_EXPANDTREE",      L"VexGRIDMSG_HIDETREE",        L"VexGRIDMSG_DELETECOLUMNS",
      L"VexGRIDMSG_SETVSCROLLRANGE", L"VexGRIDMSG_SETHSCROLLRANGE"};
  ASSERT_TRUE(Load(L"enclosure.dcx"));
  const UINT after = RegisterWindowMessage(L"enclosure_Module probe after");
  for (const wchar_t* name : names) {
    const UINT number = RegisterWindowMessage(name);
    EXPECT_LT(number, after) << "registered by the time the module loaded";
  }
}

TEST_F(enclosure_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("enclosure.dcx", "Enclosure_Command");
}

}  // namespace
