// The copies data objects hand out: a block's bytes into a new block or the caller's (only
// when they fit), a stream's bytes from its start with its seek pointer left alone, and the
// canonical format without a device.
#include "storage/medium_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "com/ref.h"
#include "storage/testing/transfer_helpers.h"
#include "win/host.h"
#include "win/windows.h"

namespace storage::testing {
namespace {

class storage_MediumCopy : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }
};

// The stream owns the block because TRUE is passed, so releasing the last reference frees it and
// the caller frees nothing.
com::Ref<IStream> StreamOf(const std::string& bytes) {
  com::Ref<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(Block(bytes), TRUE, stream.put()), S_OK);
  return stream;
}

// A move of 0 from the current position reports the pointer without changing it, so a test can ask
// in the middle of its work.
ULONGLONG SeekPointer(IStream* stream) {
  ULARGE_INTEGER at{};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &at), S_OK);
  return at.QuadPart;
}

TEST_F(storage_MediumCopy, ABlockIsCopiedIntoANewBlockOrTheCallersWhenItFits) {
  // The target's bytes before the copy ("" for no target), the answer, its bytes after.
  struct Case { const char* name; const char* before; HRESULT answer; const char* after; };
  // "sketch" is 6 bytes: in 8 bytes it leaves the last two dots alone, in 6 it fits exactly, and
  // in 5 nothing at all is written, not even the part that would fit.
  const Case cases[] = {{"larger target", "........", S_OK, "sketch.."},
                        {"same size", "......", S_OK, "sketch"},
                        {"smaller target", ".....", STG_E_MEDIUMFULL, "....."},
                        {"no target", "", STG_E_MEDIUMFULL, ""}};
  HGLOBAL block = Block("sketch");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL target = *c.before ? Block(c.before) : nullptr;
    EXPECT_EQ(CopyBlockInto(block, target), c.answer);
    if (target) {
      EXPECT_EQ(BytesOf(target), c.after);
      GlobalFree(target);
    }
  }
  HGLOBAL copy = CopyOfGlobal(block);
  ASSERT_NE(copy, nullptr);
  // The copy must be a handle of its own, since both are freed below.
  EXPECT_NE(copy, block);
  EXPECT_EQ(BytesOf(copy), "sketch");
  EXPECT_EQ(BytesOf(block), "sketch");
  GlobalFree(copy);
  GlobalFree(block);
}

TEST_F(storage_MediumCopy, AStreamIsCopiedFromItsStartAtTheTargetsSeekPointer) {
  com::Ref<IStream> source = StreamOf("drawing");
  // A copy from the pointer at 4 would carry only "ing"; the whole word in the target proves the
  // start was used.
  ASSERT_EQ(source->Seek(LARGE_INTEGER{{4, 0}}, STREAM_SEEK_SET, nullptr), S_OK);
  com::Ref<IStream> target = StreamOf("head:");
  // 5 is the end of "head:", so the copy is appended; at 0 it would overwrite the head.
  ASSERT_EQ(target->Seek(LARGE_INTEGER{{5, 0}}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(CopyStreamFromStart(source.get(), target.get()), S_OK);
  EXPECT_EQ(SeekPointer(source.get()), 4u) << "the source's seek pointer stays";
  HGLOBAL written = nullptr;
  // The handle stays the stream's, so it is read here and not freed.
  ASSERT_EQ(GetHGlobalFromStream(target.get(), &written), S_OK);
  EXPECT_EQ(BytesOf(written), "head:drawing");
  EXPECT_EQ(CopyStreamFromStart(source.get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(CopyStreamFromStart(nullptr, target.get()), E_INVALIDARG);
}

TEST_F(storage_MediumCopy, TheCanonicalFormatIsTheFormatWithoutADevice) {
  FORMATETC format = ContentFormat(CF_TEXT, TYMED_HGLOBAL);
  // Any non-null pointer serves here, because the test only asks that ptd comes back null while
  // the other fields keep their values.
  format.ptd = reinterpret_cast<DVTARGETDEVICE*>(&format);
  format.lindex = 3;
  FORMATETC canonical{};
  EXPECT_EQ(CanonicalFormat(&format, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(canonical.ptd, nullptr);
  EXPECT_EQ(canonical.cfFormat, CF_TEXT);
  EXPECT_EQ(canonical.lindex, 3);
  EXPECT_EQ(canonical.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(CanonicalFormat(&format, nullptr), E_INVALIDARG);
  EXPECT_EQ(CanonicalFormat(nullptr, &canonical), E_INVALIDARG);
}

}  // namespace
}  // namespace storage::testing
