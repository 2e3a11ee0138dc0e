// The reapply question, on the template the module resources carry: the scripted user's
// answer gives the result and the choice; the question names the style.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "afx/modstate.h"
#include "commandfixture.h"
#include "verbframe/dlgstylereapply.h"

namespace verbframe_testing {
namespace {

// Builds the dialog's library from its resource source at run time, so the tests run on the real
// template and not on a copy made by hand.
class verbframe_StyleReapply : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    std::ifstream source(std::string(VEX_RESOURCES_2D) + "/stylereapply.drs");
    std::stringstream text;
    text << source.rdbuf();
    resfile::ResourceTable table;
    std::string error;
    ASSERT_TRUE(resfile::ParseSource(text.str(), "stylereapply.drs", table, error)) << error;
    ASSERT_TRUE(resfile::WriteLibrary(table, folder / "reapply.drx", error)) << error;
    // Makes the new library the one in which the dialog looks up its template; without this
    // DoModal would not find it there.
    AfxSetResourceHandle(LoadLibrary(L"reapply.drx"));
  }
  // Queues one answer for the next dialog with this template id: the controls to set, in order,
  // and then the button to press. It must be called before DoModal, which does not return until
  // the dialog ends.
  static void Answer(std::vector<std::pair<int, std::wstring>> controls, int button) {
    win::Host::Current().User().Queue(
        {.kind = win::UserAnswer::Kind::Dialog,
         .id = static_cast<int>(dlgStyleReapply::kTemplateId),
         .controls = std::move(controls),
         .button = button,
         .steps = {}});
  }
};

TEST_F(verbframe_StyleReapply, TheAnswerGivesTheResultAndTheChoice) {
  struct Case {
    const char* what;
    // False queues nothing, which tests a dialog that nobody answers; it is expected to end as
    // cancelled.
    bool answered;
    std::vector<std::pair<int, std::wstring>> controls;
    int button;
    INT_PTR result;
    int choice;
  };
  // The two choices exclude each other: in the third case the later kApplyAsIs wins and the choice
  // is 0. Cancel also leaves 0, although kRedefine was set before it.
  const Case cases[] = {
      {"redefine, OK", true, {{dlgStyleReapply::kRedefine, L"1"}}, IDOK, IDOK, 1},
      {"as it is, OK", true, {}, IDOK, IDOK, 0},
      {"redefine, then as it is", true, {{dlgStyleReapply::kRedefine, L"1"}, {dlgStyleReapply::kApplyAsIs, L"1"}},
       IDOK, IDOK, 0},
      {"redefine, Cancel", true, {{dlgStyleReapply::kRedefine, L"1"}}, IDCANCEL, IDCANCEL, 0},
      {"no answer", false, {}, 0, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answered) Answer(c.controls, c.button);
    dlgStyleReapply ask(L"Title");
    EXPECT_EQ(ask.DoModal(), c.result);
    EXPECT_EQ(ask.m_choice, c.choice);
  }
  auto dialogs = win::Host::Current().Events().OfType("dialog");
  // Five cases, five dialogs: the unanswered one is logged too.
  ASSERT_EQ(dialogs.size(), 5u);
  EXPECT_EQ(dialogs[0].textId, static_cast<long>(dlgStyleReapply::kTemplateId));
}

TEST_F(verbframe_StyleReapply, TheQuestionNamesTheStyle) {
  // Reads the question from inside OnOK, because the control's text is available only while the
  // dialog is open. The base handler comes last, as it ends the dialog.
  struct Reader : dlgStyleReapply {
    using dlgStyleReapply::dlgStyleReapply;
    std::wstring shown;
    void OnOK() override {
      CString text;
      GetDlgItemText(kQuestion, text);
      shown = text.Str();
      dlgStyleReapply::OnOK();
    }
  };
  Answer({}, IDOK);
  Reader ask(L"Title");
  ASSERT_EQ(ask.DoModal(), IDOK);
  // The style name is expected in double quotes within the question. The narrowed copy of the text
  // serves just the failure message.
  EXPECT_NE(ask.shown.find(L"\"Title\""), std::wstring::npos) << std::string(ask.shown.begin(), ask.shown.end());
}

}  // namespace
}  // namespace verbframe_testing
