// Text styles of a document: the named style a document starts with, new named styles,
// styles made from the active one by a local change (unnamed, standing for their parent),
// the names walked by position, redefinition in place, and undo of all of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/text_style_interfaces.h"
#include "librarianfixture.h"
#include "style/style.h"
#include "win/host.h"

namespace {

// Fixture for the text style tests; document and librarian come from the base class. Helpers that
// return a value check with EXPECT, because gtest's ASSERT macros need a void function. The void
// helpers use ASSERT, which leaves the helper but not the test that called it.
class StyleTextStyles : public style_testing::LibrarianTest {
 protected:
  // The engine document reaches IUnknown through one chosen interface, since a class with several
  // COM bases has no single direct conversion.
  IUnknown* Doc() { return static_cast<IVexPersistManager*>(document); }

  // The names of a type as a ribbon walks them: head position, then next until 0.
  std::vector<std::wstring> Names(const GUID& type) {
    com::Ref<IVexStyleNameList> list;
    EXPECT_EQ(librarian->GetStyleNames(type, list.put()), S_OK);
    std::vector<std::wstring> names;
    // Position 0 is both the start value and the end mark, so an empty list gives an empty vector.
    LONG position = 0;
    list->GetHeadPosition(&position);
    while (position != 0) {
      BSTR name = nullptr;
      // GetNext moves position on while handing out the current name. The BSTR belongs to the
      // caller, so it is copied into the vector and then freed.
      EXPECT_EQ(list->GetNext(&position, &name), S_OK);
      names.emplace_back(name);
      SysFreeString(name);
    }
    return names;
  }
  std::wstring NameOf(LONG id) {
    wchar_t name[261];
    // Goes in as the room in the buffer, counted in characters.
    LONG size = 261;
    EXPECT_EQ(librarian->GetStyleName(id, name, &size), S_OK);
    return name;
  }
  // The result code is not checked. If the call sets nothing the id stays 0, which ShownName takes
  // as no style.
  LONG ActiveTextId() {
    LONG id = 0;
    librarian->GetActiveStyleId(TextStyleTypeId, &id, 1);
    return id;
  }
  // The name an unnamed style stands for: its nearest named parent's.
  std::wstring ShownName(LONG id) {
    while (id != 0 && NameOf(id).empty()) EXPECT_EQ(librarian->GetParentId(id, &id), S_OK);
    // Id 0 means the walk ran past the topmost parent without meeting a name, so the shown name is
    // empty.
    return id ? NameOf(id) : L"";
  }
  // A text style is a paragraph style that refers to a separate character style. Fonts, sizes and
  // flags are therefore reached in two steps: ask the paragraph part for its character part, then
  // query that.
  com::Ref<IVexTextCharStyle> CharOf(IUnknown* textStyle) {
    com::Ref<IVexTextParaPart> para = COM_QUERY_AS(IVexTextParaPart, textStyle);
    com::Ref<IUnknown> chars;
    EXPECT_EQ(para->GetCharPart(chars.put()), S_OK);
    return COM_QUERY_AS(IVexTextCharStyle, chars.get());
  }
  // Sizes are in metres, so 0.007 is 7 mm. The size is read through CharOf because the paragraph
  // style does not hold it.
  double ActiveSize() {
    com::Ref<IUnknown> active;
    EXPECT_EQ(HGetActiveTextStyle(Doc(), active.put()), S_OK);
    double size = 0;
    CharOf(active.get())->GetSize(&size);
    return size;
  }
  // A style made from the active one, its character and paragraph data changed by `change`,
  // added to the library under `name` (unnamed for nullptr). `made` is its character style
  // (null when none was made, and then nothing is added), `para` the paragraph style added.
  void AddFromActive(const wchar_t* name, const std::function<void(VexTextCharData&, VexTextParaData&)>& change,
                     com::Ref<IUnknown>* made, com::Ref<IUnknown>* para) {
    com::Ref<IUnknown> active;
    ASSERT_EQ(HGetActiveTextStyle(Doc(), active.put()), S_OK);
    com::Ref<IVexTextParaPart> activePara = COM_QUERY_AS(IVexTextParaPart, active.get());
    com::Ref<IUnknown> activeChar;
    activePara->GetCharPart(activeChar.put());
    // Raw styles are loose objects that belong to no library yet. They are filled first and added
    // later, character style before paragraph style.
    com::Ref<IUnknown> rawChar, rawPara;
    ASSERT_EQ(HCreateRawStyleTextChar(rawChar.put()), S_OK);
    ASSERT_EQ(HCreateRawStyleTextPara(rawPara.put()), S_OK);
    // Both data blocks start as copies of the active style's values, so `change` sets the fields
    // it cares about and the rest carry over.
    VexTextCharData chars{};
    COM_QUERY_AS(IVexTextCharPart, activeChar.get())->GetCharData(&chars);
    VexTextParaData paraData{};
    activePara->GetParaData(&paraData);
    change(chars, paraData);
    COM_QUERY_AS(IVexTextCharPart, rawChar.get())->SetCharData(&chars);
    COM_QUERY_AS(IVexTextParaPart, rawPara.get())->SetParaData(&paraData, 0);
    // The active character style goes in as the parent and the raw one supplies the values; the
    // library's character style comes back in `made`.
    ASSERT_EQ(StyCreateTextStyle(made->put(), Doc(), activeChar.get(), rawChar.get(), name), S_OK);
    // Success with a null `made` means the values matched the active style. Returning here leaves
    // `para` null too, which is how ChangeActiveSize knows there is nothing to activate.
    if (!*made) return;
    com::Ref<IVexLibraryStyle> library = COM_QUERY_AS(IVexLibraryStyle, made->get());
    // The copied paragraph data came from the active style and so names its character style. The
    // new paragraph style has to be pointed at the new library character style before it is added,
    // or it would go on showing the old characters.
    ASSERT_EQ(COM_QUERY_AS(IVexTextParaPart, rawPara.get())->SetCharStyle(library.get(), 0), S_OK);
    // Passing the active style as the parent is what lets ShownName climb from an unnamed style to
    // a named one.
    ASSERT_EQ(HAddParaToLibrary(Doc(), active.get(), rawPara.get(), name), S_OK);
    *para = rawPara;
  }
  // A style made from the active one with another size, as a ribbon pick makes it.
  void ChangeActiveSize(double size) {
    com::Ref<IUnknown> made, para;
    AddFromActive(nullptr, [size](VexTextCharData& chars, VexTextParaData&) { chars.size = size; }, &made, &para);
    // Adding a style to the library does not activate it; that is a separate call, skipped when no
    // style was made.
    if (para) {
      ASSERT_EQ(HSetActiveTextStyle(Doc(), para.get()), S_OK);
    }
  }
};

// Text styles and character styles are separate types with separate name lists, so "Normal" is
// expected once in both.
TEST_F(StyleTextStyles, ADocumentStartsWithTheNamedTextStyleNormalActive) {
  EXPECT_EQ(Names(TextStyleTypeId), std::vector<std::wstring>{L"Normal"});
  EXPECT_EQ(Names(TextCharStyleTypeId), std::vector<std::wstring>{L"Normal"});
  EXPECT_EQ(NameOf(ActiveTextId()), L"Normal");
  com::Ref<IUnknown> active;
  ASSERT_EQ(HGetActiveTextStyle(Doc(), active.put()), S_OK);
  com::Ref<IUnknown> byName;
  ASSERT_EQ(HGetTextStyle(Doc(), L"Normal", byName.put()), S_OK);
  // Both pointers are IUnknown, so equality means the same object and not just equal formatting.
  EXPECT_EQ(byName.get(), active.get());
  BSTR font = nullptr;
  ASSERT_EQ(CharOf(active.get())->GetFontName(&font), S_OK);
  EXPECT_STREQ(font, L"DejaVu Sans");
  SysFreeString(font);
  LONG kind = 0;
  COM_QUERY_AS(IVexTextParaStyle, active.get())->GetUnitKind(&kind);
  EXPECT_EQ(kind, kVexTextPaperUnits);
  // A missing name gives S_FALSE, which is a success code. Callers must look at the pointer, as
  // FAILED does not catch it.
  EXPECT_EQ(HGetTextStyle(Doc(), L"Title", byName.put()), S_FALSE);
  EXPECT_EQ(byName.get(), nullptr);
}

TEST_F(StyleTextStyles, NamedStylesAreCreatedOnceByNameAndFoundBySlot12) {
  LONG charId = 0, textId = 0;
  com::Ref<IUnknown> chars, text;
  // The two styles may share the name "Title" because names have to be unique within a type, not
  // across types.
  ASSERT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextCharStyle, L"Title", TextCharStyleTypeId, 0, &charId, chars.put()),
            S_OK);
  ASSERT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextStyle, L"Title", TextStyleTypeId, 0, &textId, text.put()), S_OK);
  VexTextParaData para{};
  com::Ref<IVexTextParaPart> part = COM_QUERY_AS(IVexTextParaPart, text.get());
  // The data is read, changed in one field and written back, so the other paragraph values stay as
  // they were.
  part->GetParaData(&para);
  para.charStyleId = charId;
  EXPECT_EQ(part->SetParaData(&para, 1), S_OK);
  EXPECT_EQ(CharOf(text.get()).get(), COM_QUERY_AS(IVexTextCharStyle, chars.get()).get());
  // textId is a valid style id but of the wrong type, so this tests the type check and not a
  // failed lookup.
  para.charStyleId = textId;
  EXPECT_EQ(part->SetParaData(&para, 1), E_INVALIDARG) << "a text style is no character style";

  LONG found = 0;
  BSTR title = SysAllocString(L"Title");
  EXPECT_EQ(librarian->FindStyleId(title, TextStyleTypeId, &found), S_OK);
  EXPECT_EQ(found, textId);
  // `found` still holds textId from the search before, so the 0 expected next shows that a failed
  // search clears its output.
  EXPECT_EQ(librarian->FindStyleId(title, LinearStyleTypeId, &found), S_FALSE);
  EXPECT_EQ(found, 0);
  SysFreeString(title);
  EXPECT_EQ(Names(TextStyleTypeId), (std::vector<std::wstring>{L"Normal", L"Title"}));
  EXPECT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextStyle, L"Title", TextStyleTypeId, 0, nullptr, nullptr),
            E_INVALIDARG)
      << "a name its type has already";
  EXPECT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextStyle, L"Odd", TextCharStyleTypeId, 0, nullptr, nullptr),
            E_INVALIDARG)
      << "a class that makes another type";
  // Still just Normal and Title: neither refused call left a style behind.
  EXPECT_EQ(Names(TextStyleTypeId).size(), 2u);
}

