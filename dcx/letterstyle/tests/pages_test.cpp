// The value pages of the text style sheet as the user sees and changes them: the format
// page in modify mode, the text box and border pages in override mode.
#include <gtest/gtest.h>

#include "letterstylefixture.h"
#include "prefkeeper/prefstextbox.h"

namespace letterstyle_testing {
namespace {

constexpr int kFontStyle = 1610, kSizeUnit = 1619, kLineSpacing = 1617;
constexpr int kBoxPage = 0;
constexpr int kFirstAlignment = 20348, kSecondAlignment = 20349, kFlow = 20352;
constexpr int kBorderType = 20363, kFill = 1616;

class letterstyle_Pages : public TextStyleSession {
 protected:
  // Modifies style on the format page with steps, then confirms.
  HRESULT OnFormatPage(IUnknown* style, std::vector<Step> steps) {
    steps.insert(steps.begin(), PageStep(kFormatPage));
    steps.push_back(PressStep(IDOK));
    AnswerSheet(std::move(steps));
    return editor->ModifyStyle(style, Document());
  }
  HRESULT Overriding(std::vector<Step> steps) {
    AnswerSheet(std::move(steps));
    return editor->OverrideStyle(ActiveStyle().get(), nullptr, Document());
  }
};

// What the format page shows of stored codes, and what a choice writes.
TEST_F(letterstyle_Pages, TheFormatPageMapsTheStoredCodes) {
  com::Ref<IUnknown> underlined = MakeStyle(L"Underlined", 0.004, kVexTextBold | kVexTextUnderline);
  ASSERT_EQ(OnFormatPage(underlined.get(), {LookStep(kFontStyle), ChooseStep(kFontStyle, L"Italic")}), IDOK);
  EXPECT_EQ(Looked(kFontStyle).text, L"Bold");
  EXPECT_EQ(CharsOf(underlined.get()).flags, kVexTextItalic | kVexTextUnderline) << "the underline stays";

  com::Ref<IUnknown> oldPoints = MakeStyle(L"OldPoints", 0.004);
  ASSERT_EQ(Format(oldPoints.get())->SetSizeWithCode(0.004, kVexTextSizeInOldPaperPoints), S_OK);
  ASSERT_EQ(COM_QUERY_AS(IVexCharStyle, oldPoints.get())->SetLineSpacing(1.25), S_OK);
  ASSERT_EQ(OnFormatPage(oldPoints.get(), {LookStep(kSizeUnit), LookStep(kLineSpacing)}), IDOK);
  EXPECT_EQ(Looked(kSizeUnit).text, L"Paper Points") << "code 14 shows the entry of 11";
  EXPECT_EQ(Looked(kLineSpacing).y, -1) << "1.25 has no entry";
  EXPECT_DOUBLE_EQ(ParaOf(oldPoints.get()).lineSpacing, 1.25) << "and is kept";
}

TEST_F(letterstyle_Pages, ASizeOfZeroOrBelowIsPutBackSilently) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  for (const wchar_t* refused : {L"0", L"-2"}) {
    session->Events().Clear();
    ASSERT_EQ(OnFormatPage(body.get(), {TypeStep(kSizeEdit, refused), LookStep(kSizeEdit)}), IDOK);
    EXPECT_NE(Looked(kSizeEdit).text, refused);
    EXPECT_TRUE(MessageIds().empty());
    EXPECT_DOUBLE_EQ(CharsOf(body.get()).size, 0.004);
  }
}

TEST_F(letterstyle_Pages, TheFlowMovesTheBoxJustifyingEntryBetweenTheAlignmentLists) {
  ASSERT_EQ(Overriding({PageStep(kBoxPage), LookStep(kFirstAlignment), LookStep(kSecondAlignment),
                        ChooseStep(kFlow, L"Vertical"), PressStep(IDCANCEL)}),
            S_OK);
  const auto events = session->Events().OfType("sheetControl");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].caption.find(L"Justify Box") != std::wstring::npos, true) << "flow 0: the second list";
  session->Events().Clear();
  ASSERT_EQ(Overriding({PageStep(kBoxPage), ChooseStep(kFlow, L"Vertical"), LookStep(kFirstAlignment),
                        LookStep(kSecondAlignment), PressStep(IDCANCEL)}),
            S_OK);
  EXPECT_NE(Looked(kFirstAlignment).caption.find(L"Justify Box"), std::wstring::npos);
  EXPECT_EQ(Looked(kSecondAlignment).caption.find(L"Justify Box"), std::wstring::npos);
}

TEST_F(letterstyle_Pages, TheBorderControlsFollowTheBorderAndItsType) {
  const int dependents[] = {kBorderType, 1605, 1607, 1609, 1619, 1618};
  std::vector<Step> steps = {PageStep(kBorderPage), TickStep(kBorderOn, false), LookStep(kBorderOn), LookStep(kBorderType)};
  for (int id : dependents) steps.push_back(LookStep(id));
  steps.push_back(PressStep(IDCANCEL));
  ASSERT_EQ(Overriding(steps), S_OK);
  EXPECT_EQ(Looked(kBorderOn).answer, 1);
  for (int id : dependents) EXPECT_EQ(Looked(id).answer, 0) << id;

  for (const wchar_t* noFill : {L"Callout Left", L"Callout Right"}) {  // types 6 and 7
    session->Events().Clear();
    ASSERT_EQ(Overriding({PageStep(kBorderPage), TickStep(kBorderOn, true), ChooseStep(kBorderType, noFill),
                          LookStep(kFill), ChooseStep(kBorderType, L"Rectangle"), LookStep(1612), PressStep(IDCANCEL)}),
              S_OK);
    const auto looks = session->Events().OfType("sheetControl");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].answer, 0) << "no fill for this type";
  }
}

TEST_F(letterstyle_Pages, TheBorderTypeAStoredCodeShowsAndReadsBack) {
  KalPrefsTextBox preferences;
  ASSERT_EQ(preferences.SetBorder(1), S_OK);
  ASSERT_EQ(preferences.SetBorderType(13), S_OK);
  ASSERT_EQ(Overriding({PageStep(kBorderPage), LookStep(kBorderType), ChooseStep(kBorderType, L"Diamond"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Looked(kBorderType).text, L"Banner") << "code 13 is the second entry";
  int type = 0;
  ASSERT_EQ(preferences.GetBorderType(&type), S_OK);
  EXPECT_EQ(type, 10);
}

}  // namespace
}  // namespace letterstyle_testing
