// The measuring module: its seven factories under their class ids and program ids (the fill
// properties class registered and not yet available), enabled for any command, no
// load without the drafting resource library, and unloadable once every command it made is
// released.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_MeasureDistance, 303734A0-B16F-11CE-AC3B-08003601E4AA);
VEX_IID(CLSID_MeasureAlong, 99421642-0671-43FD-9EFF-9168C509BA57);
VEX_IID(CLSID_MeasureFence, 1E62E700-C9C2-11CE-AC43-08003601E4AA);
VEX_IID(CLSID_Fill, D694E4F0-CCE4-11CE-819A-08003601E4AA);
VEX_IID(CLSID_AreaByPoint, A7AF1350-08A4-11CF-81B5-08003601E4AA);
VEX_IID(CLSID_ModifyBoundary, E7AFDE20-E151-11CE-8895-08003601EE2A);
VEX_IID(CLSID_FillProperties, 89D0E521-EDA6-11CE-B099-08003601C6B1);

class surveyor_Module : public shell::testing::ModuleTest {};

const shell::testing::ClassRows kSurveyorClasses = {
    {L"Fill_Command", L"{D694E4F0-CCE4-11CE-819A-08003601E4AA}"},
    {L"MeasureDist_Command", L"{303734A0-B16F-11CE-AC3B-08003601E4AA}"},
    {L"MeasureDistanceAlong_Command", L"{99421642-0671-43FD-9EFF-9168C509BA57}"},
    {L"MeasureAreaFloodPoint_Command", L"{A7AF1350-08A4-11CF-81B5-08003601E4AA}"},
    {L"MeasureArea_Command", L"{1E62E700-C9C2-11CE-AC43-08003601E4AA}"},
    {L"ModifyBoundary_Command", L"{E7AFDE20-E151-11CE-8895-08003601EE2A}"},
    {L"KalPropertiesBoundaryFill", L"{89D0E521-EDA6-11CE-B099-08003601C6B1}"},
};

TEST_F(surveyor_Module, RegistersTheSevenClassesUnderTheirOwnIds) {
  shell::testing::ClassRows registered = shell::testing::RegisteredClasses(L"surveyor.dcx");
  std::sort(registered.begin(), registered.end());
  shell::testing::ClassRows expected = kSurveyorClasses;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(registered, expected);
}

TEST_F(surveyor_Module, AnswersEnabledForAnyCommandAndUnloadsOnlyWhenEveryCommandIsReleased) {
  ASSERT_TRUE(Load(L"surveyor.dcx"));
  ExpectEnabledForAnyCommand(CLSID_MeasureDistance);
  ExpectEnabledForAnyCommand(CLSID_Fill, L"anything", 7, -1, 3, 9);
  for (const CLSID* clsid : {&CLSID_MeasureDistance, &CLSID_MeasureAlong, &CLSID_MeasureFence, &CLSID_AreaByPoint, &CLSID_Fill,
                             &CLSID_FillProperties})
    ExpectHeldWhileCommandsLive(*clsid, 2, [](IUnknown* command) { ExpectModuleResources(command); });
}

TEST_F(surveyor_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("surveyor.dcx", "MeasureDist_Command");
}

}  // namespace
