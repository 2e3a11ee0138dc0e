// Style librarian helpers: the chain that finds a librarian for any object, element styles
// read and set through real librarians, styles created, refused or found equal, and the
// process-wide librarian.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "daxutil/ustyle.h"
#include "daxutil_fixture.h"
#include "daxutil_mocks.h"
#include "drawcore/elements/class_ids.h"
#include "style/style.h"

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Return;
using ::testing::StrEq;
using daxutil_test::MockPersistManager;

class DaxutilStyles : public daxutil_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(style::AttachLibrarian(document), S_OK);
    // The pointer comes with a reference of its own, which TearDown gives back.
    static_cast<IVexDocument*>(document)->GetService(IID_IVexStyleLibrarian, reinterpret_cast<void**>(&own));
  }
  void TearDown() override {
    IVexStyleLibrarian* none = nullptr;
    // The process-wide librarian outlives a test, so it is emptied here; otherwise a librarian set
    // by one test would answer in the next. The slot's reference goes at the same time, before the
    // engine is torn down.
    HUseStyleLibrarian(1, &none);
    own->Release();
    EngineTest::TearDown();
  }
  static ULONG Refs(IUnknown* object) {
    // The count is read by adding a reference and dropping it again: Release returns what is left,
    // which is the count before the call.
    object->AddRef();
    return object->Release();
  }
  IVexStyleLibrarian* own = nullptr;  // the document's librarian
};

TEST_F(DaxutilStyles, ADocumentAndItsElementsReachTheDocumentsLibrarian) {
  IVexStyleLibrarian* found = nullptr;
  EXPECT_EQ(GetStyleLibrarian(static_cast<IVexDocument*>(document), &found), S_OK);
  EXPECT_EQ(found, own);
  EXPECT_TRUE(Calls().empty()) << "a document answers for itself";
  found->Release();

  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  ClearCalls();
  EXPECT_EQ(GetStyleLibrarian(line->Identity(), &found), S_OK);
  EXPECT_EQ(found, own);
  // An element is not a document, so it costs one engine call to find the one it belongs to.
  EXPECT_THAT(Calls(), ElementsAre("EngGetObjectDocument"));
  found->Release();
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DaxutilStyles, AManagerOfNoDocumentAnswersThroughItsNamedLibrarian) {
  auto* manager = new MockPersistManager;
  IVexStyleLibrarian* theirs = nullptr;
  style::CreateLibrarian(&theirs);
  // The named object is the librarian itself, which also answers as a holder and serves as its own
  // librarian.
  EXPECT_CALL(*manager, GetNamedObject(StrEq(L"StyleLibrarian"), _)).WillOnce([&](LPCOLESTR, IUnknown** out) {
    *out = theirs;
    theirs->AddRef();
    return S_OK;
  });
  IVexStyleLibrarian* found = nullptr;
  EXPECT_EQ(GetStyleLibrarian(manager, &found), S_OK);
  EXPECT_EQ(found, theirs);
  found->Release();

  EXPECT_CALL(*manager, GetNamedObject(_, _)).WillOnce(Return(E_FAIL));
  IVexStyleLibrarian* global = theirs;
  // A global librarian is set on purpose: it could answer, so the failure below proves that the
  // chain does not go on past a manager.
  HUseStyleLibrarian(1, &global);
  EXPECT_EQ(GetStyleLibrarian(manager, &found), E_FAIL) << "a manager's failure ends the chain";
  EXPECT_EQ(found, nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].source, "services\\daxutil\\ustyle");
  EXPECT_EQ(manager->Refs(), 1u);
  manager->Release();
  theirs->Release();
}

TEST_F(DaxutilStyles, AnObjectOfNoDocumentGetsTheGlobalLibrarianWithAReference) {
  auto* stranger = new daxutil_test::Counted;
  IVexStyleLibrarian* global = nullptr;
  style::CreateLibrarian(&global);
  SetGlobalStyleLibrarian(global);
  // Taken after the librarian was made global, so the slot's own reference is already counted and
  // the one more expected below is the caller's.
  ULONG before = Refs(global);
  IVexStyleLibrarian* found = nullptr;
  EXPECT_EQ(GetStyleLibrarian(stranger, &found), S_OK);
  EXPECT_EQ(found, global);
  EXPECT_EQ(Refs(global), before + 1);
  found->Release();

  // Without a global librarian the active document's serves.
  SetGlobalStyleLibrarian(nullptr);
  EXPECT_EQ(GetStyleLibrarian(stranger, &found), S_OK);
  EXPECT_EQ(found, own);
  found->Release();
  EXPECT_TRUE(Errors().empty());
  global->Release();
  stranger->Release();
}

