// The dimension style editor as the style manager drives it: created by class id, asked
// through IStyleEditor slot by slot, its new and modified styles edited on the sheet by the
// scripted user.
#include <gtest/gtest.h>

#include <cstring>

#include "drawcore/eng.h"
#include "drawcore/testing/enumerated.h"
#include "gaugestylefixture.h"
#include "style/styleeditor.h"

namespace gaugestyle_testing {
namespace {

// The ids are spelled out here, so a change to the module's own constants makes these tests fail
// instead of passing along with it.
VEX_IID(CLSID_DimStyleEditorUnderTest, 5BCA0C20-6594-11CF-A6D9-080036C28E02);
VEX_IID(kDimStyleEditorType, F7745430-3419-11CE-93F4-080036373002);
constexpr int kEditorNameEdit = 1171;
constexpr int kEditorBasedOn = 1190;
// The name page at index 0 moves the gaps page from 5 to 6 on new and modify sheets.
constexpr int kEditorGapsPage = 6;
// The name of the scratch style that exists while a sheet is open; tests check that it is gone
// afterwards.
constexpr wchar_t kEditorWorking[] = L"{WORKINGDIMSTYLE}";

// Holds one editor per test and queues the sheet's answers before each call, since the editor's
// methods return only when the sheet has closed.
class gaugestyle_StyleEditor : public DimStyleSession {
 protected:
  void SetUp() override {
    DimStyleSession::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_DimStyleEditorUnderTest, nullptr, CLSCTX_INPROC_SERVER, IID_IStyleEditor,
                               editor.put_void()),
              S_OK);
  }
  void TearDown() override {
    // The reference must go before the base class ends the session.
    editor = {};
    DimStyleSession::TearDown();
  }
  IUnknown* Document() { return Doc()->Identity(); }
  // A named style made from the active one, its gap A set.
  com::Ref<IUnknown> MakeStyle(const std::wstring& name, double gapA) {
    // The base class is named explicitly because this overload hides its MakeStyle.
    return DimStyleSession::MakeStyle(name, [gapA](DimensionStyleData& record) { record.gapA = gapA; });
  }
  bool WorkingStyleExists() { return static_cast<bool>(StyleNamed(kEditorWorking)); }
  // Gives the editor's own answer back: the tests expect 1 for an accepted sheet and 2 for a
  // cancelled one.
  HRESULT NewStyleWith(IUnknown* base, std::vector<Step> steps, com::Ref<IUnknown>* made) {
    AnswerSheet(std::move(steps));
    return editor->NewStyle(base, made->put(), Document());
  }

  com::Ref<IStyleEditor> editor;
};

// Asks for the length with a null buffer first, then for the text. The type name's length leaves
// out the terminator: 16 for "Dimension Styles", so a buffer of 17 passes and 16 is refused.
TEST_F(gaugestyle_StyleEditor, GivesItsTypeAndEnumeratesTheDocumentsStyles) {
  unsigned length = 0;
  GUID type{};
  ASSERT_EQ(editor->GetStyleType(nullptr, &length, &type), S_OK);
  EXPECT_EQ(type, kDimStyleEditorType);
  EXPECT_EQ(length, std::wcslen(L"Dimension Styles"));
  std::vector<wchar_t> name(length + 1);
  unsigned room = length + 1;
  EXPECT_EQ(editor->GetStyleType(name.data(), &room, nullptr), S_OK);
  EXPECT_STREQ(name.data(), L"Dimension Styles");
  unsigned tooShort = length;
  EXPECT_EQ(editor->GetStyleType(name.data(), &tooShort, nullptr), E_INVALIDARG) << "no room for the terminator";

  // Makes sure the document has at least one named style before the enumeration is counted.
  MakeStyle(L"Narrow", 1);
  com::Ref<IUnknown> enumerator;
  ASSERT_EQ(editor->EnumStyles(enumerator.put(), Document()), S_OK);
  auto variants = COM_QUERY_AS(IEnumVARIANT, enumerator.get());
  ASSERT_TRUE(variants);
  EXPECT_GE(drawcore::testing::EnumeratedObjects(variants.get()).size(), 1u);
}

