/*
 * Opens the programming help at its contents in the engine's current help mode, taking the help
 * file's name from the preferences. Failing to reach the preferences or to open the help is
 * reported.
 */
#include "appcmds.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(LumoHelp, VexMsgTarget, CLSID_LumoHelp, kLumoHelpProgId)

namespace {

constexpr UINT kHelpContents = 11;
constexpr LONG kHelpFileChars = 260;

}  // namespace

LumoHelp::~LumoHelp() = default;

HRESULT LumoHelp::Run() {
  com::Ref<IVexSettingsStore> store;
  HRESULT hr = EngGetPreferenceStore(store.put());
  if (FAILED(hr)) return Report(hr);
  wchar_t helpFile[kHelpFileChars] = {};
  // Without this preference the command ends quietly with success.
  if (FAILED(store->GetStringPreference(nullptr, L"Help\\ProgrammingHelpFile", helpFile, kHelpFileChars)))
    return S_OK;  // no programming help installed
  if (FAILED(hr = ULocalizedHelp(helpFile, kHelpContents, 0, nullptr, EngGetHelpMode()))) Report(hr);
  return hr;
}
