/*
 * Follows a dialog bar from docked to floating and checks what it remembers and then writes to the
 * registry. StoreLastPosition takes the bar's current place from the frame, so it is called after
 * each move, and WriteToRegistry comes last. The stored values are read back through the plain
 * registry functions rather than through the bar.
 */
#include <gtest/gtest.h>

#include "commandfixture.h"
#include "drawcore/mainframe.h"
#include "verbframe/vexdialogbar.h"
#include "win/windows.h"

namespace verbframe_testing {
namespace {

class verbframe_DialogBar : public CommandFixture {
 protected:
  void TearDown() override {
    // The bar goes first, while the frame that holds it still exists.
    bar.reset();
    drawcore::CloseMainFrame();
    CommandFixture::TearDown();
  }
  // Gives nullopt when the key or the value is missing, which keeps a stored 0, as expected for
  // Visible, apart from nothing stored.
  static std::optional<DWORD> Stored(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Norvel\\Applications\\Draft2D\\Bars\\Machine", 0, KEY_READ,
                     &key) != ERROR_SUCCESS)
      return std::nullopt;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
  }
  std::unique_ptr<VexDialogBar> bar = std::make_unique<VexDialogBar>();
};

TEST_F(verbframe_DialogBar, StoresItsLastPlaceFromTheFrameAndWritesItUnderTheApplicationsKey) {
  VexMainFrame* frame = EngGetMainFrame();
  ASSERT_TRUE(bar->Create(frame, kRibbonId, CBRS_ALIGN_TOP, 0xE900, VexDialogBar::kFloatable, L"Machine", resources));
  bar->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(bar->GetDockBarDlgCtrlID(), 0u) << "nothing stored yet";
  RECT at{5, 40, 305, 70};
  frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_BOTTOM, &at);
  bar->StoreLastPosition();
  EXPECT_EQ(bar->GetDockBarDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_EQ(bar->GetFloatPoint().x, -1) << "it never floated";

  frame->FloatControlBar(bar.get(), CPoint(120, 80), CBRS_ALIGN_TOP);
  bar->StoreLastPosition();
  EXPECT_EQ(bar->GetDockBarDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
  EXPECT_EQ(bar->GetFloatPoint().x, 120);
  EXPECT_EQ(bar->GetFloatPoint().y, 80);
  // Floating fills in the float point without overwriting the docked one, so both places can be
  // written below.
  const POINT docked = bar->GetDockPoint();
  EXPECT_NE(docked.x, -1) << "the docked place is kept while it floats";

  ASSERT_TRUE(bar->WriteToRegistry());
  bar->CloseRegKey();
  EXPECT_EQ(Stored(L"DockBarId"), AFX_IDW_DOCKBAR_FLOAT);
  EXPECT_EQ(Stored(L"FloatX"), 120u);
  // The registry value is unsigned, so the signed coordinate is cast the same way before
  // comparing.
  EXPECT_EQ(Stored(L"DockX"), static_cast<DWORD>(docked.x));
  EXPECT_EQ(Stored(L"Visible"), 0u);
  EXPECT_GT(*Stored(L"Height"), 0u);
}

}  // namespace
}  // namespace verbframe_testing
