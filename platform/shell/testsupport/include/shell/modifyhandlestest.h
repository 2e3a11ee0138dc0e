// What a test reads of a modify command's handles.
#pragma once

#include <string>
#include <vector>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"

namespace shell::testing {

// The name of the undo step the handles' drag makes ("" when they answer none).
inline std::wstring HandlesUndoText(IVexModifyHandles* handles) {
  ULONG size = 0;
  if (!handles || handles->GetUndoText(nullptr, &size) != S_OK) return L"";
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  handles->GetUndoText(text.data(), &size);
  return text.data();
}

}  // namespace shell::testing
