// The engine's answer to whether the clipboard's data can be pasted as a link formula.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "formulacore/formulacore.h"
#include "storage/data_transfer.h"
#include "win/api.h"
#include "win/host.h"

namespace {

// The clipboard's data object once it holds these formats.
com::Ref<IDataObject> ClipboardWith(const std::vector<std::pair<UINT, std::string>>& formats) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
  }
  CloseClipboard();
  com::Ref<IDataObject> data;
  EXPECT_EQ(OleGetClipboard(data.put()), S_OK);
  return data;
}

TEST(formulacore_Api, ALinkCanBePastedOnlyFromDataOfferingALinkSource) {
  win::Host::Reset({});
  const UINT link = RegisterClipboardFormat(CF_LINKSOURCE_NAME);
  EXPECT_EQ(FmlCanPasteLink(nullptr), 1) << "no data";
  EXPECT_EQ(FmlCanPasteLink(ClipboardWith({{CF_TEXT, std::string("12\0", 3)}}).get()), 1) << "text alone";
  EXPECT_EQ(FmlCanPasteLink(ClipboardWith({{CF_TEXT, std::string("12\0", 3)}, {link, "moniker"}}).get()), 0);
}

}  // namespace
