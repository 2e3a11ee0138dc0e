/*
 * Checks how resource libraries are found and attached. The tests write small libraries into the
 * temporary modules folder, attach them by name and read string 1 to see which file was chosen.
 * They cover the language subfolder, the fallback to the folder itself, names in another case, and
 * refusals. A final test attaches the libraries produced by the build.
 */
#include <fstream>

#include "basekit/localeres.h"
#include "basekit/usertext.h"
#include "hostfixture.h"

namespace {

class BasekitLocaleRes : public BasekitHost {
 protected:
  void TearDown() override {
    // Tests here change the resource language, so it is put back before the base ends the session.
    SetResourceLanguage(VEX_DEFAULT_LANGUAGE);
    BasekitHost::TearDown();
  }
  // String 1 holds a different word in each library, so its text identifies the file that was
  // attached.
  static GUserText String1(HINSTANCE library) {
    GUserText text;
    EXPECT_EQ(text.LoadStringResource(library, 1), S_OK);
    return text;
  }
};

TEST_F(BasekitLocaleRes, LanguageSubfolderComesFirst) {
  WriteLibrary("2D.DRX", "string 1 \"folder\"\n");
  // The file names differ in case from each other and from the requested name, so the subfolder
  // search must ignore case as well.
  WriteLibrary("0409/2d.drx", "string 1 \"english\"\n");
  WriteLibrary("0407/2D.drx", "string 1 \"german\"\n");
  HINSTANCE library = AttachLocaleResDLL(nullptr, L"2D.DRX", 3, 0, 1);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(String1(library), L"english");

  // The change affects the next attach, which is why the library is attached again before reading.
  SetResourceLanguage(0x0407);
  library = AttachLocaleResDLL(nullptr, L"2d.DRX", 3, 0, 1);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(String1(library), L"german");

  SetResourceLanguage(0x040C);  // no French subfolder: the folder itself
  library = AttachLocaleResDLL(nullptr, L"2D.DRX", 3, 0, 1);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(String1(library), L"folder");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BasekitLocaleRes, NamesMatchWithoutCase) {
  WriteLibrary("appverbs.drx", "string 1 \"verbs\"\n");
  HINSTANCE library = AttachLocaleResDLL(nullptr, L"APPVERBS.DRX", 3, 0, 1);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(String1(library), L"verbs");
}

TEST_F(BasekitLocaleRes, MissingMalformedOrOutsideGivesNullAndAnError) {
  std::ofstream(modules_ / "broken.drx", std::ios::binary) << "VXRL not really a library";
  std::filesystem::create_directories(root_ / "elsewhere");
  // This library is valid and differs from a good one only in its place, so both the relative path
  // and the link to it must fail for that reason.
  WriteLibrary("../elsewhere/outside.drx", "string 1 \"outside\"\n");
  std::filesystem::create_symlink(root_ / "elsewhere" / "outside.drx", modules_ / "linked.drx");

  const wchar_t* names[] = {L"absent.drx", L"broken.drx", L"../elsewhere/outside.drx", L"linked.drx", L"", nullptr};
  for (const wchar_t* name : names) {
    // Starting from an empty list shows that each bad name, including the empty and the null one,
    // reports exactly one error.
    win::Host::Current().Events().Clear();
    EXPECT_EQ(AttachLocaleResDLL(nullptr, name, 3, 0, 1), nullptr) << (name ? resfile::WideToUtf8Lossy(name) : "null");
    ASSERT_EQ(Errors().size(), 1u) << (name ? resfile::WideToUtf8Lossy(name) : "null");
    EXPECT_TRUE(FAILED(Errors()[0].hr));
  }
}

// The libraries the build compiles into the modules folder attach and hold their texts.
TEST(BasekitBuiltLibraries, AttachFromTheBuiltModulesFolder) {
  // This test does not use the fixture, so it points a session at the built folder itself and
  // resets it at the end.
  win::HostOptions options;
  options.modulesFolder = BASEKIT_MODULES_DIR;
  win::Host::Reset(options);
  for (const wchar_t* name : {L"2D.DRX", L"formula.DRX", L"engine.DRX", L"appverbs.drx"}) {
    HINSTANCE library = AttachLocaleResDLL(nullptr, name, 3, 0, 1);
    ASSERT_NE(library, nullptr) << resfile::WideToUtf8Lossy(name);
    GUserText description;
    EXPECT_EQ(description.LoadStringResource(library, 1), S_OK);
    EXPECT_FALSE(description.IsEmpty());
  }
  win::Host::Reset(win::HostOptions{});
}

}  // namespace
