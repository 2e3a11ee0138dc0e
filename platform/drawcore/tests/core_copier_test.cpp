/*
 * Copies segments of a document with EngDuplicateObjects and EngCopyObjects and checks what the
 * copier then knows of them. The fixture maps the document and its root sheet to themselves, so
 * copies land beside their sources. A test turns elements into an enumerator by way of the
 * selection, hands it to an Eng function together with the copier, and reads the result back from
 * the copier's list. The copier holds references to the copies, so it is released before the
 * document goes.
 */
#include <gtest/gtest.h>

#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

class DrawcoreCopier : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    a = Place(0, 0, 1, 0);
    b = Place(0, 1, 1, 1);
    Undo().Clear();
    ASSERT_EQ(CoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                               reinterpret_cast<void**>(&copier)),
              S_OK);
    copier->MapTarget(document->Identity(), document->Identity(), 0);
    copier->MapTarget(document->RootSheet()->Identity(), document->RootSheet()->Identity(), 0);
  }
  void TearDown() override {
    if (copier) {
      // An answer of 0 means the fixture held the last reference; a test that releases the copier
      // itself sets the pointer to null.
      EXPECT_EQ(copier->Release(), 0u);
    }
    CoreFixture::TearDown();
  }
  // An enumerator over the sources (the caller releases it).
  IEnumUnknown* Sources(std::vector<Element*> elements) {
    IEnumUnknown* items = nullptr;
    // The selection only serves to make the enumerator, which has to go on listing the elements
    // after the selection is cleared.
    document->Selection()->Clear();
    for (Element* e : elements) document->Selection()->Add(e->Identity());
    document->Selection()->Enumerate(&items);
    document->Selection()->Clear();
    return items;
  }
  Segment* CopyOf(Element* source, DWORD* flags = nullptr) {
    IUnknown* copy = nullptr;
    if (copier->GetCopy(source->Identity(), &copy, flags) != S_OK) return nullptr;
    copy->Release();  // the copier and the document keep it
    return static_cast<Segment*>(Element::From(copy));
  }

  Segment* a = nullptr;
  Segment* b = nullptr;
  IVexObjectCopier* copier = nullptr;
};

TEST_F(DrawcoreCopier, DuplicatesIntoTheMappedContainerWithTheCopyToSourceList) {
  IEnumUnknown* sources = Sources({a, b});
  ASSERT_EQ(EngDuplicateObjects(sources, copier, 0), S_OK);
  sources->Release();
  LONG count = 0;
  copier->GetCount(&count);
  ASSERT_EQ(count, 2);
  DWORD flags = 0;
  Segment* copyA = CopyOf(a, &flags);
  ASSERT_NE(copyA, nullptr);
  EXPECT_EQ(flags, kVexCopyRegister);
  EXPECT_EQ(copyA->Geometry(), a->Geometry());
  EXPECT_EQ(copyA->OwnerDocument(), document);
  EXPECT_NE(copyA->Id(), a->Id());
  EXPECT_EQ(document->Elements().size(), 4u);

  void* position = nullptr;
  ASSERT_EQ(copier->GetStartPosition(&position), S_OK);
  std::vector<std::pair<IUnknown*, IUnknown*>> pairs;
  // GetNext moves the position on and sets it to null after the last pair; both objects come with
  // a reference to release.
  while (position) {
    IUnknown *source = nullptr, *copy = nullptr;
    ASSERT_EQ(copier->GetNext(&position, &source, &copy, &flags), S_OK);
    EXPECT_EQ(EngRegisterNewObject(copy), S_OK);
    pairs.emplace_back(source, copy);
    source->Release();
    copy->Release();
  }
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].first, a->Identity());
  EXPECT_EQ(pairs[1].second, CopyOf(b)->Identity());
  IUnknown* source = nullptr;
  EXPECT_EQ(copier->GetSource(copyA->Identity(), &source), S_OK);
  EXPECT_EQ(source, a->Identity());
  source->Release();
}

TEST_F(DrawcoreCopier, TakesItsTwoArgumentsInEitherOrderAndRefusesOthers) {
  IEnumUnknown* sources = Sources({a});
  EXPECT_EQ(EngDuplicateObjects(copier, sources, 0), S_OK);
  EXPECT_EQ(EngDuplicateObjects(sources, sources, 0), E_INVALIDARG);
  sources->Release();
  EXPECT_NE(CopyOf(a), nullptr);
}

TEST_F(DrawcoreCopier, ACopyIsOneUndoableChangeAndCopiesAreFreedExactly) {
  IEnumUnknown* sources = Sources({a});
  Undo().BeginGroup(12543, L"Copy");
  EngDuplicateObjects(sources, copier, 0);
  Undo().EndGroup(false);
  sources->Release();
  Segment* copy = CopyOf(a);
  ASSERT_NE(copy, nullptr);
  // Keeps the copy alive past the undo, the copier and the history, so that it can be asked about
  // and its last release counted.
  copy->AddRef();
  Undo().Undo(1);
  EXPECT_TRUE(copy->IsFree());
  EXPECT_EQ(document->Elements().size(), 2u);
  copier->Release();
  copier = nullptr;
  Undo().Clear();
  EXPECT_EQ(copy->Release(), 0u);
}

TEST_F(DrawcoreCopier, ASeriesOfCopiesKeepsEveryCopyAndAnswersTheLatest) {
  IEnumUnknown* sources = Sources({a});
  IUnknown* running = nullptr;
  std::vector<Segment*> copies;
  // The same enumerator serves all three rounds, so each copy has to start again at the first
  // source; running starts as null and carries the series from round to round.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(EngCopyObjects(sources, copier, &running, 0), S_OK);
    copies.push_back(CopyOf(a));
  }
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(EngEndCopies(running), S_OK);
  EXPECT_EQ(running->Release(), 0u);
  sources->Release();
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[1], copies[2]);
  LONG count = 0;
  copier->GetCount(&count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(document->Elements().size(), 5u);
}

TEST_F(DrawcoreCopier, TheRelationshipHookSeesEveryCopy) {
  LONG seen = -1;
  // The hook writes to a local of the test, so it is taken out again before the test returns; -1
  // would mean it never ran.
  SetRelationshipCopier([&](IVexObjectCopier* c) { return c->GetCount(&seen); });
  IEnumUnknown* sources = Sources({a, b});
  EXPECT_EQ(EngDuplicateObjects(sources, copier, 0), S_OK);
  sources->Release();
  SetRelationshipCopier(nullptr);
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace drawcore::testing