// Unlike the type name, the length announced here includes the terminator, so a buffer of exactly
// that length must do.
TEST_F(gaugestyle_StyleEditor, NamesAndDescriptionsFollowTheBufferProtocolAndNeverOverrun) {
  // The character U+1F4D0 takes two UTF-16 units but one wchar_t where that is 32 bits wide, so a
  // length counted in one form may not fit the other.
  com::Ref<IUnknown> style = MakeStyle(L"Wide \U0001F4D0 style", 1);
  // Both methods have the same signature, so one loop puts them through the same checks.
  for (auto get : {&IStyleEditor::GetStyleName, &IStyleEditor::DescribeStyle}) {
    unsigned needed = 0;
    EXPECT_EQ((editor.get()->*get)(style.get(), nullptr, nullptr, Document()), E_INVALIDARG);
    ASSERT_EQ((editor.get()->*get)(style.get(), nullptr, &needed, Document()), S_OK);
    // Four marker characters behind the announced length reveal a write past it.
    std::vector<wchar_t> buffer(needed + 4, L'#');
    // One character too few has to be refused, not answered with a shortened text.
    unsigned shortBy = needed - 1;
    EXPECT_EQ((editor.get()->*get)(style.get(), buffer.data(), &shortBy, Document()), E_INVALIDARG);
    unsigned given = needed;
    ASSERT_EQ((editor.get()->*get)(style.get(), buffer.data(), &given, Document()), S_OK);
    EXPECT_EQ(given, needed);
    // The text may be shorter than announced but not longer, hence the comparison by at most.
    const size_t written = std::wcslen(buffer.data()) + 1;
    EXPECT_LE(written, needed) << "the announced length holds the wide text and its terminator";
    for (size_t i = needed; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], L'#') << "nothing past the length";
  }
  unsigned needed = 0;
  ASSERT_EQ(editor->GetStyleName(style.get(), nullptr, &needed, Document()), S_OK);
  std::vector<wchar_t> name(needed);
  ASSERT_EQ(editor->GetStyleName(style.get(), name.data(), &needed, Document()), S_OK);
  EXPECT_STREQ(name.data(), L"Wide \U0001F4D0 style");
}

// Goes through the three outcomes in turn: a given base, no base, and cancel. Gap A tells the
// sources apart, 11 for the base and 5 for the active style.
TEST_F(gaugestyle_StyleEditor, ANewStyleStartsFromItsBaseOrTheActiveStyleAndCancelMakesNone) {
  com::Ref<IUnknown> base = MakeStyle(L"Base", 11);
  com::Ref<IUnknown> made;
  ASSERT_EQ(NewStyleWith(base.get(), {TypeStep(kEditorNameEdit, L"Child"), PressStep(IDOK)}, &made), 1);
  ASSERT_TRUE(made);
  EXPECT_EQ(NameOf(made.get()), L"Child");
  EXPECT_DOUBLE_EQ(RecordOf(made.get()).gapA, 11) << "the base's values";
  EXPECT_FALSE(WorkingStyleExists());

  // Changed after the first style was made, so a 5 in the next one can come only from the active
  // style.
  ChangeActiveStyle([](DimensionStyleData& r) { r.gapA = 5; });
  com::Ref<IUnknown> fromActive;
  ASSERT_EQ(NewStyleWith(nullptr, {TypeStep(kEditorNameEdit, L"Loose"), PageStep(kEditorGapsPage),
                                   TypeStep(1080, L"3"), PressStep(IDOK)},
                         &fromActive),
            1);
  EXPECT_DOUBLE_EQ(RecordOf(fromActive.get()).gapA, 5) << "the active style's values";
  EXPECT_DOUBLE_EQ(RecordOf(fromActive.get()).gapB, 3) << "with the edit";

  com::Ref<IUnknown> none;
  // A name is typed before the cancel, so the check below would find a style that was made too
  // early.
  EXPECT_EQ(NewStyleWith(nullptr, {TypeStep(kEditorNameEdit, L"Never"), PressStep(IDCANCEL)}, &none), 2);
  EXPECT_FALSE(none);
  EXPECT_FALSE(StyleNamed(L"Never"));
  EXPECT_FALSE(WorkingStyleExists());
}

