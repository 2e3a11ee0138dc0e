// Interfaces of a document and of the things it holds: the persistence manager (named
// objects, default container, adding and detaching, undo groups), the document and
// drawing-document views of it, sheets, graphic containers, the select set, data transfer
// and the object copier. Slots 0-2 are IUnknown's; slot numbers stand beside each method.
//
// Use: EngGetObjectDocument(element, &manager) or the application's active document
// (IVexApplicationService::GetActiveDocument) gives the IVexPersistManager; ask it for the
// other document interfaces. Every change of a document goes through an undo group:
//   manager->BeginUndoGroup(textId, nullptr, 0); ...changes...; manager->EndUndoGroup(0);
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/records.h"
#include "storage/data_transfer.h"

// Stands for "the document's add container" where a container pointer is expected.
inline IUnknown* const kVexNoContainer = reinterpret_cast<IUnknown*>(static_cast<std::uintptr_t>(2));

VEX_IID(IID_IVexPersistManager, 1FC155A0-6BE3-101B-97A9-08003601CDC9);
// The category of graphics taken into a document by IVexPersistManager slot 20.
VEX_IID(kVexGraphicCategory, C1430B82-CE5D-11CE-9472-0800361C0602);
class IVexPersistManager : public IUnknown {
 public:
  virtual HRESULT GetDocument(REFIID iid, void** out) = 0;                    // 3
  virtual HRESULT GetApplication(REFIID iid, void** out) = 0;                 // 4
  virtual HRESULT GetObjectCount(LONG* count) = 0;                            // 5: objects with ids
  virtual HRESULT IsModified() = 0;                                           // 6: S_OK modified, S_FALSE not
  virtual HRESULT SetModified(LONG modified) = 0;                             // 7
  virtual HRESULT IsReadOnly() = 0;                                           // 8: S_OK read-only
  virtual HRESULT GetNamedObject(LPCOLESTR name, IUnknown** out) = 0;         // 9
  virtual HRESULT SetNamedObject(LPCOLESTR name, IUnknown* object) = 0;      // 10: null removes the name
  virtual HRESULT EnumNamedObjects(IEnumVARIANT** names) = 0;                 // 11: BSTR names
  VEX_RESERVED(12) VEX_RESERVED(13)
  virtual HRESULT GetDefaultContainer(IUnknown** container) = 0;             // 14
  virtual HRESULT SetDefaultContainer(IUnknown* container) = 0;              // 15
  virtual HRESULT FindObject(LONG id, REFIID iid, void** out) = 0;            // 16: by its id
  // 17: makes a free graphic a member of container (kVexNoContainer or null: the default
  // container) at the front of its drawing order; the pass-through values go unused.
  virtual HRESULT AddObject(IUnknown* graphic, LONG passA, IUnknown* container, LONG passB) = 0;
  virtual HRESULT RemoveObject(IUnknown* graphic) = 0;                        // 18: back to free, undoable
  virtual HRESULT GetObjectId(IUnknown* object, LONG* id, LONG flags) = 0;    // 19: 0 when not in the document
  // 20: a free graphic made outside the document (co-created by class id) is taken into it
  // without a container (flags 0, kind 2, category kVexGraphicCategory); it stays free
  // until a container adds it, and EngRegisterNewObject then accepts it as placed.
  virtual HRESULT InsertObject(IUnknown* graphic, LONG flags, LONG kind, REFGUID category) { return E_NOTIMPL; }
  VEX_RESERVED(21) VEX_RESERVED(22)
  virtual HRESULT GetDetachService(IUnknown** service) = 0;                   // 23
  // Undo groups. A group opens with a text id or a text (either may be 0/null); flags 0.
  // Closing with 0 keeps what changed as one undo step (none when nothing changed);
  // closing with 1 undoes what the group recorded and keeps no step. Groups nest: only the
  // outermost makes the step.
  virtual HRESULT BeginUndoGroup(LONG textId, LPCOLESTR text, LONG flags) = 0;  // 24
  virtual HRESULT EndUndoGroup(LONG discard) = 0;                                // 25
  virtual HRESULT IsUndoGroupOpen() = 0;                                         // 26: S_OK open
  virtual HRESULT UndoSteps(LONG count) = 0;                                     // 27
  virtual HRESULT RedoSteps(LONG count) = 0;                                     // 28
  virtual HRESULT RollbackSteps(LONG count) = 0;                                 // 29: undo without redo
  virtual HRESULT GetUndoCount(LONG* count) = 0;                                 // 30
  virtual HRESULT GetRedoCount(LONG* count) = 0;                                 // 31
  // 32/33: text id and name of undo (redo) step index, 0 the most recent.
  virtual HRESULT GetUndoStep(LONG index, LONG* textId, BSTR* name) = 0;
  virtual HRESULT GetRedoStep(LONG index, LONG* textId, BSTR* name) = 0;
  VEX_RESERVED(34) VEX_RESERVED(35) VEX_RESERVED(36) VEX_RESERVED(37) VEX_RESERVED(38) VEX_RESERVED(39)
  // 40: the owner named by an owner record (VexOwnerRecord::ownerId, drawcore/eng.h). This
  // engine always answers the owning object itself (a rectangle for its sides), never a
  // record; E_INVALIDARG when no object has that id.
  virtual HRESULT GetRecordOwner(LONG ownerId, REFIID iid, void** out) = 0;
};