TEST_F(DaxutilStyles, WithNoLibrarianAnywhereOnlyTheServiceFailureIsReported) {
  // The new document becomes the active one and has no librarian attached, so the last step of the
  // chain fails although the fixture's document could have answered.
  drawcore::Document* bare = drawcore::Application::Get().NewDocument(L"Bare");
  auto* stranger = new daxutil_test::Counted;
  IVexStyleLibrarian* found = nullptr;
  EXPECT_EQ(GetStyleLibrarian(stranger, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  // The earlier steps that merely do not apply stay silent; the single report comes from the
  // failing service of the active document.
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(bare, drawcore::Application::Get().ActiveDocument());
  stranger->Release();
}

TEST_F(DaxutilStyles, AHolderServesItsLibrarian) {
  // The pointer starts as a non-null dummy, so the null check after the failure below cannot pass
  // just because nothing was written.
  IVexStyleLibrarian* found = reinterpret_cast<IVexStyleLibrarian*>(this);
  // A null out pointer is accepted as success here, unlike in GetStyleLibrarian.
  EXPECT_EQ(GetStyleLibrarianFromHolder(own, nullptr), S_OK);
  EXPECT_EQ(GetStyleLibrarianFromHolder(own, &found), S_OK);
  EXPECT_EQ(found, own);
  found->Release();
  auto* stranger = new daxutil_test::Counted;
  EXPECT_EQ(GetStyleLibrarianFromHolder(stranger, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  stranger->Release();
}

TEST_F(DaxutilStyles, ElementsTakeTheActiveStyleOrOneByIdUndoably) {
  drawcore::Line* line = PlaceLine(0, 0, 1, 0);
  IUnknown* style = nullptr;
  LONG key = 0;
  ASSERT_EQ(CreateLibrarianStyle(0, own, CLSID_VexLinearStyle, &style, &key), S_OK);
  ClearCalls();
  document->Undo().BeginGroup(1, L"style");
  // A null type stands for the linear styles; the two flags ask for the undo announcement and the
  // recompute.
  EXPECT_EQ(ApplyLibrarianStyle(line->Identity(), nullptr, TRUE, TRUE), S_OK);
  document->Undo().EndGroup(false);
  // The style created above got another key and did not become the active one, so key 1 tells the
  // two apart.
  EXPECT_EQ(line->StyleKey(), 1) << "the active linear style";
  EXPECT_THAT(Calls(), ElementsAre("EngGetObjectDocument", "EngNotifyModify", "EngRecompute"));
  document->Undo().Undo(1);
  EXPECT_EQ(line->StyleKey(), 0);

  EXPECT_EQ(SetElementStyleById(line->Identity(), key), S_OK);
  EXPECT_EQ(line->StyleKey(), key);
  IUnknown* read = nullptr;
  EXPECT_EQ(GetElementStyle(line->Identity(), &read), S_OK);
  EXPECT_EQ(read, style);
  read->Release();
  ClearCalls();
  // A null element succeeds before the engine is reached, even with both flags set.
  EXPECT_EQ(SetElementStyle(nullptr, style, TRUE, TRUE), S_OK);
  EXPECT_TRUE(Calls().empty());
  style->Release();
}

// An element without a librarian style of its own but with an own style object.
class OwnStyled : public daxutil_test::CountedDouble<IVexStyled>, public IVexOwnStyle {
 public:
  // Answer adds the second interface, with the pointer converted to that base, because the two
  // bases lie at different addresses in the object.
  OwnStyled(IUnknown* own) : CountedDouble(IID_IVexStyled), own_(own) { Answer(IID_IVexOwnStyle, static_cast<IVexOwnStyle*>(this)); }
  // Both interface bases declare the IUnknown methods. One override of each, passed on to
  // CountedDouble, gives them a common reference count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return CountedDouble::QueryInterface(iid, out); }
  ULONG STDMETHODCALLTYPE AddRef() override { return CountedDouble::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return CountedDouble::Release(); }
  HRESULT SetStyle(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetStyleKey(LONG* key) override {
    *key = 0;
    return S_OK;
  }
  HRESULT GetOwnStyle(IUnknown** style) override {
    *style = own_;
    // The caller receives a reference of its own.
    if (own_) own_->AddRef();
    return S_OK;
  }

 private:
  // Borrowed without a reference, so the test must keep the style alive for as long as the
  // element.
  IUnknown* own_;
};

TEST_F(DaxutilStyles, AnElementWithoutKeyGivesItsOwnStyleOrNone) {
  auto* ownStyle = new daxutil_test::Counted;
  auto* element = new OwnStyled(ownStyle);
  IUnknown* style = nullptr;
  EXPECT_EQ(GetElementStyle(static_cast<IVexStyled*>(element), &style), S_OK);
  EXPECT_EQ(style, ownStyle);
  style->Release();
  element->Release();

  drawcore::Line* plain = PlaceLine(0, 0, 1, 0);
  // A placed line has key 0 and no IVexOwnStyle, so both ways to a style end without a result.
  EXPECT_EQ(GetElementStyle(plain->Identity(), &style), E_NOINTERFACE);
  EXPECT_EQ(style, nullptr);
  EXPECT_TRUE(Errors().empty()) << "no own style is no error";
  // The element is gone and the style handed out was released, so any reference leaked by
  // GetElementStyle would show here.
  EXPECT_EQ(ownStyle->Refs(), 1u);
  ownStyle->Release();
}

// How many styles a librarian holds (ids run from 1 without gaps).
LONG DaxutilStylesHeld(IVexStyleLibrarian* librarian) {
  LONG count = 0;
  // The count goes up after each style found: with three styles the keys 1, 2 and 3 succeed, 4
  // fails, and 3 is returned.
  for (IUnknown* style = nullptr; SUCCEEDED(librarian->GetStyleByKey(count + 1, &style)); ++count) style->Release();
  return count;
}

TEST_F(DaxutilStyles, CreatingAStyleEqualToOneHeldGivesTheOneHeld) {
  IUnknown* first = nullptr;
  LONG key = 0;
  // Counted before the first creation, as the librarian may already hold styles.
  const LONG next = DaxutilStylesHeld(own) + 1;
  EXPECT_EQ(CreateLibrarianStyle(0, own, CLSID_VexLinearStyle, &first, &key), S_OK);
  EXPECT_EQ(key, next);
  IUnknown* second = nullptr;
  LONG again = 0;
  ClearCalls();
  EXPECT_EQ(CreateLibrarianStyle(0, own, CLSID_VexLinearStyle, &second, &again), VEX_S_STYLEEXISTS);
  EXPECT_EQ(again, next);
  // Both pointers name one object but each carries a reference, hence the two releases at the end.
  EXPECT_EQ(second, first);
  // The container is announced before the attempt to add; the duplicate is then withdrawn from the
  // engine.
  EXPECT_THAT(Calls(), ElementsAre("EngNotifyModifyContainer", "EngDiscardNewObject"));
  IUnknown* none = nullptr;
  EXPECT_EQ(own->GetStyleByKey(next + 1, &none), E_INVALIDARG) << "the librarian is unchanged";
  second->Release();
  first->Release();
}

TEST_F(DaxutilStyles, AStyleTheLibrarianRefusesIsWithdrawnAndNotHandedOut) {
  IUnknown* style = reinterpret_cast<IUnknown*>(this);
  LONG key = 7;
  // A line can be created but is no style, so it is the librarian that refuses it and not the
  // creation.
  EXPECT_EQ(CreateLibrarianStyle(0, own, CLSID_Line2d, &style, &key), E_INVALIDARG);
  EXPECT_EQ(style, nullptr);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].hr, E_INVALIDARG);
  EXPECT_EQ(document->Elements().size(), 0u);

  const CLSID unknown = CLSID_NULL;
  EXPECT_EQ(CreateLibrarianStyle(0, own, unknown, &style, &key), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(style, nullptr);
  // One error was there before; a failed creation adds two more.
  EXPECT_GE(Errors().size(), 3u) << "the creation failure is reported as fatal and as an error";
}

TEST_F(DaxutilStyles, TheGlobalLibrarianIsGivenWithAReference) {
  IVexStyleLibrarian* found = reinterpret_cast<IVexStyleLibrarian*>(this);
  // S_FALSE with a null pointer tells that no global librarian is set; it is not a failure, so
  // callers must look at the pointer.
  EXPECT_EQ(GetGlobalStyleLibrarian(&found), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(SetGlobalStyleLibrarian(own), S_OK);
  ULONG before = Refs(own);
  EXPECT_EQ(GetGlobalStyleLibrarian(&found), S_OK);
  EXPECT_EQ(found, own);
  EXPECT_EQ(Refs(own), before + 1);
  found->Release();
  EXPECT_EQ(SetGlobalStyleLibrarian(nullptr), S_OK);
  // Clearing the slot drops the reference it held, which was part of the count in before.
  EXPECT_EQ(Refs(own), before - 1);
}

}  // namespace
