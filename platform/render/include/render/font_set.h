// The font set text is measured and drawn with: the DejaVu faces, pinned by a fontconfig
// configuration of the render library's own so that no machine's other fonts take part.
//
// Policy:
// - Fonts of the user's folders (UseFolders) join the pinned faces.
// - Families() lists the family names of the set, sorted, each once.
// - A family name is compared without regard to case; a name that matches no family of the
//   set is served by the default family (DejaVu Sans). Callers keep the name they were
//   given; only the face behind it is substituted.
// - Bold and italic choose the face of the family with that weight and slant (oblique where
//   the family has no italic); the set's normal-width faces are preferred to condensed ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

inline constexpr std::string_view kDefaultFamily = "DejaVu Sans";

// A face asked for by family name and style.
struct FontFace {
  std::string family;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontFace&) const = default;
};

// The file of a matched face and the face's index in it.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;  // the family of the set that serves the face
};

class FontSet {
 public:
  // The process-wide set (built on first use).
  static const FontSet& Pinned();

  const std::vector<std::string>& Families() const { return families_; }
  // The set's own spelling of family, or the default family when the set has none such.
  std::string Resolve(std::string_view family) const;
  bool Contains(std::string_view family) const;
  FaceFile Match(const FontFace& face) const;
  // The 16-bit language ids of the languages the family's regular face covers, among those
  // the engine names (English, German, French, Spanish, Italian, Russian, Greek, ...).
  std::vector<std::uint16_t> Languages(std::string_view family) const;
  // The fonts of these folders join the set, in place of those of folders given before (a
  // folder that does not exist adds nothing). The number of families the set then has.
  size_t UseFolders(const std::vector<std::string>& folders) const;

  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

 private:
  FontSet();
  struct Config;
  void ListFamilies() const;
  std::unique_ptr<Config> config_;
  mutable std::vector<std::string> families_;  // follows the folders in use
};

}  // namespace render
