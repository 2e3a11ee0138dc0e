/*
 * Loads a resource library from the modules folder for the current resource language.
 * AttachLocaleResDLL looks in the language's own subfolder first and then in the folder itself.
 * Failures are recorded through HRerr and answered with null. The language is one process-wide
 * value read at each call, so changing it affects later loads only.
 */
#include "basekit/localeres.h"

#include <cstdio>
#include <string>

#include "basekit/errors.h"
#include "modulefolder.h"
#include "resfile/utf8.h"
#include "win/windows.h"

namespace {

LANGID& Language() {
  static LANGID language = VEX_DEFAULT_LANGUAGE;
  return language;
}

std::wstring LanguageFolder(LANGID language) {
  wchar_t name[8];
  // Four hex digits, zero-padded: 0x0409 names the subfolder "0409".
  std::swprintf(name, 8, L"%04X", static_cast<unsigned>(language));
  return name;
}

HINSTANCE Refuse(HRESULT hr, const std::wstring& text) {
  HRerr(hr, text.c_str(), __FILE__, __LINE__);
  return nullptr;
}

}  // namespace

LANGID GetResourceLanguage() { return Language(); }

void SetResourceLanguage(LANGID language) { Language() = language; }

HINSTANCE AttachLocaleResDLL(HINSTANCE, LPCWSTR libraryName, int, int, int) {
  std::wstring name = libraryName ? libraryName : L"";
  basekit::ModuleFolder folder(win::Host::Current().Options().modulesFolder);
  std::filesystem::path file;
  auto result = folder.Find(LanguageFolder(Language()) + L"/" + name, file);
  // Only Missing leads to the second search; a path that ends up outside is refused at once.
  if (result == basekit::ModuleFolder::Result::Missing) result = folder.Find(name, file);
  if (result == basekit::ModuleFolder::Result::Outside)
    return Refuse(E_ACCESSDENIED, L"resource library outside the modules folder refused: " + name);
  if (result == basekit::ModuleFolder::Result::Missing)
    return Refuse(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"resource library not found: " + name);
  HINSTANCE library = LoadLibrary(resfile::Utf8ToWideLossy(file.string()).c_str());
  if (!library) return Refuse(HRESULT_FROM_WIN32(ERROR_BAD_FORMAT), L"resource library cannot be loaded: " + name);
  return library;
}
