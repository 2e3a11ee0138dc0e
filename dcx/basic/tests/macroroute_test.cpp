// Routing of the view's messages to a running control: keys, mouse events, Escape and
// document transitions; the mouse service takes what a control without a mouse sink leaves.
#include "basicfixture.h"

namespace basic_test {
namespace {

// Bit 30 of a key message's lParam says that the key was already down, which is how Windows marks
// an automatic repeat.
constexpr LPARAM kRepeat = 1L << 30;

// Builds the text that the test control logs for a key event, so that expectations can be compared
// with the log as strings: the packed key word in upper-case hex without padding.
std::string KeyWord(LONG key, LONG shift, LONG kind) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(VbKeyWord(key, shift, kind)));
  return std::string("key ") + text;
}

// The counterpart for mouse events. The log puts the position after this code, so a test that
// cares about it appends the coordinates.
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
    // Cleared last, so the tests count only what follows the start. The assertions above leave
    // just this helper when they fail, not the test that called it.
    Log().calls.clear();
  }
  // Collects the log entries that begin with the prefix and cuts each after its second word: for
  // "mouse", an entry with code and position keeps only the code. An entry without a further blank
  // is kept whole, because the search then returns npos.
  std::vector<std::string> Heard(const std::string& prefix) {
    std::vector<std::string> heard;
    for (const std::string& call : Log().calls)
      if (call.rfind(prefix, 0) == 0) heard.push_back(call.substr(0, call.find(' ', prefix.size() + 1)));
    return heard;
  }
};

TEST_F(basic_Routing, EscapeCancelsAndShiftEscapeIsAKey) {
  Start();
  // Shift has to be down while Escape is pressed, because that state alone decides between a key
  // event for the control and the end of the run, as the second Escape below shows.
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
  // The lParam is that of a held key: already down, with a repeat count of 1. The three messages
  // sent here thus give two key events, one down and one up.
  SendKey(WM_KEYDOWN, 'A', kRepeat | 1);
  SendKey(WM_KEYUP, 'A');
  EXPECT_EQ(Log().Count("key "), 2u) << "a held key gives one down event";
  EXPECT_EQ(Log().Count("ApplicationMessage 0x100"), 2u) << "its repeat only reaches ApplicationMessage";
  Log().calls.clear();
  session->Chars(L"b");
  std::vector<std::string> keys = Heard("key");
  ASSERT_EQ(keys.size(), 3u);
  // Down and up carry the virtual key, which is the capital letter, while the character event
  // carries the 'b' that was typed.
  EXPECT_EQ(Log().Count(KeyWord('B', 0, kVbKeyDown)), 1u);
  EXPECT_EQ(Log().Count(KeyWord('b', 0, kVbKeyChar)), 1u);
  EXPECT_EQ(Log().Count(KeyWord('B', 0, kVbKeyUp)), 1u);
}

// A key that comes while the control is inside a call (its own message loop) waits, and is
// replayed with the next message: a character as character and up.
TEST_F(basic_Routing, AKeyDuringACallIsDeferredAndReplayed) {
  Start();
  const HWND view = session->ViewWindow();
  // The handler runs inside the control's key event. SendMessage enters the view's window
  // procedure at once, so 'z' arrives while the outer call is still open. The low 16 bits of the
  // key word hold the key.
  Settings().onKey = [view](LONG word) {
    if ((word & 0xFFFF) == 'A') SendMessage(view, WM_CHAR, 'z', 0);
  };
  SendKey(WM_KEYDOWN, 'A');
  // Removed before the next message, because the key word for the release of 'A' has the same low
  // bits and would send a second 'z'.
  Settings().onKey = nullptr;
  EXPECT_EQ(Log().Count(KeyWord('z', 0, kVbKeyChar)), 0u) << "deferred";
  EXPECT_EQ(Log().Count("ApplicationMessage 0x102"), 1u) << "the control sees it as a message";
  // This message triggers the replay, and the waiting key goes first. The whole order is A down, z
  // character, z up, A up, which makes the four entries.
  SendKey(WM_KEYUP, 'A');
  const std::vector<std::string> keys = Heard("key");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[1], KeyWord('z', 0, kVbKeyChar));
  EXPECT_EQ(keys[2], KeyWord('z', 0, kVbKeyUp));
  EXPECT_EQ(keys[3], KeyWord('A', 0, kVbKeyUp));
}

