// The module's application object: the drafting machine needs the drafting resource library
// and the module does not load without it. Loading the module registers the engine's
// broadcast messages by name; the machine hears four of them (keyspotmsgs.h).
#include "cmdframe/cmdmoduleapp.h"
#include "keyspotmsgs.h"
#include "locusmarkids.h"
#include "win/api.h"

CCmdModuleApp theApp(kLocusmarkResources);

namespace {

constexpr const wchar_t* kEngineMessageNames[] = {
    L"VexDocumentTransition",   L"VexEnvironmentTransition",     L"VexViewSetTransition",
    L"VexActiveEnvironmentTransition", L"VexSelectSetChange",    L"VexViewTransition",
    L"VexEditObjectTransition", L"VexTestMessage",               L"VexOnDataChange",
    L"VexOnIdleForDraftDLL",    L"VexOnUseViewObject2Interface", L"VexOnForeignDataServerIAdviseSink",
    L"VexContextHelpByHelpID"};

}  // namespace

KeyspotMessages::KeyspotMessages() {
  for (size_t i = 0; i < std::size(kEngineMessageNames); ++i) ids[i] = RegisterWindowMessage(kEngineMessageNames[i]);
  documentTransition = ids[0];
  environmentTransition = ids[1];
  viewSetTransition = ids[2];
  activeEnvironmentTransition = ids[3];
}

const KeyspotMessages g_keyspotMessages;
