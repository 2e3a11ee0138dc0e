// What the tests of data transfer build and read: memory blocks of given bytes, the clipboard
// holding such blocks, the bytes of a block, the text of a storage's "Contents" stream and the
// formats a data object offers or refuses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "storage/data_transfer.h"
#include "win/windows.h"

namespace storage::testing {

inline HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The clipboard emptied and given these blocks, in this order (the clipboard owns them).
inline void PutOnClipboard(const std::vector<std::pair<UINT, HGLOBAL>>& blocks) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, block] : blocks) SetClipboardData(format, block);
  CloseClipboard();
}

// The clipboard holding these formats' bytes, in this order, and its data object.
inline com::Ref<IDataObject> ClipboardWith(const std::vector<std::pair<UINT, std::string>>& formats) {
  std::vector<std::pair<UINT, HGLOBAL>> blocks;
  for (const auto& [format, bytes] : formats) blocks.emplace_back(format, Block(bytes));
  PutOnClipboard(blocks);
  com::Ref<IDataObject> data;
  EXPECT_EQ(OleGetClipboard(data.put()), S_OK);
  return data;
}

// A format a data object refuses, and the reason it gives.
struct Refusal {
  FORMATETC format;
  HRESULT expected;
};

// Each format refused with its reason by GetData, which leaves no medium, and by QueryGetData.
inline void ExpectRefusals(IDataObject* data, std::vector<Refusal> refusals) {
  for (Refusal& refusal : refusals) {
    STGMEDIUM medium{};
    medium.tymed = 99;
    EXPECT_EQ(data->GetData(&refusal.format, &medium), refusal.expected)
        << refusal.format.cfFormat << " " << refusal.format.tymed;
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
    EXPECT_EQ(data->QueryGetData(&refusal.format), refusal.expected);
  }
}

// The block's bytes, the first size of them at most.
inline std::string BytesOf(HGLOBAL block, size_t size = SIZE_MAX) {
  std::string bytes(static_cast<const char*>(GlobalLock(block)), std::min<size_t>(size, GlobalSize(block)));
  GlobalUnlock(block);
  return bytes;
}

// The text of the storage's stream "Contents" (up to 256 bytes); "(none)" without one.
inline std::string ContentsOf(IStorage* storage) {
  com::Ref<IStream> stream;
  if (FAILED(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()))) return "(none)";
  std::string text(256, '\0');
  ULONG read = 0;
  stream->Read(text.data(), static_cast<ULONG>(text.size()), &read);
  text.resize(read);
  return text;
}

// The formats the data object lists for getting, in its order.
inline std::vector<FORMATETC> OfferedFormats(IDataObject* data) {
  com::Ref<IEnumFORMATETC> formats;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
  std::vector<FORMATETC> listed;
  FORMATETC format{};
  while (formats && formats->Next(1, &format, nullptr) == S_OK) listed.push_back(format);
  return listed;
}

}  // namespace storage::testing
