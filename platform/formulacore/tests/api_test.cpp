// The engine's answer to whether the clipboard's data can be pasted as a link formula.
#include <gtest/gtest.h>

#include <string>

#include "formulacore/formulacore.h"
#include "storage/data_transfer.h"
#include "storage/testing/transfer_helpers.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using storage::testing::ClipboardWith;

TEST(formulacore_Api, ALinkCanBePastedOnlyFromDataOfferingALinkSource) {
  win::Host::Reset({});
  const UINT link = RegisterClipboardFormat(CF_LINKSOURCE_NAME);
  EXPECT_EQ(FmlCanPasteLink(nullptr), 1) << "no data";
  EXPECT_EQ(FmlCanPasteLink(ClipboardWith({{CF_TEXT, std::string("12\0", 3)}}).get()), 1) << "text alone";
  EXPECT_EQ(FmlCanPasteLink(ClipboardWith({{CF_TEXT, std::string("12\0", 3)}, {link, "moniker"}}).get()), 0);
}

}  // namespace
