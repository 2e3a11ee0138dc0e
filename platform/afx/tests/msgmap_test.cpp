/*
 * Checks how CCmdTarget finds a handler by searching the message map of a class and then those of
 * its bases. Handlers in CBaseTarget and CDerivedTarget overlap on purpose and write a line into
 * CRecorder's calls, so the tests can see which ran, in what order and with what arguments. A
 * table drives OnWndMsg with whole messages, and further tests call OnCmdMsg directly and try a
 * target that has no map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afx.h"

namespace {

// Records which handler ran with what.
class CRecorder : public CCmdTarget {
 public:
  std::vector<std::string> calls;
  void Note(const std::string& what) { calls.push_back(what); }
};

class CBaseTarget : public CRecorder {
 protected:
  void OnTimer(UINT_PTR id) { Note("base timer " + std::to_string(id)); }
  void OnApply() { Note("base apply"); }
  void OnCancel() { Note("base cancel"); }
  void OnTool(UINT id) { Note("base tool " + std::to_string(id)); }
  // Returns a value other than 0, so the routing table can tell that a handler's result reaches
  // the caller.
  LRESULT OnPrivate(WPARAM w, LPARAM l) {
    Note("base private " + std::to_string(w) + " " + std::to_string(l));
    return 42;
  }
  DECLARE_MESSAGE_MAP()
};

// The chain goes straight to CCmdTarget because CRecorder declares no map of its own.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
  ON_WM_TIMER()
  ON_COMMAND(100, OnApply)
  ON_COMMAND(101, OnCancel)
  ON_COMMAND_RANGE(200, 210, OnTool)
  ON_MESSAGE(WM_USER + 5, OnPrivate)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
 protected:
  void OnApply() { Note("derived apply"); }
  void OnMouseMove(UINT flags, CPoint p) {
    Note("move " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    Note("key " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
  }
  void OnEditChange() { Note("edit change"); }
  BOOL OnMaybe(UINT id) {
    Note("maybe " + std::to_string(id));
    return id != 205;  // declines 205: the base's range handler takes it
  }
  DECLARE_MESSAGE_MAP()
};

// Id 204 also lies in the base's range of 200 to 210, but OnMaybe accepts it, so the search ends
// here and the base's handler does not run.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
  ON_COMMAND(100, OnApply)
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_EN_CHANGE(300, OnEditChange)
  ON_COMMAND_EX(204, OnMaybe)
  ON_COMMAND_EX(205, OnMaybe)
END_MESSAGE_MAP()

struct RoutingCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool handled;
  std::vector<std::string> calls;
  LRESULT result;
};

TEST(afx_MessageMap, RoutesThroughTheClassThenItsBases) {
  // In WM_COMMAND the low word of wParam is the id and the high word the notification code, so a
  // plain 100 is a command with code 0. The mouse case checks that -3 keeps its sign, and the key
  // case that lParam splits into a repeat count of 2 and flags of 0x41, or 65.
  const RoutingCase cases[] = {
      {WM_COMMAND, 100, 0, true, {"derived apply"}, 0},  // the derived entry hides the base's
      {WM_COMMAND, 101, 0, true, {"base cancel"}, 0},    // falls through to the base
      {WM_COMMAND, 200, 0, true, {"base tool 200"}, 0},
      {WM_COMMAND, 210, 0, true, {"base tool 210"}, 0},
      {WM_COMMAND, 211, 0, false, {}, 0},
      {WM_COMMAND, 204, 0, true, {"maybe 204"}, 0},
      {WM_COMMAND, 205, 0, true, {"maybe 205", "base tool 205"}, 0},
      {WM_COMMAND, MAKEWPARAM(300, EN_CHANGE), 0, true, {"edit change"}, 0},
      {WM_COMMAND, MAKEWPARAM(300, EN_KILLFOCUS), 0, false, {}, 0},  // another notification
      {WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), 0, false, {}, 0},     // a notification is no command
      {WM_TIMER, 7, 0, true, {"base timer 7"}, 0},
      {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-3, 40), true, {"move 4 -3,40"}, 0},
      {WM_KEYDOWN, VK_ESCAPE, MAKELPARAM(2, 0x41), true, {"key 27 2 65"}, 0},
      {WM_USER + 5, 3, -4, true, {"base private 3 -4"}, 42},
      {WM_LBUTTONDOWN, 0, 0, false, {}, 0},
  };
  for (const RoutingCase& c : cases) {
    // A new target for each case keeps the calls of one case out of the next.
    CDerivedTarget target;
    // Starts at -1, so a 0 in the table proves that OnWndMsg writes the result even when no
    // handler is found.
    LRESULT result = -1;
    EXPECT_EQ(target.OnWndMsg(c.message, c.wParam, c.lParam, &result) != FALSE, c.handled)
        << "message " << c.message << " " << c.wParam;
    EXPECT_EQ(target.calls, c.calls) << "message " << c.message << " " << c.wParam;
    EXPECT_EQ(result, c.result);
  }
}

TEST(afx_MessageMap, OnCmdMsgMatchesCodeAndIdRange) {
  CDerivedTarget target;
  // 207 falls in the base's range and has no entry in the derived map. The next two calls change
  // one thing each: the code, then an id just below the range.
  EXPECT_TRUE(target.OnCmdMsg(207, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(207, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(199, CN_COMMAND, nullptr, nullptr));
  // A single entry shows that the two refused calls ran no handler.
  EXPECT_EQ(target.calls, std::vector<std::string>{"base tool 207"});
}

TEST(afx_MessageMap, ATargetWithoutAMapHandlesNothing) {
  CCmdTarget target;
  LRESULT result = -1;
  EXPECT_FALSE(target.OnWndMsg(WM_TIMER, 1, 0, &result));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(target.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr));
}

}  // namespace
