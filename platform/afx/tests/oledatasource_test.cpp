// A data source caches formats as blocks and storages and puts them on the clipboard in one go.
#include "afx/oledatasource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "storage/testing/transfer_helpers.h"
#include "win/host.h"
#include "win/windows.h"

namespace {

constexpr DWORD kRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Shows when a source is really destroyed, which depends on the references held by the clipboard
// and by data objects.
int g_sourcesAlive = 0;

class CountedSource : public COleDataSource {
 public:
  CountedSource() { ++g_sourcesAlive; }
  ~CountedSource() override { --g_sourcesAlive; }
};

// The null name makes a temporary docfile, and the text goes into its Contents stream. The caller
// owns the storage until it passes the medium on. pUnkForRelease stays null, so ReleaseStgMedium
// releases the storage itself.
STGMEDIUM StorageMedium(const std::string& text) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_ISTORAGE;
  EXPECT_EQ(StgCreateDocfile(nullptr, kRW | STGM_CREATE, 0, &medium.pstg), S_OK);
  com::Ref<IStream> stream;
  EXPECT_EQ(medium.pstg->CreateStream(L"Contents", kRW, 0, 0, stream.put()), S_OK);
  stream->Write(text.data(), static_cast<ULONG>(text.size()), nullptr);
  return medium;
}

using storage::testing::Block;
using storage::testing::BytesOf;
using storage::testing::ExpectRefusals;
using storage::testing::ContentsOf;
using storage::testing::OfferedFormats;

class afx_OleDataSource : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    native_ = static_cast<CLIPFORMAT>(RegisterClipboardFormat(L"Source Test Native"));
  }
  void TearDown() override {
    // Flushing first makes the clipboard let go of a source that a test left there, so the count
    // below can reach 0.
    COleDataSource::FlushClipboard();
    EXPECT_EQ(g_sourcesAlive, 0);
  }
  CLIPFORMAT native_ = 0;
};

TEST_F(afx_OleDataSource, CachedFormatsGoOnTheClipboardInOneGoInTheOrderCached) {
  auto* source = new CountedSource;
  source->CacheGlobalData(CF_TEXT, Block("first"));
  STGMEDIUM storage = StorageMedium("graphics");
  source->CacheData(native_, &storage);
  EXPECT_EQ(storage.tymed, static_cast<DWORD>(TYMED_NULL)) << "the source owns the medium now";
  source->CacheGlobalData(CF_TEXT, Block("second"));  // replaces, keeps its place
  // The test never releases the source after this call: its reference passes to the clipboard, and
  // emptying the clipboard is what ends the source's life.
  ASSERT_EQ(source->SetClipboard(), S_OK);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
  EXPECT_EQ(g_sourcesAlive, 1) << "the clipboard keeps the source";

  com::Ref<IDataObject> clipboard;
  ASSERT_EQ(OleGetClipboard(clipboard.put()), S_OK);
  const std::vector<FORMATETC> listed = OfferedFormats(clipboard.get());
  // Three cache calls leave two formats, because the second text took the place of the first.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].cfFormat, CF_TEXT);
  EXPECT_EQ(listed[1].cfFormat, native_);
  FORMATETC text = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  ASSERT_EQ(clipboard->GetData(&text, &medium), S_OK);
  EXPECT_EQ(BytesOf(medium.hGlobal), "second");
  // Each GetData fills the medium with data that the caller must release, so this has to happen
  // before the medium is used again.
  ReleaseStgMedium(&medium);
  FORMATETC graphics = ContentFormat(native_, TYMED_ISTORAGE);
  ASSERT_EQ(clipboard->GetData(&graphics, &medium), S_OK);
  EXPECT_EQ(ContentsOf(medium.pstg), "graphics");
  ReleaseStgMedium(&medium);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
  // The data object in clipboard is still held here, yet it does not keep the source alive.
  EXPECT_EQ(g_sourcesAlive, 0) << "released once the clipboard let it go";
}

