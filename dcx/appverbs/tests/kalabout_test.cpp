// The about box: its three lines from the application's own resource library, and no box
// without the application's information.
#include "appverbsfixture.h"

namespace appverbs_testing {
namespace {

constexpr unsigned kAboutBox = 102;

class appverbs_About : public AppverbsSession {
 protected:
  // The about box's lines as the dialog showed them when it closed.
  std::map<int, std::wstring> Lines() {
    std::map<int, std::wstring> lines;
    for (const win::Event& event : Recorded("dialogClosedControl")) lines[event.textId] = event.text;
    return lines;
  }
};

TEST_F(appverbs_About, ShowsTheNameTheSolversVersionAndTheRelease) {
  SetSetting("HKCU", "", "Version", "7.2");
  StartCommand("KalAboutDlgCmd");
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].textId, static_cast<long>(kAboutBox));
  EXPECT_EQ(Sheets()[0].text, L"About");
  const auto lines = Lines();
  EXPECT_EQ(lines.at(1010), L"Draft  2D Drafting");
  EXPECT_EQ(lines.at(1002), L"Constraint solver version 70");
  EXPECT_EQ(lines.at(13003), L"Draft 7.2 RELEASE");
  EXPECT_EQ(session->ActiveCommandName(), "");
}

TEST_F(appverbs_About, WithoutAVersionTheReleaseLineHasAnEmptyOne) {
  StartCommand("KalAboutDlgCmd");
  EXPECT_EQ(Lines().at(13003), L"Draft  RELEASE");
}

TEST_F(appverbs_About, WithoutTheApplicationsInformationNoBoxIsShown) {
  // The command's start asks for the command manager first, then the box for the application.
  FailEngineCall("EngGetApplication", E_NOINTERFACE, 2);
  std::string error;
  EXPECT_FALSE(session->Start("KalAboutDlgCmd", "", &error)) << "the failure is answered";
  EXPECT_TRUE(Sheets().empty());
  const auto errors = Recorded("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "dcx\\appverbs\\KALABOUT");
  EXPECT_EQ(errors[0].hr, E_NOINTERFACE);
}

}  // namespace
}  // namespace appverbs_testing
