// The load that needs the layers dialog of tiergroups beside it, and the commands' state.
#include <gtest/gtest.h>

#include "layerfixture.h"
#include "shell/moduletest.h"

namespace {

namespace fs = std::filesystem;
using shell::testing::ModulesFolder;

// Beside its resource library but without tiergroups, whose layers dialog it imports by
// number, the module does not load, and the session's error records say why; with
// tiergroups beside it, it loads.
TEST(layer_Module, DoesNotLoadWithoutTheModuleItImportsFrom) {
  const size_t classes = shell::testing::RegisteredClasses(L"layer.dcx").size();
  shell::testing::TempFolder folder("layer-alone");
  for (const char* file : {"layer.dcx", "2D.DRX"}) fs::copy_file(ModulesFolder() / file, folder.Path() / file);
  {
    shell::Session session(shell::SessionOptions{folder.Path(), {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::vector<std::wstring> errors;
    for (const auto& event : session.Events().OfType("error")) errors.push_back(event.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"module refused to load: layer.dcx (layer.dcx: the module it imports from, TIERGROUPS.DCX, "
                         L"does not load)");
  }
  fs::copy_file(ModulesFolder() / "tiergroups.dcx", folder.Path() / "tiergroups.dcx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  size_t layerClasses = 0;
  for (const auto& c : session.RegisterModules()) layerClasses += c.moduleFile == L"layer.dcx";
  EXPECT_EQ(layerClasses, classes) << "with tiergroups beside it, it loads";
  EXPECT_EQ(session.Events().OfType("error").size(), 0u);
}

// The commands' state: disabled without a view that shows a container, enabled with one,
// checked while the bar shows.
class layer_CommandState : public layer_testing::LayerTest {};

TEST_F(layer_CommandState, FollowsTheViewAndTheBar) {
  HMODULE module = LoadLibrary(L"layer.dcx");
  ASSERT_NE(module, nullptr);
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  IUnknown* view = session->DocumentView()->Identity();
  EXPECT_EQ(active(nullptr, nullptr, nullptr, CLSID_ChangeLayerCmd, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(active(nullptr, nullptr, Doc()->Identity(), CLSID_ChangeLayerCmd, nullptr, 0, 0, 0, 0), 0)
      << "a document is no view";
  EXPECT_EQ(active(nullptr, nullptr, view, CLSID_ChangeLayerCmd, nullptr, 0, 0, 0, 0), 1);
  RunCreator();
  EXPECT_EQ(active(nullptr, nullptr, view, CLSID_ChangeLayerCmd, nullptr, 0, 0, 0, 0), 3);
  EXPECT_EQ(Errors(), 0u);
  FreeLibrary(module);
}

}  // namespace
