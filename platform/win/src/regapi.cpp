// The registry calls over the session's registry.
#include <algorithm>
#include <cstring>
#include <string>

#include "state.h"
#include "text.h"
#include "win/registry_file.h"

using namespace win::detail;

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, DWORD samDesired, HKEY* result) {
  return Session().registry.Open(key, subKey, samDesired, result);
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, DWORD samDesired,
                    const SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition) {
  return Session().registry.Create(key, subKey, samDesired, result, disposition);
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
  return Session().registry.Query(key, valueName, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize) {
  return Session().registry.Set(key, valueName, type, data, dataSize);
}

LONG RegDeleteValue(HKEY key, LPCWSTR valueName) { return Session().registry.DeleteValue(key, valueName); }

LONG RegDeleteKey(HKEY key, LPCWSTR subKey) { return Session().registry.DeleteKey(key, subKey); }

LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
                  DWORD* classLength, FILETIME* lastWriteTime) {
  // The class is answered as empty and the write time as zero. The buffer is terminated before
  // classLength is zeroed, because the old length tells whether there is room for the NUL.
  if (keyClass && classLength && *classLength) keyClass[0] = L'\0';
  if (classLength) *classLength = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
  return Session().registry.EnumKey(key, index, name, nameLength);
}

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
  return Session().registry.EnumValue(key, index, name, nameLength, type, data, dataSize);
}

LONG RegCloseKey(HKEY key) { return Session().registry.Close(key); }

LONG RegFlushKey(HKEY key) { return Session().registry.Flush(key); }

// Sets the default value of subKey, making the key when it is missing, through a handle that lives
// only for this call. The size comes from data itself and not from dataSize: L"ab" is stored as 3
// characters, NUL included.
LONG RegSetValue(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD dataSize) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY target = nullptr;
  if (LONG error = RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &target, nullptr)) return error;
  const DWORD bytes = static_cast<DWORD>((std::wcslen(data) + 1) * sizeof(wchar_t));
  const LONG error = RegSetValueEx(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), bytes);
  // Closed whether or not the value was set, so that a failure leaves no handle open.
  RegCloseKey(target);
  return error;
}

LONG RegQueryValue(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* dataSize) {
  HKEY source = nullptr;
  if (LONG error = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &source)) return error;
  DWORD type = REG_NONE;
  // A negative size counts as 0; cast directly, it would turn into a huge capacity.
  DWORD size = dataSize ? static_cast<DWORD>(std::max<LONG>(*dataSize, 0)) : 0;
  LONG error = RegQueryValueEx(source, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), dataSize ? &size : nullptr);
  RegCloseKey(source);
  if (error == ERROR_FILE_NOT_FOUND) {  // no default value reads as an empty string
    // An empty string still takes one character, its NUL, so a smaller buffer gets ERROR_MORE_DATA
    // and a null data just learns the size.
    size = sizeof(wchar_t);
    error = data && dataSize && *dataSize < static_cast<LONG>(size) ? ERROR_MORE_DATA : ERROR_SUCCESS;
    if (data && error == ERROR_SUCCESS) data[0] = L'\0';
  } else if (error == ERROR_SUCCESS && type != REG_SZ) {
    error = ERROR_INVALID_DATA;
  }
  // Stored on failure too: after ERROR_MORE_DATA it tells the caller how many bytes to provide.
  if (dataSize) *dataSize = static_cast<LONG>(size);
  return error;
}
