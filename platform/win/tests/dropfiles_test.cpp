// Dropped files as a CF_HDROP block: made from names, read back by index.
#include <cstring>

#include "fixture.h"
#include "win/shellapi.h"

namespace wintest {
namespace {

using WinDropFiles = SessionTest;

TEST_F(WinDropFiles, NamesComeBackByIndexWithTheirLengths) {
  // No file, one file and two files, so that both the empty list and the boundary between names
  // are covered.
  struct Case {
    std::vector<std::wstring> files;
  } cases[] = {{{}}, {{L"C:\\parts\\valve.sym"}}, {{L"a.sym", L"C:\\b\\c.sym"}}};
  for (const Case& c : cases) {
    HDROP drop = MakeDropFiles(c.files);
    ASSERT_NE(drop, nullptr);
    // 0xFFFFFFFF in place of an index asks for the number of files.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), c.files.size());
    for (UINT i = 0; i < c.files.size(); ++i) {
      wchar_t name[64] = {};
      // Without a buffer the call answers the length, not counting the terminator.
      EXPECT_EQ(DragQueryFile(drop, i, nullptr, 0), c.files[i].size());
      EXPECT_EQ(DragQueryFile(drop, i, name, 64), c.files[i].size());
      EXPECT_EQ(std::wstring(name), c.files[i]);
    }
    EXPECT_EQ(DragQueryFile(drop, static_cast<UINT>(c.files.size()), nullptr, 0), 0u) << "beyond the list";
    // The test owns the block that was made and has to free it.
    GlobalFree(drop);
  }
}

TEST_F(WinDropFiles, ANameIsCutToTheBufferAndABlockThatIsNoDropHoldsNone) {
  HDROP drop = MakeDropFiles({L"C:\\symbols\\pump.sym"});
  // Filled with x so that a missing terminator would show. Five slots take four characters and the
  // terminator.
  wchar_t name[5] = {L'x', L'x', L'x', L'x', L'x'};
  EXPECT_EQ(DragQueryFile(drop, 0, name, 5), 19u) << "the whole length is answered";
  EXPECT_EQ(std::wstring(name), L"C:\\s");
  GlobalFree(drop);
  // Four zero bytes are too few for the header of a drop block.
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memset(GlobalLock(other), 0, 4);
  GlobalUnlock(other);
  EXPECT_EQ(DragQueryFile(other, 0xFFFFFFFF, nullptr, 0), 0u);
  GlobalFree(other);
}

}  // namespace
}  // namespace wintest
