// The community page, programming help, tutorial and quick preview commands: what they open
// or start, and what they tell the user when that fails.
#include "appverbsfixture.h"
#include "drawcore/application.h"
#include "shell/moduletest.h"
#include "win/api.h"

namespace appverbs_testing {
namespace {

class appverbs_Commands : public AppverbsSession {
 protected:
  // The application object is reached through a global accessor, so a folder one test sets would
  // still be there for the next. It is emptied here before the session itself is taken down.
  void TearDown() override {
    drawcore::Application::Get().SetFolder(L"");
    AppverbsSession::TearDown();
  }
  std::vector<win::Event> Boxes() { return Recorded("messageBox"); }
  // Starts the command; whether it succeeded.
  bool Start(const std::string& command) {
    // The active command is checked after the pump and whatever the result, so a command that
    // fails to start must leave nothing active either. The error text is dropped; tests that care
    // look at the recorded events.
    std::string error;
    const bool done = session->Start(command, "", &error);
    session->Pump();
    EXPECT_EQ(session->ActiveCommandName(), "") << command << " ends";
    return done;
  }
  // The quick preview player in an application folder of its own.
  std::filesystem::path InstallPlayer() {
    // The player is a text file holding one word. That is enough, because the tests compare the
    // recorded process start and need no running program.
    std::filesystem::create_directories(folder_.Path() / "QuickPreview");
    std::ofstream(folder_.Path() / "QuickPreview" / "present.exe") << "player";
    drawcore::Application::Get().SetFolder(folder_.Path().wstring());
    return folder_.Path() / "QuickPreview" / "present.exe";
  }
  shell::testing::TempFolder folder_{"appverbs-application"};
};

TEST_F(appverbs_Commands, TheCommunityPageOpensFromItsFolderWithOneSeparator) {
  // With or without a trailing backslash the folder must give the same path. The new session in
  // each round keeps the count of recorded openings at one.
  for (const char* folder : {"C:\\Community", "C:\\Community\\"}) {
    NewSession();
    SetSetting("HKLM", "Tutorhub\\InternetCommunity\\Dir", "", folder);
    Start("LumoInternet");
    ASSERT_EQ(Recorded("shellExecute").size(), 1u);
    EXPECT_EQ(Recorded("shellExecute")[0].text, L"C:\\Community\\InternetCommunity.htm");
    EXPECT_EQ(Recorded("shellExecute")[0].caption, L"open");
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(appverbs_Commands, TheCommunityPageTellsWhenItCannotBeOpenedOrFound) {
  SetSetting("HKLM", "Tutorhub\\InternetCommunity\\Dir", "", "C:\\Community");
  // ShellExecute reports failure by a value of 32 or less, and 31 says that no program is
  // associated with the file type. The command tells the user so and still counts as done.
  win::Host::Current().QueueShellExecuteAnswer(31);
  EXPECT_TRUE(Start("LumoInternet")) << "still a success";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].textId, 61527) << "no program for web pages";

  // The new session drops both the folder set above and the first message box, so the one box
  // counted below belongs to this run.
  NewSession();  // no folder key
  EXPECT_FALSE(Start("LumoInternet"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].textId, 61528);
  EXPECT_TRUE(Recorded("shellExecute").empty());
}

TEST_F(appverbs_Commands, ProgrammingHelpShowsThePreferencesFileAndNothingWithoutIt) {
  Start("LumoHelp");
  EXPECT_TRUE(Recorded("help").empty());
  SetSetting("HKCU", "Help", "ProgrammingHelpFile", "C:\\Help\\program.hlp");
  Start("LumoHelp");
  ASSERT_EQ(Recorded("help").size(), 1u);
  EXPECT_EQ(Recorded("help")[0].text, L"C:\\Help\\program.hlp");
  EXPECT_EQ(Recorded("help")[0].flags, 11u);
}

TEST_F(appverbs_Commands, TheTutorialStartsThroughTheApplication) {
  drawcore::Application::Get().SetFolder(L"C:\\Draft");
  // The setting holds a bare name: the command puts the application's folder before it and .exe
  // behind it, so tutor in C:\Draft becomes C:\Draft\tutor.exe.
  SetSetting("HKCU", "Help", "TutorialFile", "tutor");
  Start("KalDemos");
  ASSERT_EQ(Recorded("process").size(), 1u);
  EXPECT_EQ(Recorded("process")[0].text, L"C:\\Draft\\tutor.exe");
}

TEST_F(appverbs_Commands, TheQuickPreviewStartsThePlayerWithAnArgumentListAndNoInheritedHandles) {
  const std::filesystem::path player = InstallPlayer();
  Start("KalQuickPreview");
  ASSERT_EQ(Recorded("process").size(), 1u);
  const win::Event started = Recorded("process")[0];
  EXPECT_EQ(started.caption, player.wstring()) << "the player is the program";
  // The command line repeats the program in quotes, which keeps a path with blanks together as the
  // first argument.
  EXPECT_EQ(started.text, L"\"" + player.wstring() + L"\" preview.qpv");
  EXPECT_FALSE(started.inheritHandles);
  EXPECT_EQ(started.source, player.parent_path().string()) << "it runs in its own folder";
  EXPECT_EQ(started.show, static_cast<UINT>(SW_SHOWNORMAL));
}

TEST_F(appverbs_Commands, TheQuickPreviewTellsWhyThePlayerDidNotStart) {
  // The drive type matters for error 2, file not found: 16 on a fixed disk but 61485 on a CD
  // drive. Error 8 gives 14 on both.
  struct Case {
    DWORD error;
    UINT driveType;
    long message;  // 0: none
  } cases[] = {{8, DRIVE_FIXED, 14}, {1, DRIVE_FIXED, 15}, {2, DRIVE_FIXED, 16}, {3, DRIVE_FIXED, 17},
               {5, DRIVE_FIXED, 18}, {2, DRIVE_CDROM, 61485}, {8, DRIVE_CDROM, 14}};
  for (const Case& c : cases) {
    NewSession();
    const std::filesystem::path player = InstallPlayer();
    // The drive is the first character of the player's path, so the player has to be installed
    // before its drive type can be set.
    win::SetDriveType(player.wstring().substr(0, 1), c.driveType);
    win::Host::Current().FailNextProcessStart(c.error);
    Start("KalQuickPreview");
    ASSERT_EQ(Boxes().size(), 1u) << c.error;
    EXPECT_EQ(Boxes()[0].textId, c.message) << c.error << " on drive type " << c.driveType;
  }
}

TEST_F(appverbs_Commands, WithoutThePlayerTheQuickPreviewEndsSilently) {
  // InstallPlayer is not called, so there is no present.exe to find. Silence means no process, no
  // message box and no error record.
  Start("KalQuickPreview");
  EXPECT_TRUE(Recorded("process").empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace appverbs_testing
