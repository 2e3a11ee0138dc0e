// The stand-in paper library: its file dialog is answered by the session's scripted user
// (`answer filedialog PATH|cancel`; with no answer the user cancels) and recorded as
// Event{"fileDialog", text = the chosen path (empty when cancelled), caption = the title,
// source = the initial folder, answer = IDOK or IDCANCEL}.
#include <cwchar>
#include <string>

#include "paperlite/paperlite.h"
#include "resfile/utf8.h"
#include "win/host.h"
#include "win/windows.h"

namespace {

void Record(const wchar_t* title, const wchar_t* folder, const std::wstring& chosen, int answer) {
  win::Event event;
  event.type = "fileDialog";
  event.text = chosen;
  event.caption = title ? title : L"";
  event.source = resfile::WideToUtf8Lossy(folder ? folder : L"");
  event.answer = answer;
  win::Host::Current().Events().Append(std::move(event));
}

int FileDialog(const wchar_t* title, int, const wchar_t* folder, const wchar_t*, wchar_t* path, int) {
  if (path) path[0] = L'\0';
  auto answer = win::Host::Current().User().Take(win::UserAnswer::Kind::FileDialog);
  const std::wstring chosen = answer && answer->button == IDOK ? answer->path : std::wstring();
  if (chosen.empty() || !path) {
    Record(title, folder, L"", IDCANCEL);
    return kPaperliteCancelled;
  }
  if (chosen.size() >= static_cast<size_t>(kPaperlitePathLength)) {
    Record(title, folder, L"", IDCANCEL);
    return kPaperliteTooLong;
  }
  std::wmemcpy(path, chosen.c_str(), chosen.size() + 1);
  Record(title, folder, chosen, IDOK);
  return 0;
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) paperlite_apifuncsT paperlite_apifuncsT{nullptr, nullptr, &FileDialog};
}
