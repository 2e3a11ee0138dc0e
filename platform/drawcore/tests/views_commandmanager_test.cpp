/*
 * Drives the command manager with a command that logs the calls it receives, then compares the log
 * with the exact sequence expected. The fixture registers two command classes, opens a document
 * and a view, and installs the manager. Tests start commands by name, by class id or from an
 * instance they made, and send messages to the view's window to see who hears them. The log, the
 * live count and the last instance are static, so they outlast the commands and are shared between
 * tests; the fixture resets or checks them.
 */
#include "drawcore/views/commandmanager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/guid.h"
#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/commandstate.h"
#include "drawcore/views/view.h"
#include "win/windows.h"

namespace drawcore {
namespace {

// The ids differ just in their last byte. The fixture registers factories for the first two; the
// shared pair is registered as servers by the test that gives both the same program id.
constexpr CLSID kTestCommand = {0x5EC0A001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
constexpr CLSID kIdleCommand = {0x5EC0A001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}};
constexpr CLSID kSharedA = {0x5EC0A001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x0A}};
constexpr CLSID kSharedB = {0x5EC0A001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x0B}};

// A command that writes what the manager does to it into a log shared by all instances.
class LoggingCommand final : public IVexCommand, public IVexCommandProperties {
 public:
  // The kind the next command made answers through IVexCommandProperties (0: it answers none).
  static LONG& NextKind() {
    // The constructor copies this value, so a test has to set it before the command is made; a
    // later change does not affect commands that already exist.
    static LONG kind = 0;
    return kind;
  }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static int& Live() {
    // Goes up in the constructor and down in the last Release, so a count above zero at the end of
    // a test means that somebody still holds a reference.
    static int live = 0;
    return live;
  }
  static LoggingCommand*& Last() {
    // Follows the newest instance. It becomes null when that instance is destroyed and does not
    // fall back to an older one that is still alive, so a test that needs an earlier command must
    // save the pointer before starting another.
    static LoggingCommand* last = nullptr;
    return last;
  }

  explicit LoggingCommand(std::string name) : name_(std::move(name)), kind_(NextKind()) {
    ++Live();
    Last() = this;
  }

  // The count starts at one for whoever calls new; the factories below give that reference up
  // after QueryInterface has added the caller's.
  ULONG refs = 1;
  // Both pointers are kept without AddRef. They serve for comparing identities and do not keep the
  // document or the view alive.
  IUnknown* document = nullptr;
  IUnknown* view = nullptr;
  std::wstring arguments;
  UINT handles = WM_LBUTTONUP;      // the message it answers S_OK to, with result 7
  UINT stopsOn = 0;                 // the message on which it stops itself
  HRESULT initResult = S_OK;
  bool hearsReleases = false;       // answers IID_IVexHearsPointReleases

