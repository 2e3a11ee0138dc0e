// The object model's clipboard calls over the one clipboard store.
#include <utility>
#include <vector>

#include "clipboard_data.h"
#include "com/ref.h"
#include "storage/data_transfer.h"
#include "storage/medium_copy.h"

namespace storage::detail {
namespace {

// The data object last put on the clipboard and the clipboard's sequence number then.
struct CurrentClipboard {
  com::Ref<IDataObject> data;
  DWORD sequence = 0;
};

CurrentClipboard& Current() {
  static CurrentClipboard current;
  return current;
}

std::vector<FORMATETC> OfferedFormats(IDataObject* data) {
  std::vector<FORMATETC> formats;
  com::Ref<IEnumFORMATETC> offered;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, offered.put())) || !offered) return formats;
  FORMATETC format{};
  while (offered->Next(1, &format, nullptr) == S_OK) formats.push_back(format);
  return formats;
}

// The format's data as a block the clipboard can own; null when the object does not give it
// in a medium the clipboard keeps.
HGLOBAL RenderedBlock(IDataObject* data, FORMATETC format) {
  format.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE;
  if (format.tymed == TYMED_NULL) return nullptr;
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return nullptr;
  HGLOBAL block = nullptr;
  if (medium.tymed == TYMED_HGLOBAL && !medium.pUnkForRelease) std::swap(block, medium.hGlobal);  // ours now
  else if (medium.tymed == TYMED_HGLOBAL) block = CopyOfGlobal(medium.hGlobal);
  else if (medium.tymed == TYMED_ISTREAM) block = BytesOfStream(medium.pstm);
  else if (medium.tymed == TYMED_ISTORAGE && FAILED(StgSaveStorageToHGlobal(medium.pstg, &block))) block = nullptr;
  ReleaseStgMedium(&medium);
  return block;
}

}  // namespace
}  // namespace storage::detail

HRESULT OleSetClipboard(IDataObject* data) {
  using namespace storage::detail;
  // Rendered before the clipboard is emptied: the object may itself read the clipboard.
  std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks;
  if (data)
    for (const FORMATETC& format : OfferedFormats(data))
      if (HGLOBAL block = RenderedBlock(data, format)) blocks.emplace_back(format.cfFormat, block);
  const ClipboardOpen clipboard;
  const bool emptied = clipboard.IsOpen() && EmptyClipboard();
  for (auto& [format, block] : blocks)
    if (!emptied || !SetClipboardData(format, block)) GlobalFree(block);
  if (!emptied) return clipboard.IsOpen() ? CLIPBRD_E_CANT_SET : CLIPBRD_E_CANT_OPEN;
  Current() = {};
  if (data) Current() = {com::Ref<IDataObject>(data), GetClipboardSequenceNumber()};
  return S_OK;
}

HRESULT OleGetClipboard(IDataObject** out) {
  if (!out) return E_INVALIDARG;
  *out = storage::detail::ClipboardData::Create();
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT OleFlushClipboard() {
  storage::detail::Current() = {};
  return S_OK;
}

HRESULT OleIsCurrentClipboard(IDataObject* data) {
  auto& current = storage::detail::Current();
  if (current.data && current.sequence != GetClipboardSequenceNumber()) current = {};
  return data && current.data.get() == data ? S_OK : S_FALSE;
}
