// Process starts, shell execution and help are recorded with their exact text; nothing runs.
#include "fixture.h"

namespace wintest {
namespace {

using WinProcess = SessionTest;

TEST_F(WinProcess, StartsAreRecordedWithTheExactCommandLine) {
  // CreateProcess takes a writable command line, so this is an array and not a pointer to a
  // literal.
  wchar_t commandLine[] = L"\"C:\\Program Files\\Vex\\charmap.exe\" /font \"Arial Narrow\"";
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcess(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_NE(info.hProcess, nullptr);
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_TRUE(CloseHandle(info.hThread));
  // A handle closes once; the second close of the same handle fails.
  EXPECT_FALSE(CloseHandle(info.hThread));
  // WinExec reports success by a result above 31.
  EXPECT_GT(WinExec("tutorial.exe -lesson 3", SW_SHOW), 31u);

  const auto starts = Host().Events().OfType("process");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].text, commandLine);
  EXPECT_EQ(starts[1].text, L"tutorial.exe -lesson 3");
  EXPECT_EQ(starts[1].flags, static_cast<UINT>(SW_SHOW));
}

TEST_F(WinProcess, ShellExecuteJoinsFileAndParameters) {
  EXPECT_GT(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, L"open", L"C:\\Docs\\Quick Tour.exe", L"-fast",
                                                          L"C:\\Docs", SW_SHOWNORMAL)),
            32);
  EXPECT_GT(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, nullptr, L"readme.txt", nullptr, nullptr, SW_SHOW)),
            32);
  // ShellExecute reports failure by a result of 32 or less. An empty file name fails and leaves no
  // event, which is why only two runs are counted below.
  EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, nullptr, L"", nullptr, nullptr, SW_SHOW)), 32);
  const auto runs = Host().Events().OfType("shellExecute");
  ASSERT_EQ(runs.size(), 2u);
  // A file name with a space is quoted before the parameters are joined to it, while readme.txt
  // below stays bare. The verb becomes the caption (empty for a null verb) and the working folder
  // the source.
  EXPECT_EQ(runs[0].text, L"\"C:\\Docs\\Quick Tour.exe\" -fast");
  EXPECT_EQ(runs[0].caption, L"open");
  EXPECT_EQ(runs[0].source, "C:\\Docs");
  EXPECT_EQ(runs[1].text, L"readme.txt");
  EXPECT_EQ(runs[1].caption, L"");
}

TEST_F(WinProcess, HelpRequestsAreRecorded) {
  // The last argument's meaning depends on the command: a number for HELP_CONTEXT, recorded as
  // textId, and a pointer to text for HELP_KEY, recorded as caption.
  EXPECT_TRUE(WinHelp(nullptr, L"draft.hlp", HELP_CONTEXT, 1234));
  EXPECT_TRUE(WinHelp(nullptr, L"draft.hlp", HELP_KEY, reinterpret_cast<DWORD_PTR>(L"arcs")));
  HtmlHelp(nullptr, L"draft.chm", HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(L"lines.htm"));
  const auto help = Host().Events().OfType("help");
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[0].textId, 1234);
  EXPECT_EQ(help[1].caption, L"arcs");
  EXPECT_EQ(help[2].text, L"draft.chm");
  EXPECT_EQ(help[2].caption, L"lines.htm");
}

TEST_F(WinProcess, FoldersAreCopiedWhenTheBufferHoldsThem) {
  // A size of zero asks for the room needed, which counts the terminator; a successful copy
  // returns the length without it. For "/tmp" that is 5, then 4.
  const DWORD needed = GetCurrentDirectory(0, nullptr);
  ASSERT_GT(needed, 1u);
  std::wstring folder(needed, L'\0');
  EXPECT_EQ(GetCurrentDirectory(needed, folder.data()), needed - 1);
  // The string's own size includes the terminator, so it is compared through c_str(), which stops
  // there.
  EXPECT_EQ(folder.c_str(), std::filesystem::current_path().wstring());
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPath(MAX_PATH, temp);
  ASSERT_GT(length, 0u);
  // The temporary folder ends in the host's separator, so a file name can be appended directly.
  EXPECT_EQ(temp[length - 1], L'/');
}

TEST_F(WinProcess, ScriptedOutcomesAnswerTheNextShellExecutionsAndProcessStartsInOrder) {
  // Queued answers are used first in, first out, one for each call: 31, then 0, and the third call
  // finds the queue empty and succeeds.
  Host().QueueShellExecuteAnswer(31);
  Host().QueueShellExecuteAnswer(0);
  Host().FailNextProcessStart(8);
  auto answer = [] { return reinterpret_cast<std::intptr_t>(ShellExecute(nullptr, L"open", L"a.htm", nullptr, nullptr, SW_SHOW)); };
  EXPECT_EQ(answer(), 31);
  EXPECT_EQ(answer(), 0);
  EXPECT_GT(answer(), 32) << "then as before";
  // A shell execution that was scripted to fail is still recorded, with its answer; a failed
  // process start further down is not.
  EXPECT_EQ(Host().Events().OfType("shellExecute")[0].answer, 31);

  wchar_t arguments[] = L"\"C:\\Player\\present.exe\" preview.qpv";
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  // This start inherits no handles and the next one does, so inheritHandles below also shows which
  // of the two was recorded. The scripted failure covers one start and supplies its GetLastError
  // value.
  EXPECT_FALSE(CreateProcess(L"C:\\Player\\present.exe", arguments, nullptr, nullptr, FALSE, 0, nullptr, L"C:\\Player",
                             &startup, &info));
  EXPECT_EQ(GetLastError(), 8u);
  ASSERT_TRUE(CreateProcess(L"C:\\Player\\present.exe", arguments, nullptr, nullptr, TRUE, 0, nullptr, L"C:\\Player",
                            &startup, &info));
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  const auto starts = Host().Events().OfType("process");
  ASSERT_EQ(starts.size(), 1u) << "the failed start is not recorded";
  EXPECT_EQ(starts[0].caption, L"C:\\Player\\present.exe");
  EXPECT_EQ(starts[0].source, "C:\\Player");
  EXPECT_TRUE(starts[0].inheritHandles);
  EXPECT_EQ(starts[0].show, static_cast<UINT>(SW_SHOWNORMAL));
}

}  // namespace
}  // namespace wintest
