/*
 * Stores preference values in the current user's part of the registry, under a key named after the
 * application. Every read or write opens the set's key through SetPath, does its one task and
 * closes the key through KeyHolder. Reads give nullopt when the key or value is missing or has the
 * wrong type, leaving defaults to the caller. Writes create the key when needed and return the
 * registry status as an HRESULT.
 */
#include "prefstore.h"

#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "win/windows.h"

namespace prefkeeper {
namespace {

// The application class's program id, as the engine registers it.
std::wstring RegisteredProgramId() {
  LPOLESTR programId = nullptr;
  // Without a registered class the built-in program id is used, so there is still a key to store
  // under.
  if (FAILED(ProgIDFromCLSID(CLSID_VexApplication, &programId)) || !programId) return kVexApplicationProgramId;
  std::wstring name(programId);
  // The id was allocated by COM and belongs to this function, so it is freed once its text has
  // been copied.
  CoTaskMemFree(programId);
  return name;
}

// The program id is looked up once, on first use, and kept. The reference lets SetApplicationKey
// replace it for all later paths.
std::wstring& Application() {
  static std::wstring application = RegisteredProgramId();
  return application;
}

// Closes a registry key at the end of a scope.
class KeyHolder {
 public:
  KeyHolder() = default;
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;
  ~KeyHolder() {
    if (key_) RegCloseKey(key_);
  }
  // Meant for one open per holder; a second open would overwrite the first handle, which would
  // then never be closed.
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Does not create a missing key, so reading leaves the registry as it was.
LONG OpenForReading(std::wstring_view set, KeyHolder& key) {
  return RegOpenKeyEx(HKEY_CURRENT_USER, PrefStore::SetPath(set).c_str(), 0, KEY_READ, key.Out());
}

// Opens the key, or creates it along with any missing parents, so the first write to a set needs
// no preparation.
LONG OpenForWriting(std::wstring_view set, KeyHolder& key) {
  return RegCreateKeyEx(HKEY_CURRENT_USER, PrefStore::SetPath(set).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
}

}  // namespace

void SetApplicationKey(std::wstring_view application) { Application() = application; }
std::wstring ApplicationKey() { return Application(); }

std::wstring PrefStore::SetPath(std::wstring_view set) {
  return L"Software\\Norvel\\Applications\\" + Application() + L"\\PrefSets\\" + std::wstring(set);
}

std::optional<DWORD> PrefStore::ReadDword(std::wstring_view set, std::wstring_view name) {
  KeyHolder key;
  if (OpenForReading(set, key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof(value);
  // A string_view need not end in a null character, which the registry call relies on.
  const std::wstring valueName(name);
  LONG status = RegQueryValueEx(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  // The type is checked as well as the size, because four bytes of binary data would also fit.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return std::nullopt;
  return value;
}

HRESULT PrefStore::WriteDword(std::wstring_view set, std::wstring_view name, DWORD value) {
  KeyHolder key;
  LONG status = OpenForWriting(set, key);
  if (status == ERROR_SUCCESS) {
    const std::wstring valueName(name);
    status = RegSetValueEx(key.Get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof(value));
  }
  return HRESULT_FROM_WIN32(status);
}

std::optional<std::wstring> PrefStore::ReadString(std::wstring_view set, std::wstring_view name) {
  KeyHolder key;
  if (OpenForReading(set, key) != ERROR_SUCCESS) return std::nullopt;
  const std::wstring valueName(name);
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueEx(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  // One character more than the data needs, since registry strings may be stored without a
  // terminator. With 2-byte characters, "abc" and its terminator take 8 bytes, giving a buffer of
  // 5 characters that is cut back to 3 below.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueEx(key.Get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

HRESULT PrefStore::WriteString(std::wstring_view set, std::wstring_view name, std::wstring_view value) {
  KeyHolder key;
  LONG status = OpenForWriting(set, key);
  if (status == ERROR_SUCCESS) {
    const std::wstring valueName(name);
    const std::wstring text(value);
    // The size is in bytes and counts the terminator, as REG_SZ data should.
    status = RegSetValueEx(key.Get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  return HRESULT_FROM_WIN32(status);
}

// Any failure to open the key counts as the set not existing.
bool PrefStore::SetExists(std::wstring_view set) {
  KeyHolder key;
  return OpenForReading(set, key) == ERROR_SUCCESS;
}

}  // namespace prefkeeper
