// Pop-up menus from a resource library: loaded, their pop-ups taken, shown as a recorded
// event, the scripted user's choice sent to the owner or returned, and destroyed.
#include "fixture.h"
#include "resfile/resfile.h"
#include "win/menu.h"

namespace wintest {
namespace {

constexpr int kMenuTestId = 700;
constexpr int kMenuTestWhatsThis = 57649;
constexpr int kMenuTestCopy = 801;

class WinMenu : public SessionTest {
 protected:
  // The library has to be on disk before the session starts on its folder. It is written as
  // Menus.DRX and loaded as menus.drx, so the lookup must ignore case. Clearing the answers keeps
  // one test's queued choices out of the next.
  void SetUp() override {
    resfile::ResourceTable table;
    resfile::MenuItem popup{0, L"Help", false,
                            {{kMenuTestWhatsThis, L"What's This?", false, {}},
                             {0, L"", true, {}},
                             {kMenuTestCopy, L"Copy", false, {}}}};
    // The top level holds two entries: the Help pop-up with its two commands and a separator, and
    // the plain command 900.
    table.menus[kMenuTestId] = resfile::Menu{kMenuTestId, {popup, {900, L"Plain", false, {}}}};
    std::string error;
    ASSERT_TRUE(resfile::WriteLibrary(table, folder.Path() / "Menus.DRX", error)) << error;
    StartSession({{}, folder.Path()});
    win::ClearMenuAnswers();
    library = LoadLibrary(L"menus.drx");
    ASSERT_NE(library, nullptr);
  }
  void TearDown() override { FreeLibrary(library); }

  std::vector<win::Event> Shown() { return Host().Events().OfType("popupMenu"); }
  // Filters the recorded WM_COMMAND messages by receiving window and keeps them in order of
  // arrival, so a command sent to another window does not count.
  std::vector<WPARAM> CommandsTo(HWND owner) {
    std::vector<WPARAM> commands;
    for (const Seen& seen : LogOf(WM_COMMAND))
      if (seen.hwnd == owner) commands.push_back(seen.wParam);
    return commands;
  }

  TempFolder folder;
  HINSTANCE library = nullptr;
};

TEST_F(WinMenu, APopupIsShownAsAnEventAndTheUsersChoiceReachesTheOwner) {
  HWND owner = Recorder();
  HMENU menu = LoadMenu(library, MAKEINTRESOURCE(kMenuTestId));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetSubMenu(menu, 1), nullptr) << "a plain entry has no pop-up";
  EXPECT_EQ(GetMenuItemCount(popup), 3);

  // Without TPM_RETURNCMD the result tells whether the menu was shown, not what was chosen, so it
  // is true even when no answer is queued.
  EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 40, 50, 0, owner, nullptr)) << "nothing queued";
  win::QueueMenuAnswer(kMenuTestCopy);
  EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 41, 51, 0, owner, nullptr));
  // Entry 900 belongs to the parent menu, so a choice is looked up in the tracked pop-up alone.
  // The refused answer is still used up: the next call takes the one queued after it.
  win::QueueMenuAnswer(900);  // not an entry of this pop-up
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 0, 0, 0, owner, nullptr));
  win::QueueMenuAnswer(kMenuTestWhatsThis);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), kMenuTestWhatsThis);

  auto shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  // The event carries the resource id of the menu the pop-up came from, and its text joins the
  // entries with line breaks, leaving the separator out.
  EXPECT_EQ(shown[0].textId, kMenuTestId);
  EXPECT_EQ(shown[0].text, L"What's This?\nCopy");
  EXPECT_EQ(shown[0].x, 40);
  EXPECT_EQ(shown[0].y, 50);
  EXPECT_EQ(shown[0].flags, TPM_RIGHTBUTTON);
  EXPECT_EQ(shown[0].answer, 0);
  EXPECT_EQ(shown[1].answer, kMenuTestCopy);
  EXPECT_EQ(shown[2].answer, 0) << "a command the menu lacks chooses nothing";
  EXPECT_EQ(shown[3].answer, kMenuTestWhatsThis);
  // A menu command has the id in the low word of wParam and 0 in the high word. Of the four calls,
  // the second alone sends one: the first and third chose nothing, and the fourth returned its
  // choice.
  EXPECT_EQ(CommandsTo(owner), std::vector<WPARAM>{MAKEWPARAM(kMenuTestCopy, 0)})
      << "only a choice made without TPM_RETURNCMD is sent";

  // Destroying a menu destroys its pop-ups too, so the handle from GetSubMenu goes stale here
  // without a call of its own.
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(popup), -1) << "the pop-up went with its menu";
  EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(WinMenu, MissingMenusAndOwnersFail) {
  EXPECT_EQ(LoadMenu(library, MAKEINTRESOURCE(701)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(kMenuTestId)), nullptr) << "the executable holds no menus";
  HMENU menu = LoadMenu(library, MAKEINTRESOURCE(kMenuTestId));
  // An answer is waiting, yet the null owner makes the call fail before the menu is shown, so no
  // event is recorded.
  win::QueueMenuAnswer(kMenuTestCopy);
  EXPECT_FALSE(TrackPopupMenu(GetSubMenu(menu, 0), 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(Shown().empty());
  DestroyMenu(menu);
}

// A menu made entry by entry: every entry is shown, the grayed ones are listed as such and
// cannot be chosen.
TEST_F(WinMenu, AMadeMenuShowsItsGrayedEntriesAndRefusesThem) {
  HWND owner = Recorder();
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(AppendMenu(menu, MF_STRING, 10, L"One"));
  EXPECT_TRUE(AppendMenu(menu, MF_GRAYED, 11, L"Two"));
  EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenu(menu, MF_DISABLED, 12, L"Three"));
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  // The refused choice is consumed like any other: this call returns 0 and the next one takes the
  // 10 queued for it.
  win::QueueMenuAnswer(11);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr), 0) << "a grayed entry is not chosen";
  win::QueueMenuAnswer(10);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr), 10);
  const std::vector<win::Event> shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  // A menu built in code has no resource id, so textId is 0. The caption lists the entries that
  // cannot be chosen, and MF_DISABLED counts there as MF_GRAYED does.
  EXPECT_EQ(shown[0].textId, 0);
  EXPECT_EQ(shown[0].text, L"One\nTwo\nThree");
  EXPECT_EQ(shown[0].caption, L"Two\nThree");
  EXPECT_EQ(shown[0].answer, 0);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(AppendMenu(menu, MF_STRING, 13, L"Gone"));
}

}  // namespace
}  // namespace wintest
