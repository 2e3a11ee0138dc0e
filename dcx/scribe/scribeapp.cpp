// The module's application object: the text commands need the drafting resource library
// and the module does not load without it. Loading the module also registers the names of
// the cellsheet grid's notifications, which the property sheet's attribute page handles.
#include "cmdframe/cmdmoduleapp.h"
#include "scribeids.h"
#include "win/api.h"

CCmdModuleApp theApp(kScribeResources);

namespace {

struct GridMessages {
  GridMessages() {
    for (const wchar_t* name :
         {L"VexGRIDMSG_EDITCELL", L"VexGRIDMSG_SELECTCOLUMN", L"VexGRIDMSG_SELECTRECORD", L"VexGRIDMSG_INSERTRECORDS",
          L"VexGRIDMSG_DELETERECORDS", L"VexGRIDMSG_UPDATECELL", L"VexGRIDMSG_LOCATECELL", L"VexGRIDMSG_LDBLCLICKRECORD",
          L"VexGRIDMSG_SETRECORDPTR", L"VexGRIDMSG_POSTCREATE", L"VexGRIDMSG_SELECTCELL", L"VexGRIDMSG_HYPERTEXTLAUNCH",
          L"VexGRIDMSG_EXPANDTREE", L"VexGRIDMSG_HIDETREE", L"VexGRIDMSG_DELETECOLUMNS", L"VexGRIDMSG_SETVSCROLLRANGE",
          L"VexGRIDMSG_SETHSCROLLRANGE"})
      RegisterWindowMessage(name);
  }
} const g_gridMessages;

}  // namespace
