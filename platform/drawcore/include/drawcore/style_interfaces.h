// Interfaces of the document's style librarian (styles come with the style library; the
// engine declares what the element helpers reach). Slots 0-2 are IUnknown's.
#pragma once

#include "com/unknown.h"
#include "drawcore/guid.h"

VEX_IID(IID_IVexStyleLibrarian, 53A9CDB1-E944-11CF-8094-080036CE6C02);
class IVexStyleLibrarian : public IUnknown {
 public:
  virtual HRESULT GetStyleByKey(LONG key, IUnknown** style) = 0;             // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT GetStyleById(LONG id, IUnknown** style) = 0;               // 7
  VEX_RESERVED(8) VEX_RESERVED(9)
  virtual HRESULT FindStyle(const LONG request[6], LONG* key) = 0;           // 10
  VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT GetStyleName(LONG key, LPOLESTR buffer, LONG size) = 0;    // 13
  VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  virtual HRESULT GetActiveStyle(LONG type, IUnknown** style, LONG flags) = 0;  // 19
};

// The named object "StyleLibrarian" of a persistence manager. GUID private to this engine.
VEX_IID(IID_IVexLibrarianHolder, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C50);
class IVexLibrarianHolder : public IUnknown {
 public:
  virtual HRESULT GetLibrarian(IUnknown** librarian) = 0;  // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT UpdateLibrarian() = 0;                   // 9
};