TEST_F(afx_OleDataSource, ItsDataObjectGivesCopiesAndSaysWhyItCannot) {
  // After the release below, cached is a plain pointer that stays valid only as long as source
  // holds its reference.
  auto* cached = new CountedSource;
  const com::Ref<IDataObject> source(cached->GetDataObject());
  cached->InternalRelease();  // the interface's reference keeps it
  cached->CacheGlobalData(CF_TEXT, Block("line"));
  STGMEDIUM storage = StorageMedium("graphics");
  cached->CacheData(native_, &storage);

  const std::vector<FORMATETC> listed = OfferedFormats(source.get());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(listed[1].tymed, static_cast<DWORD>(TYMED_ISTORAGE));

  // The request accepts either medium, and the storage comes back because that is how the format
  // was cached.
  FORMATETC graphics = ContentFormat(native_, TYMED_ISTORAGE | TYMED_HGLOBAL);
  STGMEDIUM medium{};
  ASSERT_EQ(source->GetData(&graphics, &medium), S_OK);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  com::Ref<IStream> added;
  EXPECT_EQ(medium.pstg->CreateStream(L"Mine", kRW, 0, 0, added.put()), S_OK);
  // Closes the stream before its storage is released and frees the Ref to be filled again below.
  added = nullptr;
  ReleaseStgMedium(&medium);
  ASSERT_EQ(source->GetData(&graphics, &medium), S_OK);
  // Mine was added to the first copy only. Its absence here shows that a caller's changes reach
  // neither the cached storage nor later copies.
  EXPECT_EQ(medium.pstg->OpenStream(L"Mine", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, added.put()),
            STG_E_FILENOTFOUND)
      << "each caller gets a storage of its own";
  ReleaseStgMedium(&medium);

  FORMATETC text = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  STGMEDIUM here{};
  here.tymed = TYMED_HGLOBAL;
  // Two bytes cannot hold the four letters of "line", so GetDataHere refuses the block. After it
  // has grown to 8 bytes the text fits, and only the first 4 bytes are compared. GHND makes the
  // block movable, which lets it be resized.
  here.hGlobal = GlobalAlloc(GHND, 2);
  EXPECT_EQ(source->GetDataHere(&text, &here), STG_E_MEDIUMFULL);
  GlobalReAlloc(here.hGlobal, 8, 0);
  ASSERT_EQ(source->GetDataHere(&text, &here), S_OK);
  EXPECT_EQ(BytesOf(here.hGlobal, 4), "line");
  ReleaseStgMedium(&here);

  // Each row departs from the cached text format in one respect, in turn the format, the medium,
  // the aspect and the index, and each has its own error code. An index of -1 means the whole
  // content.
  ExpectRefusals(source.get(), {{ContentFormat(CF_UNICODETEXT, TYMED_HGLOBAL), DV_E_FORMATETC},
                                {ContentFormat(CF_TEXT, TYMED_ISTORAGE), DV_E_TYMED},
                                {FORMATETC{CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
                                {FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX}});
  EXPECT_EQ(source->QueryGetData(&text), S_OK);

  const CLIPFORMAT link = static_cast<CLIPFORMAT>(RegisterClipboardFormat(L"Link Source"));
  STGMEDIUM stream{};
  stream.tymed = TYMED_ISTREAM;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream.pstm), S_OK);
  // Writing leaves the stream's position at 4, its end. A copy that kept this position would read
  // nothing, so the read below checks that it begins at 0.
  stream.pstm->Write("link", 4, nullptr);
  // The source takes over the stream here, as it did the storage, so the test does not release
  // this medium.
  cached->CacheData(link, &stream);
  FORMATETC linkFormat = ContentFormat(link, TYMED_ISTREAM);
  ASSERT_EQ(source->GetData(&linkFormat, &medium), S_OK);
  char read[8] = {};
  ULONG count = 0;
  EXPECT_EQ(medium.pstm->Read(read, sizeof read, &count), S_OK);
  EXPECT_EQ(std::string(read, count), "link") << "a copy read from its start";
  ReleaseStgMedium(&medium);
  // Drops the cached formats while the object itself lives on through source, so the same text
  // request that succeeded above is now refused.
  cached->Empty();
  EXPECT_EQ(source->QueryGetData(&text), DV_E_FORMATETC);
}

}  // namespace
