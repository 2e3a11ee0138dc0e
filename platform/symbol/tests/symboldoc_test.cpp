/*
 * Tests opening a symbol file as a document, which yields its manager, its storage and a read-only
 * flag. The fixture writes a file with one symbol before each test. One test opens it freely and
 * saves it back, the other opens it while another holder denies writing.
 */
#include "symbol/symboldoc.h"

#include <gtest/gtest.h>

#include <string>

#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/symbol.h"
#include "symbolfile.h"
#include "win/host.h"

namespace {

// A symbol file holding one placed symbol.
class SymbolNamedDocument : public symbol_testing::SymbolFileTest {
 protected:
  SymbolNamedDocument() : SymbolFileTest("symboldoc_") {}
  void SetUp() override {
    SymbolFileTest::SetUp();
    WriteSymbolFile(drawcore::Symbol::Create({1, 2}, {{3, 2}}, 1.0));
  }
};

TEST_F(SymbolNamedDocument, OpensTheFileAsADocumentForWritingWhenItMayBeWritten) {
  com::Ref<IUnknown> manager;
  com::Ref<IStorage> storage;
  // Starts at 1 so that the 0 expected below must come from the call.
  BYTE readOnly = 1;
  ASSERT_EQ(GetPersistMgrInNamedDocument(file.c_str(), manager.put(), storage.put(), &readOnly), S_OK);
  EXPECT_EQ(readOnly, 0);
  drawcore::Document* opened = drawcore::Document::From(manager.get());
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->Elements().size(), 1u);
  EXPECT_STREQ(opened->Elements()[0]->KindName(), "symbol");
  // TRUE tells Save that this is the storage the document was loaded from.
  EXPECT_EQ(static_cast<IPersistStorage*>(opened)->Save(storage.get(), TRUE), S_OK);
  EXPECT_EQ(storage->Commit(0), S_OK) << "the storage was opened for writing";
}

TEST_F(SymbolNamedDocument, AFileKeptFromWritingIsOpenedReadOnlyAndMissingOnesFail) {
  com::Ref<IStorage> holder;
  // holder has to stay open across the next call: its share mode denies write access, which is
  // what forces the read-only opening.
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, holder.put()), S_OK);
  com::Ref<IUnknown> manager;
  com::Ref<IStorage> storage;
  BYTE readOnly = 0;
  ASSERT_EQ(GetPersistMgrInNamedDocument(file.c_str(), manager.put(), storage.put(), &readOnly), S_OK);
  EXPECT_EQ(readOnly, 1);
  EXPECT_EQ(drawcore::Document::From(manager.get())->Elements().size(), 1u);

  com::Ref<IUnknown> none;
  com::Ref<IStorage> noStorage;
  EXPECT_EQ(GetPersistMgrInNamedDocument((folder / "missing.sym").wstring().c_str(), none.put(), noStorage.put(),
                                         &readOnly),
            STG_E_FILENOTFOUND);
  // A failed opening must leave the output null.
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(GetPersistMgrInNamedDocument(nullptr, none.put(), noStorage.put(), &readOnly), E_POINTER);
}

}  // namespace