// Each case types one name, presses OK and expects exactly one message, after which the sheet must
// still accept steps.
TEST_F(gaugestyle_StyleEditor, EachNameRuleIsRefusedWithItsMessageWhileTheSheetStaysOpen) {
  MakeStyle(L"Taken", 1);
  struct NameCase {
    std::wstring name;
    long message;
  };
  // The limits lie at both sides of 253: that many characters pass at the end of the test, 254 are
  // refused. "tAKEN" shows that letter case does not make a name different from "Taken", and
  // "(none)" gets the same message as a taken name.
  const std::vector<NameCase> cases = {{L"", 12489},
                                       {std::wstring(254, L'n'), 12286},
                                       {L"a{b", 12284},
                                       {L"tAKEN", 12288},
                                       {L"(none)", 12288}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.message);
    // Drops the previous case's events, so that the message list holds this case's message alone.
    session->Events().Clear();
    com::Ref<IUnknown> made;
    // Still open after the refusal, the sheet takes the next step: a page the user opens.
    EXPECT_EQ(NewStyleWith(nullptr, {TypeStep(kEditorNameEdit, c.name), PressStep(IDOK), PageStep(3),
                                     PressStep(IDCANCEL)},
                           &made),
              2);
    EXPECT_EQ(MessageIds(), std::vector<long>{c.message});
    ASSERT_FALSE(Sheets().empty());
    // The flags give the page the sheet was on at the end: 3 proves that the step after the
    // refused OK was carried out.
    EXPECT_EQ(Sheets().back().flags, 3u) << "the sheet stayed open";
    EXPECT_FALSE(WorkingStyleExists());
  }
  com::Ref<IUnknown> made;
  EXPECT_EQ(NewStyleWith(nullptr, {TypeStep(kEditorNameEdit, std::wstring(253, L'n')), PressStep(IDOK)}, &made), 1);
}

// Gap A of 21 exists in no other style made here, so finding it in the new style shows that the
// pick loaded the base's values.
TEST_F(gaugestyle_StyleEditor, PickingABasedOnStyleLoadsItsValuesAndTheListLeavesOutTheScratchStyle) {
  MakeStyle(L"Source", 21);
  com::Ref<IUnknown> made;
  ASSERT_EQ(NewStyleWith(nullptr, {ChooseStep(kEditorBasedOn, L"Source"), TypeStep(kEditorNameEdit, L"Copy"),
                                   PressStep(IDOK)},
                         &made),
            1);
  EXPECT_DOUBLE_EQ(RecordOf(made.get()).gapA, 21);
  com::Ref<IUnknown> refused;
  EXPECT_EQ(NewStyleWith(nullptr, {ChooseStep(kEditorBasedOn, kEditorWorking), TypeStep(kEditorNameEdit, L"Other"),
                                   PressStep(IDOK)},
                         &refused),
            2) << "the steps stop at the entry the user cannot choose, and the sheet is cancelled";
  // The script's own explanation is checked too, because an answer of 2 alone could also come from
  // an ordinary cancel.
  std::string why;
  EXPECT_FALSE(session->AnswersTaken(&why));
  EXPECT_NE(why.find("has no entry"), std::string::npos) << "the scratch style is no entry to choose: " << why;
  EXPECT_FALSE(refused);
}

