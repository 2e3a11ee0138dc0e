/*
 * Wraps a private fontconfig configuration that decides which fonts text can use. The constructor
 * loads it and lists the families; UseFolders changes the added fonts and lists them again. Match
 * and Languages first pass a name through Resolve, so an unknown family becomes the default one
 * before fontconfig sees it, then build a pattern and ask for the best face.
 */
#include "render/font_set.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <stdexcept>
#include <strings.h>

namespace render {

namespace {

struct LanguageId {
  const char* tag;  // fontconfig's language tag
  std::uint16_t id;
};

// Languages reports ids in this order, and a language without a row here is never reported.
constexpr LanguageId kLanguages[] = {
    {"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C}, {"es", 0x0C0A}, {"it", 0x0410}, {"pt", 0x0416},
    {"nl", 0x0413}, {"sv", 0x041D}, {"pl", 0x0415}, {"cs", 0x0405}, {"tr", 0x041F}, {"ru", 0x0419},
    {"uk", 0x0422}, {"el", 0x0408}, {"he", 0x040D}, {"ar", 0x0401}, {"ja", 0x0411}, {"ko", 0x0412},
    {"zh-cn", 0x0804},
};

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first, which also bounds strncasecmp, since a string_view need not end
  // in a null.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

struct FontSet::Config {
  FcConfig* fc = nullptr;
  // Runs even when the FontSet constructor throws, because config_ is complete by then, so a
  // failed load does not leak the handle.
  ~Config() {
    if (fc) FcConfigDestroy(fc);
  }
};

const FontSet& FontSet::Pinned() {
  static const FontSet set;
  return set;
}

FontSet::FontSet() : config_(std::make_unique<Config>()) {
  config_->fc = FcConfigCreate();
  if (!config_->fc || !FcConfigParseAndLoad(config_->fc, reinterpret_cast<const FcChar8*>(VEX_FONT_CONFIG), FcTrue) ||
      !FcConfigBuildFonts(config_->fc))
    throw std::runtime_error("render: the font configuration " VEX_FONT_CONFIG " can not be loaded");
  ListFamilies();
  // Resolve returns this name without looking it up, so it has to be in the set from the start.
  if (!Contains(kDefaultFamily)) throw std::runtime_error("render: the default font family is not installed");
}

void FontSet::ListFamilies() const {
  families_.clear();
  // A pattern with nothing in it matches every font; the object set limits what is returned for
  // each one to its family names.
  Pattern all(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(config_->fc, all.get(), objects);
  FcObjectSetDestroy(objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    // Takes a font's first family name. The string belongs to the font set, so it is copied before
    // the set is destroyed.
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
      families_.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (fonts) FcFontSetDestroy(fonts);
  // Sorting must come first, since unique drops just neighbouring repeats. Fonts named A and A, B
  // both give A, which is then listed once.
  std::sort(families_.begin(), families_.end());
  families_.erase(std::unique(families_.begin(), families_.end()), families_.end());
}

size_t FontSet::UseFolders(const std::vector<std::string>& folders) const {
  // Drops the folders given before but not the configuration's own fonts, so an empty list goes
  // back to the pinned faces.
  FcConfigAppFontClear(config_->fc);
  for (const std::string& folder : folders)
    if (!folder.empty()) FcConfigAppFontAddDir(config_->fc, reinterpret_cast<const FcChar8*>(folder.c_str()));
  // Needed after each change of folders, or Contains and Resolve would still answer from the old
  // list. References into Families() do not survive it.
  ListFamilies();
  return families_.size();
}

FontSet::~FontSet() = default;

bool FontSet::Contains(std::string_view family) const {
  return std::any_of(families_.begin(), families_.end(), [&](const std::string& f) { return SameName(f, family); });
}

std::string FontSet::Resolve(std::string_view family) const {
  for (const std::string& f : families_)
    if (SameName(f, family)) return f;
  return std::string(kDefaultFamily);
}

FaceFile FontSet::Match(const FontFace& face) const {
  std::string family = Resolve(face.family);
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Asks for normal width outright so that a condensed face of the same family is a worse match.
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
  // configuration's rules and then by the defaults.
  FcConfigSubstitute(config_->fc, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config_->fc, pattern.get(), &result));
  FaceFile file;
  file.family = family;
  FcChar8* path = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
    throw std::runtime_error("render: no face for " + family);
  // The path belongs to the matched pattern, which is freed on return, so it is copied here.
  file.path = reinterpret_cast<const char*>(path);
  // The result needs no check: without an index in the pattern the field keeps its 0, the first
  // face of the file.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
  return file;
}

std::vector<std::uint16_t> FontSet::Languages(std::string_view family) const {
  std::string name = Resolve(family);
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config_->fc, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config_->fc, pattern.get(), &result));
  FcLangSet* coverage = nullptr;
  std::vector<std::uint16_t> ids;
  // Where Match throws, a missing face or coverage here gives an empty list. The coverage belongs
  // to the matched pattern and must not be freed separately.
  if (!match || FcPatternGetLangSet(match.get(), FC_LANG, 0, &coverage) != FcResultMatch) return ids;
  for (const LanguageId& language : kLanguages)
    if (FcLangSetHasLang(coverage, reinterpret_cast<const FcChar8*>(language.tag)) == FcLangEqual)
      ids.push_back(language.id);
  return ids;
}

}  // namespace render
