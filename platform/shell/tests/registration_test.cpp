#include <gtest/gtest.h>

#include "shell/session.h"
#include "testids.h"

namespace shell {
namespace {

// Registration reads each module's factories and the registry keeps them; an object is then
// created by class id with its module loaded on demand and unloaded when unused.
TEST(ShellRegistration, FindsTheTestModuleAndLoadsItOnDemand) {
  Session session({AFX_TEST_MODULES, {}});
  const auto& classes = session.RegisterModules();
  auto it = std::find_if(classes.begin(), classes.end(), [](const RegisteredClass& c) { return c.clsid == CLSID_AfxTestCmd; });
  ASSERT_NE(it, classes.end());
  EXPECT_EQ(it->progId, kAfxTestProgId);
  EXPECT_EQ(it->moduleFile, kAfxTestModule);
  EXPECT_EQ(com::LoadedServerCount(), 0u);  // registration unloads what it loaded

  CLSID fromRegistry{};
  ASSERT_EQ(CLSIDFromProgID(kAfxTestProgId, &fromRegistry), S_OK);
  EXPECT_EQ(fromRegistry, CLSID_AfxTestCmd);

  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(fromRegistry, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(com::LoadedServerCount(), 1u);
  EXPECT_EQ(object->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

// The test module's class is no command: the command manager refuses it and nothing runs.
TEST(ShellRegistration, AClassThatIsNoCommandIsRefused) {
  Session session({AFX_TEST_MODULES, {}});
  session.RegisterModules();
  std::string error;
  EXPECT_FALSE(session.Start("AfxTest_Command", "", &error));
  EXPECT_NE(error.find("0x80004002"), std::string::npos) << error;
  EXPECT_EQ(session.ActiveCommand(), nullptr);
}

TEST(ShellRegistration, AClassIdIsResolvedWithoutTheRegistry) {
  Session session({AFX_TEST_MODULES, {}});
  CLSID clsid{};
  std::string error;
  ASSERT_TRUE(session.ResolveClass("{3C0FFEE0-5A1D-4E2B-9C01-7E5700000001}", &clsid, &error)) << error;
  EXPECT_EQ(clsid, CLSID_AfxTestCmd);
  EXPECT_FALSE(session.ResolveClass("{not-a-guid}", &clsid, &error));
  EXPECT_NE(error.find("is not a class id"), std::string::npos);
}

}  // namespace
}  // namespace shell
