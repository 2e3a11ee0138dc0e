// The style library: a document's librarian found through the document, styles added with
// keys or found equal, refusals, the process-wide librarian, and elements taking a style.
#include <gtest/gtest.h>

#include "basekit/cocreate.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "librarianfixture.h"
#include "style/style.h"
#include "win/host.h"

namespace {

// Checks how line styles get keys in a librarian, which requests are refused, how the process-wide
// librarian is held, and how a line element stores the key of its style. Styles are created loose
// and enter a library through an add request, after which the key identifies them. Most pointers
// here are raw, so the tests balance the references by hand.
class StyleLibrarian : public style_testing::LibrarianTest {
 protected:
  // The caller owns the reference returned and must release it.
  static IUnknown* NewStyle() {
    IUnknown* style = nullptr;
    EXPECT_EQ(VexCoCreateInstance(CLSID_VexLinearStyle, nullptr, 1, IID_IUnknown, reinterpret_cast<void**>(&style)),
              S_OK);
    return style;
  }
  // How many styles a new document's librarian holds.
  LONG HeldAtStart() {
    LONG count = 0;
    // Keys are probed from 1 upwards until one fails, which relies on their having no gaps: if
    // keys 1 and 2 answer and 3 does not, the count is 2. Each style found is released at once.
    for (IUnknown* style = nullptr; SUCCEEDED(librarian->GetStyleByKey(count + 1, &style)); ++count) style->Release();
    return count;
  }
  HRESULT Add(IUnknown* style, LONG* key, const GUID* operation = &GUID_VexStyleAdd) {
    tagVexSTYLEREQUEST request{0, 0, style, operation, 0, 0};
    return librarian->AddStyle(&request, key);
  }
};

TEST_F(StyleLibrarian, ADocumentsLibrarianStartsWithTheActiveStyleNormal) {
  LONG active = 0;
  ASSERT_EQ(librarian->GetActiveStyleId(LinearStyleTypeId, &active, 1), S_OK);
  EXPECT_EQ(active, 1);
  wchar_t name[16];
  LONG size = 16;
  EXPECT_EQ(librarian->GetStyleName(active, name, &size), S_OK);
  EXPECT_STREQ(name, L"Normal");
  // The size goes in as the room in the buffer, 16, and comes out as the length of the name
  // without its end: Normal has 6 letters.
  EXPECT_EQ(size, 6);
  IUnknown* first = nullptr;
  ASSERT_EQ(librarian->GetStyleByKey(active, &first), S_OK);
  LONG id = 0;
  EXPECT_EQ(librarian->GetStyleId(first, &id), S_OK) << "slot 7 gives the id slot 3 took";
  EXPECT_EQ(id, active);
  first->Release();
  // A GUID that is no style type gives the success code S_FALSE, so the zeroed id is what tells
  // the caller there is no active style.
  EXPECT_EQ(librarian->GetActiveStyleId(GUID_VexStyleAdd, &active, 1), S_FALSE);
  EXPECT_EQ(active, 0);
}

TEST_F(StyleLibrarian, StylesAreAddedWithKeysAndEqualOnesAnswerTheOneHeld) {
  IUnknown* dashed = NewStyle();
  IVexLinearSymbology* symbology = nullptr;
  dashed->QueryInterface(IID_IVexLinearSymbology, reinterpret_cast<void**>(&symbology));
  symbology->SetDashName(L"Dash");
  symbology->Release();
  // The dash makes this style differ from those held, so it should get the first free key.
  const LONG next = HeldAtStart() + 1;
  LONG key = 0;
  EXPECT_EQ(Add(dashed, &key), S_OK);
  EXPECT_EQ(key, next);
  EXPECT_EQ(Add(dashed, &key), S_OK) << "a style held already keeps its key";
  EXPECT_EQ(key, next);

  IUnknown* blank = NewStyle();
  EXPECT_EQ(Add(blank, &key), S_OK);
  EXPECT_EQ(key, next + 1);
  IUnknown* another = NewStyle();
  // The second plain style equals blank, so the answer is blank's key and the library keeps blank
  // itself; no key is used up.
  EXPECT_EQ(Add(another, &key), VEX_S_STYLEEXISTS);
  EXPECT_EQ(key, next + 1);
  IUnknown* held = nullptr;
  EXPECT_EQ(librarian->GetStyleByKey(next + 1, &held), S_OK);
  EXPECT_EQ(held, blank);
  // Here held and blank are one object, released twice because GetStyleByKey added a reference of
  // its own.
  for (IUnknown* style : {held, blank, another, dashed}) style->Release();
}

TEST_F(StyleLibrarian, WhatIsNoStyleOfTheLibraryIsRefused) {
  IUnknown* line = drawcore::Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 1})->Identity();
  // The key starts at 9 so that the refusal can be seen to clear it.
  LONG key = 9;
  EXPECT_EQ(Add(line, &key), E_INVALIDARG);
  EXPECT_EQ(key, 0);
  IUnknown* style = NewStyle();
  EXPECT_EQ(Add(style, &key, &LinearStyleTypeId), E_INVALIDARG) << "another operation";
  IVexStyleLibrarian* other = nullptr;
  ASSERT_EQ(style::CreateLibrarian(&other), S_OK);
  tagVexSTYLEREQUEST request{0, 0, style, &GUID_VexStyleAdd, 0, 0};
  ASSERT_EQ(other->AddStyle(&request, &key), S_OK);
  EXPECT_EQ(Add(style, &key), E_INVALIDARG) << "held by another librarian";
  other->Release();
  style->Release();
  line->Release();
}

