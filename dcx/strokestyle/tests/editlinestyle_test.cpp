// The line style editor as the style manager drives it: created by class id, asked through
// IStyleEditor slot by slot, its sheets answered by the scripted user.
#include <gtest/gtest.h>

#include <cwchar>

#include "drawcore/select_set.h"
#include "shell/docwriter.h"
#include "strokestylefixture.h"

namespace strokestyle_testing {
namespace {

class strokestyle_Editor : public LineStyleSession {};

// Where the line editor answers otherwise than the text editor: the length a name needs,
// and the three slots the manager never calls.
TEST_F(strokestyle_Editor, AnswersWhereItDiffersFromTheTextEditor) {
  com::Ref<IStyleEditor> text;
  ASSERT_EQ(CoCreateInstance(kTextStyleEditorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor, text.put_void()),
            S_OK);
  com::Ref<IUnknown> lineStyle = MakeStyle(L"Abc", RGB(1, 2, 3), 0.5);
  com::Ref<IUnknown> textStyle;
  ASSERT_EQ(HGetActiveTextStyle(Document(), textStyle.put()), S_OK);
  struct Case {
    const char* editor;
    IStyleEditor* object;
    IUnknown* style;
    unsigned nameLength;  // "Abc" for the line style, "Normal" for the text style
    HRESULT reserved;
  };
  // The line editor counts the letters and a terminator, 3 + 1 = 4 for "Abc". The text editor asks
  // for 8 for the six letters of "Normal", two more than the letters.
  const Case cases[] = {{"line", editor.get(), lineStyle.get(), 4, E_NOTIMPL},
                        {"text", text.get(), textStyle.get(), 8, S_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    unsigned needed = 0;
    // A null buffer asks for the length only.
    ASSERT_EQ(c.object->GetStyleName(c.style, nullptr, &needed, Document()), S_OK);
    EXPECT_EQ(needed, c.nameLength);
    std::vector<wchar_t> buffer(needed, L'#');
    // One character less than asked for, 3 and 7, must be refused, even though 7 would hold
    // "Normal" with its terminator.
    unsigned tooShort = needed - 1;
    EXPECT_EQ(c.object->GetStyleName(c.style, buffer.data(), &tooShort, Document()), E_INVALIDARG);
    EXPECT_EQ(c.object->GetStyleName(c.style, nullptr, nullptr, Document()), E_INVALIDARG);
    EXPECT_EQ(c.object->Reserved11(nullptr, nullptr), c.reserved);
    EXPECT_EQ(c.object->Reserved12(nullptr, nullptr, nullptr, nullptr, nullptr), c.reserved);
    EXPECT_EQ(c.object->Reserved13(), c.reserved);
  }
  // Exactly the length asked for is enough, terminator included.
  std::vector<wchar_t> name(4);
  unsigned given = 4;
  ASSERT_EQ(editor->GetStyleName(lineStyle.get(), name.data(), &given, Document()), S_OK);
  EXPECT_STREQ(name.data(), L"Abc");
  GUID type{};
  unsigned length = 0;
  ASSERT_EQ(editor->GetStyleType(nullptr, &length, &type), S_OK);
  EXPECT_EQ(type, LineStyleEditorTypeId);
  // The type name's length leaves the terminator out, 11 for "Line Styles", whereas the
  // description's length below includes it.
  EXPECT_EQ(length, std::wcslen(L"Line Styles"));
  unsigned described = 0;
  // Asked twice, first for the length and then for the text. The second call reads the same
  // variable as the buffer's size and must leave the true length in it.
  ASSERT_EQ(editor->DescribeStyle(lineStyle.get(), nullptr, &described, Document()), S_OK);
  std::vector<wchar_t> description(described);
  ASSERT_EQ(editor->DescribeStyle(lineStyle.get(), description.data(), &described, Document()), S_OK);
  EXPECT_EQ(described, std::wcslen(description.data()) + 1);
  EXPECT_NE(std::wstring(description.data()).find(L"RGB(1, 2, 3)"), std::wstring::npos);
}

TEST_F(strokestyle_Editor, NewMakesTheStyleOfTheSheetAsOneUndoStep) {
  const LONG before = CountOf(LinearStyleTypeId);
  // The sheet opens on the name page, so the name is typed before the step to the properties page.
  AnswerSheet({TypeStep(IDC_LINESTYLE_NAME, L"Red Dash"), PageStep(kPropertiesPage), ChooseStep(IDC_LINESTYLE_DASH, L"Dash"),
               ChooseStep(IDC_LINESTYLE_COLOUR, L"Red"), TypeStep(IDC_LINESTYLE_WIDTH, L"0.5 mm"), PressStep(IDOK)});
  com::Ref<IUnknown> made;
  // NewStyle answers 1 for a sheet left with OK and 2 for a cancelled one, the same numbers as
  // IDOK and IDCANCEL.
  ASSERT_EQ(editor->NewStyle(nullptr, made.put(), Document()), 1);
  ASSERT_TRUE(made);
  EXPECT_EQ(NameOf(made.get()), L"Red Dash");
  EXPECT_EQ(DashOf(made.get()), L"Dash");
  EXPECT_EQ(ColourOf(made.get()), RGB(255, 0, 0));
  // 0.5 mm is stored as 0.0005, so widths are kept in metres.
  EXPECT_DOUBLE_EQ(WidthOf(made.get()), 0.0005);
  // The very same object, not just an equal name. As the working style was renamed into it, the
  // count rises by one and no working style remains.
  EXPECT_EQ(StyleNamed(L"Red Dash").get(), made.get());
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_EQ(CountOf(LinearStyleTypeId), before + 1);
  ASSERT_FALSE(UndoNames().empty());
  EXPECT_EQ(UndoNames().front(), L"New Line Style");
  // A single undo has to take back everything the sheet did, so the count returns to where it
  // began.
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(StyleNamed(L"Red Dash"));
  EXPECT_EQ(CountOf(LinearStyleTypeId), before);
}

TEST_F(strokestyle_Editor, ACancelledNewLeavesOneClosedStepAndNoStyle) {
  const LONG before = CountOf(LinearStyleTypeId);
  // The history length and the open and close calls are taken separately, because a cancelled
  // sheet still opens and closes a step but must not lengthen the history.
  const size_t steps = UndoSteps();
  const auto calls = StepCalls();
  AnswerSheet({TypeStep(IDC_LINESTYLE_NAME, L"Never"), PressStep(IDCANCEL)});
  com::Ref<IUnknown> made;
  EXPECT_EQ(editor->NewStyle(nullptr, made.put(), Document()), 2);
  EXPECT_FALSE(made);
  EXPECT_EQ(CountOf(LinearStyleTypeId), before);
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_EQ(StepCalls(), std::make_pair(calls.first + 1, calls.second + 1)) << "one step opened and closed";
  EXPECT_FALSE(StepOpen());
  EXPECT_EQ(UndoSteps(), steps) << "a step that did nothing leaves no history entry";
}

TEST_F(strokestyle_Editor, DeletingTheActiveStyleIsRefusedAndAnotherIsDeletedAsOneStep) {
  com::Ref<IUnknown> spare = MakeStyle(L"Spare", 0, 0.1);
  const size_t steps = UndoSteps();
  // The refusal answers 1, which is not a failure code, so the test looks at the message and at
  // the style itself as well.
  EXPECT_EQ(editor->DeleteStyle(ActiveStyle().get(), Document()), 1);
  ASSERT_EQ(MessageIds(), std::vector<long>{12114});
  EXPECT_EQ(session->Events().OfType("messageBox")[0].caption, L"Delete Style");
  EXPECT_TRUE(StyleNamed(L"Normal"));
  EXPECT_FALSE(StepOpen());
  EXPECT_EQ(UndoSteps(), steps);
  ASSERT_EQ(editor->DeleteStyle(spare.get(), Document()), S_OK);
  EXPECT_FALSE(StyleNamed(L"Spare"));
  EXPECT_EQ(UndoNames().front(), L"Delete Line Style");
  // Undo brings the deleted style back under its name.
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(StyleNamed(L"Spare"));
}

TEST_F(strokestyle_Editor, ApplyRestylesLinesSkipsTextBoxesAndGoesOnPastARefusal) {
  com::Ref<IUnknown> red = MakeStyle(L"Red Dash", RGB(255, 0, 0), 0, L"Dash");
  drawcore::Line* refusing = AddLine(0, 0, 10, 0);
  drawcore::Line* first = AddLine(0, 5, 10, 5);
  drawcore::Line* second = AddLine(0, 10, 10, 10);
  drawcore::TextBox* box = AddTextBox(0, 20, L"Label");
  // The refusing line and the text box come before the other two lines, so these are restyled only
  // if the loop goes on past both.
  for (drawcore::Element* element : std::initializer_list<drawcore::Element*>{refusing, box, first, second})
    Doc()->Selection()->Add(element->Identity());
  // The refusal falls on the first line in the selection, which keeps its "Solid" style; the whole
  // call still answers S_OK.
  FailEngineCall("IVexLinearSymbology::SetStyleName", E_ACCESSDENIED, 1);
  ASSERT_EQ(editor->ApplyStyle(red.get(), Doc()->Selection(), Document()), S_OK);
  EXPECT_EQ(ActiveStyle().get(), red.get());
  EXPECT_EQ(refusing->GetSymbology().styleName, L"Solid");
  EXPECT_EQ(first->GetSymbology().styleName, L"Red Dash");
  EXPECT_EQ(second->GetSymbology().styleName, L"Red Dash");
  EXPECT_EQ(UndoNames().front(), L"Apply Line Style");
  const std::string svg = shell::DocumentSvg(*session);
  size_t dashed = 0;
  // Visits each red stroke and checks that a dash attribute follows it; 17 is the length of
  // "stroke-dasharray=". With no such attribute left, compare gets npos and throws, which fails
  // the test too. The refusing line is not red, so two strokes are expected.
  for (size_t at = svg.find("stroke=\"#ff0000\""); at != std::string::npos; at = svg.find("stroke=\"#ff0000\"", at + 1)) {
    EXPECT_EQ(svg.compare(svg.find("stroke-dasharray", at), 17, "stroke-dasharray="), 0);
    ++dashed;
  }
  EXPECT_EQ(dashed, 2u) << "the two restyled lines are drawn red and dashed\n" << svg;
}

TEST_F(strokestyle_Editor, ModifyingARestrictedStyleShowsTheRefusalAndNoSheet) {
  com::Ref<IUnknown> fixed = MakeStyle(L"Fixed", 0, 0.2);
  // This part value is what makes the style count as restricted.
  ASSERT_EQ(COM_QUERY_AS(IVexLineStylePart, fixed.get())->SetPartValue(kVexLinearRestricted), S_OK);
  // The scripted OK is there in case a sheet opens; the empty "sheetPages" list below shows that
  // none did.
  AnswerSheet({PressStep(IDOK)});
  EXPECT_TRUE(FAILED(editor->ModifyStyle(fixed.get(), Document())));
  // The message for an edited style, not 61503, which is for a restricted based-on style.
  EXPECT_EQ(MessageIds(), std::vector<long>{61502});
  EXPECT_TRUE(session->Events().OfType("sheetPages").empty());
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_FALSE(StepOpen());
}

TEST_F(strokestyle_Editor, ModifyRenamesAndRestylesTheStyleAsOneStep) {
  com::Ref<IUnknown> thin = MakeStyle(L"Thin", RGB(0, 0, 255), 0.1, L"Dot");
  // Only name and width are changed. Dash and colour must survive the way into the working style
  // and back.
  AnswerSheet({TypeStep(IDC_LINESTYLE_NAME, L"Thick"), PageStep(kPropertiesPage), TypeStep(IDC_LINESTYLE_WIDTH, L"2 mm"), PressStep(IDOK)});
  ASSERT_EQ(editor->ModifyStyle(thin.get(), Document()), 1);
  // Read through the pointer held since before the sheet, so the style was changed in place and
  // not replaced.
  EXPECT_EQ(NameOf(thin.get()), L"Thick");
  EXPECT_DOUBLE_EQ(WidthOf(thin.get()), 0.002);
  EXPECT_EQ(DashOf(thin.get()), L"Dot");
  EXPECT_EQ(ColourOf(thin.get()), RGB(0, 0, 255));
  EXPECT_FALSE(WorkingStyleExists());
  EXPECT_EQ(UndoNames().front(), L"Modify Line Style");
  // One undo restores both the name and the width.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(NameOf(thin.get()), L"Thin");
  EXPECT_DOUBLE_EQ(WidthOf(thin.get()), 0.1);
}

}  // namespace
}  // namespace strokestyle_testing
