// The data object over the clipboard store that OleGetClipboard gives (data_transfer.h says
// what it answers).
#pragma once

#include "com/simple_object.h"
#include "storage/data_transfer.h"

namespace storage::detail {

// The clipboard open for the life of the object, when it could be opened.
class ClipboardOpen {
 public:
  ClipboardOpen() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~ClipboardOpen() {
    if (open_) CloseClipboard();
  }
  ClipboardOpen(const ClipboardOpen&) = delete;
  ClipboardOpen& operator=(const ClipboardOpen&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// A new block with the stream's bytes from its start (its seek pointer left alone); null when
// the stream cannot be read or there is no memory.
HGLOBAL BytesOfStream(IStream* stream);

class ClipboardData final : public com::SimpleObject<IDataObject> {
 public:
  static ClipboardData* Create();  // with one reference for the caller

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

 private:
  ClipboardData() : SimpleObject(IID_IDataObject) {}
  // The clipboard's block of the format for the medium asked for (the clipboard open), or
  // the error that says why there is none.
  static HRESULT FindBlock(const FORMATETC* format, HANDLE* block, DWORD* tymed);
};

}  // namespace storage::detail
