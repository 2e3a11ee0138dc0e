// The librarian's slot table as the style commands call it: names by id and by name in any
// letter case, rename and delete with their refusals, the styles of a type, what uses a style,
// and the announcement of a modified style that text boxes follow; undo of each change puts
// the library back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/testing/enumerated.h"
#include "drawcore/text_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "librarian_names.h"
#include "librarianfixture.h"
#include "style/style.h"

namespace {

// Checks a document's style library through its librarian interface: looking up, renaming,
// deleting, counting, enumerating and announcing styles. The helpers build text styles in pairs, a
// character format and a text style of one name that refers to it, and text boxes that take such a
// style by name. The tests share the document and librarian of the fixture, so counts include the
// styles a new document starts with. A change to be undone is wrapped in an undo group, which must
// be closed before Undo is called.
class StyleLibrarianSlots : public style_testing::LibrarianTest {
 protected:
  IUnknown* Doc() { return static_cast<IVexPersistManager*>(document); }
  // A named text style with its named format, made from the active one.
  LONG AddTextStyle(const std::wstring& name, double size) {
    // The format is made first because the text style is pointed at it. One name serves both,
    // since names are looked up within a type. The id returned is the text style's; the format's
    // has to be asked for with TextCharStyleTypeId.
    com::Ref<IUnknown> chars, para;
    LONG id = 0;
    EXPECT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextCharStyle, name.c_str(), TextCharStyleTypeId, 0, nullptr,
                                chars.put()),
              S_OK);
    EXPECT_EQ(COM_QUERY_AS(IVexParaStyle, chars.get())->SetSize(size), S_OK);
    EXPECT_EQ(HCreateStyleInLib(Doc(), CLSID_VexTextStyle, name.c_str(), TextStyleTypeId, 0, &id, para.put()), S_OK);
    EXPECT_EQ(COM_QUERY_AS(IVexCharStyle, para.get())->SetCharFormat(chars.get()), S_OK);
    return id;
  }
  // The result code is dropped on purpose of the zero start: a name not found, such as Body after
  // its deletion, is expected to read as 0.
  LONG IdOf(const std::wstring& name, const GUID& type = TextStyleTypeId) {
    BSTR text = SysAllocString(name.c_str());
    LONG id = 0;
    librarian->FindStyleId(text, type, &id);
    SysFreeString(text);
    return id;
  }
  std::wstring NameOf(LONG id) { return StyleNameOf(librarian.get(), id); }
  LONG Count(const GUID& type) {
    // Starting at -1 keeps a call that leaves the count unset from passing as an empty library.
    LONG count = -1;
    EXPECT_EQ(librarian->CountStyles(type, &count), S_OK);
    return count;
  }
  HRESULT Delete(const std::wstring& name, const GUID& type = TextStyleTypeId) {
    BSTR text = SysAllocString(name.c_str());
    HRESULT hr = librarian->DeleteStyle(text, type);
    SysFreeString(text);
    return hr;
  }
  BOOL InUse(LONG id) {
    BOOL used = -1;
    EXPECT_EQ(librarian->IsStyleInUse(id, &used), S_OK);
    return used;
  }
  drawcore::TextBox* AddBox(const std::wstring& styleName) {
    // The creator's reference is given up once the box is in the document, so the pointer returned
    // is borrowed: it is good while the document keeps the box, and callers must not release it.
    drawcore::TextBox* box = drawcore::TextBox::Create({0, 0});
    EXPECT_EQ(document->AddMember(document->Root(), box), S_OK);
    box->Release();
    BSTR text = SysAllocString(L"Hello"), name = SysAllocString(styleName.c_str());
    EXPECT_EQ(box->SetText(text), S_OK);
    // The range 0 to 5 spans the five letters of Hello, so the text has to be set before it is
    // selected, and the selection made before the style is applied.
    EXPECT_EQ(box->SetSelection(0, 5, 0), S_OK);
    EXPECT_EQ(box->SetStyleName(name), S_OK);
    SysFreeString(text);
    SysFreeString(name);
    return box;
  }
};

TEST_F(StyleLibrarianSlots, NamesAndIdsAnswerAlikeThroughEitherLookUp) {
  const LONG id = AddTextStyle(L"Heading", 0.006);
  BSTR name = SysAllocString(L"Heading");
  LONG byTwelve = 0, byFiftySix = 0;
  EXPECT_EQ(librarian->FindStyleId(name, TextStyleTypeId, &byTwelve), S_OK);
  EXPECT_EQ(librarian->FindStyleIdByName(name, TextStyleTypeId, &byFiftySix), S_OK);
  SysFreeString(name);
  EXPECT_EQ(byTwelve, id);
  EXPECT_EQ(byFiftySix, id);
  EXPECT_EQ(NameOf(id), L"Heading");
  com::Ref<IUnknown> style;
  ASSERT_EQ(librarian->GetStyleByKey(id, style.put()), S_OK);
  LONG back = 0;
  EXPECT_EQ(librarian->GetStyleId(style.get(), &back), S_OK);
  EXPECT_EQ(back, id);
}

