/*
 * Drives a KalCmdDriver with two registered sub-commands and checks which of them is woken, put to
 * sleep or handed input. The sub-commands and the driver write to one shared log, so a test
 * compares both the calls and their order. Set-up creates the sub-commands through the driver,
 * initializes them, makes the driver their client and then empties the log. A test therefore sees
 * just what it causes itself, starting with no active sub-command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/runtime.h"
#include "commandfixture.h"
#include "drawcore/guid.h"
#include "verbframe/kalcmddriver.h"
#include "verbframe/kalplace.h"

namespace verbframe_testing {
namespace {

VEX_IID(CLSID_FirstSub, 7C0D51A0-3E21-4B6A-9D0E-5A1B2C3D4E01);
VEX_IID(CLSID_SecondSub, 7C0D51A0-3E21-4B6A-9D0E-5A1B2C3D4E02);
VEX_IID(CLSID_NoSuchSub, 7C0D51A0-3E21-4B6A-9D0E-5A1B2C3D4E03);

// Missing from the message map of LoggingSub, so it tests the way from a sub-command that leaves a
// message to the driver's own map.
constexpr UINT kDriverMessage = WM_USER + 1;  // taken by the driver, left by the sub-commands

// What the sub-commands and the driver did, in order, as "<who> <what>".
std::vector<std::string> g_log;

// A placement command that logs what reaches it and takes only button-ups.
class LoggingSub : public KalPlace {
 public:
  explicit LoggingSub(const char* name) : m_name(name) {}

  // The prompt carries the sub-command's name, which lets a test tell whose prompt the driver
  // answers with.
  HRESULT WakeUp(LONG flags) override {
    Note("wake " + std::to_string(flags));
    SetPrompt(GUserText::FromUtf8(m_name + " prompt"));
    return KalPlace::WakeUp(flags);
  }
  HRESULT Sleep(LONG flags) override {
    Note("sleep " + std::to_string(flags));
    return KalPlace::Sleep(flags);
  }
  HRESULT OnIdle(LONG count) override { return Note("idle"); }
  HRESULT Draw(IUnknown*, HDC, LONG) override { return Note("draw"); }
  HRESULT SetPoint(LONG index, const tagGPosition2d& p) override {
    return Note("point " + std::to_string(index) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  HRESULT SetTangentElement(IUnknown*, const tagGPosition2d&, LONG keyPoint) override {
    return Note("tangent " + std::to_string(keyPoint));
  }
  // A click ends the input: the client hears of a restart.
  void OnLButtonUp(UINT, CPoint) {
    Note("button up");
    if (m_pClient) m_pClient->Restarted();
  }
  DECLARE_MESSAGE_MAP()

 private:
  // Answers S_OK so that an override can log and return in one statement.
  HRESULT Note(const std::string& what) {
    g_log.push_back(m_name + " " + what);
    return S_OK;
  }
  std::string m_name;
};

BEGIN_MESSAGE_MAP(LoggingSub, KalPlace)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

template <int Index>
HRESULT CreateSub(IUnknown* outer, REFIID iid, void** out) {
  auto* sub = new LoggingSub(Index == 1 ? "first" : "second");
  HRESULT hr = sub->GetCommandInterface()->QueryInterface(iid, out);
  // Gives up the creating reference. After a successful query the caller's interface keeps the
  // object alive; after a failed one nothing does.
  sub->GetCommandInterface()->Release();
  return hr;
}

// A driver that hears the client callbacks and one message of its own.
class LoggingDriver : public KalCmdDriver {
 public:
  HRESULT ElementPlaced(IUnknown*) override { return Note("placed"); }
  HRESULT RibbonMade(REFCLSID, VexRibbon*) override { return Note("ribbon"); }
  HRESULT Restarted() override { return Note("restarted"); }
  HRESULT ValueEntered(LONG field, double) override { return Note("value " + std::to_string(field)); }

 protected:
  // The comma drops the HRESULT of Note and answers 0 as the message result. The message still
  // counts as taken, because that is decided by the map entry and not by this value.
  LRESULT OnDriverMessage(WPARAM, LPARAM) { return Note("own message"), 0; }
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT Note(const std::string& what) {
    g_log.push_back("driver " + what);
    return S_OK;
  }
};

BEGIN_MESSAGE_MAP(LoggingDriver, KalCmdDriver)
  ON_MESSAGE(kDriverMessage, OnDriverMessage)
END_MESSAGE_MAP()

using Log = std::vector<std::string>;

// Holds a driver with two sub-commands, both asleep at the start of a test. The fixture owns a
// reference to the command and the placement interface of each, and TearDown gives back all four.
class verbframe_CmdDriver : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // Registered before the driver is asked for them, since CreateCmd finds the sub-commands by
    // class id.
    com::RegisterPlatformClass(CLSID_FirstSub, nullptr, &CreateSub<1>);
    com::RegisterPlatformClass(CLSID_SecondSub, nullptr, &CreateSub<2>);
    driver = new LoggingDriver;
    ASSERT_EQ(driver->Init(document->Identity(), view->Identity(), nullptr), S_OK);
    ASSERT_EQ(driver->CreateCmd(CLSID_FirstSub, &first, &firstPlacement), S_OK);
    ASSERT_EQ(driver->CreateCmd(CLSID_SecondSub, &second, &secondPlacement), S_OK);
    for (IVexCommand* sub : {first, second}) sub->Init(document->Identity(), view->Identity(), nullptr);
    // Without a client the button-up handler would log its own entry and skip the restart
    // callback.
    for (IVexPlacementCommand* placement : {firstPlacement, secondPlacement})
      placement->SetClient(driver->GetClientInterface());
    // Drops whatever set-up logged, so that the expected logs begin with the test's first call.
    g_log.clear();
  }
  void TearDown() override {
    // Puts a sub-command that a test left active to sleep while its interfaces are still held.
    // With none active the call just answers S_FALSE.
    driver->StopCmd(kVexFinalSleep);
    // The list is typed as IUnknown because it mixes command and placement pointers, from which no
    // common type could be deduced.
    for (IUnknown* p : std::initializer_list<IUnknown*>{firstPlacement, first, secondPlacement, second}) p->Release();
    driver->GetCommandInterface()->Release();
    com::UnregisterPlatformClass(CLSID_FirstSub);
    com::UnregisterPlatformClass(CLSID_SecondSub);
    g_log.clear();
    CommandFixture::TearDown();
  }
  // Returns whether the message was taken, S_OK or S_FALSE, and ignores the message's own result.
  // Both message parameters are zero.
  HRESULT Send(UINT message) {
    LRESULT result = 0;
    return driver->WindowProc(document->Identity(), view->Identity(), message, 0, 0, &result);
  }

  LoggingDriver* driver = nullptr;
  IVexCommand* first = nullptr;
  IVexCommand* second = nullptr;
  IVexPlacementCommand* firstPlacement = nullptr;
  IVexPlacementCommand* secondPlacement = nullptr;
};

TEST_F(verbframe_CmdDriver, CreateCmdAnswersTheCommandAndItsPlacementInterfaceOrFailsWithNeither) {
  // Both interfaces of one sub-command lead to the same target object, and those of different
  // sub-commands do not.
  EXPECT_EQ(VexMsgTarget::FromCommand(first), VexMsgTarget::FromCommand(firstPlacement));
  EXPECT_NE(VexMsgTarget::FromCommand(first), VexMsgTarget::FromCommand(second));
  // Starts from non-null junk, so the null checks below prove that a failed CreateCmd clears both
  // outputs. The pointers are never dereferenced.
  IVexCommand* command = reinterpret_cast<IVexCommand*>(1);
  IVexPlacementCommand* placement = reinterpret_cast<IVexPlacementCommand*>(1);
  EXPECT_TRUE(FAILED(driver->CreateCmd(CLSID_NoSuchSub, &command, &placement)));
  EXPECT_EQ(command, nullptr);
  EXPECT_EQ(placement, nullptr);
  EXPECT_FALSE(win::Host::Current().Events().OfType("error").empty()) << "the failure is reported";
}

TEST_F(verbframe_CmdDriver, StartingPutsTheActiveSubCommandToSleepAndWakesTheOther) {
  ASSERT_EQ(driver->StartCmd(first, firstPlacement, 1), S_OK);
  EXPECT_EQ(driver->ActiveCmd(), first);
  // Starting the sub-command that is already active succeeds without a second wake, so the log
  // still holds one entry.
  ASSERT_EQ(driver->StartCmd(first, firstPlacement, 1), S_OK);
  EXPECT_EQ(g_log, Log{"first wake 1"}) << "the active one awake is left as it is";
  g_log.clear();
  ASSERT_EQ(driver->StartCmd(second, secondPlacement, 1), S_OK);
  EXPECT_EQ(driver->ActiveCmd(), second);
  EXPECT_EQ(driver->ActivePlacement(), secondPlacement);
  // A switch sends the old one to sleep with flag 0 before the new one wakes with the flags given
  // to StartCmd.
  EXPECT_EQ(g_log, (Log{"first sleep 0", "second wake 1"}));
  g_log.clear();
  // The flag given to StopCmd reaches Sleep unchanged, which is the "second sleep 2" in the log
  // checked below.
  ASSERT_EQ(driver->StopCmd(2), S_OK);
  EXPECT_EQ(driver->ActiveCmd(), nullptr);
  EXPECT_EQ(driver->StopCmd(kVexFinalSleep), S_FALSE) << "none active";
  ASSERT_EQ(driver->StartCmd(first, firstPlacement, 0), S_OK);
  ASSERT_EQ(driver->StopCmd(kVexFinalSleep), S_OK);
  EXPECT_EQ(g_log, (Log{"second sleep 2", "first wake 0", "first sleep 1"}));
  // A placement interface alone is not enough; a null command is refused.
  EXPECT_TRUE(FAILED(driver->StartCmd(nullptr, firstPlacement, 0)));
}

TEST_F(verbframe_CmdDriver, InputIdleDrawingAndPlacementCallsReachTheActiveSubCommandOnly) {
  // With no active sub-command, calls and messages are answered with S_FALSE and not with an
  // error.
  EXPECT_EQ(driver->SetPoint(0, {1, 2}), S_FALSE) << "none active";
  EXPECT_EQ(Send(WM_LBUTTONUP), S_FALSE);
  ASSERT_EQ(driver->StartCmd(second, secondPlacement, 1), S_OK);
  g_log.clear();
  EXPECT_EQ(Send(WM_LBUTTONUP), S_OK);
  EXPECT_EQ(Send(kDriverMessage), S_OK) << "left by the sub-command, taken by the driver";
  EXPECT_EQ(Send(WM_RBUTTONDBLCLK), S_FALSE) << "taken by neither";
  driver->GetCommandInterface()->OnIdle(nullptr);
  driver->GetCommandInterface()->Draw(view->Identity(), nullptr, 0);
  ASSERT_EQ(driver->SetPoint(1, {3, 4}), S_OK);
  ASSERT_EQ(driver->SetTangentElement(nullptr, {3, 4}, 2), S_OK);
  // The six decimals come from std::to_string on a double. The right double-click adds no entry,
  // as neither map takes it.
  EXPECT_EQ(g_log, (Log{"second button up", "driver restarted", "driver own message", "second idle", "second draw",
                        "second point 1 3.000000,4.000000", "second tangent 2"}));
}

TEST_F(verbframe_CmdDriver, TheClientInterfaceForwardsTheFourCallbacksAndThePromptIsTheActiveOnes) {
  IVexPlacementCommandClient* client = nullptr;
  ASSERT_EQ(driver->GetCommandInterface()->QueryInterface(IID_IVexPlacementCommandClient,
                                                          reinterpret_cast<void**>(&client)),
            S_OK);
  // Called through the queried interface, not on the driver directly, so the log shows that the
  // interface reaches the overrides.
  client->ElementPlaced(nullptr);
  client->RibbonMade(CLSID_FirstSub, nullptr);
  client->Restarted();
  client->ValueEntered(1008, 2.5);
  client->Release();
  EXPECT_EQ(g_log, (Log{"driver placed", "driver ribbon", "driver restarted", "driver value 1008"}));
  ASSERT_EQ(driver->StartCmd(first, firstPlacement, 1), S_OK);
  EXPECT_EQ(driver->CurrentPrompt(), L"first prompt");
  ASSERT_EQ(driver->StartCmd(second, secondPlacement, 1), S_OK);
  EXPECT_EQ(driver->CurrentPrompt(), L"second prompt");
}

}  // namespace
}  // namespace verbframe_testing
