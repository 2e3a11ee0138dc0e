// A command that notes what the engine and the table tell it, started under any class id, and
// the table fixture that starts it: the table acts differently under the select tool, the
// commands like it and the dimension tool.
#pragma once

#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/quiet_command.h"
#include "tablefixture.h"

namespace formulagrid_test {

// The select tool's class id: a command started under it counts as select-like.
inline constexpr CLSID kSelectTool = {0x958848A0, 0x10A2, 0x11D0, {0xA1, 0xEE, 0x08, 0x00, 0x36, 0x43, 0xD6, 0x02}};
// The dimension tool: select-like, and the table hides the values of the dimensions it edits.
inline constexpr CLSID kDimensionTool = {0xE6B3F450, 0xCDAC, 0x11CE, {0x9B, 0x41, 0x08, 0x00, 0x36, 0x5F, 0x44, 0x02}};
inline constexpr CLSID kOtherTool = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

class RecordingCommand final : public drawcore::QuietCommand {
 public:
  RecordingCommand() : QuietCommand(L"Recording") {}
  HRESULT Sleep(LONG) override {
    ++sleeps;
    return S_OK;
  }
  HRESULT WakeUp(LONG) override {
    ++wakes;
    return S_OK;
  }
  // A move the table forwards.
  HRESULT WindowProc(IUnknown*, IUnknown*, UINT message, WPARAM wParam, LPARAM, LRESULT*) override {
    if (message == WM_MOUSEMOVE && wParam == MK_LBUTTON) ++moves;
    return S_OK;
  }
  int sleeps = 0, wakes = 0, moves = 0;

 private:
  ~RecordingCommand() override = default;
};

class RecordingTableTest : public TableTest {
 protected:
  // A recording command, active under the class id given.
  RecordingCommand* StartRecording(const CLSID& clsid) {
    com::Ref<IVexCommandManager> manager;
    EXPECT_EQ(Application_Get_Interface(IID_IVexCommandManager, manager.put_void()), S_OK);
    auto* command = new RecordingCommand;
    held_ = com::Ref<IVexCommand>::Adopt(command);
    EXPECT_EQ(manager->StartCommand(command, &clsid, L"", 0), S_OK);
    return command;
  }
  com::Ref<IVexCommand> held_;
};

}  // namespace formulagrid_test