TEST_F(StyleLibrarianSlots, RenameRefusesANameTakenInAnyCaseAndUndoPutsTheOldNameBack) {
  const LONG heading = AddTextStyle(L"Heading", 0.006);
  AddTextStyle(L"Body", 0.003);
  EXPECT_EQ(librarian->RenameStyle(heading, L"BODY", 0), E_INVALIDARG);
  EXPECT_EQ(librarian->RenameStyle(heading, L"", 0), E_INVALIDARG);
  // This rename lies outside the undo group below, so undoing one step brings back HEADING and not
  // the first spelling, Heading.
  EXPECT_EQ(librarian->RenameStyle(heading, L"HEADING", 0), S_OK) << "its own name in another case";
  document->Undo().BeginGroup(1, L"rename");
  EXPECT_EQ(librarian->RenameStyle(heading, L"Title", 0), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_EQ(NameOf(heading), L"Title");
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(NameOf(heading), L"HEADING");
}

TEST_F(StyleLibrarianSlots, DeleteKeepsTheActiveStyleAndUndoBringsADeletedOneBack) {
  AddTextStyle(L"Body", 0.003);
  const LONG styles = Count(TextStyleTypeId);
  EXPECT_EQ(Delete(L"Normal"), E_INVALIDARG) << "the active text style";
  // S_FALSE is a success code, so a caller testing with SUCCEEDED can't tell a missing name from a
  // deletion.
  EXPECT_EQ(Delete(L"Nothing"), S_FALSE);
  document->Undo().BeginGroup(1, L"delete");
  EXPECT_EQ(Delete(L"Body"), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_EQ(Count(TextStyleTypeId), styles - 1);
  EXPECT_EQ(IdOf(L"Body"), 0);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(Count(TextStyleTypeId), styles);
  EXPECT_NE(IdOf(L"Body"), 0);
}

TEST_F(StyleLibrarianSlots, TheStylesOfATypeAreCountedAndEnumerated) {
  AddTextStyle(L"Body", 0.003);
  AddTextStyle(L"Title", 0.008);
  // Normal, Body and Title make three; the formats also come to three because AddTextStyle adds
  // one of each type per call.
  EXPECT_EQ(Count(TextStyleTypeId), 3);
  EXPECT_EQ(Count(TextCharStyleTypeId), 3);
  com::Ref<IUnknown> enumerator;
  ASSERT_EQ(librarian->EnumStyles(TextStyleTypeId, enumerator.put()), S_OK);
  std::vector<std::wstring> names;
  for (const com::Ref<IUnknown>& style : drawcore::testing::EnumeratedObjects(enumerator.get())) {
    LONG id = 0;
    EXPECT_EQ(librarian->GetStyleId(style.get(), &id), S_OK);
    names.push_back(NameOf(id));
  }
  // The order is checked too: the style present at the start comes first, then the added ones in
  // order of creation.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Normal", L"Body", L"Title"}));
  EXPECT_EQ(librarian->ResourceFilesChanged(0), S_OK);
}

TEST_F(StyleLibrarianSlots, AStyleIsInUseWhileATextBoxOrAnotherStyleRefersToIt) {
  const LONG body = AddTextStyle(L"Body", 0.003);
  const LONG bodyChars = IdOf(L"Body", TextCharStyleTypeId);
  EXPECT_FALSE(InUse(body));
  // Right after creation the pair differs: nothing refers to the text style yet, while the format
  // is already referred to by it. The box then brings the text style into use.
  EXPECT_TRUE(InUse(bodyChars)) << "the text style Body uses its format";
  AddBox(L"Body");
  EXPECT_TRUE(InUse(body));
  BOOL used = FALSE;
  EXPECT_EQ(librarian->IsStyleInUse(9999, &used), E_INVALIDARG);
}

TEST_F(StyleLibrarianSlots, TextBoxesFollowAModifiedStyleAndUndoRestoresBoth) {
  const LONG body = AddTextStyle(L"Body", 0.003);
  const LONG bodyChars = IdOf(L"Body", TextCharStyleTypeId);
  drawcore::TextBox* box = AddBox(L"Body");
  ASSERT_DOUBLE_EQ(box->Content().FormatAt(0).size, 0.003);
  com::Ref<IUnknown> chars;
  ASSERT_EQ(librarian->GetStyleByKey(bodyChars, chars.put()), S_OK);
  document->Undo().BeginGroup(1, L"redefine");
  // Setting the size on the format is followed by the announcement, and both stay in one group so
  // that a single undo covers the style and the box. The box names Body, not the format, so the
  // new size of 0.005 reaches it through the text style.
  ASSERT_EQ(COM_QUERY_AS(IVexParaStyle, chars.get())->SetSize(0.005), S_OK);
  EXPECT_EQ(librarian->StyleModified(bodyChars), S_OK);
  EXPECT_EQ(librarian->StyleModified(body), S_OK) << "a second announcement changes nothing more";
  document->Undo().EndGroup(false);
  EXPECT_DOUBLE_EQ(box->Content().FormatAt(0).size, 0.005);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_DOUBLE_EQ(box->Content().FormatAt(0).size, 0.003);
  double size = 0;
  // The style object fetched before the change is read again, showing that undo restores the value
  // in that same object and not just in the box.
  COM_QUERY_AS(IVexParaStyle, chars.get())->GetSize(&size);
  EXPECT_DOUBLE_EQ(size, 0.003);
}

}  // namespace