  // Each optional interface is refused unless the test switched it on. The properties interface is
  // a second base with its own vtable, so it needs its own cast. The release-hearing id has no
  // base here and is answered with the IVexCommand pointer, which makes it a plain yes or no.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IVexCommandProperties && kind_ != 0) {
      *out = static_cast<IVexCommandProperties*>(this);
      AddRef();
      return S_OK;
    }
    const bool asked = iid == IID_IVexHearsPointReleases && hearsReleases;
    if (iid != IID_IUnknown && iid != IID_IVexCommand && !asked) return E_NOINTERFACE;
    *out = static_cast<IVexCommand*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    if (--refs) return refs;
    // Logged before the delete because Write reads the name. The entry puts the moment of
    // destruction in order with the other calls, so tests can see whether a release came too early
    // or too late.
    Write("destroyed");
    --Live();
    if (Last() == this) Last() = nullptr;
    delete this;
    return 0;
  }
  // Records its arguments and logs even when initResult is a failure, so a refused start still
  // shows an Init entry. Null arguments are stored as an empty string.
  HRESULT Init(IUnknown* doc, IUnknown* v, LPCOLESTR args) override {
    document = doc;
    view = v;
    arguments = args ? args : L"";
    Write("Init");
    return initResult;
  }
  // The comma operator writes the entry first and then yields S_OK. The flag goes into the text,
  // because it is what separates a final sleep from a temporary one.
  HRESULT Sleep(LONG flags) override { return Write("Sleep " + std::to_string(flags)), S_OK; }
  HRESULT WakeUp(LONG flags) override { return Write("WakeUp " + std::to_string(flags)), S_OK; }
  HRESULT OnIdle(LONG*) override { return S_FALSE; }
  HRESULT Draw(IUnknown*, HDC, LONG) override { return S_OK; }
  HRESULT SetCursor(IUnknown*, LONG) override { return S_FALSE; }
  HRESULT GetCommandName(BSTR*) override { return E_NOTIMPL; }
  HRESULT WindowProc(IUnknown* doc, IUnknown* v, UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
    Write("WindowProc " + std::to_string(message) + " " + std::to_string(lParam));
    if (message == stopsOn) {
      // Stops this very command from inside its own handler. The lines after it still read
      // members, so the manager has to hold a reference until WindowProc returns.
      CommandManager::Installed()->StopCommand();
      Write("still running after stop");
    }
    // With S_FALSE the result is left untouched and the message is still open for others. The
    // entry above was written either way, so the log shows who heard a message and not who handled
    // it.
    if (message != handles) return S_FALSE;
    *result = 7;
    return S_OK;
  }
  HRESULT SetCommandArguments(LPCOLESTR) override { return S_OK; }
  HRESULT GetProperties(LONG* kind, LONG* flags) override {
    *kind = kind_;
    *flags = 0;
    return S_OK;
  }

 private:
  void Write(const std::string& what) { Log().push_back(name_ + ": " + what); }
  std::string name_;
  LONG kind_;
};

// QueryInterface adds the caller's reference and Release drops the one from new, which leaves the
// caller with exactly one. If the interface is refused, the same Release destroys the command, so
// nothing leaks.
HRESULT CreateTestCommand(IUnknown*, REFIID iid, void** out) {
  auto* command = new LoggingCommand("test");
  HRESULT hr = command->QueryInterface(iid, out);
  command->Release();
  return hr;
}

HRESULT CreateIdleCommand(IUnknown*, REFIID iid, void** out) {
  auto* command = new LoggingCommand("idle");
  HRESULT hr = command->QueryInterface(iid, out);
  command->Release();
  return hr;
}

class DrawcoreCommandManager : public ::testing::Test {
 protected:
  // The host and the application are reset before anything is registered or opened. The log is
  // cleared last, so a test starts with an empty one.
  void SetUp() override {
    win::Host::Reset({});
    Application::Reset();
    com::RegisterPlatformClass(kTestCommand, L"Test_Command", &CreateTestCommand);
    com::RegisterPlatformClass(kIdleCommand, L"Idle_Command", &CreateIdleCommand);
    document = Application::Get().NewDocument(L"Draft1");
    view = View::Create(document, 400, 300, 1.0, 0.0, 0.0);
    ASSERT_NE(view, nullptr);
    manager = CommandManager::Install();
    LoggingCommand::Log().clear();
  }
  // The kind goes back to 0 so that a one-shot setting does not reach the next test. Some tests
  // end with a command still running, so Uninstall has to let go of it before the live count is
  // checked at the end.
  void TearDown() override {
    LoggingCommand::NextKind() = 0;
    CommandManager::Uninstall();
    view->Close();
    view->Release();
    Application::Reset();
    com::UnregisterPlatformClass(kTestCommand);
    com::UnregisterPlatformClass(kIdleCommand);
    EXPECT_EQ(LoggingCommand::Live(), 0);
  }
  // Hands over the entries and leaves the log empty, so each comparison covers just the calls
  // since the previous one. Calling it without using the result discards setup noise.
  static std::vector<std::string> TakeLog() { return std::exchange(LoggingCommand::Log(), {}); }

