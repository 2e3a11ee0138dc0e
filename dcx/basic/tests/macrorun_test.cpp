// Macro choice and the three ways to run, and the download of a control's code.
#include "basicfixture.h"
#include "drawcore/mainframe.h"
#include "verbframe/vexdialogbar.h"

namespace basic_test {
namespace {

constexpr wchar_t kCurrentMacro[] = L"Software\\Norvel\\Applications\\CurrentMacro";

// Tells whether the key exists and, if the caller wants it, hands back its unnamed value. When the
// key is missing, the caller's string is left as it was.
bool CurrentMacroKey(std::wstring* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kCurrentMacro, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  wchar_t text[128] = {};
  DWORD type = 0, size = sizeof text;
  RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (name) *name = text;
  return true;
}

class basic_MacroRun : public BasicTest {};

TEST_F(basic_MacroRun, ACancelledChoiceEndsAtTheFirstWakeUpWithoutAMessage) {
  // An answer of the macro kind that names no macro stands for a cancelled chooser. It is queued
  // before the run because RunMacro asks during its own call.
  win::UserAnswer cancel;
  cancel.kind = win::UserAnswer::Kind::Macro;
  session->QueueAnswer(cancel);
  // Cancelling is no error, so the result is S_OK. The empty argument leads to the chooser here,
  // whereas a site that is only asked for its properties leaves it unasked.
  EXPECT_EQ(RunMacro(L""), S_OK);
  EXPECT_FALSE(SiteRuns());
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(session->Events().OfType("commandCancelled").empty()) << "told it is done";
  EXPECT_EQ(session->Events().OfType("macroChoice").size(), 1u);
}

// A program starts by its path, as the application's name, with the path alone as its
// argument list and no inherited handles, so a blank in the path starts no other program.
TEST_F(basic_MacroRun, AProgramStartsByItsPathWithAnArgumentList) {
  DeclareProgram(L"Report", L"/macros/report tool");
  EXPECT_EQ(RunMacro(L"Report"), S_OK);
  EXPECT_FALSE(SiteRuns());
  auto starts = session->Events().OfType("process");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].caption, L"/macros/report tool");
  // The path is quoted in the command line and bare in the application name. Its blank would
  // otherwise split the program's first argument in two.
  EXPECT_EQ(starts[0].text, L"\"/macros/report tool\"");
  EXPECT_EQ(starts[0].answer, 0) << "no inherited handles";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(basic_MacroRun, AMissingProgramShowsItsMessageAndAborts) {
  DeclareProgram(L"Gone", L"/macros/gone");
  win::Host::Current().FailNextProcessStart(ERROR_FILE_NOT_FOUND);
  // 0x80070002 is the Windows error for a missing file, number 2, wrapped as an HRESULT, so the
  // cause of the failed start reaches the caller.
  EXPECT_EQ(RunMacro(L"Gone"), static_cast<HRESULT>(0x80070002));
  EXPECT_FALSE(SiteRuns());
  // An assertion, since the next line reads the first message and there has to be one.
  ASSERT_EQ(MessageIds(), std::vector<long>{82});
  EXPECT_NE(Messages()[0].text.find(L"/macros/gone"), std::wstring::npos);
  win::Host::Current().FailNextProcessStart(5);
  EXPECT_TRUE(FAILED(RunMacro(L"Gone")));
  EXPECT_EQ(MessageIds().back(), 77) << "another error without a system text";
}

TEST_F(basic_MacroRun, AnAutomationMacroWritesTheApplicationsNameAndHidesTheRibbon) {
  DeclareControl(L"Auto", 0, CLSID_TestAutomation);
  VexDialogBar* engine = EngGetRibbonBar();
  ASSERT_NE(engine, nullptr);
  com::Ref<IVexCommand> site = NewSite();
  // The site is driven step by step instead of through RunMacro, so that the registry key and the
  // ribbon can be looked at between the first wake-up and the sleep.
  ASSERT_EQ(site->SetCommandArguments(L"Auto"), S_OK);
  ASSERT_EQ(site->Init(Doc()->Identity(), session->DocumentView()->Identity(), nullptr), S_OK);
  bool hiddenDuringStart = false;
  std::wstring name;
  Settings().lineAtStart = false;
  EXPECT_EQ(site->WakeUp(1), S_OK);
  EXPECT_TRUE(CurrentMacroKey(&name));
  EXPECT_EQ(name, L"Draft2D");
  hiddenDuringStart = !engine->IsBarShown();
  EXPECT_TRUE(hiddenDuringStart) << "the hide preference is on unless set";
  EXPECT_TRUE(Messages().empty());
  site->Sleep(1);
  EXPECT_TRUE(engine->IsBarShown()) << "the bar comes back at the end";
  // Drops the test's reference. Sleep brings the ribbon back, but the registry key lasts as long
  // as the site object, so a leaked reference would leave the key behind.
  site.reset();
  EXPECT_FALSE(CurrentMacroKey()) << "deleted with the site";
}

TEST_F(basic_MacroRun, AnAutomationClassThatCannotBeMadeShowsItsMessage) {
  CLSID missing = CLSID_TestAutomation;
  // Flipping the low byte gives a class id that differs from the registered one and so cannot be
  // created.
  missing.Data1 ^= 0xFF;
  DeclareControl(L"Missing", 0, missing);
  // The failure is not in the returned code: S_OK comes back, and only message 61 and the stopped
  // site tell of it.
  EXPECT_EQ(RunMacro(L"Missing"), S_OK);
  EXPECT_FALSE(SiteRuns());
  EXPECT_EQ(MessageIds(), std::vector<long>{61});
}

// A control with a codebase: the request is recorded, nothing is fetched, the wake-ups
// wait, and the failed binding ends the run.
TEST_F(basic_MacroRun, ACodebaseIsNeverFetchedAndTheRunEnds) {
  scriptrun::Macro remote = MacroOf(L"Remote", L"/macros/remote.ocx", CLSID_TestControl, 0x5);
  // The .invalid domain is reserved and never resolves, so even a real request could not reach a
  // host.
  remote.codebase = "http://example.invalid/remote.cab";
  scriptrun::DeclareMacro(remote);
  com::Ref<IVexCommand> site = NewSite();
  ASSERT_EQ(site->SetCommandArguments(L"Remote"), S_OK);
  LONG first = 0, second = 0;
  // Asking for the properties is already enough to request the code; the request is recorded
  // before Init or any wake-up.
  ASSERT_EQ(VexMsgTarget::FromCommand(site.get())->GetProperties(&first, &second), S_OK);
  auto requests = session->Events().OfType("urlDownload");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].text, L"http://example.invalid/remote.cab");
  EXPECT_EQ(requests[0].source, "application/x-cabinet_win32_x86");
  EXPECT_EQ(site->WakeUp(1), S_OK);
  EXPECT_FALSE(Log().Heard("Command_Initialize")) << "waiting for the code";
  // The outcome of the binding arrives through the message queue, so the wake-up above still finds
  // the run waiting and the end can only come after this.
  session->Pump();
  auto lines = session->Events().OfType("debugOutput");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text.rfind(L"Downloaded : 0 bytes of 0", 0), 0u);
  LONG more = 0;
  site->OnIdle(&more);
  // A wake-up after the end still succeeds but must not start the control or record the run again,
  // hence the single macroRan event below.
  EXPECT_EQ(site->WakeUp(1), S_OK) << "after the end nothing happens";
  EXPECT_FALSE(Log().Heard("Command_Initialize"));
  EXPECT_EQ(session->Events().OfType("macroRan").size(), 1u) << "the run ended";
}

}  // namespace
}  // namespace basic_test
