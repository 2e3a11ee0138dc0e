// The object model's clipboard over the one clipboard store: the data object that reads it,
// the data objects put on it, format enumerators and storages carried in memory blocks.
#include "storage/data_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "storage/storage.h"
#include "storage/testing/transfer_helpers.h"
#include "win/host.h"
#include "win/windows.h"

namespace storage::testing {
namespace {

// Used for creating storages and streams alike. Elements inside a compound file are opened with
// exclusive sharing, so one constant serves for both levels.
constexpr DWORD kRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A storage in memory holding one stream "Contents" with the text, of class clsid.
com::Ref<IStorage> StorageWith(const std::string& text, const CLSID& clsid = CLSID{7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}}) {
  com::Ref<IStorage> storage;
  // These checks are EXPECT and not ASSERT because gtest's ASSERT macros return without a value,
  // which a function returning a reference can't do. Clipboard() below follows the same rule.
  EXPECT_EQ(StgCreateDocfile(nullptr, kRW | STGM_CREATE, 0, storage.put()), S_OK);
  com::Ref<IStream> stream;
  EXPECT_EQ(storage->CreateStream(L"Contents", kRW, 0, 0, stream.put()), S_OK);
  EXPECT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), nullptr), S_OK);
  EXPECT_EQ(storage->SetClass(clsid), S_OK);
  return storage;
}

// A data object of the test: text as a block, a storage, and a format it lists but never gives.
class Source final : public IDataObject {
 public:
  static constexpr CLIPFORMAT kBroken = 0xC321;
  static constexpr CLIPFORMAT kStream = 0xC322;
  // A registered format id arrives as a UINT but lies below 0x10000, so narrowing it to the 16-bit
  // CLIPFORMAT loses nothing.
  explicit Source(UINT storageFormat) : storageFormat_(static_cast<CLIPFORMAT>(storageFormat)) {}
  ULONG References() const { return refs_; }

  // Answers for two interfaces only. A successful query counts one more reference, which the
  // caller has to release, and References() shows whether it did.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }  // the test owns it
  // Each medium is made afresh and belongs to the receiver, who frees it with ReleaseStgMedium.
  // The tymed field is a mask of acceptable media, so it is tested with & and a request naming
  // several is still met. kBroken has no branch and falls through to DV_E_FORMATETC.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    *medium = STGMEDIUM{};
    if (format->cfFormat == CF_TEXT && (format->tymed & TYMED_HGLOBAL)) {
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = Block("drawn text");
      return S_OK;
    }
    if (format->cfFormat == kStream && (format->tymed & TYMED_ISTREAM)) {
      medium->tymed = TYMED_ISTREAM;
      // The null handle lets the stream allocate its own block, and TRUE frees that block with the
      // stream's last reference, so releasing the medium is enough.
      CreateStreamOnHGlobal(nullptr, TRUE, &medium->pstm);
      // 13 is the length of the text without its NUL. A reader starting from the current position
      // would get 0 bytes, so whoever takes this stream must rewind it first.
      medium->pstm->Write("moniker bytes", 13, nullptr);  // the seek pointer is left at the end
      return S_OK;
    }
    if (format->cfFormat == storageFormat_ && (format->tymed & TYMED_ISTORAGE)) {
      medium->tymed = TYMED_ISTORAGE;
      // Detaching hands the one reference to the medium. Without it the temporary Ref would
      // release the storage at the end of this statement and leave pstg dangling.
      medium->pstg = StorageWith("native graphics").detach();
      return S_OK;
    }
    return DV_E_FORMATETC;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // With this unanswered, a clipboard taking the object has to enumerate the formats and try
  // GetData on each to learn what is really given.
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // The order matters: the transfer test expects the same sequence back with kBroken missing. The
  // direction argument is ignored. The count given to the enumerator must match the array's
  // length.
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
    const FORMATETC offered[] = {ContentFormat(storageFormat_, TYMED_ISTORAGE), ContentFormat(kBroken, TYMED_HGLOBAL),
                                 ContentFormat(CF_TEXT, TYMED_HGLOBAL), ContentFormat(kStream, TYMED_ISTREAM)};
    return CreateFormatEnumerator(4, offered, out);
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  CLIPFORMAT storageFormat_;
  // The first reference stands for the test itself, so 2 means one other holder and 1 means that
  // holder has let go.
  ULONG refs_ = 1;
};

