/*
 * Checks how the running select tool answers messages, mostly by calling its WindowProc directly
 * and otherwise through the view's window. Each test runs in a session whose fixture has already
 * started the tool as the idle command, so a test only arranges lines or view state, sends its
 * messages and reads the outcome. That outcome is the selection, the locate preference or the
 * message's own result. The parameterised suites run one body over a table of cases.
 */
#include "drawcore/views/view.h"
#include "prefkeeper/prefslocate.h"
#include "selectorfixture.h"

namespace selector_testing {
namespace {

class RoutingFixture : public SelectorSession {
 protected:
  IVexCommand* Tool() { return session->Commands()->ActiveCommand(); }
  IUnknown* DocumentObject() { return static_cast<IVexDocument*>(session->Document()); }
  IUnknown* ViewObject() { return static_cast<IVexView*>(session->DocumentView()); }
  HRESULT Send(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return Tool()->WindowProc(document, view, message, wParam, lParam, &result);
  }
  // Starts from -1, so a read that writes nothing cannot pass for either 0 or 1.
  int TopDownPreference() {
    int topDown = -1;
    KalPrefsLocate().GetLocateTopDown(&topDown);
    return topDown;
  }
};
using selector_Routing = RoutingFixture;

// The session initialised the tool when it started it, so this is the second call. S_FALSE is a
// success code, hence the exact comparison.
TEST_F(selector_Routing, SecondInitIsRefused) {
  EXPECT_EQ(Tool()->Init(DocumentObject(), ViewObject(), L""), S_FALSE);
}

// A message that comes without a document or view is handled with the tool's own.
TEST_F(selector_Routing, MessageWithoutDocumentOrViewUsesTheToolsOwn) {
  long a = AddLine(100, 100, 300, 100);
  // The point is the middle of the line; model (200, 100) is pixel (200, 500) in the
  // 600-pixel-high view.
  const POINT at = session->ToDevice(200, 100);
  EXPECT_EQ(Send(nullptr, nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y)), S_OK);
  // The press lacks both objects and the release lacks only the view, so both fallbacks are
  // exercised before the selection is read.
  EXPECT_EQ(Send(DocumentObject(), nullptr, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)), S_OK);
  EXPECT_EQ(Selected(), Ids{a});
}

// Ribbon commands reach the tool as WM_COMMAND; notifications (a nonzero high word) do not.
struct CommandCase {
  const char* name;
  WPARAM wParam;
  int topDownAfter;
};

class selector_RibbonCommand : public RoutingFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(selector_RibbonCommand, OnlyPlainCommandsChooseTheMethod) {
  // The preference has to start at 1, or the BottomUp row, which expects 0, would show no change.
  ASSERT_EQ(TopDownPreference(), 1);
  Send(DocumentObject(), ViewObject(), WM_COMMAND, GetParam().wParam, 0);
  EXPECT_EQ(TopDownPreference(), GetParam().topDownAfter);
}

INSTANTIATE_TEST_SUITE_P(Notifications, selector_RibbonCommand,
                         ::testing::Values(CommandCase{"BottomUp", MAKEWPARAM(IDC_NW_BOTTOMUP, 0), 0},
                                           CommandCase{"BottomUpNotification", MAKEWPARAM(IDC_NW_BOTTOMUP, 1), 1},
                                           CommandCase{"TopDown", MAKEWPARAM(IDC_NW_TOPDOWN, 0), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pick list opened by a right click selects the chosen entry alone.
TEST_F(selector_PickList, RightClickChoiceReplacesTheSelection) {
  AddLine(100, 100, 300, 300);
  long b = AddLine(100, 300, 300, 100);  // top-most: first in the list
  long c = AddLine(500, 100, 700, 100);
  // Selecting the line that lies apart first gives the later choice something to replace.
  session->Click(600, 100);
  session->RightClick(200, 200);
  ASSERT_EQ(PickListsShown(), 1u);
  // Opening the list leaves the selection alone; it changes only when entry 0, the top-most line
  // b, is chosen.
  EXPECT_EQ(Selected(), Ids{c});
  SendToView(VexSelectionControlClick, 0);
  EXPECT_EQ(Selected(), Ids{b});
}

}  // namespace
}  // namespace selector_testing

namespace selector_testing {
namespace {

// A click into a deactivated view activates it and is eaten; outside the client area
// nothing is activated.
struct ActivationCase {
  const char* name;
  bool deactivated;
  int hitTest;
  LRESULT answer;
};

class selector_MouseActivation : public RoutingFixture, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(selector_MouseActivation, Answers) {
  const ActivationCase& c = GetParam();
  if (c.deactivated) SendToView(1125, 0);
  // No row expects -1, so a message that leaves the result unset fails.
  LRESULT result = -1;
  Tool()->WindowProc(DocumentObject(), ViewObject(), WM_MOUSEACTIVATE, 0, MAKELPARAM(c.hitTest, WM_LBUTTONDOWN),
                     &result);
  EXPECT_EQ(result, c.answer);
}

INSTANTIATE_TEST_SUITE_P(Views, selector_MouseActivation,
                         ::testing::Values(ActivationCase{"Active", false, 1, 1},
                                           ActivationCase{"Deactivated", true, 1, 2},
                                           ActivationCase{"OutsideClient", false, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selector_testing
