// The grid's notifications, registered by name: a module whose pages host a grid registers
// all seventeen when it loads, so that every module agrees on their numbers. The grid window
// (cellsheet/gridwindow.h) sends them to its owner.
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

// The place of each message in kVexGridMessageNames (and in the ids registered from it).
enum VexGridMessageIndex : size_t {
  kVexGridEditCell, kVexGridSelectColumn, kVexGridSelectRecord, kVexGridInsertRecords, kVexGridDeleteRecords,
  kVexGridUpdateCell, kVexGridLocateCell, kVexGridLDblClickRecord, kVexGridSetRecordPtr, kVexGridPostCreate,
  kVexGridSelectCell, kVexGridHypertextLaunch, kVexGridExpandTree, kVexGridHideTree, kVexGridDeleteColumns,
  kVexGridSetVScrollRange, kVexGridSetHScrollRange
};

// Registers every name; ids[i] receives the message number of kVexGridMessageNames[i].
inline void VexRegisterGridMessages(UINT (&ids)[std::size(kVexGridMessageNames)]) {
  for (size_t i = 0; i < std::size(kVexGridMessageNames); ++i) ids[i] = RegisterWindowMessage(kVexGridMessageNames[i]);
}

// Every grid notification registered as the object is made: a module whose pages host a grid
// defines one at namespace scope, so that the names are registered when the module loads.
struct VexGridMessages {
  UINT ids[std::size(kVexGridMessageNames)] = {};
  VexGridMessages() { VexRegisterGridMessages(ids); }
};

// Whether message is the grid message at index (the session's number for its name).
inline bool VexIsGridMessage(UINT message, size_t index) {
  return message >= 0xC000 && message == RegisterWindowMessage(kVexGridMessageNames[index]);
}
