// Object descriptors in the exact little-endian layout of their format.
#include "storage/object_descriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/host.h"
#include "win/windows.h"

namespace storage::testing {
namespace {

// The bytes are copied out while the block is locked, so the result stays valid after the caller
// frees the block.
std::vector<BYTE> BlockBytes(HGLOBAL block) {
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> bytes(data, data + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

// The caller owns the block returned and frees it.
HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Overwrites four bytes in place, lowest first: 65 at 0 becomes 65, 0, 0, 0. The vector must
// already reach at + 3.
void PutU32(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

class storage_ObjectDescriptor : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }

  // The multi-byte values have differing bytes and the height is negative, so a swapped order or a
  // lost sign shows in the packed block.
  static ObjectDescriptor Sample() {
    ObjectDescriptor descriptor;
    descriptor.clsid = CLSID{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01}};
    descriptor.drawAspect = DVASPECT_CONTENT;
    descriptor.width = 2540;
    descriptor.height = -1;
    descriptor.pointX = 3;
    descriptor.pointY = 0x01020304;
    descriptor.status = 0x80;
    descriptor.fullUserTypeName = L"Ab";
    descriptor.sourceOfCopy = L"\U0001F600";  // beyond 16 bits: a surrogate pair
    return descriptor;
  }
};

TEST_F(storage_ObjectDescriptor, PacksEveryFieldLittleEndianWithUtf16Names) {
  HGLOBAL block = PackObjectDescriptor(Sample());
  ASSERT_NE(block, nullptr);
  // The names follow the 52-byte header, each with its zero: "Ab" takes 3 units or 6 bytes, so the
  // second name starts at 58 and ends at 64, which is cbSize.
  const std::vector<BYTE> expected = {
      64, 0, 0, 0,                                                      // cbSize: 52 + 6 + 6
      0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77,                   // Data1, Data2, Data3
      0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01,                   // Data4 as it stands
      1, 0, 0, 0,                                                       // aspect
      0xEC, 0x09, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,                         // sizel 2540, -1
      3, 0, 0, 0, 4, 3, 2, 1,                                           // pointl
      0x80, 0, 0, 0,                                                    // status
      52, 0, 0, 0, 58, 0, 0, 0,                                         // name offsets
      'A', 0, 'b', 0, 0, 0,                                             // type name
      0x3D, 0xD8, 0x00, 0xDE, 0, 0,                                     // source: U+1F600
  };
  EXPECT_EQ(BlockBytes(block), expected);
  ObjectDescriptor back;
  ASSERT_EQ(UnpackObjectDescriptor(block, &back), S_OK);
  EXPECT_TRUE(back.clsid == Sample().clsid);
  EXPECT_EQ(back.width, 2540);
  EXPECT_EQ(back.height, -1);
  EXPECT_EQ(back.pointY, 0x01020304);
  EXPECT_EQ(back.status, 0x80u);
  EXPECT_EQ(back.fullUserTypeName, L"Ab");
  EXPECT_EQ(back.sourceOfCopy, L"\U0001F600");
  GlobalFree(block);

  ObjectDescriptor bare;
  block = PackObjectDescriptor(bare);
  const std::vector<BYTE> header = BlockBytes(block);
  ASSERT_EQ(header.size(), kObjectDescriptorHeaderSize) << "no names: offsets 0 and nothing after the header";
  // Bytes 44 and 48 are the low bytes of the two name offsets.
  EXPECT_EQ(header[44] | header[48], 0);
  GlobalFree(block);
}

TEST_F(storage_ObjectDescriptor, AMalformedBlockIsRefusedAndNothingRead) {
  HGLOBAL good = PackObjectDescriptor(Sample());
  const std::vector<BYTE> bytes = BlockBytes(good);
  GlobalFree(good);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  // 40 bytes cannot hold the 52-byte header, so the offsets at 44 and 48 are not even there.
  cases.push_back({"shorter than the header", std::vector<BYTE>(bytes.begin(), bytes.begin() + 40)});
  auto tooLarge = bytes;
  // One more than the 64 bytes the block holds.
  PutU32(tooLarge, 0, 65);
  cases.push_back({"cbSize beyond the block", tooLarge});
  auto inHeader = bytes;
  // 20 is where the aspect field lies, below the first possible name at 52.
  PutU32(inHeader, 44, 20);
  cases.push_back({"a name inside the header", inHeader});
  auto unended = bytes;
  // The zero of the second name takes bytes 62 and 63. The block still holds them, but cbSize now
  // ends before them, and cbSize is the limit that counts.
  PutU32(unended, 0, 62);
  cases.push_back({"a name without its zero inside cbSize", unended});
  auto farOut = bytes;
  // So near the top of 32 bits that adding even 16 wraps to 0, so a bounds check done by a 32-bit
  // sum could pass it.
  PutU32(farOut, 48, 0xFFFFFFF0);
  cases.push_back({"a name offset past the end", farOut});
  for (const Case& c : cases) {
    HGLOBAL block = BlockOf(c.bytes);
    ObjectDescriptor read;
    // A value no case packs: if it is still there after the refusal, the output was not touched.
    read.status = 42;
    EXPECT_EQ(UnpackObjectDescriptor(block, &read), DV_E_FORMATETC) << c.what;
    EXPECT_EQ(read.status, 42u) << c.what;
    GlobalFree(block);
  }
  ObjectDescriptor read;
  // No block at all is a bad argument, told apart from a block with bad contents.
  EXPECT_EQ(UnpackObjectDescriptor(nullptr, &read), E_INVALIDARG);
}

}  // namespace
}  // namespace storage::testing
