// What the session's script steps share: one undo step around what a script action makes,
// and results shown as the messages write them.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "drawcore/document.h"

namespace shell {

inline std::string ScriptResultHex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// Runs make as one undo step named text; a failure (its message) takes back what it did.
inline bool AsOneScriptStep(drawcore::Document* document, const std::wstring& text,
                            const std::function<std::string()>& make, std::string* error) {
  document->Undo().BeginGroup(0, text);
  std::string failure = make();
  document->Undo().EndGroup(!failure.empty());
  if (failure.empty()) return true;
  *error = failure;
  return false;
}

}  // namespace shell
