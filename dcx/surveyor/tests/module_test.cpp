/*
 * Hands the shared module test frame the facts of surveyor.dcx, its class names with their CLSIDs
 * and the prog ids of its commands, and registers the frame's tests for them.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

// ModifyBoundary_Command stands in the class table alone, while KalPropertiesBoundaryFill is in
// both tables.
const ModuleFacts kSurveyor = {
    .file = L"surveyor.dcx",
    .classes = {{L"MeasureDist_Command", L"{303734A0-B16F-11CE-AC3B-08003601E4AA}"},
                {L"MeasureDistanceAlong_Command", L"{99421642-0671-43FD-9EFF-9168C509BA57}"},
                {L"MeasureArea_Command", L"{1E62E700-C9C2-11CE-AC43-08003601E4AA}"},
                {L"MeasureAreaFloodPoint_Command", L"{A7AF1350-08A4-11CF-81B5-08003601E4AA}"},
                {L"Fill_Command", L"{D694E4F0-CCE4-11CE-819A-08003601E4AA}"},
                {L"ModifyBoundary_Command", L"{E7AFDE20-E151-11CE-8895-08003601EE2A}"},
                {L"KalPropertiesBoundaryFill", L"{89D0E521-EDA6-11CE-B099-08003601C6B1}"}},
    .commands = {{.progId = L"MeasureDist_Command"},
                 {.progId = L"MeasureDistanceAlong_Command"},
                 {.progId = L"MeasureArea_Command"},
                 {.progId = L"MeasureAreaFloodPoint_Command"},
                 {.progId = L"Fill_Command"},
                 {.progId = L"KalPropertiesBoundaryFill"}},
};
// The call runs as this constant is initialized, so the file needs no TEST body of its own.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("surveyor_ModuleFrame", kSurveyor);

}  // namespace
