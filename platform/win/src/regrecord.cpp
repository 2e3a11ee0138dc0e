/*
 * Brackets a stretch of registry activity in the current session and plays the collected writes
 * back through the public registry calls. Construction starts the recording, and the first Finish
 * ends it and hands over the result.
 */
#include "state.h"
#include "win/registry_record.h"

using namespace win::detail;

namespace win {

RegistryRecording::RegistryRecording() { Session().registry.StartRecording(); }

// Stops a recording nobody finished; after an explicit Finish this does nothing.
RegistryRecording::~RegistryRecording() { Finish(); }

std::optional<std::vector<RegistryWrite>> RegistryRecording::Finish() {
  if (finished_) return std::nullopt;
  finished_ = true;
  return Session().registry.StopRecording();
}

LONG RepeatRegistryWrites(const std::vector<RegistryWrite>& writes) {
  for (const RegistryWrite& write : writes) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyEx(write.root, write.subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                 &key, nullptr);
    // An entry without setsValue stands for a key creation alone.
    if (status == ERROR_SUCCESS && write.setsValue)
      status = RegSetValueEx(key, write.name.c_str(), 0, write.type, write.data.data(), static_cast<DWORD>(write.data.size()));
    // Closed before the status is checked, so a failed set does not leak the handle. Writes made
    // before a failure stay in place.
    if (key) RegCloseKey(key);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

}  // namespace win
