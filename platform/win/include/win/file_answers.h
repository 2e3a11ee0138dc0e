// The scripted user's answer to a file or folder dialog, as tests and scripts queue it.
#pragma once

#include <string>

#include "win/host.h"

namespace win {

// The path chosen with OK; an empty path: the dialog cancelled.
inline UserAnswer FileDialogAnswer(const std::wstring& path) {
  UserAnswer answer;
  answer.kind = UserAnswer::Kind::FileDialog;
  answer.button = path.empty() ? IDCANCEL : IDOK;
  answer.path = path;
  return answer;
}

}  // namespace win