TEST_F(basic_Routing, ClicksBecomeDownThenUpAndStrayUpsAreDropped) {
  Start();
  session->Click(100, 50);
  const std::vector<std::string> clicks = Heard("mouse");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], MouseCode(kVbMouseDown, kVbButtonLeft));
  EXPECT_EQ(clicks[1], MouseCode(kVbMouseUp, kVbButtonLeft));
  // The focus is handed back to the control after the click has been delivered, so this is the
  // last entry.
  EXPECT_EQ(Log().calls.back(), "SetControlFocus");
  EXPECT_TRUE(Log().Heard(MouseCode(kVbMouseDown, kVbButtonLeft) + " 100 50")) << "in model units";
  Log().calls.clear();
  // The down and up of the click above are already paired, so this release has no down left to
  // belong to.
  session->Release(100, 50);
  EXPECT_TRUE(Heard("mouse").empty()) << "an up without its down";
  session->Move(120, 60);
  EXPECT_TRUE(Heard("mouse").empty()) << "moves are off";
}

TEST_F(basic_Routing, MovesReachTheSinkWhenTheControlAsks) {
  // Set before Start, which leaves the settings alone and runs the control with them.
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
    // Comes after the reset to defaults, which would otherwise undo the case's choice.
    Settings().endOnDocumentChange = ends;
    Start();
    LRESULT result = 0;
    // RegisterWindowMessage gives the same number for the same name throughout a Windows session,
    // so the name alone is enough to send the engine's message.
    HRESULT hr = session->Commands()->RouteMessage(1, nullptr, nullptr, RegisterWindowMessage(L"VexDocumentTransition"),
                                                   0, 0, &result);
    // S_FALSE means that the site did not take the message. The test checks this answer, not the
    // end of the run itself.
    EXPECT_EQ(hr == S_FALSE, ends) << "left to the engine's own handling, which ends the command";
    session->StopActiveCommand();
  }
}

// A control without a mouse sink leaves the mouse to the service the settings name; an event
// the service consumes is forgotten, so its button's up is dropped.
TEST_F(basic_Routing, TheMouseServiceTakesWhatTheControlLeaves) {
  std::string error;
  // Written before the run, because the service is already started and activated by the time
  // RunMacro returns.
  ASSERT_TRUE(session->SetRegistryValue(HKEY_LOCAL_MACHINE,
                                        "Software\\Norvel\\Applications\\Draft2D\\PrefSets\\VBCmd\\MouseService",
                                        "", "{2F7D5C10-9E0A-4B61-8A3C-6B1D2E4F5A03}", false, &error))
      << error;
  Settings().mouseSink = false;
  DeclareControl(L"Serviced", kBarControl);
  ASSERT_EQ(RunMacro(L"Serviced"), S_OK);
  EXPECT_TRUE(Log().Heard("service started"));
  EXPECT_TRUE(Log().Heard("service activate"));
  Log().calls.clear();
  session->Click(100, 50);
  session->RightClick(100, 50);
  std::vector<std::string> heard;
  for (const std::string& call : Log().calls)
    if (call.rfind("service mouse", 0) == 0) heard.push_back(call);
  // The first number is the kind (2 move, 0 down, 1 up) and the second the button (1 left, 2
  // right). An entry "1 1" is missing on purpose: the service consumed the left down, so the
  // matching up never reaches it.
  EXPECT_EQ(heard, (std::vector<std::string>{"service mouse 2 0", "service mouse 0 1", "service mouse 0 2",
                                             "service mouse 1 2"}))
      << "the move there, the left down taken (its up dropped), the right click";
  session->StopActiveCommand();
  EXPECT_TRUE(Log().Heard("service terminate"));
}

// A right click on the sample control tells the site it is done; the view ends the run.
TEST_F(basic_Routing, TheSampleControlIsDoneOnARightClick) {
  // This macro comes from a module of its own instead of the test control, so its actions are read
  // from the session's macroControl events and not from Log().
  scriptrun::DeclareMacro(MacroOf(L"Sample", L"macrosample.dcx", CLSID_MacroSample, kBarControl));
  ASSERT_EQ(RunMacro(L"Sample"), S_OK);
  ASSERT_TRUE(SiteRuns());
  EXPECT_FALSE(Bar("Sample macro").is_null()) << "the caption titles the bar";
  session->Click(10, 10);
  session->RightClick(20, 20);
  EXPECT_FALSE(SiteRuns());
  std::vector<std::wstring> heard;
  for (const win::Event& e : session->Events().OfType("macroControl")) heard.push_back(e.text);
  // Two clicks would give four entries. The right button's down ends the run, so its up is not
  // reported.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], L"mouse down button 1 at 10 10");
  EXPECT_EQ(heard[2], L"mouse down button 2 at 20 20");
  EXPECT_TRUE(session->Events().OfType("commandCancelled").empty());
  EXPECT_TRUE(Bar("Sample macro").is_null());
}

}  // namespace
}  // namespace basic_test