VEX_IID(IID_IVexDocument, 1DFB4688-1A1D-11D0-9DC9-080036D82702);
class IVexDocument : public IUnknown {
 public:
  virtual HRESULT GetPersistManager(IVexPersistManager** out) = 0;      // 3
  virtual HRESULT GetApplication(REFIID iid, void** out) = 0;           // 4
  virtual HRESULT GetRootContainer(REFIID iid, void** out) = 0;         // 5
  virtual HRESULT GetTitle(LPOLESTR buffer, LONG* length) = 0;          // 6: buffer of 260; length in/out
  virtual HRESULT SetTitle(LPCOLESTR title) = 0;                        // 7
  virtual HRESULT GetSelectSetHost(REFIID iid, void** out) = 0;         // 8
  virtual HRESULT GetActiveView(REFIID iid, void** out) = 0;            // 9
  virtual HRESULT GetViewCount(LONG* count) = 0;                        // 10
  virtual HRESULT GetView(LONG index, REFIID iid, void** out) = 0;      // 11
  virtual HRESULT GetActiveSheet(REFIID iid, void** out) = 0;           // 12
  virtual HRESULT GetLayers(IDispatch** layers) = 0;                    // 13
  virtual HRESULT GetActiveLayerName(BSTR* name) = 0;                   // 14
  virtual HRESULT SetActiveLayerName(LPCOLESTR name) = 0;               // 15
  virtual HRESULT GetSelectSet(REFIID iid, void** out) = 0;             // 16
  VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19)
  virtual HRESULT GetService(REFIID iid, void** out) = 0;               // 20: style librarian and others
};

// Settings of a 2D drawing document.
VEX_IID(IID_IVexDrawingDocument, C2AA2CFC-38DC-11D0-9DE2-080036D82702);
class IVexDrawingDocument : public IUnknown {
 public:
  virtual HRESULT GetDocument(REFIID iid, void** out) = 0;                 // 3
  virtual HRESULT GetSheetCollection(REFIID iid, void** out) = 0;         // 4: the sheets (IVexSheetCollection)
  virtual HRESULT GetActiveSheet(REFIID iid, void** out) = 0;             // 5: the sheet the active view shows
  virtual HRESULT GetActiveEnvironment(REFIID iid, void** out) = 0;       // 6
  VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12)
  VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16) VEX_RESERVED(17)
  virtual HRESULT GetDragAllowed(LONG* allowed) = 0;                       // 18
  virtual HRESULT SetDragAllowed(LONG allowed) = 0;                        // 19
  virtual HRESULT GetRibbonWanted(LONG* wanted) = 0;                       // 20
  virtual HRESULT SetRibbonWanted(LONG wanted) = 0;                        // 21
  virtual HRESULT GetLimitHandOff(LONG* limit) = 0;                        // 22
  virtual HRESULT SetLimitHandOff(LONG limit) = 0;                         // 23
};

// A sheet: a page of the drawing with its own graphic container.
VEX_IID(IID_IVexSheet, BADE33E0-3398-11CE-956A-08003601DFE5);
class IVexSheet : public IUnknown {
 public:
  virtual HRESULT GetName(BSTR* name) = 0;                     // 3
  virtual HRESULT GetContainer(REFIID iid, void** out) = 0;   // 4
  virtual HRESULT GetDocument(REFIID iid, void** out) = 0;    // 5
  VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT GetSheetName(BSTR* name) = 0;               // 9: the name, as slot 3 gives it
  // 10: the sheet shown behind this one: S_OK with it, S_FALSE and null when there is none.
  virtual HRESULT GetBackgroundSheet(IUnknown** sheet) = 0;
  // 11: a background sheet of the same document, or null for none; E_INVALIDARG (nothing
  // changes) for another object, a working sheet or the sheet itself.
  virtual HRESULT SetBackgroundSheet(IDispatch* sheet) = 0;
  virtual HRESULT SetBackgroundVisible(VARIANT_BOOL visible) = 0;   // 12: nonzero shown
  virtual HRESULT GetBackgroundVisible(VARIANT_BOOL* visible) = 0;  // 13: -1 shown, 0 hidden
};

