// The clipboard holds one owned block per format while it is open to one owner at a time.
#include <cstring>

#include "fixture.h"
#include "win/atoms.h"

namespace wintest {
namespace {

using WinClipboard = SessionTest;

// The block holds exactly the given bytes, with no terminating null. It belongs to the test until
// SetClipboardData accepts it.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Takes the length from GlobalSize, since the blocks have no null to stop at. The bytes are copied
// out before the unlock.
std::string BytesOf(HANDLE block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string copy(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

// Registers one name wide first and the other narrow first, so a separate table for either form
// would show up as a different number. Case makes no difference.
TEST_F(WinClipboard, TheNarrowFormNamesIntoTheSameTable) {
  const UINT wide = RegisterClipboardFormat(L"Link Source Descriptor");
  EXPECT_EQ(RegisterClipboardFormatA("Link Source Descriptor"), wide);
  EXPECT_EQ(RegisterClipboardFormatA("link source descriptor"), wide);
  const UINT narrowFirst = RegisterClipboardFormatA("Object Descriptor");
  EXPECT_EQ(RegisterClipboardFormat(L"Object Descriptor"), narrowFirst);
  EXPECT_NE(narrowFirst, wide);
}

// Follows two formats through a whole cycle: set, closed, listed, replaced and emptied.
TEST_F(WinClipboard, BlocksPerFormatInTheOrderTheyWereSet) {
  const UINT native = RegisterClipboardFormat(L"Vex2D");
  EXPECT_EQ(RegisterClipboardFormat(L"vex2d"), native);
  EXPECT_GE(native, 0xC000u);

  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL nativeBlock = Block("geometry");
  EXPECT_EQ(SetClipboardData(native, nativeBlock), nativeBlock);
  SetClipboardData(CF_TEXT, Block("line"));
  // GlobalFree returns the handle itself when it fails and null when it succeeds, so this equality
  // means the block was not freed.
  EXPECT_EQ(GlobalFree(nativeBlock), nativeBlock) << "the clipboard owns the block now";
  EXPECT_TRUE(CloseClipboard());

  // Counting and asking for a format work while the clipboard is closed; only reading the data
  // needs it open.
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_TRUE(IsClipboardFormatAvailable(native));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GetClipboardData(native), nullptr) << "reading needs the clipboard open";

  ASSERT_TRUE(OpenClipboard(nullptr));
  // Zero starts the listing, each format found leads to the next, and zero ends it.
  EXPECT_EQ(EnumClipboardFormats(0), native);
  EXPECT_EQ(EnumClipboardFormats(native), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
  EXPECT_EQ(BytesOf(GetClipboardData(native)), "geometry");
  EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), "line");
  SetClipboardData(CF_TEXT, Block("arc"));
  EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), "arc") << "a new block replaces the old";
  EXPECT_EQ(CountClipboardFormats(), 2);
  EmptyClipboard();
  EXPECT_EQ(CountClipboardFormats(), 0);
  // The clipboard is still open here, so the null comes from its being empty.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

// Compares numbers only for being equal or different, as the size of a step is not part of the
// rule.
TEST_F(WinClipboard, TheSequenceNumberChangesWithEveryChangeAndOnlyThen) {
  const DWORD start = GetClipboardSequenceNumber();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const DWORD emptied = GetClipboardSequenceNumber();
  EXPECT_NE(emptied, start);
  SetClipboardData(CF_TEXT, Block("line"));
  const DWORD set = GetClipboardSequenceNumber();
  EXPECT_NE(set, emptied);
  // A null block is refused, and the calls after it only read, so the number from the last
  // accepted block must still stand at the end.
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  GetClipboardData(CF_TEXT);
  EnumClipboardFormats(0);
  CloseClipboard();
  EXPECT_EQ(GetClipboardSequenceNumber(), set) << "reading, closing and a refused block change nothing";
}

// The block is refused because the clipboard is not open, so it stays with the test, which can
// free it at the end.
TEST_F(WinClipboard, OneOwnerAtATimeAndNothingWithoutOpening) {
  HWND first = Recorder();
  HWND second = Recorder();
  HGLOBAL block = Block("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(first));
  // The second window is kept out until the first closes. Closing twice fails, since by then
  // nobody has the clipboard open.
  EXPECT_FALSE(OpenClipboard(second));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(second));
  CloseClipboard();
  EXPECT_EQ(GlobalFree(block), nullptr);
}

// GHND asks for a movable block filled with zeros, so the bytes can be checked without being
// written first.
TEST_F(WinClipboard, GlobalBlocksHaveTheirSizeAndStartZeroed) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 16u);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0);
  // FALSE is the normal answer to the last unlock: it reports that no lock is left, not that the
  // call failed.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
}

// Without GMEM_ZEROINIT the contents start undefined, so only the bytes written here, or gained by
// growing, are checked.
TEST_F(WinClipboard, AReallocatedBlockKeepsItsHandleAndBytesAndZeroesWhatItGains) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  bytes[0] = 7;
  bytes[3] = 9;
  EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), nullptr) << "a locked block cannot grow";
  GlobalUnlock(block);
  // Shrinking to 2 bytes cuts off the 9 at index 3. After growing to 64 the block must show zero
  // there, while the 7 at index 0 survives both steps.
  ASSERT_EQ(GlobalReAlloc(block, 2, GMEM_MOVEABLE), block);
  ASSERT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 64u);
  // Locked afresh, because a pointer from before the reallocation may no longer point at the
  // block.
  bytes = static_cast<BYTE*>(GlobalLock(block));
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[3], 0) << "cut off by the shrink, zero when regained";
  EXPECT_EQ(bytes[63], 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
}

// Messages and clipboard formats draw their numbers from one table, so a message number can be
// looked up as a format. The name comes back in lower case.
TEST_F(WinClipboard, ARegisteredNumberGivesBackItsNameAndAnUnregisteredOneNone) {
  const UINT message = RegisterWindowMessage(L"WinClipboardNameProbe");
  wchar_t name[64] = {};
  // The result counts characters without the null: 21 for the full name. Room for 4 leaves 3 and
  // the null, giving "win".
  EXPECT_EQ(GetClipboardFormatName(message, name, 64), 21);
  EXPECT_STREQ(name, L"winclipboardnameprobe");
  EXPECT_EQ(GetClipboardFormatName(message, name, 4), 3) << "cut to fit with its null";
  EXPECT_STREQ(name, L"win");
  // CF_TEXT is predefined, not registered, so it has no name to return.
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, 64), 0);
  EXPECT_EQ(GetClipboardFormatName(message, nullptr, 64), 0);
}

}  // namespace
}  // namespace wintest
