// What code writes into the registry, kept to be written again without running the code: a
// module's self-registration, the same in every session while the module's file stays as it
// is, can then be made again without loading the module.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/no_copy.h"

namespace win {

// A key created, or a value set, below one of the predefined keys.
struct RegistryWrite {
  HKEY root{};          // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT
  std::wstring subKey;  // the key below root
  bool setsValue = false;  // else the key is only created
  std::wstring name;       // the value's name; empty for the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  bool operator==(const RegistryWrite&) const = default;
};

// Records the changes made to the current session's registry from its start to Finish. What
// the code read (a key opened, a value queried, keys or values listed) or deleted may have
// steered what it wrote, so such a recording cannot be repeated by its writes alone.
class RegistryRecording : private NoCopy {
 public:
  RegistryRecording();
  ~RegistryRecording();

  // The writes in the order they were made; none when they cannot be repeated by themselves.
  std::optional<std::vector<RegistryWrite>> Finish();

 private:
  bool finished_ = false;
};

// Makes the writes again in the current session's registry, in order; the status of the
// first that fails, else ERROR_SUCCESS.
LONG RepeatRegistryWrites(const std::vector<RegistryWrite>& writes);

}  // namespace win
