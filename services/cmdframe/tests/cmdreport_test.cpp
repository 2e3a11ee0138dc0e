/*
 * Checks where REPORT says a failure happened: at the source a class names for itself, or else at
 * the path the file defines. The helpers fail on purpose, and the test reads the error events the
 * simulated host recorded.
 */
#include "cmdframe/cmdreport.h"

#include <gtest/gtest.h>

#include "win/host.h"

#define VEX_SOURCE_PATH "services\\cmdframe\\CMDREPORTTEST"

namespace {

struct NamedCommand {
  static constexpr char kSource[] = "dcx\\thing\\KALTHINGCMD";
  // The line constant stands on the same line as the REPORT call because __LINE__ has to give both
  // the same number; splitting the line would break the comparison.
  static HRESULT Fail(HRESULT hr) { return REPORT(hr); }  static constexpr int kLine = __LINE__;
};

struct UnnamedHelper {
  static HRESULT Fail(HRESULT hr) { return REPORT(hr); }
};

HRESULT FailHere(HRESULT hr) { return REPORT(hr); }  constexpr int kFailHereLine = __LINE__;

// A report in a source that names no path of its own, outside a class that names one, must
// not compile: it would otherwise take whatever path a neighbouring source left behind.
template <class ClassPath, class FilePath>
concept Reportable = requires(ClassPath classPath, FilePath filePath) { cmdreport::PathOf(classPath, filePath); };
// One path is enough, whichever side gives it; only the pair without any is refused.
static_assert(Reportable<const char*, cmdreport::NoPath>);
static_assert(Reportable<cmdreport::NoPath, const char*>);
static_assert(!Reportable<cmdreport::NoPath, cmdreport::NoPath>);

class cmdframe_Report : public testing::Test {
 protected:
  // The host is reset on both sides, so events of another test are not counted here.
  void SetUp() override { win::Host::Reset(win::HostOptions{}); }
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
  static std::vector<win::Event> Errors() { return win::Host::Current().Events().OfType("error"); }
};

TEST_F(cmdframe_Report, AClassNamingItsSourceReportsAtItAndOtherCodeAtTheSourceFilePath) {
  EXPECT_EQ(NamedCommand::Fail(E_FAIL), E_FAIL);
  EXPECT_EQ(UnnamedHelper::Fail(E_INVALIDARG), E_INVALIDARG);
  EXPECT_EQ(FailHere(E_POINTER), E_POINTER);
  // S_FALSE is a success code, so four calls leave only three errors.
  EXPECT_EQ(FailHere(S_FALSE), S_FALSE);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 3u) << "a success is passed on unreported";
  EXPECT_EQ(errors[0].source, "dcx\\thing\\KALTHINGCMD");
  EXPECT_EQ(errors[0].line, NamedCommand::kLine);
  EXPECT_EQ(errors[1].source, "services\\cmdframe\\CMDREPORTTEST");
  EXPECT_EQ(errors[1].hr, E_INVALIDARG);
  EXPECT_EQ(errors[2].source, "services\\cmdframe\\CMDREPORTTEST");
  EXPECT_EQ(errors[2].line, kFailHereLine);
}

}  // namespace