TEST_F(StyleTextStyles, ALocalChangeMakesAnUnnamedActiveStyleThatStandsForItsParent) {
  const LONG normal = ActiveTextId();
  // Half a centimetre instead of Normal's 0.0035, so a new style has to be made.
  ChangeActiveSize(0.005);
  const LONG changed = ActiveTextId();
  EXPECT_NE(changed, normal);
  EXPECT_EQ(NameOf(changed), L"");
  EXPECT_EQ(ShownName(changed), L"Normal");
  EXPECT_DOUBLE_EQ(ActiveSize(), 0.005);
  // This change starts from the unnamed 5 mm style, not from Normal. ShownName now climbs from the
  // 7 mm style to the 5 mm style to Normal.
  ChangeActiveSize(0.007);
  EXPECT_EQ(ShownName(ActiveTextId()), L"Normal") << "two levels up";
  EXPECT_EQ(Names(TextStyleTypeId), std::vector<std::wstring>{L"Normal"}) << "unnamed styles are not listed";

  const LONG before = ActiveTextId();
  ChangeActiveSize(0.007);
  EXPECT_EQ(ActiveTextId(), before) << "the same values make no style";
}

// One undo step must take back the added styles, the named style and the activation together, and
// one redo must bring them all back.
TEST_F(StyleTextStyles, CreatingChangingAndActivatingStylesAreUndoneAndRedone) {
  const LONG normal = ActiveTextId();
  // The first id after the librarian's own styles: the styles made here get it and the next.
  LONG firstMade = 1;
  // Ids are tried from 1 upwards until one is unknown, which relies on the librarian's own ids
  // having no gaps. A successful lookup hands over a reference, released in the loop body.
  for (IUnknown* held = nullptr; librarian->GetStyleByKey(firstMade, &held) == S_OK; ++firstMade) held->Release();
  // Without the group the changes would be recorded as several steps, and the single Undo(1) below
  // would take back just the last.
  document->Undo().BeginGroup(1, L"size");
  ChangeActiveSize(0.005);
  ASSERT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextStyle, L"Title", TextStyleTypeId, 0, nullptr, nullptr), S_OK);
  document->Undo().EndGroup(false);
  ASSERT_EQ(document->Undo().UndoSteps().size(), 1u);

  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(ActiveTextId(), normal);
  EXPECT_DOUBLE_EQ(ActiveSize(), 0.0035);
  EXPECT_EQ(Names(TextStyleTypeId), std::vector<std::wstring>{L"Normal"});
  IUnknown* gone = nullptr;
  // The size change alone added two styles, a character style and a paragraph style, hence the
  // check of two ids in a row.
  EXPECT_EQ(librarian->GetStyleByKey(firstMade, &gone), E_INVALIDARG) << "the styles made are gone";
  EXPECT_EQ(librarian->GetStyleByKey(firstMade + 1, &gone), E_INVALIDARG);

  ASSERT_EQ(document->Undo().Redo(1), S_OK);
  // The active id is compared with Normal's and not with an earlier value, so the test does not
  // depend on which id a redone style gets.
  EXPECT_NE(ActiveTextId(), normal);
  EXPECT_DOUBLE_EQ(ActiveSize(), 0.005);
  EXPECT_EQ(Names(TextStyleTypeId), (std::vector<std::wstring>{L"Normal", L"Title"}));
}

