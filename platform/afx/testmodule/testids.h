// Class ids and names of the class library's test modules, shared with the tests.
#pragma once

#include "com/unknown.h"

VEX_DEFINE_GUID(CLSID_AfxTestCmd, 0x3C0FFEE0, 0x5A1D, 0x4E2B, 0x9C, 0x01, 0x7E, 0x57, 0x00, 0x00, 0x00, 0x01);
inline constexpr const wchar_t* kAfxTestProgId = L"AfxTest_Command";
inline constexpr const wchar_t* kAfxTestModule = L"afxtestmod.dcx";
inline constexpr const wchar_t* kAfxTestModule2 = L"afxtestmod2.dcx";
inline constexpr const wchar_t* kAfxTestResources = L"afxtest.drx";
// Export of both modules: the next value of the helper's counter in that module.
inline constexpr const char* kAfxTestCounterExport = "AfxTestNextCount";
using AfxTestNextCountFn = int (*)();
