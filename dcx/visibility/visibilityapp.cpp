// The module's application object: the display control sheet's texts, templates and pictures
// come from the drafting resource library, so the module does not load without it. The grid
// notifications are registered by name when the module loads, as every module that hosts the
// grid does, so that all agree on their numbers.
#include "cellsheet/gridmsgs.h"
#include "cmdframe/cmdmoduleapp.h"
#include "dcgridmsgs.h"
#include "visibilityids.h"

CCmdModuleApp theApp(kVisibilityResources);

namespace {
struct DCGridMessages : VexGridMessages {
  UINT Named(const wchar_t* name) const {
    for (size_t i = 0; i < std::size(kVexGridMessageNames); ++i)
      if (std::wstring_view(kVexGridMessageNames[i]) == name) return ids[i];
    return 0;
  }
};
const DCGridMessages g_dcGridMessages;
}  // namespace

UINT g_nDCUpdateCell = g_dcGridMessages.Named(L"VexGRIDMSG_UPDATECELL");
UINT g_nDCSelectRecord = g_dcGridMessages.Named(L"VexGRIDMSG_SELECTRECORD");
UINT g_nDCSelectCell = g_dcGridMessages.Named(L"VexGRIDMSG_SELECTCELL");
UINT g_nDCExpandTree = g_dcGridMessages.Named(L"VexGRIDMSG_EXPANDTREE");
