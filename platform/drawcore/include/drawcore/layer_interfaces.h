// The layers of a document: its layer manager, each layer and each layer group.
//
// The manager gives each layer a 16-bit id that never changes; elements name their layer by
// that id, so a rename keeps every member. A layer's engine id (IVexLayer slot 6) is
// 0x10000 + its id, a group's 0x20000 + its id; the look-ups by id (manager slots 11 and 25,
// group slot 8) take the 16-bit id (the low 16 bits of an engine id are taken as well).
// Positions count from 1 in the manager's order (the order of creation). Names are compared
// without regard to case; a name that is empty, already taken, holds a control character or
// begins with "__INT" (the form of an internal id text) is refused with E_INVALIDARG. The
// look-ups answer S_FALSE with a null out when there is no such layer or group.
//
// Every change is recorded for undo (one step with whatever else its undo group holds) and
// then told to the change sink, when one is set, with its kind:
//   1 a layer was created, 2 a layer or group was renamed or its text, flag or value changed,
//   3 a layer was deleted, 4 another layer became active, 5 a group was created, deleted or
//   its members changed.
// An undo or redo that puts the layers back tells kind 2 as well.
// Deleting a layer moves its elements to the active layer in the same step; the active layer
// can not be deleted (E_FAIL). EngDeleteObject of a layer or group object deletes it the same
// way. A document starts with one layer, "Default", active.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/related_interfaces.h"

using VexLayerChangeSink = void (*)(LONG kind, void* context);

enum VexLayerChangeKind : LONG {
  kLayerCreated = 1,
  kLayerChanged = 2,
  kLayerDeleted = 3,
  kLayerActivated = 4,
  kLayerGroupChanged = 5,
};

VEX_IID(IID_IVexLayer, C3BE37E0-B703-11CE-9D6C-08003601EB68);
class IVexLayer : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetProtection(LONG* flag) = 0;  // 5: nonzero blocks deletion through automation
  virtual HRESULT GetId(LONG* id) = 0;            // 6: the engine id, 0x10000 + the 16-bit id
  virtual HRESULT SetProtection(LONG flag) = 0;   // 7
  VEX_RESERVED(8)
  virtual HRESULT SetName(BSTR name) = 0;         // 9
  virtual HRESULT GetName(BSTR* name) = 0;        // 10
  virtual HRESULT SetText(BSTR text) = 0;         // 11: the second text, shown beside the name
  virtual HRESULT GetText(BSTR* text) = 0;        // 12
  VEX_RESERVED(13) VEX_RESERVED(14)
  virtual HRESULT GetValue(LONG* value) = 0;      // 15: kept and given back; no meaning to drawing
  virtual HRESULT SetValue(LONG value) = 0;       // 16
};

// The engine class of a layer (IVexClassInfo of a layer answers it).
VEX_IID(CLSID_VexLayer, ED78D960-D33E-11CE-9D79-08003601EB68);

VEX_IID(IID_IVexLayerGroup, 2430ACA0-F384-11CE-9D7D-08003601EB68);
class IVexLayerGroup : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4)
  virtual HRESULT GetId(LONG* id) = 0;                                // 5: 0x20000 + the 16-bit id
  virtual HRESULT EnumMembers(IEnumUnknown** members) = 0;            // 6: layers, in the manager's order
  virtual HRESULT MemberByName(LPCOLESTR name, IUnknown** layer) = 0;  // 7
  virtual HRESULT MemberById(LONG id, IUnknown** layer) = 0;          // 8
  virtual HRESULT MemberByPosition(LONG position, IUnknown** layer) = 0;  // 9: from 1
  virtual HRESULT GetCount(LONG* count) = 0;                          // 10
  virtual HRESULT AddMember(IUnknown* layer) = 0;                     // 11: S_FALSE when already a member
  virtual HRESULT RemoveMember(IUnknown* layer) = 0;                  // 12: S_FALSE when no member
  virtual HRESULT SetName(BSTR name) = 0;                             // 13
  virtual HRESULT GetName(BSTR* name) = 0;                            // 14
  virtual HRESULT SetText(BSTR text) = 0;                             // 15
  virtual HRESULT GetText(BSTR* text) = 0;                            // 16
};

VEX_IID(IID_IVexLayerManager, D126A7C0-D31F-11CE-9D79-08003601EB68);
class IVexLayerManager : public IUnknown {
 public:
  virtual HRESULT SetChangeSink(VexLayerChangeSink sink, void* context) = 0;  // 3: null: none
  VEX_RESERVED(4) VEX_RESERVED(5)
  virtual HRESULT EnumLayers(IEnumUnknown** layers) = 0;                      // 6: in order
  // 7: a new layer; iid asked of it into *layer.
  virtual HRESULT CreateLayer(LPCOLESTR name, LONG flags, REFIID iid, void** layer) = 0;
  virtual HRESULT DeleteLayer(IUnknown* layer) = 0;                           // 8
  VEX_RESERVED(9)
  virtual HRESULT LayerByName(LPCOLESTR name, IUnknown** layer) = 0;          // 10
  virtual HRESULT LayerById(LONG id, IUnknown** layer) = 0;                   // 11
  virtual HRESULT LayerByPosition(LONG position, IUnknown** layer) = 0;       // 12
  VEX_RESERVED(13)
  virtual HRESULT GetActiveLayer(IUnknown** layer) = 0;                       // 14
  virtual HRESULT SetActiveLayer(IUnknown* layer) = 0;                        // 15
  virtual HRESULT GetCount(LONG* count) = 0;                                  // 16
  VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19)
  virtual HRESULT EnumGroups(IEnumUnknown** groups) = 0;                      // 20
  virtual HRESULT CreateGroup(LPCOLESTR name, LONG flags, REFIID iid, void** group) = 0;  // 21
  virtual HRESULT DeleteGroup(IUnknown* group) = 0;                           // 22
  VEX_RESERVED(23)
  virtual HRESULT GroupByName(LPCOLESTR name, IUnknown** group) = 0;          // 24
  virtual HRESULT GroupById(LONG id, IUnknown** group) = 0;                   // 25
  virtual HRESULT GroupByPosition(LONG position, IUnknown** group) = 0;       // 26
  VEX_RESERVED(27)
  virtual HRESULT GetGroupCount(LONG* count) = 0;                             // 28
};