class storage_DataTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    native_ = RegisterClipboardFormat(L"Test Native");
  }
  void TearDown() override { OleFlushClipboard(); }

  com::Ref<IDataObject> Clipboard() {
    com::Ref<IDataObject> data;
    EXPECT_EQ(OleGetClipboard(data.put()), S_OK);
    return data;
  }

  UINT native_ = 0;
};

TEST_F(storage_DataTransfer, TheClipboardsDataObjectListsItsFormatsInOrderAndGivesCopies) {
  HGLOBAL image = nullptr;
  // The block goes to the clipboard on the next line and is not freed here, unlike the one in the
  // last test.
  ASSERT_EQ(StgSaveStorageToHGlobal(StorageWith("graphics").get(), &image), S_OK);
  PutOnClipboard({{CF_UNICODETEXT, Block("wide")}, {native_, image}, {CF_TEXT, Block("narrow")}});
  const com::Ref<IDataObject> data = Clipboard();

  const std::vector<FORMATETC> listed = OfferedFormats(data.get());
  ASSERT_EQ(listed.size(), 3u);
  const UINT order[] = {CF_UNICODETEXT, native_, CF_TEXT};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(listed[i].cfFormat, order[i]);
    EXPECT_EQ(listed[i].dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(listed[i].lindex, -1);
    EXPECT_EQ(listed[i].ptd, nullptr);
  }
  // Plain memory can be handed out as a block or as a stream over it. ISTORAGE is added only where
  // the block holds a compound file, as the second entry does.
  EXPECT_EQ(listed[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL | TYMED_ISTREAM));
  EXPECT_EQ(listed[1].tymed, static_cast<DWORD>(TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE)) << "a storage block";

  FORMATETC text = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(BytesOf(medium.hGlobal), "narrow");
  // Writes into the block received, then asks again: if both calls shared memory, the second would
  // read "Narrow".
  static_cast<char*>(GlobalLock(medium.hGlobal))[0] = 'N';
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  STGMEDIUM again{};
  ASSERT_EQ(data->GetData(&text, &again), S_OK);
  EXPECT_EQ(BytesOf(again.hGlobal), "narrow") << "the caller's block was a copy";
  ReleaseStgMedium(&again);

  // Two media are accepted, but the text is no compound file, so the stream must be the one
  // chosen.
  FORMATETC stream = ContentFormat(CF_TEXT, TYMED_ISTREAM | TYMED_ISTORAGE);
  ASSERT_EQ(data->GetData(&stream, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTREAM));
  // The buffer is larger than the 6 bytes of "narrow", so count and not the buffer's size bounds
  // the string. The short read still answers S_OK.
  char read[16] = {};
  ULONG count = 0;
  EXPECT_EQ(medium.pstm->Read(read, sizeof read, &count), S_OK);
  EXPECT_EQ(std::string(read, count), "narrow") << "read from the start";
  ReleaseStgMedium(&medium);

  FORMATETC storage = ContentFormat(static_cast<CLIPFORMAT>(native_), TYMED_ISTORAGE);
  ASSERT_EQ(data->QueryGetData(&storage), S_OK);
  ASSERT_EQ(data->GetData(&storage, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  EXPECT_EQ(ContentsOf(medium.pstg), "graphics");
  com::Ref<IStream> scribble;
  // The new stream must not show up in the storage that the next GetData returns, which proves
  // that each call opens a separate copy.
  EXPECT_EQ(medium.pstg->CreateStream(L"Scribble", kRW, 0, 0, scribble.put()), S_OK) << "a storage of the caller's own";
  scribble = nullptr;
  ReleaseStgMedium(&medium);
  ASSERT_EQ(data->GetData(&storage, &medium), S_OK);
  com::Ref<IStream> none;
  EXPECT_EQ(medium.pstg->OpenStream(L"Scribble", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, none.put()),
            STG_E_FILENOTFOUND);
  ReleaseStgMedium(&medium);
}

TEST_F(storage_DataTransfer, WhatTheClipboardCannotGiveIsRefusedWithItsReason) {
  PutOnClipboard({{CF_TEXT, Block("narrow")}});
  const com::Ref<IDataObject> data = Clipboard();
  // Each request differs from one that would succeed in a single field, so each error code can be
  // tied to its cause: the format, the medium (twice), the aspect and the index.
  ExpectRefusals(data.get(), {{ContentFormat(CF_UNICODETEXT, TYMED_HGLOBAL), DV_E_FORMATETC},
                              {ContentFormat(CF_TEXT, TYMED_ISTORAGE), DV_E_TYMED},
                              {ContentFormat(CF_TEXT, TYMED_GDI), DV_E_TYMED},
                              {FORMATETC{CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
                              {FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, 2, TYMED_HGLOBAL}, DV_E_LINDEX}});
  HWND other = CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(other));
  FORMATETC text = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  // The data object was obtained before the other window opened the clipboard, yet it fails now.
  // It needs the clipboard at each GetData and does not serve from an earlier snapshot.
  EXPECT_EQ(data->GetData(&text, &medium), CLIPBRD_E_CANT_OPEN);
  EXPECT_EQ(OleSetClipboard(nullptr), CLIPBRD_E_CANT_OPEN);
  CloseClipboard();
  EXPECT_EQ(data->SetData(&text, &medium, TRUE), E_NOTIMPL);
  EXPECT_EQ(data->DAdvise(&text, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
}

TEST_F(storage_DataTransfer, ADataObjectGoesOnTheClipboardInOneGoAndStaysItsUntilItChanges) {
  PutOnClipboard({{CF_UNICODETEXT, Block("earlier")}});
  Source source(native_);
  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  EXPECT_EQ(source.References(), 2u) << "the clipboard holds the object";
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_OK);

  const com::Ref<IDataObject> data = Clipboard();
  const std::vector<FORMATETC> listed = OfferedFormats(data.get());
  // Source lists four formats, and kBroken drops out because its GetData fails, which leaves
  // three. One failing format does not make the whole OleSetClipboard fail.
  ASSERT_EQ(listed.size(), 3u) << "the earlier text went, the format never given is left out";
  EXPECT_EQ(listed[0].cfFormat, native_);
  EXPECT_EQ(listed[1].cfFormat, CF_TEXT);
  EXPECT_EQ(listed[2].cfFormat, Source::kStream);
  // Source gives this format only as a stream, yet it is asked for here as a memory block. All 13
  // bytes must come back although the stream was left at its end.
  FORMATETC bytes = ContentFormat(Source::kStream, TYMED_HGLOBAL);
  STGMEDIUM block{};
  ASSERT_EQ(data->GetData(&bytes, &block), S_OK);
  EXPECT_EQ(BytesOf(block.hGlobal), "moniker bytes") << "a stream goes on as its bytes from its start";
  ReleaseStgMedium(&block);
  FORMATETC storage = ContentFormat(static_cast<CLIPFORMAT>(native_), TYMED_ISTORAGE);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&storage, &medium), S_OK);
  EXPECT_EQ(ContentsOf(medium.pstg), "native graphics");
  STATSTG stat{};
  ASSERT_EQ(medium.pstg->Stat(&stat, STATFLAG_NONAME), S_OK);
  // 7 is Data1 of the default class id in StorageWith, which Source relied on.
  EXPECT_EQ(stat.clsid.Data1, 7u) << "the class id travels with the storage";
  ReleaseStgMedium(&medium);

  PutOnClipboard({{CF_TEXT, Block("someone else's")}});
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_FALSE);
  EXPECT_EQ(source.References(), 1u) << "let go once the clipboard changed";

  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  // Flushing ends the tie to the object but not its data: the count falls back to 1 and the object
  // is no longer current, while the same three formats can still be read.
  ASSERT_EQ(OleFlushClipboard(), S_OK);
  EXPECT_EQ(source.References(), 1u);
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_FALSE);
  EXPECT_EQ(OfferedFormats(Clipboard().get()).size(), 3u) << "flushing keeps the data";
}

