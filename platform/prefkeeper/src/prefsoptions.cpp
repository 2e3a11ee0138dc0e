/*
 * Holds the application's options: general switches, file locations, view settings and the last
 * page of two dialogs. Integer options are described in a table and text options in a list of
 * names, and accessors build a preference object from the name on each call. OptionsInt and
 * OptionsText offer the same options by name. Loading the module also installs the callback that
 * tells the undo histories how many steps to keep. The sheet setup page has a set of its own.
 */
#include "prefkeeper/prefsoptions.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "drawcore/undo_recorder.h"
#include "namedentry.h"
#include "optionspref.h"
#include "prefaccess.h"
#include "render/font_manager.h"

namespace prefkeeper {
namespace {

constexpr wchar_t kOptionsSet[] = L"Options";
// The largest value a 32-bit int can hold, so an option within this limit can be passed through
// the int accessors.
constexpr DWORD kMostOptionValue = 0x7FFFFFFF;

struct OptionsIntEntry {
  const char* name;
  DWORD fallback, minimum, maximum;
};
// Each row gives the name, the default, and the lowest and highest value. The accessors below
// spell these names as literals, so a renamed row needs its accessors changed too.
constexpr OptionsIntEntry kOptionsInts[] = {
    {"UndoSteps", kDefaultUndoSteps, 0, 100},
    {"RecentFilesListed", 1, 0, 1},
    {"RecentFilesCount", 4, 1, 9},
    {"UpdateLinksAtOpen", 1, 0, 1},
    {"AutoDimensionKeyin", 0, 0, 1},
    {"DisplayUnits", 1, 0, 1},
    {"WindowsScrolling", 1, 0, 1},
    {"StatusBar", 1, 0, 1},
    {"PixelDustMaxWidth", 0, 0, kMostOptionValue},
    {"OptionsLastActivePage", 0, 0, kMostOptionValue},
};

// The names that OptionsText offers. The folder accessors use the same spelling but do not consult
// this list.
constexpr const char* kOptionsTexts[] = {"DocumentsFolder", "UserTemplatesFolder", "Font1Folder", "Font2Folder",
                                  "Font3Folder",     "MacrosFolder",        "MstnRefsFolder", "AcadXRefsFolder",
                                  "PixelDustSlope"};

std::wstring WideName(std::string_view name) { return std::wstring(name.begin(), name.end()); }

IntPref OptionsIntPref(std::string_view name) {
  const OptionsIntEntry* e = NamedEntry(kOptionsInts, name);
  // An unknown name gives a nameless preference limited to 0 instead of an error. Names from
  // outside therefore go through OptionsInt, which looks in the table first.
  if (!e) return IntPref(kOptionsSet, L"", 0, 0, 0);
  return IntPref(kOptionsSet, WideName(name), e->fallback, e->minimum, e->maximum);
}

TextPref OptionsTextPref(std::string_view name) {
  // Only the slope has a default text; it matches the 2000.0 in GetPixelDustSlope. The folders
  // default to empty.
  return TextPref(kOptionsSet, WideName(name), name == "PixelDustSlope" ? L"2000" : L"", false);
}

// The caller's buffer must hold kFolderChars wide characters, as no size is passed.
HRESULT GetOptionsFolder(std::string_view name, wchar_t* folder) {
  if (!folder) return E_POINTER;
  const std::wstring stored = OptionsTextPref(name).Read();
  // A longer folder is cut to kFolderChars - 1 characters and still returns S_OK. The last place
  // is kept for the terminator, which wmemcpy does not add.
  const size_t count = std::min<size_t>(stored.size(), KalPrefsFileLocations::kFolderChars - 1);
  std::wmemcpy(folder, stored.c_str(), count);
  folder[count] = L'\0';
  return S_OK;
}

// Null is an error here, while an empty string is passed on as the new folder.
HRESULT SetOptionsFolder(std::string_view name, const wchar_t* folder) {
  if (!folder) return E_POINTER;
  return OptionsTextPref(name).Write(folder);
}

// The undo histories keep as many steps as the undo-steps preference says.
struct UndoLimitInstaller {
  // Runs during static initialisation; the object exists for this effect alone. The callback reads
  // the preference each time it is called, so a new limit needs no second installation.
  UndoLimitInstaller() {
    drawcore::SetUndoStepLimit([] { return static_cast<int>(OptionsIntPref("UndoSteps").Read()); });
  }
} const undoLimitInstaller;

}  // namespace

// Both lookups pair the table of known names with the function that builds the preference, so the
// defaults and ranges are those the accessors use.
std::optional<IntPref> OptionsInt(std::string_view name) { return ListedPref(kOptionsInts, name, OptionsIntPref); }

std::optional<TextPref> OptionsText(std::string_view name) { return ListedPref(kOptionsTexts, name, OptionsTextPref); }

}  // namespace prefkeeper

