/*
 * Checks that a help request becomes a "help" event in the session, with its arguments spread over
 * the event's fields, and that the operating system type is likewise kept per session.
 */
#include "basekit/help.h"

#include "hostfixture.h"

namespace {

using BasekitHelp = BasekitHost;

TEST_F(BasekitHelp, HelpShownIsRecordedWithItsTopicCommandModeAndControl) {
  HWND dialog = CreateWindowEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, which is how 1437 comes back as
  // the event's caption below.
  HWND field = CreateWindowEx(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, dialog, reinterpret_cast<HMENU>(1437), nullptr,
                              nullptr);
  EXPECT_EQ(ULocalizedHelp(nullptr, 17, 6055, field, 2), S_OK);
  EXPECT_EQ(ULocalizedHelp(L"other.hlp", 1, 10108, nullptr, 0), S_OK);
  // A command of 0 is refused and leaves no event, so the count below stays at 2.
  EXPECT_EQ(ULocalizedHelp(nullptr, 0, 1, nullptr, 0), E_INVALIDARG);
  auto help = win::Host::Current().Events().OfType("help");
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].textId, 6055);
  EXPECT_EQ(help[0].flags, 17u);
  EXPECT_EQ(help[0].answer, 2);
  EXPECT_EQ(help[0].caption, L"1437");
  EXPECT_EQ(help[0].text, L"") << "no file: the application's help";
  EXPECT_EQ(help[1].text, L"other.hlp");
  // Without a control the caption stays empty.
  EXPECT_EQ(help[1].caption, L"");
}

TEST_F(BasekitHelp, OperatingSystemTypeIsSetPerSession) {
  EXPECT_EQ(VexGetOperatingSystemVersionType(), 2);
  VexSetOperatingSystemVersionType(1);
  EXPECT_EQ(VexGetOperatingSystemVersionType(), 1);
  win::Host::Reset(win::HostOptions{});
  EXPECT_EQ(VexGetOperatingSystemVersionType(), 2) << "a new session starts from the default";
}

}  // namespace