  Document* document = nullptr;
  View* view = nullptr;
  CommandManager* manager = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(DrawcoreCommandManager, StartsByProgramIdInTheActiveDocumentAndViewAndStops) {
  std::wstring message;
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"3PT", &message), S_OK);
  LoggingCommand* command = LoggingCommand::Last();
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->refs, 1u);  // the manager's only
  EXPECT_EQ(command->document, document->Identity());
  EXPECT_EQ(command->view, view->Identity());
  EXPECT_EQ(command->arguments, L"3PT");
  EXPECT_EQ(manager->ActiveProgramId(), L"Test_Command");
  EXPECT_EQ(manager->ActiveClassId(), kTestCommand);
  // The flags tell the cases apart in these logs: WakeUp 1 follows Init and WakeUp 0 is a return
  // from being put aside, while Sleep 1 comes before the release and Sleep 2 sets the idle command
  // aside.
  EXPECT_EQ(TakeLog(), (Log{"test: Init", "test: WakeUp 1"}));

  EXPECT_EQ(manager->StopCommand(), S_OK);
  EXPECT_EQ(TakeLog(), (Log{"test: Sleep 1", "test: destroyed"}));
  EXPECT_EQ(manager->ActiveCommand(), nullptr);
  EXPECT_EQ(manager->ActiveProgramId(), L"");
  // Stopping when nothing runs is not an error; S_FALSE reports that there was nothing to do.
  EXPECT_EQ(manager->StopCommand(), S_FALSE);
}

TEST_F(DrawcoreCommandManager, AOneShotCommandIsEndedAsSoonAsItsFirstWakeUpReturns) {
  ASSERT_EQ(manager->SetIdleCommand(kIdleCommand), S_OK);
  // Set after the idle command was made, so that one keeps kind 0 and just the next command is
  // one-shot.
  LoggingCommand::NextKind() = kVexOneShotCommand;
  TakeLog();
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  EXPECT_EQ(TakeLog(), (Log{"idle: Sleep 2", "test: Init", "test: WakeUp 1", "test: Sleep 1", "test: destroyed",
                            "idle: WakeUp 0"}));
  EXPECT_EQ(manager->ActiveClassId(), kIdleCommand) << "the idle command runs again";

  LoggingCommand::NextKind() = 3;  // another kind keeps running
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  EXPECT_EQ(manager->ActiveClassId(), kTestCommand);
  EXPECT_EQ(manager->StopCommand(), S_OK);
}

TEST_F(DrawcoreCommandManager, StartsByClassIdAndTakesOverACommandMadeByTheCaller) {
  ASSERT_EQ(manager->StartByName(com::FormatGuid(kTestCommand), L"", nullptr), S_OK);
  EXPECT_EQ(manager->ActiveClassId(), kTestCommand);

  IVexCommand* made = nullptr;
  ASSERT_EQ(CoCreateInstance(kTestCommand, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                             reinterpret_cast<void**>(&made)),
            S_OK);
  TakeLog();
  ASSERT_EQ(manager->StartCommand(made, &kTestCommand, nullptr, 0), S_OK);
  // The downcast is valid because the factory made a LoggingCommand and handed out its IVexCommand
  // base.
  auto* second = static_cast<LoggingCommand*>(made);
  EXPECT_EQ(second->refs, 2u);  // the caller's and the manager's
  made->Release();
  EXPECT_EQ(second->refs, 1u);
  // The first command made room: final sleep and release, before the new one starts.
  EXPECT_EQ(TakeLog(), (Log{"test: Sleep 1", "test: destroyed", "test: Init", "test: WakeUp 1"}));

  IVexCommand* active = nullptr;
  CLSID clsid = {};
  // The active command comes back with a reference added for the caller, hence the count of 2
  // below and the Release at the end.
  ASSERT_EQ(manager->GetActiveCommand(&active, &clsid, 0), S_OK);
  EXPECT_EQ(active, made);
  EXPECT_EQ(clsid, kTestCommand);
  EXPECT_EQ(second->refs, 2u);
  active->Release();
}

TEST_F(DrawcoreCommandManager, RoutesTheViewsMessagesToTheRunningCommand) {
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  TakeLog();
  // Packs x in the low word and y in the high word: 20 * 65536 + 10 = 1310730, the number the log
  // shows.
  const LPARAM at = MAKELPARAM(10, 20);
  EXPECT_EQ(SendMessage(view->Window(), WM_LBUTTONUP, 0, at), 7);  // handled: its result
  EXPECT_EQ(SendMessage(view->Window(), WM_MOUSEMOVE, 0, at), 0);  // not handled: default processing
  // A posted message waits in the queue, so the loop below has to dispatch it before the log is
  // read. WM_USER is 1024, which gives 1029.
  PostMessage(view->Window(), WM_USER + 5, 0, 9);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(TakeLog(), (Log{"test: WindowProc 514 " + std::to_string(at), "test: WindowProc 512 " + std::to_string(at),
                            "test: WindowProc 1029 9"}));
}