// Members of a container, backmost first (drawing order). Named members are reachable by
// name ("SiteObjects", "SymmetricAxis", ...).
VEX_IID(IID_IVexGraphicContainer, 22A0C900-C016-11CD-BF29-08003601B1FE);
class IVexGraphicContainer : public IUnknown {
 public:
  virtual HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) = 0;  // 3: S_FALSE, null when none
  virtual HRESULT GetCount(LONG* count) = 0;                                // 4
  virtual HRESULT HasMembers() = 0;                                         // 5: S_OK when it holds any
  virtual HRESULT RemoveMember(IUnknown* member, LONG flags) = 0;           // 6: the member becomes free
  virtual HRESULT Contains(IUnknown* member) = 0;                           // 7: S_OK / S_FALSE
  virtual HRESULT EnumMembers(IEnumUnknown** out) = 0;                      // 8: backmost first
  virtual HRESULT SetMemberName(IUnknown* member, const tagVexSTRING* name) = 0;  // 9
  virtual HRESULT AddMember(IUnknown* member) = 0;                          // 10: a free graphic, to the front
  virtual HRESULT ClearMemberName(IUnknown* member) = 0;                    // 11
  virtual HRESULT GetMember(LONG index, IUnknown** member) = 0;             // 12: 0 = backmost
  virtual HRESULT IndexOf(IUnknown* member, LONG* index) = 0;               // 13
  // 14: moves member in the drawing order; front 1 puts it just in front of reference
  // (the very front when null), 0 just behind it (the very back when null).
  virtual HRESULT MoveInDrawingOrder(LONG front, IUnknown* member, IUnknown* reference) = 0;
  // Slots 15-18 answer E_NOTIMPL unless a container overrides them (groups and sheets do).
  // 15: free graphics become members in front of every member, as one block whose first
  // element is frontmost. Nothing changes (E_INVALIDARG) when one is not free, is given
  // twice, or is the container or holds it.
  virtual HRESULT AddMembers(LONG count, IUnknown** members) { return E_NOTIMPL; }
  // 16: the members given become free; E_INVALIDARG (nothing changes) when one is no member.
  virtual HRESULT RemoveMembers(LONG count, IUnknown** members) { return E_NOTIMPL; }
  virtual HRESULT RemoveAllMembers() { return E_NOTIMPL; }  // 17: every member becomes free
  // 18: S_OK for a container holding members of its own (a group, a sheet); S_FALSE for
  // one that only answers its parts as members (a rectangle's sides).
  virtual HRESULT IsMemberContainer() { return E_NOTIMPL; }
};

VEX_IID(IID_IVexSelectSet, D4ACB4E0-7B0C-101B-B34C-564E3ABDA5ED);
class IVexSelectSet : public IUnknown {
 public:
  virtual HRESULT Add(IUnknown* element) = 0;                      // 3: S_FALSE when already in
  virtual HRESULT Remove(IUnknown* element) = 0;                   // 4: S_FALSE when not in
  virtual HRESULT Clear() = 0;                                     // 5
  virtual HRESULT Enumerate(IEnumUnknown** out) = 0;               // 6: in the order added
  virtual HRESULT Contains(IUnknown* element) = 0;                 // 7: S_OK / S_FALSE
  virtual HRESULT GetCount(LONG* count) = 0;                       // 8
  virtual HRESULT AddArray(LONG count, IUnknown** elements) = 0;   // 9
  virtual HRESULT RemoveArray(LONG count, IUnknown** elements) = 0;  // 10
};

