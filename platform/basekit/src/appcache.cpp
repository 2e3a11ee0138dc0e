/*
 * Keeps one program id for the whole process behind a mutex; the getter returns a copy made under
 * the lock.
 */
#include "basekit/appcache.h"

#include <mutex>

namespace {

std::mutex cacheMutex;
std::wstring cachedProgId;

}  // namespace

HRESULT InitializeCache(LPCWSTR progId) {
  if (!progId || !*progId) return E_INVALIDARG;
  std::lock_guard lock(cacheMutex);
  cachedProgId = progId;
  return S_OK;
}

std::wstring CachedApplicationProgId() {
  std::lock_guard lock(cacheMutex);
  return cachedProgId;
}
