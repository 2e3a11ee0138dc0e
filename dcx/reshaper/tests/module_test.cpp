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

// The modify line command answers for its handles and its undo steps.
const shell::testing::ModuleFacts kReshaper = {
    .file = L"reshaper.dcx",
    .classes = {{L"ModifyLine_Command", L"{756C10D0-FCD1-11CD-8AEA-08003601B44A}"},
                {L"ModifyRectangle_Command", L"{13F7A4C0-0ED9-11CE-8AEA-08003601B44A}"},
                {L"ModifyGroup_Command", L"{13F7A4C1-0ED9-11CE-8AEA-08003601B44A}"},
                {L"ModifyLineString_Command", L"{7EE11090-396D-11CF-AF5B-08003601B07A}"},
                {L"ModifyComplexString_Command", L"{390FA150-36F8-11CF-AF57-08003601B07A}"},
                {L"ModifySymbol_Command", L"{666BB580-2FB7-11CF-B59C-080036798002}"},
                {L"ModifyArc_Command", L"{721C1D40-FCD2-11CD-8AEA-08003601B44A}"},
                {L"ModifyCircle_Command", L"{CE7E5D70-0ED8-11CE-8AEA-08003601B44A}"},
                {L"ModifyEllipse_Command", L"{04FDB350-0ED9-11CE-8AEA-08003601B44A}"},
                {L"ModifyEllipArc_Command", L"{AF87F2F0-4B48-11CE-9E03-08003668F801}"},
                {L"ModifyPoint_Command", L"{0ADEDB00-0ED9-11CE-8AEA-08003601B44A}"},
                {L"ModifyCurve_Command", L"{FC2FC9C0-0ED8-11CE-8AEA-08003601B44A}"},
                {L"InsertNodeOnCurve_Command", L"{4F15F840-9619-11CE-A0A9-08003601D92A}"},
                {L"DeleteNodeOnCurve_Command", L"{E5DE4F30-9616-11CE-A0A9-08003601D92A}"},
                {L"DropComplexString_Command", L"{D6C5B080-3A36-11CF-AF5C-08003601B07A}"},
                {L"DropLineString_Command", L"{557739D0-3984-11CF-AF5B-08003601B07A}"}},
    .commands = {{.progId = L"ModifyLine_Command", .interfaces = {&IID_IVexModifyHandles, &IID_IVexMacroUndo}}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("reshaper_ModuleFrame", kReshaper);

// Each key-point modify command made through its factory (by class id, from the registry)
// names its drag by its own undo text.
TEST(reshaper_Module, TheKeyPointCommandsMadeByClassIdNameTheirDragsUndoStep) {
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
    ULONG size = 0;
    ASSERT_EQ(handles->GetUndoText(nullptr, &size), S_OK) << classId;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t));
    ASSERT_EQ(handles->GetUndoText(buffer.data(), &size), S_OK) << classId;
    EXPECT_EQ(std::wstring(buffer.data()), text) << classId;
  }
}

}  // namespace
}  // namespace reshaper_testing
