// Modules compile the helpers in: each loaded module carries its own copy, which works on
// the engine the module shares with its host.
#include <gtest/gtest.h>

#include "daxutil/UGRAPH2D.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using ProbeMove = HRESULT (*)(IUnknown*, double, double);
using ProbeAddress = void* (*)();

// The host is set up before the application and given the folder of the test modules. The document
// is a plain pointer into the application, so it must not be used once TearDown has reset the
// application.
class DaxutilModules : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({.registryFolder = {}, .modulesFolder = DAXUTIL_TEST_MODULES});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Draft1");
  }
  void TearDown() override {
    drawcore::Application::Reset();
    win::Host::Reset({});
  }
  drawcore::Document* document = nullptr;
};

TEST_F(DaxutilModules, EachModuleCarriesItsOwnCopyOfTheHelpers) {
  HMODULE first = LoadLibrary(L"daxutilprobe1.dcx");
  HMODULE second = LoadLibrary(L"daxutilprobe2.dcx");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto firstCopy = reinterpret_cast<ProbeAddress>(GetProcAddress(first, "DaxutilProbeHelperAddress"));
  auto secondCopy = reinterpret_cast<ProbeAddress>(GetProcAddress(second, "DaxutilProbeHelperAddress"));
  ASSERT_TRUE(firstCopy && secondCopy);
  // Three copies are compared by address: the first module's with the second's, and the first
  // module's with the one linked into this test program.
  EXPECT_NE(firstCopy(), secondCopy());
  EXPECT_NE(firstCopy(), reinterpret_cast<void*>(&MoveGraphic));

  // The line starts at y 0. The probe moves it from (0, 0) to (0, 4), so its start must end up at
  // y 4.
  G2dLine record{{0, 0}, {1, 0}, 0, 10};
  drawcore::Line* line = drawcore::Line::Create(record);
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  auto move = reinterpret_cast<ProbeMove>(GetProcAddress(second, "DaxutilProbeMove"));
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move(line->Identity(), 0, 4), S_OK);
  EXPECT_EQ(line->Start().y, 4.0) << "the module's copy moved the host's element";
  line->Release();
  // The modules go last, because the probe functions called above lie inside them.
  FreeLibrary(first);
  FreeLibrary(second);
}

}  // namespace
