// The font manager the commands list fonts and their languages with: a counted object over
// the pinned font set (render/font_set.h).
//
//   IRndFontManager* fonts = RndGetFontManager();   // one reference for the caller
//   fonts->EnumFonts(AddName, combo);               // slot 12
//   RndReleaseFontManager(fonts);
// GetFontMgr2/ReleaseFontMgr2 give the same object for the callers that also ask about a
// font's languages.
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"

// Called once per font name (sorted); answer nonzero to go on, 0 to stop.
using RndFontNameProc = int (*)(const wchar_t* name, void* context);
// Called once per language id a font covers; answer nonzero to go on, 0 to stop.
using RndFontLanguageProc = int (*)(unsigned short language, void* context);

#define RND_RESERVED(n) \
  virtual HRESULT Reserved##n() { return E_NOTIMPL; }

class IRndFontManager : public IUnknown {
 public:
  // 4: 0 when the set has a family of that name (compared without case), 1 when not.
  virtual HRESULT FindFont(const wchar_t* name) = 0;
  RND_RESERVED(5) RND_RESERVED(6) RND_RESERVED(7) RND_RESERVED(8) RND_RESERVED(9) RND_RESERVED(10)
  RND_RESERVED(11)
  // 12: the names of the fonts, in order; S_FALSE when the callback stopped it.
  virtual HRESULT EnumFonts(RndFontNameProc callback, void* context) = 0;
  RND_RESERVED(13) RND_RESERVED(14) RND_RESERVED(15) RND_RESERVED(16) RND_RESERVED(17) RND_RESERVED(18)
  RND_RESERVED(19) RND_RESERVED(20) RND_RESERVED(21) RND_RESERVED(22) RND_RESERVED(23)
  // 24: the languages the named font covers; E_INVALIDARG for a name the set lacks.
  virtual HRESULT EnumLanguages(const wchar_t* name, RndFontLanguageProc callback, void* context) = 0;
};

IRndFontManager* RndGetFontManager();
// The fonts of the user's font folders join the set (in place of the folders given before);
// a folder's Windows separators are taken as the file system's.
HRESULT RndSetFontFolders(const std::vector<std::wstring>& folders);
void RndReleaseFontManager(IRndFontManager* manager);
IRndFontManager* GetFontMgr2();
void ReleaseFontMgr2(IRndFontManager* manager);