using namespace prefkeeper;

HRESULT KalPrefsGeneral::GetUndoSteps(int* steps) const { return ReadInt(OptionsIntPref("UndoSteps"), steps); }
HRESULT KalPrefsGeneral::SetUndoSteps(int steps) { return WriteInt(OptionsIntPref("UndoSteps"), steps); }
HRESULT KalPrefsGeneral::GetRecentlyUsedFiles(int* listed, int* count) const {
  // Both pointers are checked before either is written, so the caller does not get half an answer.
  if (!listed || !count) return E_POINTER;
  ReadInt(OptionsIntPref("RecentFilesListed"), listed);
  return ReadInt(OptionsIntPref("RecentFilesCount"), count);
}
HRESULT KalPrefsGeneral::SetRecentlyUsedFiles(int listed, int count) {
  // The count is checked before the flag is written; otherwise a bad count would leave the flag
  // changed and the count not. The bounds repeat those of the RecentFilesCount row and must follow
  // it.
  if (count < 1 || count > 9) return E_INVALIDARG;
  HRESULT hr = WriteFlag(OptionsIntPref("RecentFilesListed"), listed);
  return FAILED(hr) ? hr : WriteInt(OptionsIntPref("RecentFilesCount"), count);
}
HRESULT KalPrefsGeneral::GetUpdateAutoLinksAtOpen(int* update) const { return ReadInt(OptionsIntPref("UpdateLinksAtOpen"), update); }
HRESULT KalPrefsGeneral::SetUpdateAutoLinksAtOpen(int update) { return WriteFlag(OptionsIntPref("UpdateLinksAtOpen"), update); }
HRESULT KalPrefsGeneral::GetAutoDimenKeyin(int* automatic) const { return ReadInt(OptionsIntPref("AutoDimensionKeyin"), automatic); }
HRESULT KalPrefsGeneral::SetAutoDimenKeyin(int automatic) { return WriteFlag(OptionsIntPref("AutoDimensionKeyin"), automatic); }
HRESULT KalPrefsGeneral::GetDisplayUOM(int* display) const { return ReadInt(OptionsIntPref("DisplayUnits"), display); }
HRESULT KalPrefsGeneral::SetDisplayUOM(int display) { return WriteFlag(OptionsIntPref("DisplayUnits"), display); }
HRESULT KalPrefsGeneral::GetWindowsScrolling(int* style) const { return ReadInt(OptionsIntPref("WindowsScrolling"), style); }
HRESULT KalPrefsGeneral::SetWindowsScrolling(int style) { return WriteFlag(OptionsIntPref("WindowsScrolling"), style); }

