// The module frame: its classes, and the loads that need the resource library and the
// symbol property sheet of stampdialogs beside it.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

namespace fs = std::filesystem;
using shell::testing::ModulesFolder;

// It needs the resource library and the symbol dialogs (see below); the conversion needs a
// selected symbol, so it is disabled without a view.
const shell::testing::ModuleFacts kStampverbs = {
    .file = L"stampverbs.dcx",
    .classes = {{L"SymbolBrowser", L"{BCFB7000-47A3-11D0-A1D6-080036F1DB02}"},
                {L"Symbol_Origin", L"{6C2AE370-46DD-11D0-97F0-080036CAF901}"},
                {L"ConvertSymbolToGraphic", L"{AAA28612-1FFC-11CF-B6AF-080036D72102}"},
                {L"EditSymbolProperties", L"{B4BD0230-ECFB-11CE-8A28-080036670B02}"},
                {L"OpenSymbol", L"{C8377350-3537-11CF-B5A3-080036798002}"},
                {L"EditSymbol", L"{8CF71570-5BBE-11CF-B5BC-080036798002}"},
                {L"SymbolRibbonBarCMD", L"{0C36D300-1854-11CF-8A4F-080036670B02}"}},
    .commands = {{.progId = L"OpenSymbol"},
                 {.progId = L"ConvertSymbolToGraphic", .availability = shell::testing::Availability::kWithAViewOnly}},
    .needsDraftingLibrary = false,
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("stampverbs_ModuleFrame", kStampverbs);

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
