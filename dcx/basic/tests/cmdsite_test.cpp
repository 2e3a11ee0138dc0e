// The macro command site: its class, its properties answer, the run of a control from its
// initialisation to its end, the one undo step and the module's load.
#include <string>

#include "basicfixture.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/views/commandstate.h"
#include "prefkeeper/cmdassocprefs.h"

namespace basic_test {
namespace {


using VexDllCommandActiveProc = LONG (*)(IUnknown*, IUnknown*, IUnknown*, REFCLSID, LPCOLESTR, LONG, LONG, LONG, LONG);

// Adds nothing to BasicTest; the separate name only groups the tests of the command site.
class basic_CommandSite : public BasicTest {};

TEST_F(basic_CommandSite, RunMacroIsTheSiteAndEveryCommandIsActive) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"RunMacro", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_RunMacro);
  HMODULE module = LoadLibrary(L"basic.dcx");
  ASSERT_NE(module, nullptr);
  // The cast goes by way of a plain void function pointer because GetProcAddress returns an
  // unrelated signature, and compilers that warn about casts between unlike function types accept
  // this intermediate step.
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  // Null objects and a null argument are enough here: the answer has to be 1 from the class id
  // alone.
  EXPECT_EQ(active(nullptr, nullptr, nullptr, CLSID_RunMacro, nullptr, 0, 0, 0, 0), 1);
  FreeLibrary(module);
}

// Reads the unnamed value of a key below HKEY_CLASSES_ROOT. A key that does not exist gives
// "<missing>", while a key without such a value gives an empty string, so a failed comparison
// shows which of the two happened.
std::wstring ClassesRootDefault(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<missing>";
  wchar_t text[512] = {};
  // The query is offered 511 of the 512 characters. Registry strings may be stored without a
  // terminator, and the last zeroed element then still ends the text.
  DWORD type = 0, size = sizeof text - sizeof(wchar_t);
  RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return text;
}

// The session's registration of the module describes the contract's type library.
TEST_F(basic_CommandSite, RegistrationDescribesTheTypeLibrary) {
  const std::wstring library = L"TypeLib\\{00000005-0000-1000-8000-08003601E448}\\1.0";
  EXPECT_EQ(ClassesRootDefault(library), L"Norvel VB Commands");
  EXPECT_EQ(ClassesRootDefault(library + L"\\FLAGS"), L"2");
  // Only the file name is compared, so the test does not depend on the directory the module was
  // registered from; the check after it makes sure that the full path leads to a real file.
  const std::wstring file = ClassesRootDefault(library + L"\\0\\win32");
  EXPECT_EQ(std::filesystem::path(file).filename(), "basic.dcx");
  EXPECT_TRUE(std::filesystem::exists(file)) << resfile::WideToUtf8Lossy(file);
  for (const wchar_t* id : {L"{00000006-0000-1000-8000-08003601E448}", L"{00000009-0000-1000-8000-08003601E448}"}) {
    const std::wstring key = std::wstring(L"Interface\\") + id;
    // This is the class of the standard OLE Automation marshaler. It builds its proxies from a
    // type library, which is why each interface must also name the library in its TypeLib subkey.
    EXPECT_EQ(ClassesRootDefault(key + L"\\ProxyStubClsid32"), L"{00020424-0000-0000-C000-000000000046}");
    EXPECT_EQ(ClassesRootDefault(key + L"\\TypeLib"), L"{00000005-0000-1000-8000-08003601E448}");
  }
  EXPECT_EQ(ClassesRootDefault(L"Interface\\{00000007-0000-1000-8000-08003601E448}"), L"IVexVBCommandControlProperties");
}

TEST_F(basic_CommandSite, WithoutTheEnginesMainWindowTheModuleDoesNotLoad) {
  // COM may still hold the module from an earlier test. A LoadLibrary on a loaded module only
  // raises its count and does not run its start-up code again, so the failure below would never be
  // met; the assertion after this call makes sure of that precondition.
  CoFreeUnusedLibraries();
  ASSERT_EQ(GetModuleHandle(L"basic.dcx"), nullptr) << "the module is not loaded yet";
  // The failure is spent on the first load. That one returns null, and the second, otherwise
  // identical, finds the engine answering, so a refused load must leave nothing behind that blocks
  // a later one.
  FailEngineCall("EngGetApplication", E_FAIL, 1);
  EXPECT_EQ(LoadLibrary(L"basic.dcx"), nullptr);
  HMODULE module = LoadLibrary(L"basic.dcx");
  EXPECT_NE(module, nullptr) << "loads once the engine answers";
  if (module) FreeLibrary(module);
}

