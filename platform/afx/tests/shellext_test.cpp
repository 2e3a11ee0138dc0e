// Pages made from a dialog procedure, in the shell's sheet: what the procedure hears, the
// dialog words it keeps, and the release of its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/shellext.h"
#include "resourcesession.h"

namespace {

constexpr UINT kProcPage = 6201;
// Travels from the page description to the procedure and the callback, and shows up in their log
// lines as proof that it arrived.
constexpr LPARAM kOwnerWord = 0x5A5A;

// The procedure and the callback are plain functions without an object, so what they hear and how
// they answer is kept in globals.
std::vector<std::string> g_heard;
LRESULT g_applyAnswer = PSNRET_NOERROR;

std::intptr_t RecordingProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* description = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
    // WM_INITDIALOG brings a pointer to the page description. Its lParam is stored in the window's
    // user word, because later messages no longer carry the description.
    SetWindowLongPtr(page, DWLP_USER, description->lParam);
    g_heard.push_back("init " + std::to_string(description->lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 1010) {
    // A click on the check box 1010 tells the sheet, the page's parent, that the page has changed;
    // that is what enables Apply.
    SendMessage(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  const std::string user = std::to_string(GetWindowLongPtr(page, DWLP_USER));
  if (code == PSN_APPLY) {
    g_heard.push_back("apply " + user);
    // A dialog procedure's return value only says that the message was handled, so the answer to
    // the notification goes through DWLP_MSGRESULT and TRUE makes it count.
    SetWindowLongPtr(page, DWLP_MSGRESULT, g_applyAnswer);
    return TRUE;
  }
  if (code == PSN_HELP) g_heard.push_back("help");
  if (code == PSN_RESET) g_heard.push_back("reset");
  return FALSE;
}

UINT RecordingCallback(HWND, UINT message, PROPSHEETPAGE* page) {
  // The page's copy of the description is still readable at release, long after the local one in
  // MakePage has gone.
  if (message == PSPCB_RELEASE) g_heard.push_back("release " + std::to_string(page->lParam));
  return 1;
}

class afx_ShellExt : public ResourceSession {
 protected:
  void SetUp() override {
    ResourceSession::SetUp();
    // The globals survive from one test to the next, so both are put back before each.
    g_heard.clear();
    g_applyAnswer = PSNRET_NOERROR;
    resfile::ResourceTable table;
    table.dialogs[kProcPage] = ValueDialog(kProcPage);
    resources = Load(table);
  }
  HPROPSHEETPAGE MakePage() {
    PROPSHEETPAGE description;
    // The flags make the title, the Help button and the callback take effect; without
    // PSP_USECALLBACK the release would go unheard.
    description.dwFlags = PSP_USETITLE | PSP_HASHELP | PSP_USECALLBACK;
    description.hInstance = resources;
    description.pszTemplate = kProcPage;
    description.pszTitle = L"Recorded";
    description.pfnDlgProc = &RecordingProc;
    description.lParam = kOwnerWord;
    description.pfnCallback = &RecordingCallback;
    return CreatePropertySheetPage(&description);
  }
  static void Answer(std::vector<win::SheetStep> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    win::Host::Current().User().Queue(answer);
  }
  HINSTANCE resources = nullptr;
};

using Action = win::SheetStep::Action;

// Leaves out one requirement at a time: first the procedure, then the template. A null description
// or page is refused as well.
TEST_F(afx_ShellExt, APageNeedsAProcedureAndATemplate) {
  PROPSHEETPAGE description;
  description.pszTemplate = kProcPage;
  EXPECT_EQ(CreatePropertySheetPage(&description), nullptr);
  description.pfnDlgProc = &RecordingProc;
  description.pszTemplate = 0;
  EXPECT_EQ(CreatePropertySheetPage(&description), nullptr);
  EXPECT_EQ(CreatePropertySheetPage(nullptr), nullptr);
  EXPECT_FALSE(DestroyPropertySheetPage(nullptr));
}

TEST_F(afx_ShellExt, TheProcedureHearsTheSheetAndKeepsItsWordsUntilThePageIsReleased) {
  {
    CShellPropertySheet sheet;
    // AddPage is static and finds its sheet through the LPARAM, the form in which a shell
    // extension is handed its add-page function.
    ASSERT_TRUE(CShellPropertySheet::AddPage(MakePage(), reinterpret_cast<LPARAM>(&sheet)));
    g_applyAnswer = PSNRET_INVALID;
    // The first look finds Apply disabled, the tick makes the procedure report a change, and the
    // second look finds it enabled, so the press that follows is possible.
    Answer({{Action::Look, ID_APPLY_NOW, {}},
            {Action::Tick, 1010, L"1"},
            {Action::Look, ID_APPLY_NOW, {}},
            {Action::Press, ID_APPLY_NOW, {}},
            {Action::Press, IDHELP, {}},
            {Action::Press, IDOK, {}}});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const auto looks = win::Host::Current().Events().OfType("sheetControl");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].answer, 0) << "Apply starts disabled";
    EXPECT_EQ(looks[1].answer, 1) << "a changed page enables it";
    const std::string owner = std::to_string(kOwnerWord);
    // Apply and OK each send one apply notification, with help between them. The release is
    // missing because the sheet still holds its page.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"init " + owner, "apply " + owner, "help", "apply " + owner}));
  }
  // The page is released when the sheet is destroyed at the end of the block, not when DoModal
  // returns.
  EXPECT_EQ(g_heard.back(), "release " + std::to_string(kOwnerWord));
}

TEST_F(afx_ShellExt, CancelResetsAndARefusedPageIsReleasedAtOnce) {
  {
    CShellPropertySheet sheet;
    ASSERT_TRUE(CShellPropertySheet::AddPage(MakePage(), reinterpret_cast<LPARAM>(&sheet)));
    Answer({{Action::Press, IDCANCEL, {}}});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Checked inside the block, since the sheet's destruction adds a release line after it.
    EXPECT_EQ(g_heard.back(), "reset");
  }
  CShellPropertySheet refusing;
  refusing.RefusePages(true);
  HPROPSHEETPAGE page = MakePage();
  EXPECT_FALSE(CShellPropertySheet::AddPage(page, reinterpret_cast<LPARAM>(&refusing)));
  // A refused page still belongs to the caller, who has to destroy it; that is what triggers the
  // release callback here.
  EXPECT_TRUE(DestroyPropertySheetPage(page));
  EXPECT_EQ(g_heard.back(), "release " + std::to_string(kOwnerWord));
  EXPECT_EQ(refusing.DoModal(), -1) << "no pages";
}

}  // namespace
