// The module's application object: the leader and balloon commands need the drafting
// resource library and the module does not load without it. Loading the module registers
// the cellsheet grid notifications by name.
#include "calloutids.h"
#include "cmdframe/cmdmoduleapp.h"
#include "win/api.h"

CCmdModuleApp theApp(kCalloutResources);

namespace {

constexpr const wchar_t* kGridMessageNames[] = {
    L"VexGRIDMSG_EDITCELL",       L"VexGRIDMSG_SELECTCOLUMN",  L"VexGRIDMSG_SELECTRECORD",
    L"VexGRIDMSG_INSERTRECORDS",  L"VexGRIDMSG_DELETERECORDS", L"VexGRIDMSG_UPDATECELL",
    L"VexGRIDMSG_LOCATECELL",     L"VexGRIDMSG_LDBLCLICKRECORD", L"VexGRIDMSG_SETRECORDPTR",
    L"VexGRIDMSG_POSTCREATE",     L"VexGRIDMSG_SELECTCELL",    L"VexGRIDMSG_HYPERTEXTLAUNCH",
    L"VexGRIDMSG_EXPANDTREE",     L"VexGRIDMSG_HIDETREE",      L"VexGRIDMSG_DELETECOLUMNS",
    L"VexGRIDMSG_SETVSCROLLRANGE", L"VexGRIDMSG_SETHSCROLLRANGE"};

struct CalloutGridMessages {
  UINT ids[std::size(kGridMessageNames)] = {};
  CalloutGridMessages() {
    for (size_t i = 0; i < std::size(kGridMessageNames); ++i) ids[i] = RegisterWindowMessage(kGridMessageNames[i]);
  }
} const g_calloutGridMessages;

}  // namespace