// GetProperties: 3 and the properties word, 0x80 while the run ends on document changes.
TEST_F(basic_CommandSite, PropertiesAnswer) {
  DeclareControl(L"Plain", kBarControl);
  DeclareControl(L"Flagged", kBarControl | 0x40);
  struct Case {
    const wchar_t* argument;
    // The expected words differ by one bit: 0xD0 is 0x50 with 0x80 added for ending on document
    // changes, and a macro declared with 0x40 adds 1, which makes 0xD1. An empty argument gives
    // the plain word without asking for a macro.
    LONG second;
    bool chooserAsked;
  } cases[] = {{L"", 0xD0, false}, {L"Plain", 0xD0, true}, {L"Flagged", 0xD1, true}};
  for (const Case& c : cases) {
    // Events are cleared before the site is made, so the count of macroChoice events at the end
    // belongs to this case alone.
    session->Events().Clear();
    com::Ref<IVexCommand> site = NewSite();
    ASSERT_TRUE(site);
    site->SetCommandArguments(c.argument);
    LONG first = 0, second = 0;
    // Neither Init nor WakeUp is called in this test. A named macro therefore has to be looked up
    // on the way to this answer, since its own flags go into the second value.
    EXPECT_EQ(VexMsgTarget::FromCommand(site.get())->GetProperties(&first, &second), S_OK);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, c.second) << resfile::WideToUtf8Lossy(c.argument);
    EXPECT_EQ(session->Events().OfType("macroChoice").size(), c.chooserAsked ? 1u : 0u);
  }
  // An argument of 2048 characters or more is no argument.
  com::Ref<IVexCommand> site = NewSite();
  session->Events().Clear();
  // This is the shortest length that is dropped. The call still returns S_OK, so the only sign of
  // the dropped argument is that no macro choice follows, just as with the empty argument above.
  EXPECT_EQ(site->SetCommandArguments(std::wstring(2048, L'x').c_str()), S_OK);
  LONG first = 0, second = 0;
  EXPECT_EQ(VexMsgTarget::FromCommand(site.get())->GetProperties(&first, &second), S_OK);
  EXPECT_TRUE(session->Events().OfType("macroChoice").empty());
  // One missing output pointer is enough for a refusal, even though the other is valid.
  EXPECT_EQ(VexMsgTarget::FromCommand(site.get())->GetProperties(nullptr, &second), E_POINTER);
}

TEST_F(basic_CommandSite, AControlThatSwitchesDocumentEndsOffLosesTheFlag) {
  Settings().endOnDocumentChange = false;
  DeclareControl(L"Calm", kBarControl);
  ASSERT_EQ(RunMacro(L"Calm"), S_OK);
  ASSERT_TRUE(SiteRuns());
  // RunMacro keeps the site to itself, so the running one is taken from the session's command
  // manager.
  VexMsgTarget* site = VexMsgTarget::FromCommand(session->Commands()->ActiveCommand());
  LONG first = 0, second = 0;
  EXPECT_EQ(site->GetProperties(&first, &second), S_OK);
  // 0xD0 without the 0x80 bit leaves 0x50. The word is thus worked out from the state of the run,
  // not fixed when the macro is declared.
  EXPECT_EQ(second, 0x50);
}

