/*
 * Checks the pinned font set: which families it lists, how names resolve, which file a style picks
 * and which languages a family covers. The tests only read the one shared set, so their order does
 * not matter.
 */
#include "render/font_set.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using render::FontFace;
using render::FontSet;

TEST(render_FontSet, ListsTheDejaVuFamiliesOnlySortedAndEachOnce) {
  const auto& families = FontSet::Pinned().Families();
  for (const char* expected : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"})
    EXPECT_NE(std::find(families.begin(), families.end(), expected), families.end()) << expected;
  // rfind with start position 0 can only match at the front, so a result of 0 means the name
  // begins with DejaVu.
  for (const std::string& family : families) EXPECT_EQ(family.rfind("DejaVu", 0), 0u) << family;
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // Comparing neighbours finds every duplicate only because the list was just checked to be
  // sorted.
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST(render_FontSet, NamesAreMatchedWithoutCaseAndUnknownOnesGetTheDefaultFamily) {
  const FontSet& set = FontSet::Pinned();
  EXPECT_EQ(set.Resolve("dejavu serif"), "DejaVu Serif");
  EXPECT_EQ(set.Resolve("Arial"), "DejaVu Sans");
  EXPECT_EQ(set.Resolve(""), "DejaVu Sans");
  EXPECT_FALSE(set.Contains("Arial"));
  EXPECT_TRUE(set.Contains("DEJAVU SANS MONO"));
}

// Only file names are compared, so the fonts' directory is free to differ. The last case asks for
// a family outside the set and must end at the regular face of the default one.
TEST(render_FontSet, StylesPickTheirOwnNormalWidthFaceFile) {
  struct Case {
    FontFace face;
    const char* file;
  } cases[] = {
      {{"DejaVu Sans", false, false}, "DejaVuSans.ttf"},
      {{"DejaVu Sans", true, false}, "DejaVuSans-Bold.ttf"},
      {{"DejaVu Sans", false, true}, "DejaVuSans-Oblique.ttf"},
      {{"DejaVu Sans", true, true}, "DejaVuSans-BoldOblique.ttf"},
      {{"DejaVu Serif", false, true}, "DejaVuSerif-Italic.ttf"},
      {{"DejaVu Sans Mono", true, false}, "DejaVuSansMono-Bold.ttf"},
      {{"Times New Roman", false, false}, "DejaVuSans.ttf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::path(FontSet::Pinned().Match(c.face).path).filename(), c.file) << c.face.family;
}

TEST(render_FontSet, LanguagesComeFromTheFacesCoverage) {
  auto languages = FontSet::Pinned().Languages("DejaVu Sans");
  // Ids are Windows language identifiers, for example 0x0409 for US English.
  auto has = [&](std::uint16_t id) { return std::find(languages.begin(), languages.end(), id) != languages.end(); };
  EXPECT_TRUE(has(0x0409));   // English
  EXPECT_TRUE(has(0x0419));   // Russian: DejaVu Sans covers Cyrillic
  EXPECT_TRUE(has(0x0408));   // Greek
  EXPECT_FALSE(has(0x0411));  // Japanese: no kana in DejaVu
}

}  // namespace