// ---- Automation --------------------------------------------------------------------------
// The classes that wrap the layer objects for automation clients (served by a data access
// module; the engine makes them by class id, drawcore/eng_automation.h) and the dispatch
// interfaces they answer.
VEX_IID(CLSID_LayerObject, 296B0543-E53B-11CE-9DFA-08003601E012);
VEX_IID(CLSID_LayersCollection, 1D64D9C0-DBF0-11CE-9DF3-08003601E012);
VEX_IID(CLSID_LayerGroupObject, 7C4557B3-F77F-11CE-9E04-08003601E012);
VEX_IID(CLSID_LayerGroupsCollection, 034AC932-2A96-11CF-9E1B-08003601E012);
VEX_IID(CLSID_ViewLayerOverridesObject, 8D842BA3-E9F0-11CE-9DFD-08003601E012);
VEX_IID(DIID_Layer, 52A25330-1AD6-11D0-A1F1-08003652D602);
VEX_IID(DIID_Layers, 52A25333-1AD6-11D0-A1F1-08003652D602);
VEX_IID(DIID_LayerGroup, 45AE41C1-1AF1-11D0-A1F2-08003652D602);
VEX_IID(DIID_LayerGroups, 45AE41C4-1AF1-11D0-A1F2-08003652D602);
VEX_IID(DIID_ViewLayerOverrides, 5C40EB41-204F-11D0-97D0-080036CAF901);

// The layer access of a sheet (also answered by the active environment, which is the
// document's sheet): its layers and groups collections and the display filter set of a view
// of it, as automation wrappers (each REGDB_E_CLASSNOTREG while no module serves the class).
VEX_IID(IID_IVexSheetLayers, B5395A90-1703-11D0-A1C8-080036F1DB02);
class IVexSheetLayers : public IUnknown {
 public:
  virtual HRESULT GetLayers(IDispatch** layers) = 0;       // 3
  virtual HRESULT GetLayerGroups(IDispatch** groups) = 0;  // 4
  VEX_RESERVED(5) VEX_RESERVED(6)
  // 7: the filter set wrapper of view (a view of this sheet); S_FALSE and null when the
  // view has no filter set yet. 8: the same, making the set when it has none.
  virtual HRESULT GetViewOverrides(IUnknown* view, IDispatch** overrides) = 0;
  virtual HRESULT CreateViewOverrides(IUnknown* view, IDispatch** overrides) = 0;
  virtual HRESULT LayersChanged() = 0;  // 9: the layers dialog closed with OK: the views redraw
};

// Related objects of a layer or group (drawcore/related_interfaces.h): slot 7 with kind
// IID_VexRelatedLayerManager gives the layer manager that holds it (S_FALSE and null once it
// is deleted); the other slots answer E_NOTIMPL.
VEX_IID(IID_VexRelatedLayerManager, BA49AF40-D333-11CE-9D79-08003601EB68);

// The layer's face interface: what a layer tells about itself, one argument a slot. The
// engine's own implementation (its base face, IVexFaceManager slot 3 of a layer) answers the
// slots it names; a module may register a face that stands in front of it
// (VexFaceRegistration). Slots without a meaning here answer E_NOTIMPL.
VEX_IID(IID_IVexLayerFace, BCE72DE6-CB3E-11D2-B5C9-080036C1D103);
class IVexLayerFace : public IUnknown {
 public:
  virtual HRESULT GetName(BSTR* name) = 0;            // 3
  VEX_RESERVED(4)
  virtual HRESULT GetText(BSTR* text) = 0;            // 5
  VEX_RESERVED(6)
  virtual HRESULT GetId(LONG* id) = 0;                // 7: the engine id
  virtual HRESULT GetParent(IDispatch** parent) = 0;  // 8: the document's dispatch
  virtual HRESULT GetProtection(LONG* flag) = 0;      // 9
  virtual HRESULT GetValue(LONG* value) = 0;          // 10
  virtual HRESULT GetElementCount(LONG* count) = 0;   // 11: elements on the layer
  virtual HRESULT GetActive(LONG* active) = 0;        // 12: 1 for the active layer, else 0
  VEX_RESERVED(13)
  virtual HRESULT GetPosition(LONG* position) = 0;    // 14: from 1, in the manager's order
  VEX_RESERVED(15)
  virtual HRESULT GetGroupCount(LONG* count) = 0;     // 16: groups that hold the layer
  VEX_RESERVED(17)
  virtual HRESULT GetManager(IUnknown** manager) = 0;  // 18: the layer manager
  VEX_RESERVED(19)
  virtual HRESULT GetDisplayName(BSTR* text) = 0;     // 20: the name, and the text in brackets when it has one
  VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23)
};
