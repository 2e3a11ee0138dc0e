// The module's application object: the dimension commands need the drafting resource
// library and the module does not load without it. Loading the module registers the
// engine's window messages by name.
#include "cmdframe/cmdmoduleapp.h"
#include "gaugingids.h"
#include "win/api.h"

CCmdModuleApp theApp(kGaugingResources);

namespace {

constexpr const wchar_t* kEngineMessageNames[] = {
    L"VexDocumentTransition",  L"VexEnvironmentTransition",       L"VexViewSetTransition",
    L"VexActiveEnvironmentTransition", L"VexSelectSetChange",     L"VexViewTransition",
    L"VexEditObjectTransition", L"VexTestMessage",                L"VexOnDataChange",
    L"VexOnIdleForDraftDLL",   L"VexOnUseViewObject2Interface",   L"VexOnForeignDataServerIAdviseSink",
    L"VexContextHelpByHelpID"};

struct GaugingMessages {
  UINT ids[std::size(kEngineMessageNames)] = {};
  GaugingMessages() {
    for (size_t i = 0; i < std::size(kEngineMessageNames); ++i) ids[i] = RegisterWindowMessage(kEngineMessageNames[i]);
  }
} const g_gaugingMessages;

}  // namespace
