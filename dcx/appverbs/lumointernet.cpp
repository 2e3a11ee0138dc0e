/*
 * Opens the community start page in the browser. FindCommunityFolder reads the page's folder from
 * the machine's registry through the preference store, and Run adds the file name and hands the
 * path to the shell. A missing folder and a missing browser each have their own message.
 */
#include <string>

#include "appcmds.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(LumoInternetComm, VexMsgTarget, CLSID_LumoInternetComm, kLumoInternetProgId)

namespace {

constexpr DWORD kCommunityKeyAccess = 0x20019;
constexpr UINT IDS_NO_BROWSER = 61527;
constexpr UINT IDS_NO_COMMUNITY = 61528;
constexpr std::intptr_t kNoAssociation = 31;
constexpr DWORD kCommunityFolderChars = 260;

}  // namespace

LumoInternetComm::~LumoInternetComm() = default;

HRESULT LumoInternetComm::FindCommunityFolder(std::wstring& folder) {
  com::Ref<IVexApplicationInfo> info;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, info.put_void());
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexSettingsStore> store;
  if (FAILED(hr = EngGetPreferenceStore(store.put()))) return Report(hr);
  const std::wstring path = std::wstring(L"Tutorhub\\") + L"InternetCommunity\\" + L"Dir";
  HKEY key = nullptr;
  if (FAILED(store->OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), kCommunityKeyAccess, &key))) return E_FAIL;
  wchar_t text[kCommunityFolderChars] = {};
  // One character is held back, 518 of the 520 bytes, so the zeroed buffer stays terminated even
  // if the stored text is not.
  DWORD type = 0, bytes = sizeof(text) - sizeof(wchar_t);
  const LONG error = RegQueryValueEx(key, L"", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
  RegCloseKey(key);
  // Run looks at the folder's last character, so an empty text must not get through.
  if (error != ERROR_SUCCESS || type != REG_SZ || !text[0]) return E_FAIL;
  folder = text;
  return S_OK;
}

HRESULT LumoInternetComm::Run() {
  std::wstring folder;
  HRESULT hr = FindCommunityFolder(folder);
  if (FAILED(hr)) {
    AppCommandMessage(IDS_NO_COMMUNITY);
    return hr;
  }
  if (folder.back() != L'\\') folder += L'\\';
  const std::wstring page = folder + L"InternetCommunity.htm";
  HWND owner = nullptr;  // the desktop
  // The page opens even when the view's window can't be had; that failure is only reported.
  if (m_pView && FAILED(hr = m_pView->GetWindow(&owner))) Report(hr);
  const auto answer = reinterpret_cast<std::intptr_t>(ShellExecute(owner, L"open", page.c_str(), nullptr, nullptr, SW_SHOW));
  if (answer == kNoAssociation) {
    AppCommandMessage(IDS_NO_BROWSER);
    return hr;
  }
  if (answer == 0) return E_OUTOFMEMORY;
  // The shell's number is itself the result: 42 comes back as 42, a success code other than S_OK.
  return static_cast<HRESULT>(answer);
}
