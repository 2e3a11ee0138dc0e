// Routing of the view's messages to a running control: keys, mouse events, Escape and
// document transitions; the mouse service takes what a control without a mouse sink leaves.
#include "basicfixture.h"

namespace basic_test {
namespace {

constexpr LONG kBarControl = 0x5;
constexpr LPARAM kRepeat = 1L << 30;

std::string KeyWord(LONG key, LONG shift, LONG kind) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(VbKeyWord(key, shift, kind)));
  return std::string("key ") + text;
}

std::string MouseCode(LONG kind, LONG button, LONG shift = 0) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(VbMouseCode(kind, button, shift)));
  return std::string("mouse ") + text;
}

class basic_Routing : public BasicTest {
 protected:
  void Start() {
    DeclareControl(L"Listener", kBarControl);
    ASSERT_EQ(RunMacro(L"Listener"), S_OK);
    ASSERT_TRUE(SiteRuns());
    Log().calls.clear();
  }
  std::vector<std::string> Heard(const std::string& prefix) {
    std::vector<std::string> heard;
    for (const std::string& call : Log().calls)
      if (call.rfind(prefix, 0) == 0) heard.push_back(call.substr(0, call.find(' ', prefix.size() + 1)));
    return heard;
  }
};

TEST_F(basic_Routing, EscapeCancelsAndShiftEscapeIsAKey) {
  Start();
  session->KeyDown(VK_SHIFT);
  session->Key(VK_ESCAPE);
  session->KeyUp(VK_SHIFT);
  EXPECT_TRUE(Log().Heard(KeyWord(VK_ESCAPE, kVbKeyShift, kVbKeyDown)));
  EXPECT_TRUE(SiteRuns());
  session->Key(VK_ESCAPE);
  EXPECT_FALSE(SiteRuns());
  ASSERT_EQ(session->Events().OfType("commandCancelled").size(), 1u);
  EXPECT_TRUE(Log().Heard("terminate"));
  EXPECT_EQ(session->Events().OfType("macroRan").back().text, L"/macros/Listener.ocx");
}

TEST_F(basic_Routing, KeysBecomeKeyEvents) {
  Start();
  SendKey(WM_KEYDOWN, 'A');
  SendKey(WM_KEYDOWN, 'A', kRepeat | 1);
  SendKey(WM_KEYUP, 'A');
  EXPECT_EQ(Log().Count("key "), 2u) << "a held key gives one down event";
  EXPECT_EQ(Log().Count("ApplicationMessage 0x100"), 2u) << "its repeat only reaches ApplicationMessage";
  Log().calls.clear();
  session->Chars(L"b");
  std::vector<std::string> keys = Heard("key");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(Log().Count(KeyWord('B', 0, kVbKeyDown)), 1u);
  EXPECT_EQ(Log().Count(KeyWord('b', 0, kVbKeyChar)), 1u);
  EXPECT_EQ(Log().Count(KeyWord('B', 0, kVbKeyUp)), 1u);
}

TEST_F(basic_Routing, ClicksBecomeDownThenUpAndStrayUpsAreDropped) {
  Start();
  session->Click(100, 50);
  const std::vector<std::string> clicks = Heard("mouse");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], MouseCode(kVbMouseDown, kVbButtonLeft));
  EXPECT_EQ(clicks[1], MouseCode(kVbMouseUp, kVbButtonLeft));
  EXPECT_EQ(Log().calls.back(), "SetControlFocus");
  EXPECT_TRUE(Log().Heard(MouseCode(kVbMouseDown, kVbButtonLeft) + " 100 50")) << "in model units";
  Log().calls.clear();
  session->Release(100, 50);
  EXPECT_TRUE(Heard("mouse").empty()) << "an up without its down";
  session->Move(120, 60);
  EXPECT_TRUE(Heard("mouse").empty()) << "moves are off";
}

TEST_F(basic_Routing, MovesReachTheSinkWhenTheControlAsks) {
  Settings().mouseMoves = true;
  Start();
  session->Move(120, 60);
  session->Move(120, 60);
  ASSERT_EQ(Heard("mouse").size(), 1u) << "the same place twice is one move";
  EXPECT_EQ(Heard("mouse")[0], MouseCode(kVbMouseMove, 0));
}

// A document transition ends the run unless the control switched that off.
TEST_F(basic_Routing, ADocumentTransitionEndsTheRunUnlessSwitchedOff) {
  for (bool ends : {true, false}) {
    Log() = ControlLog{};
    NewSession();
    Settings() = ControlSettings{};
    Settings().endOnDocumentChange = ends;
    Start();
    LRESULT result = 0;
    HRESULT hr = session->Commands()->RouteMessage(1, nullptr, nullptr, RegisterWindowMessage(L"VexDocumentTransition"),
                                                   0, 0, &result);
    EXPECT_EQ(hr == S_FALSE, ends) << "left to the engine's own handling, which ends the command";
    session->StopActiveCommand();
  }
}

// A right click on the sample control tells the site it is done; the view ends the run.
TEST_F(basic_Routing, TheSampleControlIsDoneOnARightClick) {
  scriptrun::DeclareMacro(MacroOf(L"Sample", L"macrosample.dcx", CLSID_MacroSample, kBarControl));
  ASSERT_EQ(RunMacro(L"Sample"), S_OK);
  ASSERT_TRUE(SiteRuns());
  EXPECT_FALSE(Bar("Sample macro").is_null()) << "the caption titles the bar";
  session->Click(10, 10);
  session->RightClick(20, 20);
  EXPECT_FALSE(SiteRuns());
  std::vector<std::wstring> heard;
  for (const win::Event& e : session->Events().OfType("macroControl")) heard.push_back(e.text);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], L"mouse down button 1 at 10 10");
  EXPECT_EQ(heard[2], L"mouse down button 2 at 20 20");
  EXPECT_TRUE(session->Events().OfType("commandCancelled").empty());
  EXPECT_TRUE(Bar("Sample macro").is_null());
}

}  // namespace
}  // namespace basic_test
