/*
 * Creates four modify commands by class id through COM and reads the undo text of each, which
 * checks their registration and what their factories set up in one go.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "com/runtime.h"
#include "reshaperfixture.h"
#include "shell/moduletest.h"

namespace reshaper_testing {
namespace {

// Each key-point modify command made through its factory (by class id, from the registry)
// names its drag by its own undo text.
TEST(reshaper_Module, TheKeyPointCommandsMadeByClassIdNameTheirDragsUndoStep) {
  // The session registers the modules first, because CoCreateInstance below finds the classes
  // through the registry.
  shell::Session session(shell::SessionOptions{shell::testing::ModulesFolder(), {}});
  session.RegisterModules();
  const std::pair<const wchar_t*, const wchar_t*> commands[] = {
      {L"{13F7A4C1-0ED9-11CE-8AEA-08003601B44A}", L"Modify Group"},
      {L"{7EE11090-396D-11CF-AF5B-08003601B07A}", L"Drag"},
      {L"{390FA150-36F8-11CF-AF57-08003601B07A}", L"Drag"},
      {L"{666BB580-2FB7-11CF-B59C-080036798002}", L"Modify Group"},
  };
  for (const auto& [classId, text] : commands) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromString(classId, &clsid), S_OK);
    com::Ref<IVexModifyHandles> handles;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexModifyHandles, handles.put_void()), S_OK)
        << classId;
    // GetUndoText is called twice: with no buffer it answers the size needed, in bytes, hence the
    // division by sizeof(wchar_t); the second call fills the buffer.
    ULONG size = 0;
    ASSERT_EQ(handles->GetUndoText(nullptr, &size), S_OK) << classId;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t));
    ASSERT_EQ(handles->GetUndoText(buffer.data(), &size), S_OK) << classId;
    EXPECT_EQ(std::wstring(buffer.data()), text) << classId;
  }
}

}  // namespace
}  // namespace reshaper_testing
