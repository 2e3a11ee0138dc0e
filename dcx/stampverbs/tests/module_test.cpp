// The loads that need the resource library and the symbol property sheet of stampdialogs
// beside it.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

namespace fs = std::filesystem;
using shell::testing::ModulesFolder;

// Without the resource library, or without stampdialogs (whose ordinal 3 it imports), the
// module does not load and the session's error records say why.
TEST(stampverbs_Module, DoesNotLoadWithoutItsResourcesOrTheSymbolDialogs) {
  struct Case {
    std::vector<const char*> files;
    const wchar_t* error;
  };
  const Case cases[] = {
      {{"stampverbs.dcx", "stampdialogs.dcx"}, L"module refused to load: stampverbs.dcx"},
      {{"stampverbs.dcx", "2D.DRX"},
       L"module refused to load: stampverbs.dcx (stampverbs.dcx: the module it imports from, stampdialogs.dcx, does "
       L"not load)"}};
  for (const Case& c : cases) {
    shell::testing::TempFolder folder("stampverbs-alone");
    for (const char* file : c.files) fs::copy_file(ModulesFolder() / file, folder.Path() / file);
    shell::Session session(shell::SessionOptions{folder.Path(), {}});
    size_t classes = 0;
    for (const auto& registered : session.RegisterModules()) classes += registered.moduleFile == L"stampverbs.dcx";
    EXPECT_EQ(classes, 0u);
    std::vector<std::wstring> errors;
    for (const auto& event : session.Events().OfType("error")) errors.push_back(event.text);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind(c.error, 0), 0u) << resfile::WideToUtf8Lossy(errors.back());
  }
}

}  // namespace
