// What a placed symbol answers of its settings, beside its geometry (drawcore/elements/symbol.h).
// Every setter changes the symbol as one recorded change (undo restores it) and answers
// E_INVALIDARG for a value outside its range. VARIANT_BOOL values are -1 (true) or 0.
//
// A symbol's kind flags (IVexGraphic slot 3 of a symbol) tell how it was placed: bit 0 or 1
// a symbol linked to or embedded from a symbol document (it answers the layer and the option
// of IVexSymbolProperties), bit 2 alone a plain placed symbol (the default).
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "drawcore/guid.h"

// Slot 5: the origin as three doubles x, y, z.
VEX_IID(IID_IVexSymbol, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C46);  // private to this engine
class IVexSymbol : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetOrigin(double* position) = 0;  // 5: x, y, z
};

VEX_IID(IID_IVexSymbolProperties, 77BAB3C2-C118-11CE-A0C6-080036C91102);
class IVexSymbolProperties : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetLayer(BSTR* layer) = 0;     // 6: the symbol's layer name (caller frees)
  virtual HRESULT SetLayer(LPCOLESTR layer) = 0;  // 7: a layer of the document, by name
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  virtual HRESULT GetOption(VARIANT_BOOL* option) = 0;  // 12
  virtual HRESULT SetOption(VARIANT_BOOL option) = 0;   // 13
};

// The link to the symbol document: its path, the link kind (0 embedded, 1 and 4 linked,
// 3 shared), the update choice (0..2) and the verbs it runs (recorded, an event
// "symbolVerb" with the symbol's id and the verb).
VEX_IID(IID_IVexSymbolLink, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D01);  // private to this engine
class IVexSymbolLink : public IUnknown {
 public:
  virtual HRESULT GetPath(BSTR* path) = 0;  // 3 (caller frees; empty for none)
  VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT GetLinkKind(LONG* kind) = 0;  // 6
  virtual HRESULT SetLinkKind(LONG kind) = 0;   // 7: 0, 1, 3 or 4
  VEX_RESERVED(8)
  virtual HRESULT GetUpdateChoice(LONG* index) = 0;  // 9
  virtual HRESULT SetUpdateChoice(LONG index) = 0;   // 10: 0..2
  VEX_RESERVED(11)
  virtual HRESULT RunVerb(LONG verb) = 0;  // 12
};

// The symbol's scale: one value, answered under either name by the kind that uses it.
// Slot 4 takes a finite value above zero; E_ACCESSDENIED while the scale is locked.
VEX_IID(IID_IVexSymbolScale, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D02);  // private to this engine
class IVexSymbolScale : public IUnknown {
 public:
  virtual HRESULT GetScale(double* scale) = 0;  // 3
  virtual HRESULT SetScale(double scale) = 0;   // 4
};
VEX_IID(IID_IVexSymbolScaleFactor, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D03);  // private to this engine
class IVexSymbolScaleFactor : public IUnknown {
 public:
  virtual HRESULT GetScaleFactor(double* scale) = 0;  // 3
  virtual HRESULT SetScaleFactor(double scale) = 0;   // 4
};

// One placement of a symbol: a placement value kept with it, the scale lock, whether the
// placement is read-only, and the notice after the symbol was rebuilt.
VEX_IID(IID_IVexSymbolInstance, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D04);  // private to this engine
class IVexSymbolInstance : public IUnknown {
 public:
  virtual HRESULT GetPlacementValue(double* value) = 0;      // 3
  virtual HRESULT SetPlacementValue(double value) = 0;       // 4: finite
  virtual HRESULT GetScaleLock(VARIANT_BOOL* locked) = 0;    // 5
  virtual HRESULT SetScaleLock(VARIANT_BOOL locked) = 0;     // 6
  virtual HRESULT GetReadOnly(VARIANT_BOOL* readOnly) = 0;   // 7
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17)
  VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27)
  VEX_RESERVED(28)
  virtual HRESULT Rebuilt() = 0;  // 29
};

VEX_IID(IID_IVexSymbolDisplayOption, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D05);  // private to this engine
class IVexSymbolDisplayOption : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetDisplayOption(BOOL* option) = 0;  // 5
  virtual HRESULT SetDisplayOption(BOOL option) = 0;   // 6
};

// The contents of a parametric symbol's parameters, in parameter order.
VEX_IID(IID_IVexEnumParameterContent, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D07);  // private to this engine
class IVexEnumParameterContent : public IUnknown {
 public:
  virtual HRESULT GetCount(LONG* count) = 0;                               // 3
  virtual HRESULT Next(ULONG count, IUnknown** content, ULONG* fetched) = 0;  // 4: S_OK while there is one
};

// The parameters of a parametric symbol: its contents (null for a symbol without
// parameters) and its representation id (0 for none).
VEX_IID(IID_IVexSymbolParameters, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D06);  // private to this engine
class IVexSymbolParameters : public IUnknown {
 public:
  // 3: *contents AddRef'd or null; representation may be null.
  virtual HRESULT GetContents(IVexEnumParameterContent** contents, USHORT* representation, LONG reserved) = 0;
  virtual HRESULT Apply(IVexEnumParameterContent* contents, USHORT representation, IUnknown* update) = 0;  // 4
  virtual HRESULT GetDescription(IUnknown** description) = 0;  // 5
};