// The setters change the library's Normal in place, with no new style made. StyleModified is
// called before, after and twice in a row to show that repeating it adds nothing to undo.
TEST_F(StyleTextStyles, ARedefinitionThroughTheSettersIsOneStepAndItsAnnouncementIsHarmlessToRepeat) {
  com::Ref<IUnknown> normal;
  ASSERT_EQ(HGetTextStyle(Doc(), L"Normal", normal.put()), S_OK);
  com::Ref<IVexTextCharStyle> chars = CharOf(normal.get());
  LONG id = 0;
  ASSERT_EQ(librarian->GetStyleId(normal.get(), &id), S_OK);
  document->Undo().BeginGroup(1, L"redefine");
  EXPECT_EQ(librarian->StyleModified(id), S_OK);
  chars->SetFlags(kVexTextBold);
  COM_QUERY_AS(IVexTextParaStyle, normal.get())->SetJustification(2);
  // The character style has an id of its own and is announced separately from the text style that
  // refers to it.
  LONG charsId = 0;
  EXPECT_EQ(librarian->GetStyleId(chars.get(), &charsId), S_OK);
  EXPECT_EQ(librarian->StyleModified(charsId), S_OK);
  EXPECT_EQ(librarian->StyleModified(id), S_OK);
  EXPECT_EQ(librarian->StyleModified(id), S_OK);
  document->Undo().EndGroup(false);
  LONG flags = 0, justification = 0;
  chars->GetFlags(&flags);
  EXPECT_EQ(flags, kVexTextBold);

  // A single step has to restore both the flags of the character style and the justification of
  // the paragraph style.
  document->Undo().Undo(1);
  chars->GetFlags(&flags);
  COM_QUERY_AS(IVexTextParaStyle, normal.get())->GetJustification(&justification);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(justification, 0);
  // A raw style that was never added has no id. GetStyleId must refuse it and also overwrite the
  // Normal id still held in `id` with 0.
  com::Ref<IUnknown> loose;
  HCreateRawStyleTextPara(loose.put());
  EXPECT_EQ(librarian->StyleModified(9999), E_INVALIDARG);
  EXPECT_EQ(librarian->GetStyleId(loose.get(), &id), E_INVALIDARG);
  EXPECT_EQ(id, 0);
}

