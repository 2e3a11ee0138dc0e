// The grid control's notifications, registered by name: a module whose pages host the grid
// registers all seventeen when it loads, so that every module agrees on their numbers.
#pragma once

#include <iterator>

#include "win/api.h"

inline constexpr const wchar_t* kVexGridMessageNames[] = {
    L"VexGRIDMSG_EDITCELL",        L"VexGRIDMSG_SELECTCOLUMN",    L"VexGRIDMSG_SELECTRECORD",
    L"VexGRIDMSG_INSERTRECORDS",   L"VexGRIDMSG_DELETERECORDS",   L"VexGRIDMSG_UPDATECELL",
    L"VexGRIDMSG_LOCATECELL",      L"VexGRIDMSG_LDBLCLICKRECORD", L"VexGRIDMSG_SETRECORDPTR",
    L"VexGRIDMSG_POSTCREATE",      L"VexGRIDMSG_SELECTCELL",      L"VexGRIDMSG_HYPERTEXTLAUNCH",
    L"VexGRIDMSG_EXPANDTREE",      L"VexGRIDMSG_HIDETREE",        L"VexGRIDMSG_DELETECOLUMNS",
    L"VexGRIDMSG_SETVSCROLLRANGE", L"VexGRIDMSG_SETHSCROLLRANGE"};

// Registers every name; ids[i] receives the message number of kVexGridMessageNames[i].
inline void VexRegisterGridMessages(UINT (&ids)[std::size(kVexGridMessageNames)]) {
  for (size_t i = 0; i < std::size(kVexGridMessageNames); ++i) ids[i] = RegisterWindowMessage(kVexGridMessageNames[i]);
}