// How a run starts, by what the control offers; only the first message of a run shows.
TEST_F(basic_CommandSite, TheRunStartsOrEndsByWhatTheControlOffers) {
  struct Case {
    const char* name;
    std::function<void(ControlSettings&)> set;
    bool runs;
    // The message number a case expects, where 0 means that no message may appear.
    long message;
  } cases[] = {
      {"Command_Initialize", [](ControlSettings&) {}, true, 0},
      {"only CommandInitialize", [](ControlSettings& s) { s.commandInitialize = false; s.plainInitialize = true; }, true, 0},
      {"neither", [](ControlSettings& s) { s.commandInitialize = false; }, false, 75},
      {"failing", [](ControlSettings& s) {
         s.commandInitialize = false;
         s.plainInitialize = true;
         s.initializeResult = E_ACCESSDENIED;
       }, false, 76},
      {"no events", [](ControlSettings& s) { s.registerEvents = false; }, false, 74},
      {"events twice", [](ControlSettings& s) { s.registerTwice = true; }, true, 78},
  };
  for (const Case& c : cases) {
    Log() = ControlLog{};
    Log() = ControlLog{};
    NewSession();
    // The settings are one shared object, so they go back to their defaults before the case
    // changes them. Otherwise commandInitialize = false from the second case would still hold in
    // "no events" and "events twice", which rely on the default.
    Settings() = ControlSettings{};
    c.set(Settings());
    DeclareControl(L"Probe", kBarControl);
    // The returned code is left unchecked; a case is judged by whether the site runs, by the
    // control's log and by the messages.
    RunMacro(L"Probe");
    EXPECT_EQ(SiteRuns(), c.runs) << c.name;
    EXPECT_EQ(Log().Heard("start"), c.runs) << c.name;
    std::vector<long> ids = MessageIds();
    EXPECT_EQ(ids.size(), c.message ? 1u : 0u) << c.name;
    if (!ids.empty()) {
      EXPECT_EQ(ids[0], c.message) << c.name;
    }
    // A second registration is refused with E_FAIL and reported, but the first one stays in force.
    // This is the one case that shows a message and still runs.
    if (c.message == 78) {
      EXPECT_EQ(Log().secondRegistration, E_FAIL);
    }
    // 0x80070005 is E_ACCESSDENIED, the result the control was told to return, so the message has
    // to carry the control's own error code.
    if (c.message == 76) {
      EXPECT_NE(Messages()[0].text.find(L"0x80070005"), std::wstring::npos);
    }
    session->StopActiveCommand();
    EXPECT_FALSE(SiteRuns());
    EXPECT_TRUE(Bars().empty() || Bar("Test macro").is_null()) << c.name << ": no bar outlives the run";
  }
}

TEST_F(basic_CommandSite, UnregisteringTheEventsEndsTheRunWithAbort) {
  DeclareControl(L"Quitter", kBarControl);
  ASSERT_EQ(RunMacro(L"Quitter"), S_OK);
  ASSERT_TRUE(SiteRuns());
  ASSERT_TRUE(Log().site);
  // A reference of the test's own keeps the site alive after the run has ended. Without it the
  // last call could reach a destroyed object instead of being answered with E_ACCESSDENIED.
  com::Ref<IVexVBCommandControlProperties> site = Log().site;
  // Passing null takes the event sink away. The run ends inside this call, so the next check needs
  // no message pump.
  EXPECT_EQ(site->CommandEvents(nullptr), S_OK);
  EXPECT_FALSE(SiteRuns());
  EXPECT_FALSE(Log().Heard("terminate")) << "an aborted run does not wake the control to end it";
  EXPECT_EQ(site->EndOnDocumentChange(VARIANT_FALSE), E_ACCESSDENIED) << "the run is over";
}