TEST_F(StyleTextStyles, ATextBoxGivenAStyleNameTakesTheStylesCharacterAndParagraphFormatting) {
  // "Title": bold, 7 mm, centred, spaced 2 mm before, made from Normal.
  com::Ref<IUnknown> titleChars, titlePara;
  AddFromActive(
      L"Title",
      [](VexTextCharData& chars, VexTextParaData& para) {
        chars.size = 0.007;
        chars.flags = kVexTextBold;
        para.justification = 1;
        para.spaceBefore = 0.002;
      },
      &titleChars, &titlePara);
  // An ASSERT that fails inside AddFromActive returns from the helper alone, so the test checks
  // the results itself before going on.
  ASSERT_NE(titleChars.get(), nullptr);
  ASSERT_NE(titlePara.get(), nullptr);
  com::Ref<IUnknown> title;
  ASSERT_EQ(HGetTextStyle(Doc(), L"Title", title.put()), S_OK);

  drawcore::TextBox* box = drawcore::TextBox::Create({0.1, 0.2});
  ASSERT_EQ(document->AddMember(document->Root(), box), S_OK);
  // The document keeps the box alive after AddMember, so the reference from Create can be given up
  // while `box` stays in use.
  box->Release();
  for (wchar_t c : std::wstring(L"Plan view")) ASSERT_EQ(box->InsertChar(c, 0), S_OK);
  // Positions 0 to 4 cover "Plan". Index 4 is the space and index 5 the "v" of "view", which is
  // why index 5 serves below as a character outside the selection.
  ASSERT_EQ(box->SetSelection(0, 4, 0), S_OK);
  BSTR name = SysAllocString(L"Title");
  ASSERT_EQ(box->SetStyleName(name), S_OK);
  SysFreeString(name);

  const drawcore::CharFormat& styled = box->Content().FormatAt(0);
  EXPECT_TRUE(styled.bold);
  EXPECT_DOUBLE_EQ(styled.size, 0.007);
  // The font was not changed when Title was made, so it comes over from Normal.
  EXPECT_EQ(styled.fontName, L"DejaVu Sans");
  EXPECT_EQ(styled.styleName, L"Title");
  EXPECT_FALSE(box->Content().FormatAt(5).bold) << "characters outside the selection keep theirs";
  // Paragraph formatting applies to the whole paragraph although four characters were selected.
  const drawcore::ParagraphFormat& paragraph = box->Content().Paragraph(0);
  EXPECT_EQ(paragraph.justification, 1);
  EXPECT_DOUBLE_EQ(paragraph.spacingBefore, 0.002);
  LONG titleId = 0;
  librarian->GetStyleId(title.get(), &titleId);
  EXPECT_EQ(paragraph.styleKey, titleId);

  name = SysAllocString(L"No such style");
  // Positions 5 to 9 cover "view", which the first SetStyleName left unformatted.
  ASSERT_EQ(box->SetSelection(5, 9, 0), S_OK);
  ASSERT_EQ(box->SetStyleName(name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(box->Content().FormatAt(5).styleName, L"No such style") << "an unknown name is kept";
  EXPECT_FALSE(box->Content().FormatAt(5).bold) << "and formats nothing";
}

}  // namespace