// All the folder getters share the buffer size and the cutting rule of GetOptionsFolder.
HRESULT KalPrefsFileLocations::GetDocuments(wchar_t* folder) const { return GetOptionsFolder("DocumentsFolder", folder); }
HRESULT KalPrefsFileLocations::SetDocuments(const wchar_t* folder) { return SetOptionsFolder("DocumentsFolder", folder); }
HRESULT KalPrefsFileLocations::GetUserTemplates(wchar_t* folder) const { return GetOptionsFolder("UserTemplatesFolder", folder); }
HRESULT KalPrefsFileLocations::SetUserTemplates(const wchar_t* folder) { return SetOptionsFolder("UserTemplatesFolder", folder); }
HRESULT KalPrefsFileLocations::GetFont1(wchar_t* folder) const { return GetOptionsFolder("Font1Folder", folder); }
HRESULT KalPrefsFileLocations::SetFont1(const wchar_t* folder) { return SetOptionsFolder("Font1Folder", folder); }
HRESULT KalPrefsFileLocations::GetFont2(wchar_t* folder) const { return GetOptionsFolder("Font2Folder", folder); }
HRESULT KalPrefsFileLocations::SetFont2(const wchar_t* folder) { return SetOptionsFolder("Font2Folder", folder); }
HRESULT KalPrefsFileLocations::GetFont3(wchar_t* folder) const { return GetOptionsFolder("Font3Folder", folder); }
HRESULT KalPrefsFileLocations::SetFont3(const wchar_t* folder) { return SetOptionsFolder("Font3Folder", folder); }
HRESULT KalPrefsFileLocations::GetMacros(wchar_t* folder) const { return GetOptionsFolder("MacrosFolder", folder); }
HRESULT KalPrefsFileLocations::SetMacros(const wchar_t* folder) { return SetOptionsFolder("MacrosFolder", folder); }
HRESULT KalPrefsFileLocations::GetMstnRefs(wchar_t* folder) const { return GetOptionsFolder("MstnRefsFolder", folder); }
HRESULT KalPrefsFileLocations::SetMstnRefs(const wchar_t* folder) { return SetOptionsFolder("MstnRefsFolder", folder); }
HRESULT KalPrefsFileLocations::GetAcadXRefs(wchar_t* folder) const { return GetOptionsFolder("AcadXRefsFolder", folder); }
HRESULT KalPrefsFileLocations::SetAcadXRefs(const wchar_t* folder) { return SetOptionsFolder("AcadXRefsFolder", folder); }

// Hands all three folders to the font manager in one call, unlike SetFont1 to SetFont3, which each
// write one preference. All three must be given.
HRESULT KalPrefsFileLocations::SaveFontPref(const wchar_t* font1, const wchar_t* font2, const wchar_t* font3) {
  if (!font1 || !font2 || !font3) return E_POINTER;
  return RndSetFontFolders({font1, font2, font3});
}

HRESULT KalPrefsView::GetWndStatusBar(int* shown) const { return ReadInt(OptionsIntPref("StatusBar"), shown); }
HRESULT KalPrefsView::SetWndStatusBar(int shown) { return WriteFlag(OptionsIntPref("StatusBar"), shown); }
HRESULT KalPrefsView::GetPixelDustSlope(double* slope) const {
  if (!slope) return E_POINTER;
  const std::wstring text = OptionsTextPref("PixelDustSlope").Read();
  wchar_t* end = nullptr;
  const double value = std::wcstod(text.c_str(), &end);
  *slope = !text.empty() && end && *end == L'\0' && std::isfinite(value) ? value : 2000.0;
  return S_OK;
}
HRESULT KalPrefsView::SetPixelDustSlope(double slope) {
  // Any finite slope is accepted, zero and negative ones included.
  if (!std::isfinite(slope)) return E_INVALIDARG;
  wchar_t text[40];
  // Seventeen digits bring the same double back through wcstod. The longest such text has 24
  // characters, so the buffer suffices.
  std::swprintf(text, 40, L"%.17g", slope);
  return OptionsTextPref("PixelDustSlope").Write(text);
}
// The width is unsigned, so it is read from the preference directly and not through ReadInt, which
// fills an int.
HRESULT KalPrefsView::GetPixelDustMaxWidth(unsigned* width) const {
  if (!width) return E_POINTER;
  *width = OptionsIntPref("PixelDustMaxWidth").Read();
  return S_OK;
}
HRESULT KalPrefsView::SetPixelDustMaxWidth(unsigned width) { return OptionsIntPref("PixelDustMaxWidth").Write(width); }

HRESULT KalPrefsOptions::GetLastActivePage(int* page) const { return ReadInt(OptionsIntPref("OptionsLastActivePage"), page); }
HRESULT KalPrefsOptions::SetLastActivePage(int page) {
  // A negative page is refused here, before any preference is built.
  return page < 0 ? E_INVALIDARG : WriteInt(OptionsIntPref("OptionsLastActivePage"), page);
}

namespace {

// Pages run from 0 to 2, with 0 as the default. This preference is not in the options table, so
// OptionsInt does not find it.
IntPref SheetSetupPagePref() { return IntPref(L"SheetSetup", L"LastActivePage", 0, 0, 2); }

}  // namespace

HRESULT KalPrefsSheetSetup::GetLastActivePage(int* page) const { return ReadInt(SheetSetupPagePref(), page); }
HRESULT KalPrefsSheetSetup::SetLastActivePage(int page) {
  return page < 0 ? E_INVALIDARG : WriteInt(SheetSetupPagePref(), page);
}
