/*
 * Keeps one table of window message numbers for the process, obtained from Windows by name.
 * NWMessages fills it on its first call and then hands out the same table; the reference
 * g_registeredAtLoad makes that call during static initialization. Static objects elsewhere may
 * call it earlier, since the table is built on first use.
 */
#include "kalnwmod.h"

#include "win/api.h"

int g_nwHoverLocateRunning = 0;

namespace {

// Windows gives one number per distinct string in a session, so sender and receiver must spell it
// alike; a failed registration leaves 0.
KalNWMessages RegisterNWMessages() {
  KalNWMessages m{};
  m.documentTransition = RegisterWindowMessage(L"VexDocumentTransition");
  m.environmentTransition = RegisterWindowMessage(L"VexEnvironmentTransition");
  m.viewSetTransition = RegisterWindowMessage(L"VexViewSetTransition");
  m.activeEnvironmentTransition = RegisterWindowMessage(L"VexActiveEnvironmentTransition");
  m.selectSetChange = RegisterWindowMessage(L"VexSelectSetChange");
  m.viewTransition = RegisterWindowMessage(L"VexViewTransition");
  m.editObjectTransition = RegisterWindowMessage(L"VexEditObjectTransition");
  m.testMessage = RegisterWindowMessage(L"VexTestMessage");
  m.onDataChange = RegisterWindowMessage(L"VexOnDataChange");
  m.onIdleForDraftDll = RegisterWindowMessage(L"VexOnIdleForDraftDLL");
  m.onUseViewObject2Interface = RegisterWindowMessage(L"VexOnUseViewObject2Interface");
  m.onForeignDataServerAdviseSink = RegisterWindowMessage(L"VexOnForeignDataServerIAdviseSink");
  m.contextHelpByHelpId = RegisterWindowMessage(L"VexContextHelpByHelpID");
  m.escapeKey = RegisterWindowMessage(L"VexNW2DEscapeKey");
  m.inplaceActivate = RegisterWindowMessage(L"VexNW2DInplaceActivate");
  return m;
}

// Registers the messages while the module's statics are built.
const KalNWMessages& g_registeredAtLoad = NWMessages();

}  // namespace

const KalNWMessages& NWMessages() {
  static const KalNWMessages messages = RegisterNWMessages();
  return messages;
}
