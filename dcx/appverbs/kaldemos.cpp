/*
 * Starts the tutorial program through the application service. Its path is put together from the
 * application's folder, a backslash, the tutorial preference and ".exe": folder C:\App and
 * preference tutor give C:\App\tutor.exe. Each step needs the one before it, so the first failure
 * is reported and ends the command.
 */
#include <string>

#include "appcmds.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(KalDemos, VexMsgTarget, CLSID_KalDemos, kKalDemosProgId)

namespace {

constexpr LONG kTutorialPathChars = 260;

}  // namespace

KalDemos::~KalDemos() = default;

HRESULT KalDemos::Run() {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexSettingsStore> store;
  if (FAILED(hr = EngGetPreferenceStore(store.put()))) return Report(hr);
  com::Ref<IVexApplicationInfo> info;
  if (FAILED(hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void()))) return Report(hr);
  wchar_t folder[kTutorialPathChars] = {};
  if (FAILED(hr = info->GetApplicationFolder(folder, kTutorialPathChars))) return Report(hr);
  wchar_t tutorial[kTutorialPathChars] = {};
  // Whatever the store answered, a tutorial name that can't be read is reported and returned as
  // E_FAIL.
  if (FAILED(store->GetStringPreference(nullptr, L"Help\\TutorialFile", tutorial, kTutorialPathChars))) return Report(E_FAIL);
  const std::wstring program = std::wstring(folder) + L"\\" + tutorial + L".exe";
  if (FAILED(hr = application->StartProgram(program.c_str()))) Report(hr);
  return hr;
}
