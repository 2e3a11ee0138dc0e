/*
 * Tests the paper library's loader and the program folder it relies on, using real library files
 * copied into a temporary folder. The fixture points the simulated host's program path at that
 * folder and its module folder at a subfolder, so the two places a library could come from stay
 * apart. Handle and table are globals, so each fixture test ends by unloading.
 */
#include "symbspt/paperlib.h"
#include "symbspt/progfolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "win/api.h"
#include "win/host.h"

namespace {

class symbspt_Paperlite : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string;
    // folder_ takes it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "paperlite-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directory(folder_ / "modules");
    win::HostOptions options;
    options.modulesFolder = folder_ / "modules";
    options.programPath = folder_ / "drawshell";
    win::Host::Reset(options);
  }
  void TearDown() override {
    // Unloading comes before the host is reset and the folder removed, while the library's file is
    // still there.
    UnloadPaperliteLibrary();
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(folder_);
  }
  // Into the application folder (the program's).
  void Install(const char* library) { std::filesystem::copy_file(library, folder_ / "paperlite.dll"); }

  std::filesystem::path folder_;
};

TEST_F(symbspt_Paperlite, LoadsTheLibraryAndItsTableAndUnloadsBoth) {
  Install(SYMBSPT_PAPERLITE);
  ASSERT_NE(LoadPaperliteLibrary(), 0);
  EXPECT_NE(g_hPaperliteLibrary, nullptr);
  // The table pointer is the address of the exported symbol itself, not a value read from it.
  EXPECT_EQ(g_pPaperliteApi,
            reinterpret_cast<paperlite_apifuncsT*>(GetProcAddress(g_hPaperliteLibrary, "paperlite_apifuncsT")));
  EXPECT_NE(g_pPaperliteApi, nullptr);
  EXPECT_NE(UnloadPaperliteLibrary(), 0);
  EXPECT_EQ(g_hPaperliteLibrary, nullptr);
  EXPECT_EQ(g_pPaperliteApi, nullptr);
  EXPECT_EQ(GetModuleHandle(L"paperlite.dll"), nullptr);
}

TEST_F(symbspt_Paperlite, AMissingLibraryOrTableLoadsNothingUsable) {
  EXPECT_EQ(LoadPaperliteLibrary(), 0);
  EXPECT_EQ(g_hPaperliteLibrary, nullptr);
  EXPECT_EQ(UnloadPaperliteLibrary(), 1) << "nothing loaded";

  // The second case has a library that loads but exports no table: the result is 0, yet the handle
  // is set and still has to be freed.
  Install(SYMBSPT_TABLELESS);
  EXPECT_EQ(LoadPaperliteLibrary(), 0);
  EXPECT_EQ(g_pPaperliteApi, nullptr);
  EXPECT_NE(g_hPaperliteLibrary, nullptr) << "the library stays loaded";
  EXPECT_NE(GetModuleHandle(L"paperlite.dll"), nullptr);
  EXPECT_NE(UnloadPaperliteLibrary(), 0);
  EXPECT_EQ(g_hPaperliteLibrary, nullptr);
}

// A library of that name planted where bare names are looked up is never taken: the loader
// names the one in the application folder.
TEST_F(symbspt_Paperlite, LoadsOnlyFromTheApplicationFolder) {
  // The copy goes to the module folder first, while the application folder is empty, so a load by
  // bare name would show up as success.
  std::filesystem::copy_file(SYMBSPT_PAPERLITE, folder_ / "modules" / "paperlite.dll");
  EXPECT_EQ(LoadPaperliteLibrary(), 0);
  EXPECT_EQ(g_hPaperliteLibrary, nullptr);
  Install(SYMBSPT_PAPERLITE);
  ASSERT_NE(LoadPaperliteLibrary(), 0);
  wchar_t loaded[1024] = {};
  ASSERT_GT(GetModuleFileName(g_hPaperliteLibrary, loaded, 1024), 0u);
  // The temporary folder may be reached through a symbolic link, so the expected path is resolved
  // before comparing.
  EXPECT_EQ(std::filesystem::path(loaded), std::filesystem::weakly_canonical(folder_ / "paperlite.dll"));
}

// The program's path is read whole, however long: a folder far past the classic 260
// characters gives the folder itself.
TEST(symbspt_ProgramFolder, IsTheProgramFileFolderWhateverItsLength) {
  // The folder has 5 + 400 + 4 = 409 characters and the program's path 419: too long for the first
  // buffer of 260, but within the doubled 520.
  const std::wstring deep = L"/opt/" + std::wstring(400, L'a') + L"/bin";
  for (const std::wstring& folder : {std::wstring(L"/opt/app/bin"), deep}) {
    win::HostOptions options;
    options.programPath = folder + L"/drawshell";
    win::Host::Reset(options);
    EXPECT_EQ(GetProgramFileName(), folder + L"/drawshell");
    EXPECT_EQ(GetProgramFolder(), folder);
  }
  // This test has no fixture, so it restores the default host itself.
  win::Host::Reset(win::HostOptions{});
}

}  // namespace
