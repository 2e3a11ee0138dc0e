/*
 * Puts a counted COM-style object in front of the process-wide FontSet. Names are turned from wide
 * characters to UTF-8 on the way in and back on the way out. The object keeps no font data itself,
 * so managers made at different times see the same families, including those RndSetFontFolders
 * adds.
 */
#include "render/font_manager.h"

#include <algorithm>

#include "com/counted.h"
#include "render/font_set.h"
#include "resfile/utf8.h"

namespace {

class FontManager final : public com::Counted<IRndFontManager> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  HRESULT FindFont(const wchar_t* name) override {
    if (!name) return E_POINTER;
    // Both answers are success codes, so a caller has to compare with 0; SUCCEEDED is true for a
    // missing font as well.
    return render::FontSet::Pinned().Contains(resfile::WideToUtf8Lossy(name)) ? 0 : 1;
  }

  HRESULT EnumFonts(RndFontNameProc callback, void* context) override {
    if (!callback) return E_POINTER;
    // Walks the set's own list, so the callback must not call RndSetFontFolders, which rebuilds
    // it. The name passed is a temporary that ends with the call, so a callback that keeps it has
    // to copy it.
    for (const std::string& family : render::FontSet::Pinned().Families())
      if (!callback(resfile::Utf8ToWideLossy(family).c_str(), context)) return S_FALSE;
    return S_OK;
  }

  HRESULT EnumLanguages(const wchar_t* name, RndFontLanguageProc callback, void* context) override {
    if (!name || !callback) return E_POINTER;
    std::string family = resfile::WideToUtf8Lossy(name);
    // Has to come first, because Languages falls back to the default family and would list that
    // one's languages for an unknown name.
    if (!render::FontSet::Pinned().Contains(family)) return E_INVALIDARG;
    for (unsigned short language : render::FontSet::Pinned().Languages(family))
      if (!callback(language, context)) return S_FALSE;
    return S_OK;
  }

 private:
};

}  // namespace

IRndFontManager* RndGetFontManager() { return new FontManager; }

void RndReleaseFontManager(IRndFontManager* manager) {
  if (manager) manager->Release();
}

IRndFontManager* GetFontMgr2() { return RndGetFontManager(); }

void ReleaseFontMgr2(IRndFontManager* manager) { RndReleaseFontManager(manager); }

HRESULT RndSetFontFolders(const std::vector<std::wstring>& folders) {
  std::vector<std::string> paths;
  for (std::wstring folder : folders) {
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    paths.push_back(resfile::WideToUtf8Lossy(folder));
  }
  render::FontSet::Pinned().UseFolders(paths);
  return S_OK;
}
