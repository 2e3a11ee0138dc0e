// A data source: formats cached as byte blocks (or streams, or storages), offered through
// the source's IDataObject, and put on the clipboard in one go.
//
//   auto* source = new COleDataSource;
//   source->CacheGlobalData(CF_TEXT, textBlock);
//   source->CacheData(nativeFormat, &storageMedium);
//   HRESULT hr = source->SetClipboard();  // the clipboard holds the source from now on
//
// What holds:
// - Caching hands the medium to the source, which frees it when emptied or destroyed.
//   A format cached again replaces what it held. Formats are offered in the order they were
//   first cached; each entry is the FORMATETC given (its cfFormat and tymed set from the
//   call and the medium) or content, every page, no device.
// - Media: TYMED_HGLOBAL, TYMED_ISTREAM and TYMED_ISTORAGE. GetData gives a copy: a new
//   block, a new stream on global memory holding the cached stream's bytes (its seek pointer
//   at the start), or a new storage in memory (the caller releases it); GetDataHere fills the
//   caller's block (when large enough), writes the bytes at its stream's seek pointer, or
//   copies into its storage. A format not cached is DV_E_FORMATETC, a medium it is not cached in
//   DV_E_TYMED, another aspect DV_E_DVASPECT, another page DV_E_LINDEX. SetData answers
//   E_NOTIMPL; the advise calls OLE_E_ADVISENOTSUPPORTED.
// - SetClipboard puts every cached format on the clipboard (OleSetClipboard) and hands the
//   caller's reference to the clipboard, which releases the source once it is replaced or
//   flushed; the caller uses the source no more, whatever the answer.
#pragma once

#include <vector>

#include "afx/cmdtarget.h"
#include "afx/intfmap.h"
#include "storage/data_transfer.h"

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)

 public:
  COleDataSource();
  ~COleDataSource() override;

  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  void CacheData(CLIPFORMAT cfFormat, STGMEDIUM* lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // Frees every cached medium.
  void Empty();
  HRESULT SetClipboard();
  // The source whose data object the clipboard holds now; null when none.
  static COleDataSource* GetClipboardOwner();
  // Lets the clipboard's source go; its data stays on the clipboard.
  static void FlushClipboard();

  // The source's data object (no reference added).
  IDataObject* GetDataObject() { return &m_xDataObject; }

  DECLARE_INTERFACE_MAP()
  BEGIN_INTERFACE_PART(DataObject, IDataObject)
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;
  END_INTERFACE_PART(DataObject)

 private:
  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;
  };
  // The entry that gives the format in one of the media asked for, or the error saying why
  // none does.
  HRESULT Find(const FORMATETC* format, const Entry** entry) const;

  std::vector<Entry> m_entries;
};