// Clipboard and drag-and-drop transfer of graphics.
// Nothing on the clipboard (or in a data object) that the engine can use; a data object
// without the asked-for format.
// (DV_E_TYMED, DV_E_FORMATETC: storage/data_transfer.h)
VEX_IID(IID_IVexDataTransfer, 8CA647D0-B6E0-11CE-8E86-0800362E3302);
class IVexDataTransfer : public IUnknown {
 public:
  // 3: the clipboard format number of the engine's own graphics (its service format).
  virtual HRESULT GetNativeFormat(UINT* format) = 0;
  // 4: pastes what the clipboard holds into view's active container (document: this
  // document or null; the flags 0): the engine's graphics as exact copies, else text
  // (CF_UNICODETEXT, else CF_TEXT) as one text box whose lower-left corner is at the view's
  // centre. *added enumerates the new top-level elements (free-standing, not yet
  // registered as new). DV_E_TYMED (nothing made) when nothing on the clipboard is usable.
  virtual HRESULT PasteFromClipboard(IUnknown* document, LONG flags, IUnknown* view, LONG viewFlags,
                                     IEnumUnknown** added) = 0;
  virtual HRESULT RenderData(IEnumUnknown* graphics, void** storage, void* medium) { return E_NOTIMPL; }  // 5
  // 6: pastes from a data object (any IUnknown answering IDataObject, such as OleGetClipboard
  // gives) into the document's default container; flags 0. The engine's own graphics (the
  // native format as TYMED_ISTORAGE, copied in this process) as exact copies, else its text
  // (CF_UNICODETEXT, else CF_TEXT, TYMED_HGLOBAL) as one text box whose lower-left corner is
  // at the centre of the document's first view. *added as for slot 4. DV_E_TYMED (nothing
  // made) when it gives neither; E_INVALIDARG when data is no data object.
  virtual HRESULT PasteServiceFormat(IUnknown* data, LONG flags, IEnumUnknown** added) = 0;
  // 7: the same for the format a paste names: the engine's own graphics only (DV_E_TYMED
  // when the data object does not give them).
  virtual HRESULT PasteNamedFormat(IUnknown* data, IEnumUnknown** added) = 0;
  VEX_RESERVED(8) VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11)
  VEX_RESERVED(12)
  virtual HRESULT CanPaste() = 0;                                     // 13: S_OK when the clipboard holds graphics
  virtual HRESULT Paste(IUnknown* container, IEnumUnknown** pasted) = 0;  // 14: copies land in container
  virtual HRESULT CopyToClipboard(IEnumUnknown* graphics, IUnknown* view) = 0;  // 15
  // 16: drag and drop of the select set; effect 0 = resumed in view *target, 1 none, 2 copy, 3 move.
  virtual HRESULT DragDrop(IUnknown* view, LONG* effect, IUnknown** target) = 0;
};

// Object copier (class CLSID_VexObjectCopier): copies objects with what relates them.
// Entry flag 0x10000000 = a new object that must be registered (EngRegisterNewObject).
constexpr DWORD kVexCopyRegister = 0x10000000;
VEX_IID(CLSID_VexObjectCopier, 54336D60-144F-11CE-8BA4-08003624FC01);
VEX_IID(IID_IVexObjectCopier, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C10);  // private to this engine
class IVexObjectCopier : public IUnknown {
 public:
  virtual HRESULT Reset() = 0;                                                           // 3
  virtual HRESULT GetCount(LONG* count) = 0;                                             // 4: copies made
  virtual HRESULT GetCopy(IUnknown* source, IUnknown** copy, DWORD* flags) = 0;          // 5: S_FALSE none
  virtual HRESULT MapTarget(IUnknown* source, IUnknown* target, LONG flags) = 0;         // 6
  virtual HRESULT GetSource(IUnknown* copy, IUnknown** source) = 0;                      // 7
  virtual HRESULT GetTarget(IUnknown* source, IUnknown** target) = 0;                    // 8
  virtual HRESULT GetStartPosition(void** position) = 0;                                 // 9
  // 10: entry at position (source and copy with references) and the next position (null at the end).
  virtual HRESULT GetNext(void** position, IUnknown** source, IUnknown** copy, DWORD* flags) = 0;
};

// Embedded-object sites of a document (member "SiteObjects" of the root container).
VEX_IID(IID_IVexSiteObjects, 15B325A0-DEFD-11CD-9F2A-08003601D493);
class IVexSiteObjects : public IUnknown {
 public:
  virtual HRESULT GetCount(LONG* count) = 0;  // 3
  VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT DeactivateSites(LONG flags) = 0;       // 9
  virtual HRESULT GetActiveSite(IUnknown** site) = 0;   // 10: S_FALSE and null when none
};

// The undo step a command keeps for what it runs: the select tool asks the command it runs
// whether it keeps the step itself (5) and, when not, closes its own group; a macro's step
// is opened (4, named by the macro class's display name unless a name is given) and closed (3).
VEX_IID(IID_IVexMacroUndo, FF9E321A-3F2B-11D1-BB63-080036FCDC02);
class IVexMacroUndo : public IUnknown {
 public:
  virtual HRESULT EndMacroUndoStep(LONG discard) = 0;                           // 3
  virtual HRESULT BeginMacroUndoStep(const CLSID* macroClass, LPCWSTR name) = 0;  // 4
  virtual HRESULT KeepsUndoStep(LONG* keeps) = 0;                               // 5
};
