// The clipboard holding given formats, in their order, and the data object that offers them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "storage/data_transfer.h"
#include "storage/testing/transfer_helpers.h"
#include "win/windows.h"

namespace storage::testing {

inline com::Ref<IDataObject> ClipboardWith(const std::vector<std::pair<UINT, std::string>>& formats) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) SetClipboardData(format, Block(bytes));
  CloseClipboard();
  com::Ref<IDataObject> data;
  EXPECT_EQ(OleGetClipboard(data.put()), S_OK);
  return data;
}

}  // namespace storage::testing