// Works on one style through four sheets: a cancelled edit, a refused choice of base, an unchanged
// OK, and at last a rename with a new base and an edit.
TEST_F(gaugestyle_StyleEditor, ModifyRenamesAndRebasesAndCancelLeavesTheStyleAsItWas) {
  MakeStyle(L"Parent", 2);
  com::Ref<IUnknown> style = MakeStyle(L"Mine", 3);
  const DimensionStyleData old = RecordOf(style.get());
  AnswerSheet({TypeStep(kEditorNameEdit, L"Mine 2"), PageStep(kEditorGapsPage), TypeStep(1078, L"8"),
               PressStep(IDCANCEL)});
  EXPECT_EQ(editor->ModifyStyle(style.get(), Document()), 2);
  EXPECT_EQ(NameOf(style.get()), L"Mine");
  const DimensionStyleData after = RecordOf(style.get());
  EXPECT_EQ(std::memcmp(&after, &old, sizeof after), 0);
  EXPECT_FALSE(WorkingStyleExists());

  // A style is not offered as its own base, so the script stops at this step and the sheet is
  // cancelled.
  AnswerSheet({ChooseStep(kEditorBasedOn, L"Mine"), PressStep(IDOK)});
  EXPECT_EQ(editor->ModifyStyle(style.get(), Document()), 2) << "the user cannot choose it: the sheet is cancelled";
  std::string why;
  EXPECT_FALSE(session->AnswersTaken(&why));
  EXPECT_NE(why.find("has no entry 'Mine'"), std::string::npos) << "its own name is not in the list: " << why;
  // The rule against taken names must leave out the style being modified, or OK without a rename
  // would be refused.
  AnswerSheet({PressStep(IDOK)});
  EXPECT_EQ(editor->ModifyStyle(style.get(), Document()), 1) << "its own name passes";
  EXPECT_TRUE(MessageIds().empty());
  EXPECT_EQ(NameOf(style.get()), L"Mine");

  // The base is picked before the gap is typed, because picking one loads its values over the
  // sheet's.
  AnswerSheet({TypeStep(kEditorNameEdit, L"Mine 2"), ChooseStep(kEditorBasedOn, L"Parent"),
               PageStep(kEditorGapsPage), TypeStep(1080, L"8"), PressStep(IDOK)});
  EXPECT_EQ(editor->ModifyStyle(style.get(), Document()), 1);
  EXPECT_EQ(NameOf(style.get()), L"Mine 2");
  EXPECT_DOUBLE_EQ(RecordOf(style.get()).gapB, 8);
  BSTR basedOn = nullptr;
  ASSERT_EQ(COM_QUERY_AS(IVexDimensionStyle, style.get())->GetBasedOnName(&basedOn), S_OK);
  EXPECT_STREQ(basedOn, L"Parent");
  // The name comes back as a BSTR that the caller has to free.
  SysFreeString(basedOn);
  EXPECT_FALSE(WorkingStyleExists());
}

// An engine failure is treated differently from a refused name: the sheet closes instead of
// staying open, and the answer is 2, the same as for a cancel.
TEST_F(gaugestyle_StyleEditor, AModifyTheEngineRefusesEndsTheSheetReportedAndIsNotToldAsMade) {
  com::Ref<IUnknown> style = MakeStyle(L"Mine", 3);
  FailEngineCall("EngRecompute", E_FAIL, 1);
  // The page step after OK is a probe. Had the sheet stayed open, it would leave page 3 in the
  // flags checked below.
  AnswerSheet({TypeStep(kEditorNameEdit, L"Mine 2"), PressStep(IDOK), PageStep(3)});
  EXPECT_EQ(editor->ModifyStyle(style.get(), Document()), 2);
  drawcore::ClearEngineFailures();
  ASSERT_FALSE(Sheets().empty());
  EXPECT_EQ(Sheets().back().flags, 0u) << "OK ended the sheet: the next step found it closed";
  EXPECT_GE(Errors(), 1u) << "the failure is reported";
  EXPECT_FALSE(WorkingStyleExists());
}

