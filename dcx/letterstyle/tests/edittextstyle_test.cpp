// The text style editor as the style manager drives it: created by class id, asked through
// IStyleEditor slot by slot, its sheets answered by the scripted user.
#include <gtest/gtest.h>

#include <cwchar>

#include "letterstylefixture.h"
#include "com/variant_objects.h"
#include "drawcore/select_set.h"
#include "shell/docwriter.h"

namespace letterstyle_testing {
namespace {

// Wraps the two calls that open a modal sheet. Such a call returns only once the sheet has closed,
// so the user's steps must be queued before it is made.
class letterstyle_Editor : public TextStyleSession {
 protected:
  // Returns the editor's code: 1 when a style was made, 2 when the sheet was cancelled, in which
  // case made stays empty.
  HRESULT NewStyleWith(IUnknown* base, std::vector<Step> steps, com::Ref<IUnknown>* made) {
    AnswerSheet(std::move(steps));
    return editor->NewStyle(base, made->put(), Document());
  }
  // Returns what the sheet returned, IDOK or IDCANCEL, so tests compare it with the button pressed
  // last.
  HRESULT ModifyWith(IUnknown* style, std::vector<Step> steps) {
    AnswerSheet(std::move(steps));
    return editor->ModifyStyle(style, Document());
  }
};

// Slots 3, 5 and 14 hand out text through the caller's buffer by one protocol.
TEST_F(letterstyle_Editor, TextsFollowTheBufferProtocol) {
  com::Ref<IUnknown> style = MakeStyle(L"Abc", 0.005);
  using Get = HRESULT (*)(IStyleEditor*, IUnknown*, wchar_t*, unsigned*);
  // A plain function pointer is enough because the lambdas below capture nothing; it gives three
  // methods with different parameters one shape.
  struct Case {
    const char* slot;
    Get get;
    size_t needed;  // 0: the name's length plus 2 (5) or the description's
  };
  // The name needs 5, three characters of "Abc" plus 2, while the type's 11 is its bare length.
  // The description's length depends on its wording, so its 0 skips the exact check.
  const Case cases[] = {
      {"type", [](IStyleEditor* e, IUnknown*, wchar_t* b, unsigned* l) { GUID t{}; return e->GetStyleType(b, l, &t); },
       std::wcslen(L"Text Styles")},
      {"name", [](IStyleEditor* e, IUnknown* s, wchar_t* b, unsigned* l) { return e->GetStyleName(s, b, l, nullptr); }, 5},
      {"description",
       [](IStyleEditor* e, IUnknown* s, wchar_t* b, unsigned* l) { return e->DescribeStyle(s, b, l, nullptr); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(c.get(editor.get(), style.get(), nullptr, nullptr), E_INVALIDARG) << "a null length";
    unsigned needed = 0;
    ASSERT_EQ(c.get(editor.get(), style.get(), nullptr, &needed), S_OK);
    if (c.needed) {
      EXPECT_EQ(needed, c.needed);
    }
    // The type's announced length has no place for the terminator, so one is added: 11 becomes 12.
    // The name's 5 already has room. One less than this, 11 or 4, must be refused.
    const unsigned room = c.slot == std::string("type") ? needed + 1 : needed;
    // Filled with '#' so that a terminator found later must have been written by the call; the
    // extra element lies beyond the size the call is told.
    std::vector<wchar_t> buffer(room + 1, L'#');
    unsigned tooShort = room - 1;
    EXPECT_EQ(c.get(editor.get(), style.get(), buffer.data(), &tooShort), E_INVALIDARG) << "a short buffer";
    unsigned given = room;
    ASSERT_EQ(c.get(editor.get(), style.get(), buffer.data(), &given), S_OK);
    EXPECT_LE(std::wcslen(buffer.data()) + 1, room) << "the text with its terminator fits what was announced";
  }
  GUID type{};
  unsigned length = 0;
  // A length of 0 with a null buffer is a question, not a short buffer, so the call succeeds.
  EXPECT_EQ(editor->GetStyleType(nullptr, &length, &type), S_OK);
  EXPECT_EQ(type, kTextStyleEditorType) << "the type is written with a null buffer too";
  std::vector<wchar_t> name(5 + 1);
  unsigned size = 5;
  ASSERT_EQ(editor->GetStyleName(style.get(), name.data(), &size, nullptr), S_OK);
  EXPECT_STREQ(name.data(), L"Abc");
  std::vector<wchar_t> description(200);
  unsigned described = 200;
  ASSERT_EQ(editor->DescribeStyle(style.get(), description.data(), &described, nullptr), S_OK);
  EXPECT_NE(std::wstring(description.data()).find(L"DejaVu Sans"), std::wstring::npos);
  // The same rule as for names, text plus 2, but here checked on the filled buffer: the 200 passed
  // in is replaced by the length of what was written.
  EXPECT_EQ(described, std::wcslen(description.data()) + 2) << "the length counts the text written";
}

TEST_F(letterstyle_Editor, EnumeratesTheDocumentsTextStyles) {
  MakeStyle(L"Heading", 0.006);
  com::Ref<IUnknown> enumerator;
  ASSERT_EQ(editor->EnumStyles(enumerator.put(), Document()), S_OK);
  auto variants = COM_QUERY_AS(IEnumVARIANT, enumerator.get());
  ASSERT_TRUE(variants);
  // The expected order is that of the table: "Normal", which the document already has, then the
  // style added here.
  std::vector<std::wstring> names;
  for (const com::Ref<IUnknown>& style : com::DrainObjects(variants.get())) names.push_back(NameOf(style.get()));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Normal", L"Heading"}));
}

// Every refused name shows its message with the caption of the name rules and keeps the
// sheet open (the user looks at it after OK), so Cancel ends it and nothing is made.
TEST_F(letterstyle_Editor, RefusedNamesKeepTheSheetOpenWithTheirMessage) {
  // One character more than the longest name accepted, which is 253.
  const std::wstring tooLong(254, L'x');
  struct Case {
    std::wstring name;
    long message;
  };
  // Four rules, each with its own message: empty (12489), too long (12286), a backslash, semicolon
  // or brace (12284), and taken (12288). "NORMAL" is taken because names are compared without
  // regard to case, and "(none)" because the based-on list uses it for no base.
  const Case cases[] = {{L"", 12489},         {tooLong, 12286},     {L"back\\slash", 12284}, {L"semi;colon", 12284},
                        {L"{open", 12284},    {L"close}", 12284},   {L"NORMAL", 12288},      {L"(none)", 12288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // The cases share one session, so messages left from the case before would otherwise be
    // counted in this one.
    session->Events().Clear();
    com::Ref<IUnknown> made;
    // The look after OK works only if the sheet is still open, and it records the name field for
    // the check below.
    EXPECT_EQ(NewStyleWith(nullptr, {TypeStep(kNameEdit, c.name), PressStep(IDOK), LookStep(kNameEdit), PressStep(IDCANCEL)},
                           &made),
              2);
    EXPECT_FALSE(made);
    ASSERT_EQ(MessageIds(), std::vector<long>{c.message});
    EXPECT_EQ(MessagesShown()[0].caption, L"Style Name");
    EXPECT_EQ(Looked(kNameEdit).text, c.name) << "the sheet stayed open with the name";
    // Only "Normal" is there, so the refused name added no style.
    EXPECT_EQ(CountOf(TextStyleTypeId), 1);
    EXPECT_FALSE(WorkingPairExists());
  }
}

TEST_F(letterstyle_Editor, ANameOf253CharactersIsTaken) {
  // The upper limit itself: 253 characters pass without a message, where 254 are refused.
  const std::wstring longest(253, L'n');
  com::Ref<IUnknown> made;
  ASSERT_EQ(NewStyleWith(nullptr, {TypeStep(kNameEdit, longest), PressStep(IDOK)}, &made), 1);
  EXPECT_EQ(NameOf(made.get()), longest);
  EXPECT_TRUE(MessageIds().empty());
}

TEST_F(letterstyle_Editor, ModifyKeepsItsOwnNameAndRefusesAnotherStylesName) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  MakeStyle(L"Title", 0.008);
  // OK with the name untouched: the style's own name is in the table already but must not count as
  // taken.
  EXPECT_EQ(ModifyWith(body.get(), {PressStep(IDOK)}), IDOK);
  EXPECT_TRUE(MessageIds().empty());
  EXPECT_EQ(NameOf(body.get()), L"Body");

  // "title" clashes with "Title" despite the case. The refusal keeps the sheet open, so a second
  // step is needed to close it, and its IDCANCEL is what comes back.
  EXPECT_EQ(ModifyWith(body.get(), {TypeStep(kNameEdit, L"title"), PressStep(IDOK), PressStep(IDCANCEL)}), IDCANCEL);
  EXPECT_EQ(MessageIds(), std::vector<long>{12288});
  EXPECT_EQ(NameOf(body.get()), L"Body");
  EXPECT_FALSE(WorkingPairExists());
}

TEST_F(letterstyle_Editor, ARestrictedBasedOnStyleIsRefused) {
  com::Ref<IUnknown> locked = MakeStyle(L"Locked", 0.004);
  VexTextParaData paragraph = ParaOf(locked.get());
  // The flag is added to those the paragraph already has, so that being restricted is the only
  // change to the style.
  ASSERT_EQ(COM_QUERY_AS(IVexTextParaPart, locked.get())->SetFlags(paragraph.flags | kVexTextRestricted), S_OK);
  com::Ref<IUnknown> made;
  // The look comes between the choice and OK, so it shows that the list falls back to "(none)" at
  // once. OK then still makes the style, only without a base.
  EXPECT_EQ(NewStyleWith(nullptr,
                         {TypeStep(kNameEdit, L"Child"), ChooseStep(kBasedOnCombo, L"Locked"), LookStep(kBasedOnCombo),
                          PressStep(IDOK)},
                         &made),
            1);
  EXPECT_EQ(MessageIds(), std::vector<long>{61503});
  EXPECT_EQ(Looked(kBasedOnCombo).text, L"(none)");
  // Nothing to free afterwards: the call is expected to fail with VEX_E_NOBASEDON and hand out no
  // string.
  BSTR basedOn = nullptr;
  EXPECT_EQ(Text(made.get())->GetBasedOnName(&basedOn), VEX_E_NOBASEDON);
}

TEST_F(letterstyle_Editor, ANewStyleWithoutABaseStartsFromTheActiveStyleAndLeavesNoWorkingPair) {
  com::Ref<IUnknown> big = MakeStyle(L"Big", 0.009, kVexTextBold);
  // With "Big" active, the size 0.009 and the bold flag checked below show that the values came
  // from the active style and not from "Normal".
  ASSERT_EQ(HSetActiveTextStyle(Document(), big.get()), S_OK);
  com::Ref<IUnknown> made;
  ASSERT_EQ(NewStyleWith(nullptr, {TypeStep(kNameEdit, L"Fresh"), PressStep(IDOK)}, &made), 1);
  EXPECT_EQ(NameOf(made.get()), L"Fresh");
  EXPECT_DOUBLE_EQ(CharsOf(made.get()).size, 0.009);
  EXPECT_EQ(CharsOf(made.get()).flags, kVexTextBold);
  // Compares the objects: the style handed back is the very one the table holds, not a copy.
  EXPECT_EQ(TextStyle(L"Fresh").get(), made.get()) << "stored under its name";
  BSTR basedOn = nullptr;
  // Taking values from the active style does not make it the base.
  EXPECT_EQ(Text(made.get())->GetBasedOnName(&basedOn), VEX_E_NOBASEDON);
  EXPECT_FALSE(WorkingPairExists());
}

TEST_F(letterstyle_Editor, ANewStyleBasedOnAnotherTakesItsValuesAndName) {
  com::Ref<IUnknown> big = MakeStyle(L"Big", 0.009);
  com::Ref<IUnknown> made;
  // With a base passed in, the sheet opens with that base already chosen; the look records it
  // before OK.
  ASSERT_EQ(NewStyleWith(big.get(), {TypeStep(kNameEdit, L"Bigger"), LookStep(kBasedOnCombo), PressStep(IDOK)}, &made), 1);
  EXPECT_EQ(Looked(kBasedOnCombo).text, L"Big");
  EXPECT_DOUBLE_EQ(CharsOf(made.get()).size, 0.009);
  BSTR basedOn = nullptr;
  ASSERT_EQ(Text(made.get())->GetBasedOnName(&basedOn), S_OK);
  EXPECT_STREQ(basedOn, L"Big");
  // The caller owns the string it was handed, as COM requires for a returned BSTR.
  SysFreeString(basedOn);
}

TEST_F(letterstyle_Editor, CancelLeavesTheStylesAndRemovesTheWorkingPair) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  // Changes are made on two pages before Cancel, so both the name and the format are shown to be
  // left alone.
  EXPECT_EQ(ModifyWith(body.get(), {TypeStep(kNameEdit, L"Renamed"), PageStep(kFormatPage), TypeStep(1612, L"9 mm"),
                                    PressStep(IDCANCEL)}),
            IDCANCEL);
  EXPECT_EQ(NameOf(body.get()), L"Body");
  EXPECT_DOUBLE_EQ(CharsOf(body.get()).size, 0.004);
  EXPECT_FALSE(WorkingPairExists());
  com::Ref<IUnknown> made;
  // The same for a new style: 2 means cancelled, and the typed name must not turn up in the table.
  EXPECT_EQ(NewStyleWith(nullptr, {TypeStep(kNameEdit, L"Never"), PressStep(IDCANCEL)}, &made), 2);
  EXPECT_FALSE(TextStyle(L"Never"));
  EXPECT_FALSE(WorkingPairExists());
}

TEST_F(letterstyle_Editor, ModifyWritesTheEditedValuesAndShowsNoBaseForItsOwnName) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  // A style made from Body under Body's name is based on a style of its own name.
  com::Ref<IUnknown> raw;
  ASSERT_EQ(HCreateRawStyleTextPara(raw.put()), S_OK);
  ASSERT_EQ(HAddParaToLibrary(Document(), body.get(), raw.get(), L"Body"), S_OK);
  // The base's name equals the style's own, so the list shows "(none)" rather than a style based
  // on itself. The spacing chosen on the format page is still written: "Double" becomes 2.0.
  EXPECT_EQ(ModifyWith(raw.get(), {LookStep(kBasedOnCombo), PageStep(kFormatPage), ChooseStep(1617, L"Double"),
                                   PressStep(IDOK)}),
            IDOK);
  EXPECT_EQ(Looked(kBasedOnCombo).text, L"(none)");
  EXPECT_DOUBLE_EQ(ParaOf(raw.get()).lineSpacing, 2.0);
  EXPECT_FALSE(WorkingPairExists());
}

// The text boxes that follow a style take its modified values when the sheet is confirmed.
TEST_F(letterstyle_Editor, TextBoxesFollowAModifiedStyle) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  drawcore::TextBox* box = AddTextBox(10, 40, L"Body text");
  Doc()->Selection()->Add(box->Identity());
  // The box has to take the style first; only then can a later change to the style reach it.
  ASSERT_EQ(editor->ApplyStyle(body.get(), Doc()->Selection(), Document()), S_OK);
  ASSERT_EQ(ModifyWith(body.get(), {PageStep(kFormatPage), ChooseStep(1610, L"Bold"), PressStep(IDOK)}), IDOK);
  // Read from the box without applying the style again: the run has turned bold and still names
  // "Body".
  const nlohmann::json format = Elements("textBox")[0]["geometry"]["runs"][0]["format"];
  EXPECT_TRUE(format["bold"].get<bool>());
  EXPECT_EQ(format["style"], "Body");
}

TEST_F(letterstyle_Editor, TheActiveStyleIsNotDeletedAnotherGoesFromBothTables) {
  com::Ref<IUnknown> body = MakeStyle(L"Body", 0.004);
  // 1 is the refusal. The active style here is "Normal", which the check below finds still in
  // place.
  EXPECT_EQ(editor->DeleteStyle(ActiveStyle().get(), Document()), 1);
  ASSERT_EQ(MessageIds(), std::vector<long>{12114});
  EXPECT_EQ(MessagesShown()[0].caption, L"Delete Style");
  EXPECT_TRUE(TextStyle(L"Normal"));

  EXPECT_EQ(editor->DeleteStyle(body.get(), Document()), S_OK);
  EXPECT_FALSE(TextStyle(L"Body"));
  LONG id = 0;
  BSTR name = SysAllocString(L"Body");
  // The format is looked up by name and its own type id; S_FALSE means no such entry. The check
  // above covers only the style's half.
  EXPECT_EQ(Librarian()->FindStyleId(name, TextCharStyleTypeId, &id), S_FALSE) << "its format went too";
  SysFreeString(name);
}

TEST_F(letterstyle_Editor, ApplyRestylesOnlyTheSelectedTextBoxesAndMakesTheStyleActive) {
  com::Ref<IUnknown> heading = MakeStyle(L"Heading", 0.008, kVexTextBold);
  drawcore::TextBox* box = AddTextBox(10, 40, L"Title");
  IUnknown* line = AddLine(0, 0, 20, 0)->Identity();
  Doc()->Selection()->Add(box->Identity());
  // A line is selected beside the box to show that an element without text neither stops the walk
  // nor makes it fail.
  Doc()->Selection()->Add(line);
  const std::string svgBefore = shell::DocumentSvg(*session);
  ASSERT_EQ(editor->ApplyStyle(heading.get(), Doc()->Selection(), Document()), S_OK);
  EXPECT_EQ(ActiveStyle().get(), heading.get());
  const nlohmann::json boxes = Elements("textBox");
  ASSERT_EQ(boxes.size(), 1u);
  const nlohmann::json format = boxes[0]["geometry"]["runs"][0]["format"];
  EXPECT_EQ(format["style"], "Heading");
  EXPECT_DOUBLE_EQ(format["size"].get<double>(), 0.008);
  EXPECT_TRUE(format["bold"].get<bool>());
  EXPECT_EQ(Lines().size(), 1u);
  // The drawing itself must change, not only the stored format.
  EXPECT_NE(shell::DocumentSvg(*session), svgBefore);
  EXPECT_NE(shell::DocumentSvg(*session).find("bold"), std::string::npos);
}

}  // namespace
}  // namespace letterstyle_testing