TEST_F(StyleLibrarian, TheProcessWideLibrarianIsHeldUntilReplaced) {
  // A non-null start value shows that asking with no librarian set writes null. The pointer is
  // never called through.
  IVexStyleLibrarian* global = reinterpret_cast<IVexStyleLibrarian*>(this);
  EXPECT_EQ(HUseStyleLibrarian(0, &global), S_FALSE);
  EXPECT_EQ(global, nullptr);
  IVexStyleLibrarian* mine = nullptr;
  style::CreateLibrarian(&mine);
  EXPECT_EQ(HUseStyleLibrarian(1, &mine), S_OK);
  EXPECT_EQ(HUseStyleLibrarian(0, &global), S_OK);
  EXPECT_EQ(global, mine);
  // Creation gives one reference and setting adds one; reading into global adds none, so this
  // AddRef makes three. The pointer read is therefore borrowed and must not be released.
  EXPECT_EQ(mine->AddRef(), 3u) << "the test's, the library's and this one";
  mine->Release();
  IVexStyleLibrarian* none = nullptr;
  EXPECT_EQ(HUseStyleLibrarian(1, &none), S_OK);
  // Putting null in place dropped the library's reference, which leaves the test's as the last.
  EXPECT_EQ(mine->Release(), 0u);
  EXPECT_EQ(HUseStyleLibrarian(2, &none), E_INVALIDARG);
}

TEST_F(StyleLibrarian, AnElementTakesTheKeyOfALibrarianStyleUndoably) {
  drawcore::Line* line = drawcore::Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 1});
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  IUnknown* style = NewStyle();
  LONG key = 0;
  Add(style, &key);
  document->Undo().BeginGroup(1, L"style");
  // The element is announced as about to change before SetStyle and inside the group, so that undo
  // can take the key back to 0.
  EngNotifyModify(line->Identity(), IID_IVexStyled);
  EXPECT_EQ(line->SetStyle(style), S_OK);
  document->Undo().EndGroup(false);
  EXPECT_EQ(line->StyleKey(), key);
  document->Undo().Undo(1);
  EXPECT_EQ(line->StyleKey(), 0);
  IUnknown* loose = NewStyle();
  EXPECT_EQ(line->SetStyle(loose), E_INVALIDARG) << "a style no librarian holds has no key";
  loose->Release();
  style->Release();
  line->Release();
}

}  // namespace
