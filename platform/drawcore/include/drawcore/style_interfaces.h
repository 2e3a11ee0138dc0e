// Interfaces of the document's style librarian and of its styles (styles come with the
// style library; the engine declares what the element helpers reach). Slots 0-2 are
// IUnknown's.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"

// Style types.
VEX_IID(LinearStyleTypeId, 606FE420-0025-11D0-A1E1-080036A1CF02);
// The operation an add request of IVexStyleLibrarian::AddStyle names.
VEX_IID(GUID_VexStyleAdd, 01B0AB10-4D5F-11D0-83B9-080036170502);

// A request to add a style to a librarian: six words, the third the style, the fourth the
// operation (&GUID_VexStyleAdd), the others zero.
struct tagVexSTYLEREQUEST {
  UINT_PTR reserved0;
  UINT_PTR reserved1;
  IUnknown* style;
  const GUID* operation;
  UINT_PTR reserved4;
  UINT_PTR reserved5;
};

// AddStyle's answer when the librarian already holds an equal style: *key is that style's.
constexpr HRESULT VEX_S_STYLEEXISTS = 0x00040222;

VEX_IID(IID_IVexStyleLibrarian, 53A9CDB1-E944-11CF-8094-080036CE6C02);
class IVexStyleLibrarian : public IUnknown {
 public:
  virtual HRESULT GetStyleByKey(LONG key, IUnknown** style) = 0;             // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6)
  virtual HRESULT GetStyleById(LONG id, IUnknown** style) = 0;               // 7
  VEX_RESERVED(8) VEX_RESERVED(9)
  // 10: adds the request's style and gives its key (see VEX_S_STYLEEXISTS); a style the
  // librarian cannot hold is refused with a failure and key 0.
  virtual HRESULT AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) = 0;
  VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT GetStyleName(LONG key, LPOLESTR buffer, LONG size) = 0;    // 13
  VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17) VEX_RESERVED(18)
  // 19: the librarian's active style of a type (S_FALSE and null when it has none).
  virtual HRESULT GetActiveStyle(REFGUID type, IUnknown** style, LONG flags) = 0;
};

// The named object "StyleLibrarian" of a persistence manager, and any object that serves a
// librarian (a style manager). GUID private to this engine.
VEX_IID(IID_IVexLibrarianHolder, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C50);
class IVexLibrarianHolder : public IUnknown {
 public:
  virtual HRESULT GetLibrarian(IUnknown** librarian) = 0;        // 3: the document's
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT GetServedLibrarian(IUnknown** librarian) = 0;  // 9: the one it serves
};

// A style of a librarian. GUID private to this engine.
VEX_IID(IID_IVexStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C51);
class IVexStyle : public IUnknown {
 public:
  virtual HRESULT GetStyleType(GUID* type) = 0;  // 3
  virtual HRESULT GetStyleKey(LONG* key) = 0;    // 4: 0 while no librarian holds it
  virtual HRESULT GetName(BSTR* name) = 0;       // 5
};
