#include "symbspt/paperlib.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "win/api.h"
#include "win/host.h"

namespace {

class symbspt_Paperlite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "paperlite-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    win::HostOptions options;
    options.modulesFolder = folder_;
    win::Host::Reset(options);
  }
  void TearDown() override {
    UnloadPaperliteLibrary();
    win::Host::Reset(win::HostOptions{});
    std::filesystem::remove_all(folder_);
  }
  void Install(const char* library) { std::filesystem::copy_file(library, folder_ / "paperlite.dll"); }

  std::filesystem::path folder_;
};

TEST_F(symbspt_Paperlite, LoadsTheLibraryAndItsTableAndUnloadsBoth) {
  Install(SYMBSPT_PAPERLITE);
  ASSERT_NE(LoadPaperliteLibrary(), 0);
  EXPECT_NE(g_hPaperliteLibrary, nullptr);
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

  Install(SYMBSPT_TABLELESS);
  EXPECT_EQ(LoadPaperliteLibrary(), 0);
  EXPECT_EQ(g_pPaperliteApi, nullptr);
  EXPECT_NE(g_hPaperliteLibrary, nullptr) << "the library stays loaded";
  EXPECT_NE(GetModuleHandle(L"paperlite.dll"), nullptr);
  EXPECT_NE(UnloadPaperliteLibrary(), 0);
  EXPECT_EQ(g_hPaperliteLibrary, nullptr);
}

}  // namespace
