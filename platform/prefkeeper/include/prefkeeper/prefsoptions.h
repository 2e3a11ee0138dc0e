// Preferences of the application's options sheet: the general settings, the folders, the
// view settings and the page the sheet showed last. Stateless: every call reads or writes
// the registry (set "Options", names in prefkeeper/preferences.h). Every getter: E_POINTER
// for a null out pointer; setters E_INVALIDARG (nothing written) for a value out of range.
#pragma once

#include "win/types.h"

// How many undo steps the history keeps when the preference was never set.
inline constexpr int kDefaultUndoSteps = 100;

class KalPrefsGeneral {
 public:
  HRESULT GetUndoSteps(int* steps) const;  // 0..100, default 100
  HRESULT SetUndoSteps(int steps);
  // Whether recently used files are listed (default 1) and how many, 1..9 (default 4).
  HRESULT GetRecentlyUsedFiles(int* listed, int* count) const;
  HRESULT SetRecentlyUsedFiles(int listed, int count);
  HRESULT GetUpdateAutoLinksAtOpen(int* update) const;  // default 1
  HRESULT SetUpdateAutoLinksAtOpen(int update);
  HRESULT GetAutoDimenKeyin(int* automatic) const;      // default 0
  HRESULT SetAutoDimenKeyin(int automatic);
  HRESULT GetDisplayUOM(int* display) const;            // default 1
  HRESULT SetDisplayUOM(int display);
  HRESULT GetWindowsScrolling(int* style) const;        // default 1
  HRESULT SetWindowsScrolling(int style);
};

// The application's folders. Getters fill a caller buffer of kFolderChars characters (the
// text cut to fit); an unset folder is empty.
class KalPrefsFileLocations {
 public:
  static constexpr int kFolderChars = 2048;
  HRESULT GetDocuments(wchar_t* folder) const;
  HRESULT SetDocuments(const wchar_t* folder);
  HRESULT GetUserTemplates(wchar_t* folder) const;
  HRESULT SetUserTemplates(const wchar_t* folder);
  HRESULT GetFont1(wchar_t* folder) const;
  HRESULT SetFont1(const wchar_t* folder);
  HRESULT GetFont2(wchar_t* folder) const;
  HRESULT SetFont2(const wchar_t* folder);
  HRESULT GetFont3(wchar_t* folder) const;
  HRESULT SetFont3(const wchar_t* folder);
  HRESULT GetMacros(wchar_t* folder) const;
  HRESULT SetMacros(const wchar_t* folder);
  HRESULT GetMstnRefs(wchar_t* folder) const;
  HRESULT SetMstnRefs(const wchar_t* folder);
  HRESULT GetAcadXRefs(wchar_t* folder) const;
  HRESULT SetAcadXRefs(const wchar_t* folder);
  // Hands the three font folders to the font manager, which then finds fonts there too
  // (a folder that does not exist, or an empty one, adds nothing).
  HRESULT SaveFontPref(const wchar_t* font1, const wchar_t* font2, const wchar_t* font3);
};

class KalPrefsView {
 public:
  HRESULT GetWndStatusBar(int* shown) const;  // default 1
  HRESULT SetWndStatusBar(int shown);
  // What new views start with: the pixel-dust slope (default 2000) and maximum width in
  // pixels (default 0).
  HRESULT GetPixelDustSlope(double* slope) const;
  HRESULT SetPixelDustSlope(double slope);  // E_INVALIDARG unless finite
  HRESULT GetPixelDustMaxWidth(unsigned* width) const;
  HRESULT SetPixelDustMaxWidth(unsigned width);
};

class KalPrefsOptions {
 public:
  HRESULT GetLastActivePage(int* page) const;  // default 0
  HRESULT SetLastActivePage(int page);         // E_INVALIDARG when negative
};

// The page the sheet setup sheet showed last (set "SheetSetup", value "LastActivePage"):
// 0 size and scale, 1 border, 2 information.
class KalPrefsSheetSetup {
 public:
  HRESULT GetLastActivePage(int* page) const;  // default 0
  HRESULT SetLastActivePage(int page);         // E_INVALIDARG outside 0..2
};