// What the control changes between the first wake-up and the first sleep is one undo step,
// named by the macro's display name.
TEST_F(basic_CommandSite, TheRunIsOneUndoStep) {
  Settings().lineAtStart = true;
  // Two lines are drawn so that the test can tell one step from two: a single Undo must remove
  // both.
  SetStartAction([this] {
    AddLine(0, 0, 10, 0);
    AddLine(0, 5, 10, 5);
  });
  DeclareControl(L"Drawer", kBarControl);
  ASSERT_EQ(RunMacro(L"Drawer"), S_OK);
  // The run is ended before the undo names are read, so that its step is closed and listed.
  session->StopActiveCommand();
  ASSERT_EQ(Lines().size(), 2u);
  ASSERT_FALSE(UndoNames().empty());
  // The macro was declared as "Drawer"; the step carries the display name, which has "Macro " in
  // front.
  EXPECT_EQ(UndoNames().front(), L"Macro Drawer");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(basic_CommandSite, EndUndoKeepsOrDiscardsAndBeginUndoNamesAStep) {
  DeclareControl(L"Stepper", kBarControl);
  ASSERT_EQ(RunMacro(L"Stepper"), S_OK);
  com::Ref<IVexVBCommandControlProperties> site = Log().site;
  ASSERT_TRUE(site);
  // No BeginUndo comes first: the line falls into the step that is already open for the run, and
  // EndUndo with VARIANT_FALSE takes it back.
  AddLine(0, 0, 10, 0);
  EXPECT_EQ(site->EndUndo(VARIANT_FALSE), S_OK);
  EXPECT_TRUE(Lines().empty()) << "discarded";
  BSTR name = SysAllocString(L"Named step");
  EXPECT_EQ(site->BeginUndo(name), S_OK);
  // The caller frees its string while the step is still open, yet the name is expected after
  // EndUndo. The site must therefore not rely on the caller's memory beyond the BeginUndo call.
  SysFreeString(name);
  AddLine(0, 0, 10, 0);
  EXPECT_EQ(site->EndUndo(VARIANT_TRUE), S_OK);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(UndoNames().front(), L"Named step");
  session->StopActiveCommand();
}

// A key event that fails ends the run with abort: the step is closed, what the control did
// before is kept as one step, and nothing stays registered or docked.
TEST_F(basic_CommandSite, AFailingEventEndsTheRunAndKeepsWhatWasDone) {
  Settings().lineAtStart = true;
  // Only the key event fails. The start succeeds and draws its line, so there is work to keep when
  // the run is aborted.
  Settings().keyResult = E_UNEXPECTED;
  SetStartAction([this] { AddLine(0, 0, 10, 0); });
  DeclareControl(L"Fragile", kBarControl);
  ASSERT_EQ(RunMacro(L"Fragile"), S_OK);
  session->Key('A');
  EXPECT_FALSE(SiteRuns());
  // Ending with abort does not roll back: the line stays and its step keeps the macro's name,
  // unlike EndUndo with VARIANT_FALSE.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(UndoNames().front(), L"Macro Fragile");
  EXPECT_TRUE(Bar("Test macro").is_null());
  // Checked with an assertion because the next line reads a member of the bar's record, which a
  // null record does not have.
  ASSERT_FALSE(Bar("Ribbon").is_null());
  EXPECT_TRUE(Bar("Ribbon")["visible"].get<bool>());
}

TEST_F(basic_CommandSite, AFailingEngineCallAtInitEndsTheRunCleanly) {
  DeclareControl(L"Plain", kBarControl);
  // Set after the control is declared and directly before the run, so that the run is what meets
  // the failing call. The error must come back from RunMacro before the control hears its
  // initialisation.
  FailEngineCall("EngGetApplication", E_FAIL, 1);
  EXPECT_TRUE(FAILED(RunMacro(L"Plain")));
  EXPECT_FALSE(SiteRuns());
  EXPECT_FALSE(Log().Heard("Command_Initialize"));
}

// The select tool runs the macro an element's class is associated with as its modify
// command, asks whether the macro keeps the undo step and closes its own group.
TEST_F(basic_CommandSite, TheSelectToolRunsAnAssociatedMacro) {
  DeclareControl(L"Tidy", kBarControl);
  std::string error;
  ASSERT_TRUE(session->SetIdle("KALNWArrow_Command", &error)) << error;
  KalCmdAssocPrefs::Association macro;
  macro.kind = KalCmdAssocPrefs::CommandMacro;
  macro.macro = L"Tidy";
  // The association is keyed by the element's class, so it has to be stored before the click and
  // for the class of the line that AddLine draws.
  ASSERT_EQ(KalCmdAssocPrefs().SetAssociation(KalCmdAssocPrefs::CmdAssocModify, CLSID_Line2d, macro), S_OK);
  AddLine(100, 300, 300, 300);
  // The line runs from 100,300 to 300,300, so this click lands on its middle and picks it.
  session->Click(200, 300);
  EXPECT_TRUE(Log().Heard("Command_Initialize"));
  EXPECT_TRUE(Log().Heard("start"));
  // A single choice is expected for the whole click, although the tool both questions the macro
  // and runs it.
  ASSERT_EQ(session->Events().OfType("macroChoice").size(), 1u);
  EXPECT_EQ(session->Events().OfType("macroChoice")[0].text, L"Tidy");
  // Replacing the idle command ends the select tool, and the macro it started must end with it;
  // the terminate entry shows that.
  ASSERT_EQ(session->Commands()->SetIdleCommand(GUID_NULL), S_OK);
  EXPECT_TRUE(Log().Heard("terminate"));
}

}  // namespace
}  // namespace basic_test
