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
#include "com/dispatch.h"
#include "com/variant.h"
#include "drawcore/guid.h"
#include "drawcore/related_interfaces.h"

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

// One parameter's content: a value with units (a unit type and a double) or a text.
VEX_IID(IID_IVexParameterContent, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D08);  // private to this engine
class IVexParameterContent : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT GetString(BSTR* text) = 0;  // 4: caller frees; null for an empty text
  VEX_RESERVED(5)
  virtual HRESULT GetUomValue(LONG* unitType, double* value) = 0;  // 6
  virtual HRESULT IsString() = 0;                                 // 7: S_OK or S_FALSE
  virtual HRESULT IsUomValue() = 0;                               // 8: S_OK or S_FALSE
};

// A parametric symbol's representations, in the order the symbol document declares them.
VEX_IID(IID_IVexEnumRepresentation, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D09);  // private to this engine
class IVexEnumRepresentation : public IUnknown {
 public:
  // 3: S_OK while there is one; *name for the caller to free.
  virtual HRESULT Next(ULONG count, USHORT* id, BSTR* name, ULONG* fetched) = 0;
};

// What a parametric symbol's document declares: its parameter names (an IEnumVARIANT of
// VT_BSTR values, in parameter order), its representations and which parameters are shown.
VEX_IID(IID_IVexParameterDescription, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D0A);  // private to this engine
class IVexParameterDescription : public IUnknown {
 public:
  VEX_RESERVED(3)
  virtual HRESULT EnumNames(IEnumVARIANT** names) = 0;                          // 4
  virtual HRESULT EnumRepresentations(IVexEnumRepresentation** representations) = 0;  // 5
  virtual HRESULT IsShown(LONG parameter) = 0;  // 6: S_OK shown, S_FALSE hidden, E_INVALIDARG out of range
};

// The parameters of a symbol another object drives: the i-th driven parameter's index.
VEX_IID(IID_IVexParameterDrivers, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D0B);  // private to this engine
class IVexParameterDrivers : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetCount(USHORT* count) = 0;  // 5
  // 6: the driving object asked for iid (the symbol itself stands in for it) and the index of
  // the parameter it drives.
  virtual HRESULT GetItem(LONG index, REFIID iid, void** item, LONG* parameter) = 0;
};

// The objects related to an element (drawcore/related_interfaces.h), by relation:
// VexDriverRelationId gives the
// IVexParameterDrivers of a parametric symbol whose parameters are driven (S_FALSE and null
// when none are).
VEX_IID(VexDriverRelationId, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D0C);  // private to this engine

// The contents of a parametric symbol's parameters, in parameter order.
VEX_IID(IID_IVexEnumParameterContent, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D07);  // private to this engine
class IVexEnumParameterContent : public IUnknown {
 public:
  virtual HRESULT GetCount(LONG* count) = 0;                               // 3
  virtual HRESULT Next(ULONG count, IUnknown** content, ULONG* fetched) = 0;  // 4: S_OK while there is one
};

// The parameters of a parametric symbol: its contents (null for a symbol without
// parameters) and its representation id (0 for none). Apply takes contents of the symbol's
// parameters, each of its parameter's kind, and one of its representations (0 when it has
// none); E_INVALIDARG otherwise, and the symbol is left as it was. The description is
// E_NOTIMPL for a symbol without parameters or representations.
VEX_IID(IID_IVexSymbolParameters, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B5D06);  // private to this engine
class IVexSymbolParameters : public IUnknown {
 public:
  // 3: *contents AddRef'd or null; representation may be null.
  virtual HRESULT GetContents(IVexEnumParameterContent** contents, USHORT* representation, LONG reserved) = 0;
  virtual HRESULT Apply(IVexEnumParameterContent* contents, USHORT representation, IUnknown* update) = 0;  // 4
  virtual HRESULT GetDescription(IUnknown** description) = 0;  // 5
};
