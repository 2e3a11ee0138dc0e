// The class library's links dialog over a link container of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/oledlg.h"
#include "com/runtime.h"
#include "win/host.h"

namespace {

// Two links, 7 and 9, that record what the dialog asks of them.
class TwoLinks final : public IOleUILinkContainer {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Both counts are fixed answers, because the container is a member of the fixture and its
  // lifetime does not depend on references.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  // Steps through the links: 0 asks for the first, and 0 is returned after the last or for an
  // unknown link. With 7 and 9 in the list, 0 gives 7, 7 gives 9 and 9 gives 0. An empty list
  // never enters the loop, so links[0] is not read then.
  DWORD GetNextLink(DWORD link) override {
    for (size_t i = 0; i < links.size(); ++i)
      if (link == 0 || links[i] == link) return link == 0 ? links[0] : i + 1 < links.size() ? links[i + 1] : 0;
    return 0;
  }
  HRESULT SetLinkUpdateOptions(DWORD link, DWORD value) override {
    options[link] = value;
    return S_OK;
  }
  // A link with no stored option counts as OLEUPDATE_ONCALL, which the dialog lists as Manual.
  HRESULT GetLinkUpdateOptions(DWORD link, DWORD* value) override {
    *value = options.count(link) ? options[link] : OLEUPDATE_ONCALL;
    return S_OK;
  }
  HRESULT SetLinkSource(DWORD, LPSTR, ULONG, ULONG*, BOOL) override { return E_NOTIMPL; }
  // The name, full name and availability are written only where the caller passed a pointer. Both
  // strings are task memory that passes to the caller. Only link 7 reports its source as
  // available.
  HRESULT GetLinkSource(DWORD link, LPSTR* name, ULONG*, LPSTR* full, LPSTR*, BOOL* available, BOOL*) override {
    if (name) *name = Task("link" + std::to_string(link));
    if (full) *full = Task("Type" + std::to_string(link));
    if (available) *available = link == 7;
    return S_OK;
  }
  HRESULT OpenLinkSource(DWORD link) override { return Did("open", link); }
  HRESULT UpdateLink(DWORD link, BOOL, BOOL) override { return Did("update", link); }
  HRESULT CancelLink(DWORD link) override {
    // Removing the link here is what makes the next GetNextLink walk skip it, so the dialog's list
    // shrinks after a break.
    std::erase(links, link);
    return Did("break", link);
  }

  std::vector<DWORD> links{7, 9};
  std::map<DWORD, DWORD> options;
  std::vector<std::string> done;

 private:
  // The extra byte holds the terminating zero, which memcpy takes along from c_str().
  static LPSTR Task(const std::string& text) {
    auto* copy = static_cast<LPSTR>(CoTaskMemAlloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
  }
  HRESULT Did(const char* what, DWORD link) {
    done.push_back(std::string(what) + " " + std::to_string(link));
    return S_OK;
  }
};

class afx_LinksDialog : public ::testing::Test {
 protected:
  // Resetting the host before and after each test keeps queued answers and recorded events from
  // reaching another test.
  void SetUp() override { win::Host::Reset(win::HostOptions{}); }
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
  static win::SheetStep Step(win::SheetStep::Action action, int id, const wchar_t* text = L"") {
    return {action, id, text};
  }
  // The dialog run with the steps; the steps running out cancel it.
  INT_PTR Run(std::vector<win::SheetStep> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = static_cast<int>(kEditLinksDialogId);
    answer.steps = std::move(steps);
    answer.button = 0;
    // The scripted answer has to be queued before DoModal, since the dialog takes its steps from
    // there.
    win::Host::Current().User().Queue(answer);
    COleLinksDialog dialog(nullptr, nullptr);
    dialog.m_el.lpOleUILinkContainer = &links;
    return dialog.DoModal();
  }
  static std::vector<win::Event> Looks() { return win::Host::Current().Events().OfType("sheetControl"); }

