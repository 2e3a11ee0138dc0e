// The calling thread's last error, set by failing calls of the layer.
#pragma once

#include "win/api.h"

namespace win::detail {
// Sets the last error and answers the value given, for one-line failure returns.
template <typename T>
T Fail(LONG error, T result) {
  ::SetLastError(static_cast<DWORD>(error));
  return result;
}
}  // namespace win::detail

