// The engine's preference store: the application's settings in the session's registry.
#include <string>

#include "com/counted.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "win/api.h"

namespace {

// A null or empty path gives the application's own key; otherwise the path is appended after one
// backslash.
std::wstring SettingsPath(LPCOLESTR path) {
  std::wstring whole = std::wstring(L"Software\\Norvel\\Applications\\") + kVexApplicationProgramId;
  if (path && *path) whole += std::wstring(L"\\") + path;
  return whole;
}

// The text value of the key below root's settings, when it holds one.
LONG ReadText(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text) {
  HKEY opened = nullptr;
  LONG error = RegOpenKeyEx(root, SettingsPath(key.c_str()).c_str(), 0, KEY_READ, &opened);
  if (error != ERROR_SUCCESS) return error;
  DWORD type = 0, bytes = 0;
  // With no buffer this call yields just the type and the size in bytes, which the second call
  // needs.
  error = RegQueryValueEx(opened, name.c_str(), nullptr, &type, nullptr, &bytes);
  // A value of another type counts as missing, so GetStringPreference goes on to its next root.
  if (error == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) error = ERROR_FILE_NOT_FOUND;
  if (error == ERROR_SUCCESS) {
    // The extra character ends the text even if it was stored without a terminator. With two-byte
    // characters, "ab" stored with its terminator takes 6 bytes, giving room for 4 characters, and
    // the resize below cuts that back to 2.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    error = RegQueryValueEx(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
    value.resize(std::wcslen(value.c_str()));
    text = value;
  }
  RegCloseKey(opened);
  return error;
}

class SettingsStore final : public com::Counted<IVexSettingsStore> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown || iid == IID_IVexSettingsStore ? static_cast<IVexSettingsStore*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  HRESULT GetStringPreference(LPCOLESTR section, LPCOLESTR keyPath, LPOLESTR buffer, LONG size) override {
    if (!keyPath || !buffer) return E_POINTER;
    if (size <= 0) return E_INVALIDARG;
    buffer[0] = L'\0';
    // The last backslash parts the key from the value name: section "A" with keyPath "B\C" gives
    // key "A\B" and name "C". Without any backslash the value is read from the application's own
    // key.
    std::wstring path = section && *section ? std::wstring(section) + L"\\" + keyPath : std::wstring(keyPath);
    const size_t split = path.rfind(L'\\');
    const std::wstring key = split == std::wstring::npos ? L"" : path.substr(0, split);
    const std::wstring name = split == std::wstring::npos ? path : path.substr(split + 1);
    std::wstring text;
    // The user's setting wins; the machine's is read after any failure of the first, not just a
    // missing value.
    if (ReadText(HKEY_CURRENT_USER, key, name, text) != ERROR_SUCCESS &&
        ReadText(HKEY_LOCAL_MACHINE, key, name, text) != ERROR_SUCCESS)
      return E_FAIL;
    // size counts characters including the terminator, so a text of 4 needs a size of 5. On
    // failure the buffer holds the empty string set above, never a cut text.
    if (text.size() >= static_cast<size_t>(size)) return E_OUTOFMEMORY;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
  }

  // On success the caller owns the key and has to close it with RegCloseKey.
  HRESULT OpenKey(HKEY root, LPCOLESTR path, DWORD access, HKEY* key) override {
    if (!key) return E_POINTER;
    *key = nullptr;
    if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) return E_INVALIDARG;
    const LONG error = RegOpenKeyEx(root, SettingsPath(path).c_str(), 0, access, key);
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error);
  }

 private:
};

}  // namespace

HRESULT EngGetPreferenceStore(IVexSettingsStore** store) {
  // The injected failure comes before the argument check, so it is returned even when store is
  // null.
  if (HRESULT injected = drawcore::InjectedEngineFailure("EngGetPreferenceStore"); FAILED(injected)) return injected;
  if (!store) return E_POINTER;
  *store = new SettingsStore;
  return S_OK;
}