  TwoLinks links;
};

TEST_F(afx_LinksDialog, ListsTheLinksAndActsOnTheChosenOne) {
  using A = win::SheetStep::Action;
  // The five Look steps give looks[0] to looks[4] in step order. The choice "#1" counts from zero
  // and so picks link 9. Once 9 is broken, the later press of the open button acts on link 7
  // without another choice.
  EXPECT_EQ(Run({Step(A::Look, IDC_EL_LINKSLISTBOX), Step(A::Look, IDC_EL_OPENSOURCE),
                 Step(A::Choose, IDC_EL_LINKSLISTBOX, L"#1"), Step(A::Look, IDC_EL_LINKSOURCE),
                 Step(A::Look, IDC_EL_OPENSOURCE), Step(A::Press, IDC_EL_UPDATENOW), Step(A::Tick, IDC_EL_AUTOMATIC, L"1"),
                 Step(A::Press, IDC_EL_CANCELLINK), Step(A::Look, IDC_EL_LINKSLISTBOX),
                 Step(A::Press, IDC_EL_OPENSOURCE), Step(A::Press, IDC_EL_HELP)}),
            IDCANCEL);
  const auto looks = Looks();
  ASSERT_EQ(looks.size(), 5u);
  // Rows are separated by line feeds and columns by tabs: name, type and update mode.
  EXPECT_EQ(looks[0].caption, L"link7\tType7\tManual\nlink9\tType9\tManual");
  EXPECT_EQ(looks[0].y, 0) << "the first link is chosen";
  EXPECT_EQ(looks[1].answer, 1) << "link 7's source is there";
  EXPECT_EQ(looks[2].text, L"link9");
  EXPECT_EQ(looks[3].answer, 0) << "link 9's is not";
  EXPECT_EQ(looks[4].caption, L"link7\tType7\tManual") << "the broken link left the list";
  // Ticking Automatic came before the break, and CancelLink leaves the options map alone, so the
  // entry for 9 is still there.
  EXPECT_EQ(links.options[9], OLEUPDATE_ALWAYS);
  EXPECT_EQ(links.done, (std::vector<std::string>{"update 9", "break 9", "open 7"}));
  EXPECT_EQ(win::Host::Current().Events().OfType("help").size(), 1u);
}

// A hook sees the dialog's start with the request record and can keep a command from it.
TEST_F(afx_LinksDialog, TheHookHearsTheStartWithTheRequestAndCanKeepCommands) {
  // Static, because the hook must convert to a plain function pointer and so cannot capture a
  // local variable.
  static const OLEUIEDITLINKS* started = nullptr;
  using A = win::SheetStep::Action;
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Dialog;
  answer.id = static_cast<int>(kEditLinksDialogId);
  answer.steps = {Step(A::Press, IDC_EL_UPDATENOW), Step(A::Press, IDC_EL_OPENSOURCE)};
  // Unlike in Run, the script ends with the OK button, so DoModal returns IDOK.
  answer.button = IDOK;
  win::Host::Current().User().Queue(answer);
  COleLinksDialog dialog(nullptr, nullptr);
  dialog.m_el.lpOleUILinkContainer = &links;
  dialog.m_el.lpfnHook = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> UINT {
    if (message == WM_INITDIALOG) started = reinterpret_cast<const OLEUIEDITLINKS*>(lParam);
    // A nonzero return keeps the message from the dialog. The low word of wParam is the control's
    // id, so only the update button is held back and the open command still gets through.
    return message == WM_COMMAND && LOWORD(wParam) == IDC_EL_UPDATENOW;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The record passed with WM_INITDIALOG is the dialog's own m_el, not a copy of it.
  EXPECT_EQ(started, &dialog.m_el);
  EXPECT_EQ(links.done, std::vector<std::string>{"open 7"}) << "update was kept from the dialog";
}

}  // namespace