// Refusal is told by the answer 1 and a message, success by S_OK. The second delete shows that the
// refusal depends on the style being active.
TEST_F(gaugestyle_StyleEditor, TheActiveStyleIsNeverDeletedAnotherIs) {
  com::Ref<IUnknown> active = StyleById(ActiveStyleId());
  // Read before the delete, so the later lookup does not need the style object.
  const std::wstring activeName = NameOf(active.get());
  EXPECT_EQ(editor->DeleteStyle(active.get(), Document()), 1);
  EXPECT_EQ(MessageIds(), std::vector<long>{12114});
  EXPECT_TRUE(StyleNamed(activeName));
  com::Ref<IUnknown> other = MakeStyle(L"Spare", 1);
  EXPECT_EQ(editor->DeleteStyle(other.get(), Document()), S_OK);
  EXPECT_FALSE(StyleNamed(L"Spare"));
}

// The selection mixes a dimension with a line; the call must still succeed and give the style to
// the dimension.
TEST_F(gaugestyle_StyleEditor, ApplyGivesTheStyleToSelectedDimensionsOnlyAndMakesItActive) {
  com::Ref<IUnknown> style = MakeStyle(L"Applied", 6);
  IUnknown* dimension = LinearDimension(10);
  IUnknown* line = AddLine(0, 50, 30, 50)->Identity();
  Select({dimension, line});
  EXPECT_EQ(editor->ApplyStyle(style.get(), Doc()->Selection(), Document()), S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(Format(dimension)->GetStyleName(&name), S_OK);
  EXPECT_STREQ(name, L"Applied");
  SysFreeString(name);
  EXPECT_EQ(NameOf(StyleById(ActiveStyleId()).get()), L"Applied");

  com::Ref<IUnknown> second = MakeStyle(L"Second", 7);
  // With nothing selected the call has no dimension to change, yet the style still becomes the
  // active one.
  Doc()->Selection()->Clear();
  EXPECT_EQ(editor->ApplyStyle(second.get(), Doc()->Selection(), Document()), S_OK);
  EXPECT_EQ(NameOf(StyleById(ActiveStyleId()).get()), L"Second") << "active even for an empty selection";
}

// The sheet is accepted with OK after an edit, so the unchanged record is due to the editor and
// not to a cancel.
TEST_F(gaugestyle_StyleEditor, OverrideShowsTheValuesAndStoresNothing) {
  com::Ref<IUnknown> style = MakeStyle(L"Kept", 4);
  const DimensionStyleData old = RecordOf(style.get());
  const LONG active = ActiveStyleId();
  // Page 5 and not 6: the gaps page has its place without the name page here.
  AnswerSheet({PageStep(5), TypeStep(1078, L"9"), PressStep(IDOK)});
  EXPECT_EQ(editor->OverrideStyle(style.get(), nullptr, Document()), S_OK);
  const DimensionStyleData after = RecordOf(style.get());
  EXPECT_EQ(std::memcmp(&after, &old, sizeof after), 0);
  EXPECT_EQ(ActiveStyleId(), active);
}

// The page step behind the cancel tests whether the sheet really closed: flags of 0 mean that it
// was not carried out.
TEST_F(gaugestyle_StyleEditor, WithTheCatalogueFailingTheSheetStillClosesOnCancel) {
  FailEngineCall("EngCreateDocumentObject", E_FAIL, 3);
  com::Ref<IUnknown> made;
  EXPECT_EQ(NewStyleWith(nullptr, {PressStep(IDCANCEL), PageStep(3)}, &made), 2);
  ASSERT_FALSE(Sheets().empty());
  EXPECT_EQ(Sheets().back().flags, 0u) << "Cancel ended the sheet: the next step found it closed";
  EXPECT_GE(Errors(), 1u) << "the failure is reported";
  // The injected failure is removed first, so that it cannot affect the lookup of the scratch
  // style.
  drawcore::ClearEngineFailures();
  EXPECT_FALSE(WorkingStyleExists());
}

}  // namespace
}  // namespace gaugestyle_testing
