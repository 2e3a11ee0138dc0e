// The clipboard as a test fills it: blocks of given bytes by format, and the bytes of a
// packed object descriptor to put among them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "storage/data_transfer.h"
#include "storage/object_descriptor.h"
#include "storage/testing/transfer_helpers.h"
#include "win/api.h"

namespace storage::testing {

// The clipboard holding these formats, in this order, and its data object.
inline com::Ref<IDataObject> ClipboardWith(const std::vector<std::pair<UINT, std::string>>& formats) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) SetClipboardData(format, Block(bytes));
  CloseClipboard();
  com::Ref<IDataObject> data;
  EXPECT_EQ(OleGetClipboard(data.put()), S_OK);
  return data;
}

// The descriptor as the clipboard carries it.
inline std::string DescriptorBytes(const ObjectDescriptor& descriptor) {
  HGLOBAL block = PackObjectDescriptor(descriptor);
  std::string bytes = BytesOf(block);
  GlobalFree(block);
  return bytes;
}

}  // namespace storage::testing