TEST_F(DrawcoreCommandManager, ACommandThatStopsItselfLivesUntilItsHandlerReturns) {
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  // The command handles WM_LBUTTONUP, so it answers S_FALSE to this one after stopping itself. The
  // manager must cope with a command that is both stopped and not interested.
  LoggingCommand::Last()->stopsOn = WM_RBUTTONUP;
  TakeLog();
  SendMessage(view->Window(), WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(TakeLog(), (Log{"test: WindowProc 517 0", "test: Sleep 1", "test: still running after stop",
                            "test: destroyed"}));
  EXPECT_EQ(manager->ActiveCommand(), nullptr);
}

TEST_F(DrawcoreCommandManager, TheIdleCommandRunsWhenNoOtherDoes) {
  ASSERT_EQ(manager->SetIdleCommand(kIdleCommand), S_OK);
  EXPECT_TRUE(manager->IdleRunning());
  EXPECT_EQ(manager->ActiveProgramId(), L"Idle_Command");
  SendMessage(view->Window(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(TakeLog(), (Log{"idle: Init", "idle: WakeUp 1", "idle: WindowProc 514 0"}));

  // The idle command steps aside and later returns as the same instance: the log below has a
  // WakeUp 0 for it but no second Init.
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  SendMessage(view->Window(), WM_LBUTTONUP, 0, 0);
  ASSERT_EQ(manager->StopCommand(), S_OK);
  SendMessage(view->Window(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(TakeLog(), (Log{"idle: Sleep 2", "test: Init", "test: WakeUp 1", "test: WindowProc 514 0",
                            "test: Sleep 1", "test: destroyed", "idle: WakeUp 0", "idle: WindowProc 514 0"}));

  ASSERT_EQ(manager->StopAll(), S_OK);
  EXPECT_EQ(TakeLog(), (Log{"idle: Sleep 1", "idle: destroyed"}));
}

TEST_F(DrawcoreCommandManager, AnIdleCommandPutAsideHearsItsFinalSleepWhenAllStop) {
  ASSERT_EQ(manager->SetIdleCommand(kIdleCommand), S_OK);
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  TakeLog();
  // The idle command is already asleep with flag 2. It gets the final sleep directly, with no
  // WakeUp between the other command's end and its own.
  ASSERT_EQ(manager->StopAll(), S_OK);
  EXPECT_EQ(TakeLog(), (Log{"test: Sleep 1", "test: destroyed", "idle: Sleep 1", "idle: destroyed"}));
}

TEST_F(DrawcoreCommandManager, ACommandThatRefusesToStartIsReleasedAndTheIdleCommandComesBack) {
  ASSERT_EQ(manager->SetIdleCommand(kIdleCommand), S_OK);
  IVexCommand* made = nullptr;
  // Made by hand and not by name, because initResult has to be changed before the manager calls
  // Init.
  CoCreateInstance(kTestCommand, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand, reinterpret_cast<void**>(&made));
  static_cast<LoggingCommand*>(made)->initResult = E_POINTER;
  TakeLog();
  EXPECT_EQ(manager->StartCommand(made, &kTestCommand, nullptr, 0), E_POINTER);
  EXPECT_EQ(static_cast<LoggingCommand*>(made)->refs, 1u);  // the manager kept none
  made->Release();
  // A failed Init is followed by neither WakeUp nor Sleep. The idle command wakes before the
  // destruction is logged, since the test's own reference keeps the refused command alive until
  // made->Release().
  EXPECT_EQ(TakeLog(), (Log{"idle: Sleep 2", "test: Init", "idle: WakeUp 0", "test: destroyed"}));
  EXPECT_TRUE(manager->IdleRunning());
}

TEST_F(DrawcoreCommandManager, PermanentCommandsHearWhatTheRunningCommandLeaves) {
  LONG cookie = 0;
  ASSERT_EQ(manager->InstallPermanentCommand(nullptr, &kTestCommand, L"bar", &cookie), S_OK);
  EXPECT_NE(cookie, 0);
  // Saved now because starting the next command moves Last() on to that one.
  LoggingCommand* permanent = LoggingCommand::Last();
  permanent->handles = WM_COMMAND;
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  TakeLog();
  EXPECT_EQ(SendMessage(view->Window(), WM_COMMAND, 0, 0), 7);  // the permanent one handles it
  EXPECT_EQ(SendMessage(view->Window(), WM_LBUTTONUP, 0, 0), 7);  // the running one handles it
  // Both commands log as "test", so the counts carry the meaning. 273 appears twice because the
  // running command leaves it and the permanent one takes it. 514 appears once: it was handled by
  // the running command and went no further.
  EXPECT_EQ(TakeLog(), (Log{"test: WindowProc 273 0", "test: WindowProc 273 0", "test: WindowProc 514 0"}));
  ASSERT_EQ(manager->StopCommand(), S_OK);
  // Discards the running command's sleep and destruction, so the entries compared next belong to
  // the permanent one.
  TakeLog();
  ASSERT_EQ(manager->RemovePermanentCommand(cookie), S_OK);
  EXPECT_EQ(TakeLog(), (Log{"test: Sleep 1", "test: destroyed"}));
  // A cookie is good for one removal; using it again is refused as an invalid argument.
  EXPECT_EQ(manager->RemovePermanentCommand(cookie), E_INVALIDARG);
}

TEST_F(DrawcoreCommandManager, PermanentCommandsThatAskHearButtonReleasesTheRunningCommandHandled) {
  LONG cookie = 0;
  ASSERT_EQ(manager->InstallPermanentCommand(nullptr, &kTestCommand, L"bar", &cookie), S_OK);
  LoggingCommand* permanent = LoggingCommand::Last();
  permanent->handles = WM_COMMAND;
  // Switched on after the installation, so the expectations below hold only if the manager asks
  // for the interface later than that.
  permanent->hearsReleases = true;
  ASSERT_EQ(manager->StartByName(L"Test_Command", L"", nullptr), S_OK);
  TakeLog();
  // The permanent command answers S_FALSE to the release, and that must not replace the 7 already
  // given.
  EXPECT_EQ(SendMessage(view->Window(), WM_LBUTTONUP, 0, 0), 7) << "the running command's answer";
  EXPECT_EQ(SendMessage(view->Window(), WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_EQ(TakeLog(), (Log{"test: WindowProc 514 0", "test: WindowProc 514 0", "test: WindowProc 512 0",
                            "test: WindowProc 512 0"}))
      << "the release reaches both; a move the running one leaves goes on as before";
  ASSERT_EQ(manager->StopCommand(), S_OK);
  ASSERT_EQ(manager->RemovePermanentCommand(cookie), S_OK);
}

TEST_F(DrawcoreCommandManager, RefusesAProgramIdThatNamesTwoClassesOrNone) {
  ASSERT_EQ(com::RegisterServer(kSharedA, L"Shared_Command", L"first.dcx"), S_OK);
  ASSERT_EQ(com::RegisterServer(kSharedB, L"Shared_Command", L"second.dcx"), S_OK);
  std::wstring message;
  // An ambiguous name starts neither class. The message has to list both class ids, so that the
  // caller can start the wanted one by its id.
  EXPECT_EQ(manager->StartByName(L"Shared_Command", L"", &message), CommandManager::kAmbiguousProgramId);
  EXPECT_NE(message.find(com::FormatGuid(kSharedA)), std::wstring::npos) << std::string(message.begin(), message.end());
  EXPECT_NE(message.find(com::FormatGuid(kSharedB)), std::wstring::npos);
  EXPECT_EQ(manager->ActiveCommand(), nullptr);

  EXPECT_EQ(manager->StartByName(L"No_Such_Command", L"", &message), REGDB_E_CLASSNOTREG);
  EXPECT_NE(message.find(L"No_Such_Command"), std::wstring::npos);
}

TEST_F(DrawcoreCommandManager, CommandStateOfClassesWithoutAModule) {
  // The fixture registered a factory for kTestCommand, while this test registers nothing for
  // kSharedA.
  EXPECT_EQ(manager->CommandState(kTestCommand, nullptr), kVexCommandEnabled);
  EXPECT_EQ(manager->CommandState(kSharedA, nullptr), kVexCommandDisabled);
}

}  // namespace
}  // namespace drawcore
