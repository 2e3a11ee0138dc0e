// Data transfer: data objects, their format enumerators and the object model's clipboard.
//
// What holds:
// - There is one clipboard store, win's clipboard (OpenClipboard, SetClipboardData, ...):
//   a byte block per format, in the order the formats were set. Everything here reads and
//   writes that store, so formats put there by any caller are seen by every data object.
// - OleGetClipboard gives a data object over the clipboard. It reads the store at each call,
//   so it always tells what the clipboard holds now:
//   - EnumFormatEtc lists the clipboard's formats in the clipboard's order, each with aspect
//     DVASPECT_CONTENT, lindex -1, no target device and tymed TYMED_HGLOBAL | TYMED_ISTREAM,
//     with TYMED_ISTORAGE too when the format's block holds a storage (a compound file image,
//     as OleSetClipboard writes a storage medium).
//   - GetData(format) gives the first medium asked for in this order: TYMED_HGLOBAL, a new
//     block with a copy of the bytes; TYMED_ISTREAM, a new stream on global memory over such
//     a copy, its seek pointer at the start; TYMED_ISTORAGE, for a storage block only, a
//     storage in memory read from it (writable; the clipboard keeps its block as it was). The
//     caller releases the medium (ReleaseStgMedium). QueryGetData answers the same without
//     the data; GetDataHere fills the caller's block (when large enough), writes at its
//     stream's seek pointer or copies into its storage.
//   - Errors: DV_E_FORMATETC for a format the clipboard lacks, DV_E_TYMED for a medium it
//     cannot give, DV_E_DVASPECT for an aspect other than content, DV_E_LINDEX for an lindex
//     other than -1, CLIPBRD_E_CANT_OPEN when another owner holds the clipboard open.
//     SetData answers E_NOTIMPL; the advise calls OLE_E_ADVISENOTSUPPORTED.
// - OleSetClipboard(data) empties the clipboard and puts every format the data object lists
//   on it in one go, in the object's order: a TYMED_HGLOBAL medium as its bytes, a
//   TYMED_ISTREAM medium as the stream's bytes from its start, a TYMED_ISTORAGE medium as the
//   compound file image of the storage. A format the object
//   lists but does not give is left out. The object stays the clipboard's (a reference is
//   held; OleIsCurrentClipboard answers S_OK) until the clipboard changes or OleSetClipboard
//   (null) or OleFlushClipboard lets it go; the data stays on the clipboard either way.
// - Format enumerators copy the list they are made from (target devices are not copied:
//   every entry's ptd is null); Next with count above 1 needs a fetched pointer.
#pragma once

#include <vector>

#include "storage/storage.h"

using CLIPFORMAT = WORD;

enum DVASPECT : DWORD { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };
enum DATADIR : DWORD { DATADIR_GET = 1, DATADIR_SET = 2 };

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_DVTARGETDEVICE = static_cast<HRESULT>(0x80040065);
constexpr HRESULT DV_E_STGMEDIUM = static_cast<HRESULT>(0x80040066);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
constexpr HRESULT DV_E_CLIPFORMAT = static_cast<HRESULT>(0x8004006A);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006B);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
constexpr HRESULT DATA_S_SAMEFORMATETC = static_cast<HRESULT>(0x00040130);
constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0);
constexpr HRESULT CLIPBRD_E_CANT_SET = static_cast<HRESULT>(0x800401D2);

// The registered names of the object model's exchange formats.
inline constexpr wchar_t CF_EMBEDSOURCE_NAME[] = L"Embed Source";
inline constexpr wchar_t CF_EMBEDDEDOBJECT_NAME[] = L"Embedded Object";
inline constexpr wchar_t CF_LINKSOURCE_NAME[] = L"Link Source";
inline constexpr wchar_t CF_OBJECTDESCRIPTOR_NAME[] = L"Object Descriptor";
inline constexpr wchar_t CF_LINKSRCDESCRIPTOR_NAME[] = L"Link Source Descriptor";

struct DVTARGETDEVICE;

// What is asked for or offered: a format, for a device (null: the screen), an aspect, a
// page (-1: all) and the media (TYMED_ bits) it comes in.
struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
using LPFORMATETC = FORMATETC*;

// The usual description of a format: content, every page, no device.
inline FORMATETC ContentFormat(CLIPFORMAT format, DWORD tymed) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, tymed};
}

VEX_DEFINE_GUID(IID_IEnumFORMATETC, 0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IDataObject, 0x0000010e, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

class IEnumFORMATETC : public IUnknown {
 public:
  // Up to count entries; S_FALSE when fewer remained.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) = 0;
};
using LPENUMFORMATETC = IEnumFORMATETC*;

class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public IUnknown {
 public:
  // 3: the data in a new medium the caller releases (ReleaseStgMedium).
  virtual HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // 4: the data into a medium the caller gives.
  virtual HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  // 5: S_OK when GetData would give the format.
  virtual HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;  // 6
  virtual HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;      // 7
  // 8: the formats offered (DATADIR_GET).
  virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                            DWORD* connection) = 0;                       // 9
  virtual HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) = 0;                      // 10
  virtual HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) = 0;                 // 11
};
using LPDATAOBJECT = IDataObject*;

// A new enumerator over a copy of the entries, with one reference for the caller.
HRESULT CreateFormatEnumerator(UINT count, const FORMATETC* formats, IEnumFORMATETC** out);

HRESULT OleSetClipboard(IDataObject* data);
HRESULT OleGetClipboard(IDataObject** out);
// Lets the clipboard's data object go; the data stays on the clipboard.
HRESULT OleFlushClipboard();
// S_OK when data is the clipboard's data object, else S_FALSE.
HRESULT OleIsCurrentClipboard(IDataObject* data);