TEST_F(storage_DataTransfer, TheClipboardsOwnDataObjectPutBackKeepsWhatItHolds) {
  PutOnClipboard({{CF_TEXT, Block("narrow")}, {CF_UNICODETEXT, Block("wide")}});
  const com::Ref<IDataObject> data = Clipboard();
  // This data object reads from the clipboard itself. Emptying the clipboard before reading from
  // the object would lose both formats, so they must survive being put back.
  ASSERT_EQ(OleSetClipboard(data.get()), S_OK);
  const std::vector<FORMATETC> listed = OfferedFormats(data.get());
  ASSERT_EQ(listed.size(), 2u);
  FORMATETC text = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&text, &medium), S_OK);
  EXPECT_EQ(BytesOf(medium.hGlobal), "narrow");
  ReleaseStgMedium(&medium);
  // A null object empties the clipboard.
  ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(storage_DataTransfer, FormatEnumeratorsKeepTheirCursorAcrossSkipResetAndClone) {
  const FORMATETC formats[] = {ContentFormat(1, TYMED_HGLOBAL), ContentFormat(2, TYMED_HGLOBAL),
                               ContentFormat(3, TYMED_ISTORAGE)};
  com::Ref<IEnumFORMATETC> list;
  ASSERT_EQ(CreateFormatEnumerator(3, formats, list.put()), S_OK);
  FORMATETC got[3] = {};
  // The fetched count may be null only when one element is asked for, since the caller could not
  // otherwise tell how many arrived. Neither refused call moves the cursor, as the results below
  // show.
  EXPECT_EQ(list->Next(2, got, nullptr), E_INVALIDARG);
  EXPECT_EQ(list->Next(1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(list->Skip(1), S_OK);
  com::Ref<IEnumFORMATETC> clone;
  ASSERT_EQ(list->Clone(clone.put()), S_OK);
  ULONG fetched = 0;
  // The clone starts where the original stood, past format 1. Asked for 3, it finds 2 and answers
  // S_FALSE with fetched at 2.
  EXPECT_EQ(clone->Next(3, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, 2);
  EXPECT_EQ(got[1].tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  // Reading from the clone did not move the original, which still has 2 elements ahead, so
  // skipping 5 falls short.
  EXPECT_EQ(list->Skip(5), S_FALSE);
  EXPECT_EQ(list->Reset(), S_OK);
  EXPECT_EQ(list->Next(3, got, &fetched), S_OK);
  EXPECT_EQ(got[0].cfFormat, 1);
  com::Ref<IEnumFORMATETC> empty;
  // A null array is accepted with a count of 0, while a count of 2 without an array is refused.
  EXPECT_EQ(CreateFormatEnumerator(0, nullptr, empty.put()), S_OK);
  EXPECT_EQ(empty->Next(1, got, nullptr), S_FALSE);
  EXPECT_EQ(CreateFormatEnumerator(2, nullptr, empty.put()), E_INVALIDARG);
}

TEST_F(storage_DataTransfer, AStorageTravelsInAMemoryBlockAndOnlyAStorageBlockOpens) {
  HGLOBAL image = nullptr;
  ASSERT_EQ(StgSaveStorageToHGlobal(StorageWith("graphics").get(), &image), S_OK);
  EXPECT_TRUE(StgIsStorageHGlobal(image));
  const std::string before = BytesOf(image);
  com::Ref<IStorage> opened;
  ASSERT_EQ(StgOpenStorageOnHGlobal(image, kRW, opened.put()), S_OK);
  EXPECT_EQ(ContentsOf(opened.get()), "graphics");
  // The change is made in the opened storage only, so the block must still match the bytes taken
  // before it was opened.
  EXPECT_EQ(opened->DestroyElement(L"Contents"), S_OK);
  EXPECT_EQ(BytesOf(image), before) << "the block stays as it was";
  GlobalFree(image);

  HGLOBAL text = Block("no compound file here");
  EXPECT_FALSE(StgIsStorageHGlobal(text));
  // A block that is no compound file at all gets a different answer from one that is damaged, so
  // callers can tell the two apart.
  EXPECT_EQ(StgOpenStorageOnHGlobal(text, kRW, opened.put()), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(StgOpenStorageOnHGlobal(nullptr, kRW, opened.put()), STG_E_INVALIDHANDLE);
  // 600 bytes keep the 512-byte header and 88 bytes after it, so the block still begins as a
  // compound file but its contents are cut off.
  HGLOBAL damaged = Block(before.substr(0, 600));
  EXPECT_EQ(StgOpenStorageOnHGlobal(damaged, kRW, opened.put()), STG_E_DOCFILECORRUPT);
  HGLOBAL saved = nullptr;
  EXPECT_EQ(StgSaveStorageToHGlobal(nullptr, &saved), STG_E_INVALIDPOINTER);
  GlobalFree(text);
  GlobalFree(damaged);
}

}  // namespace
}  // namespace storage::testing
