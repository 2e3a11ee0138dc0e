// The automation interfaces of the layer wrappers that tierdata serves (class ids in
// drawcore/layer_interfaces.h). The engine attaches them to its layer objects; clients reach
// them through the sheet's IVexSheetLayers, the document's "Layers" member or an engine
// layer object, by these interfaces or by their IDispatch names.
//
// Collections and groups take an index as VT_I2/VT_I4 (a position, from 1) or VT_BSTR: a
// name, or an internal id text "__INT" followed by the low 16 bits of an engine id, which a
// rename does not change. A missing entry answers DISP_E_BADINDEX, another index type
// DISP_E_TYPEMISMATCH; a null out pointer E_POINTER, before anything is looked up.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "drawcore/guid.h"
#include "drawcore/layer_interfaces.h"

VEX_IID(CLSID_FLayer, 95CDC1FA-CB63-11D2-B5C9-080036C1D103);

VEX_IID(IID_ILayerObject, 296B0541-E53B-11CE-9DFA-08003601E012);
class ILayerObject : public IUnknown {
 public:
  virtual HRESULT get_Application(IDispatch** out) = 0;  // 3
  virtual HRESULT get_Parent(IDispatch** out) = 0;       // 4: the document
  // 5: E_FAIL for a protected layer, one whose value is set, or the active layer.
  virtual HRESULT Delete() = 0;
  virtual HRESULT get_Modifiable(VARIANT_BOOL* out) = 0;  // 6: VARIANT_TRUE unless protected
  virtual HRESULT get_InternalId(BSTR* out) = 0;          // 7: "__INT" and the low 16 bits of the id
  virtual HRESULT put_Name(BSTR name) = 0;                // 8: E_INVALIDARG for a name the engine refuses
  virtual HRESULT get_Name(BSTR* out) = 0;                // 9
  virtual HRESULT put_Description(BSTR text) = 0;         // 10: the second text
  virtual HRESULT get_Description(BSTR* out) = 0;         // 11
  virtual HRESULT Activate() = 0;                         // 12
};

// The slots the layers and the layer groups collections begin with; each goes on from there.
// It has no id of its own: it is reached only as one of the two.
class ILayerManagerCollection : public IUnknown {
 public:
  virtual HRESULT Item(VARIANT index, IDispatch** out) = 0;  // 3
  virtual HRESULT get_Application(IDispatch** out) = 0;      // 4
  virtual HRESULT get_Parent(IDispatch** out) = 0;           // 5
  virtual HRESULT get_Count(LONG* out) = 0;                  // 6
  virtual HRESULT Add(BSTR name, IDispatch** out) = 0;       // 7
};

VEX_IID(IID_ILayersCollection, AF7F70B0-DBEF-11CE-9DF3-08003601E012);
class ILayersCollection : public ILayerManagerCollection {
 public:
  virtual HRESULT get_ActiveLayer(IDispatch** out) = 0;  // 8
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;      // 9: IEnumVARIANT of the layers
};

VEX_IID(IID_ILayerGroupObject, 7C4557B1-F77F-11CE-9E04-08003601E012);
class ILayerGroupObject : public IUnknown {
 public:
  virtual HRESULT Item(VARIANT index, IDispatch** out) = 0;  // 3: a member
  virtual HRESULT get_Application(IDispatch** out) = 0;      // 4
  virtual HRESULT get_Parent(IDispatch** out) = 0;           // 5
  virtual HRESULT get_Count(LONG* out) = 0;                  // 6
  virtual HRESULT AddMember(IUnknown* layer) = 0;            // 7
  virtual HRESULT Delete() = 0;                              // 8
  virtual HRESULT RemoveMember(VARIANT index) = 0;           // 9: DISP_E_BADINDEX for a non-member
  virtual HRESULT put_Name(BSTR name) = 0;                   // 10
  virtual HRESULT get_Name(BSTR* out) = 0;                   // 11
  virtual HRESULT put_Description(BSTR text) = 0;            // 12
  virtual HRESULT get_Description(BSTR* out) = 0;            // 13
  virtual HRESULT get_InternalId(BSTR* out) = 0;             // 14
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;          // 15: the members
};

VEX_IID(IID_ILayerGroupsCollection, 034AC930-2A96-11CF-9E1B-08003601E012);
class ILayerGroupsCollection : public ILayerManagerCollection {
 public:
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;  // 8
};

// Masks of SetCriteria, GetCriteria and SetCriteriaForAll: which attributes a call sets or
// resets (an attribute set and reset in one call answers kCriteriaConflict, changing nothing).
enum LayerCriteria : LONG {
  kCriteriaColor = 0x01,
  kCriteriaWeight = 0x02,
  kCriteriaStyle = 0x04,
  kCriteriaSecond = 0x08,
  kCriteriaDisplay = 0x10,
  kCriteriaResetColor = 0x20,
  kCriteriaResetWeight = 0x40,
  kCriteriaResetStyle = 0x80,
};
inline constexpr HRESULT kCriteriaConflict = 1004;

// A view's display filter set. Kinds: 0 the set itself, 3 a layer, 5 a layer group (by
// name); any other kind, and a name that names nothing, answer S_FALSE and change nothing.
VEX_IID(IID_IViewLayerOverrides, 8D842BA1-E9F0-11CE-9DFD-08003601E012);
class IViewLayerOverrides : public IUnknown {
 public:
  virtual HRESULT get_Application(IDispatch** out) = 0;  // 3
  virtual HRESULT get_Parent(IDispatch** out) = 0;       // 4
  virtual HRESULT SetCriteria(BSTR name, LONG kind, LONG color, double weight, BSTR style, VARIANT_BOOL display,
                              VARIANT_BOOL second, LONG mask) = 0;  // 5
  // 6: what the entry has of the masked attributes: -1 (colour, weight) and a null style
  // where it has no override.
  virtual HRESULT GetCriteria(BSTR name, LONG kind, LONG* color, double* weight, BSTR* style, VARIANT_BOOL* display,
                              VARIANT_BOOL* second, LONG mask) = 0;
  virtual HRESULT ResetCriteria(LONG kind) = 0;  // 7
  virtual HRESULT SetCriteriaForAll(LONG kind, LONG color, double weight, BSTR style, VARIANT_BOOL display,
                                    VARIANT_BOOL second, LONG mask) = 0;  // 8
  virtual HRESULT get_HasOverrides(VARIANT_BOOL* out) = 0;                // 9
  virtual HRESULT put_OwnFlag(VARIANT_BOOL flag) = 0;                     // 10
  virtual HRESULT get_OwnFlag(VARIANT_BOOL* out) = 0;                     // 11
};
