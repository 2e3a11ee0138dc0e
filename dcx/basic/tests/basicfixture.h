// The macro module's tests: a session with the built modules, the macro runtime's table and
// a configurable test command control served by the test itself (a platform class), which
// records what the site calls and does what its settings say.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic/vbcommands.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "scriptrun/scriptrun.h"
#include "shell/sessiontest.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"
#include "win/host.h"

namespace basic_test {

VEX_IID(CLSID_TestControl, 2F7D5C10-9E0A-4B61-8A3C-6B1D2E4F5A01);
VEX_IID(CLSID_TestAutomation, 2F7D5C10-9E0A-4B61-8A3C-6B1D2E4F5A02);
VEX_IID(CLSID_TestMouseService, 2F7D5C10-9E0A-4B61-8A3C-6B1D2E4F5A03);
VEX_IID(CLSID_MacroSample, 5AC1E5A0-6C1B-4F3E-9D27-1B8E4C2A7F10);

// Macro flags: an in-process control hosted in a bar, in a dialog; with a dock state.
constexpr LONG kBarControl = 0x5;
constexpr LONG kDialogControl = 0x1;
constexpr LONG kWithDockState = 0x20;

// What the test control does.
struct ControlSettings {
  bool commandInitialize = true;   // has "Command_Initialize"
  bool plainInitialize = false;    // has "CommandInitialize"
  HRESULT initializeResult = S_OK;  // what the initialisation answers
  bool registerEvents = true;
  bool registerTwice = false;
  bool mouseSink = true;
  bool mouseMoves = false;
  bool endOnDocumentChange = true;
  bool lineAtStart = false;              // adds a line to the document in CommandStart
  HRESULT keyResult = S_OK;              // what CommandKey answers
  std::function<void(LONG)> onKey;       // run inside CommandKey (a control's own message loop)
  std::vector<std::pair<std::wstring, LONG>> properties;  // VT_I4 properties by name
};

// The control's record of what it heard, in order ("start", "wake", "key 0x...", ...).
struct ControlLog {
  std::vector<std::string> calls;
  HRESULT secondRegistration = S_OK;
  com::Ref<IVexVBCommandControlProperties> site;  // while the run lasts
  bool Heard(const std::string& call) const;
  size_t Count(const std::string& prefix) const;
};

ControlSettings& Settings();
ControlLog& Log();
// The test control's and the automation object's classes in the platform's class table.
void RegisterTestClasses();
void UnregisterTestClasses();
// What the control does in CommandStart when lineAtStart is set.
void SetStartAction(std::function<void()> action);

class BasicTest : public shell::testing::SessionTest {
 protected:
  void SetUp() override {
    shell::testing::SessionTest::SetUp();
    Settings() = ControlSettings{};
    Log() = ControlLog{};
    RegisterTestClasses();
  }
  void TearDown() override {
    Log().site.reset();
    shell::testing::SessionTest::TearDown();
    UnregisterTestClasses();
  }

  static scriptrun::Macro MacroOf(const wchar_t* name, const std::wstring& path, const CLSID& clsid, LONG flags) {
    scriptrun::Macro macro;
    macro.name = name;
    macro.path = path;
    macro.clsid = clsid;
    macro.flags = flags;
    return macro;
  }
  // Declares the test control as macro NAME with the flags given.
  static void DeclareControl(const wchar_t* name, LONG flags, const CLSID& clsid = CLSID_TestControl) {
    scriptrun::Macro macro = MacroOf(name, std::wstring(L"/macros/") + name + L".ocx", clsid, flags);
    macro.title = std::wstring(L"Macro ") + name;
    scriptrun::DeclareMacro(macro);
  }
  static void DeclareProgram(const wchar_t* name, const wchar_t* path) {
    scriptrun::DeclareMacro(MacroOf(name, path, GUID_NULL, 0));
  }
  // Starts "RunMacro" with the argument through the command manager; its result.
  HRESULT RunMacro(const wchar_t* argument) {
    const CLSID runMacro = CLSID_RunMacro;
    HRESULT hr = session->Commands()->StartCommand(nullptr, &runMacro, argument, 0);
    session->Pump();
    return hr;
  }
  // A site made by class id, as the select tool makes one.
  com::Ref<IVexCommand> NewSite() {
    com::Ref<IVexCommand> site;
    EXPECT_EQ(CoCreateInstance(CLSID_RunMacro, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, site.put_void()), S_OK);
    return site;
  }
  bool SiteRuns() const { return session->Commands()->ActiveClassId() == CLSID_RunMacro; }
  std::vector<win::Event> Messages() { return session->Events().OfType("messageBox"); }
  std::vector<long> MessageIds() {
    std::vector<long> ids;
    for (const win::Event& e : Messages()) ids.push_back(e.textId);
    return ids;
  }
  nlohmann::json Bars() { return Dump().value("bars", nlohmann::json::array()); }
  // The bar of that title in the dump; null when none.
  nlohmann::json Bar(const std::string& title) {
    for (const auto& bar : Bars())
      if (bar["title"] == title) return bar;
    return nullptr;
  }
  // A key message straight to the view, as a held key repeats.
  void SendKey(UINT message, WPARAM key, LPARAM flags = 0) {
    SendMessage(session->ViewWindow(), message, key, flags);
    session->Pump();
  }
};

}  // namespace basic_test
