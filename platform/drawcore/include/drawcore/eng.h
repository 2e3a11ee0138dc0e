// The engine's exported functions. Every call is logged (drawcore::EngineCallLog) with its
// name and a short summary of its arguments, so tests can check what a module asked; the
// log keeps only the most recent calls.
//
// Use from a module:
//   IVexPersistManager* manager = nullptr;
//   if (SUCCEEDED(EngGetObjectDocument(element, &manager))) { ...; manager->Release(); }
//   EngNotifyModify(element, IID_IVexTransformable);   // before changing it
//   EngRecompute();                                     // after: the solver runs
// Null arguments give E_POINTER (E_INVALIDARG for a bad level or count) and change nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "com/unknown.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/records.h"

struct AFX_MODULE_STATE;

// The engine's module state (the class library's application module state).
AFX_MODULE_STATE* EngGetModuleState();
// The application object, asked for iid (IVexApplicationService, IVexAuxiliaryService,
// IVexCommandManager, IDispatch, ...).
HRESULT EngGetApplication(REFIID iid, void** out);
// The engine's preference store (IVexSettingsStore, drawcore/app_interfaces.h): one
// reference for the caller.
class IVexSettingsStore;
HRESULT EngGetPreferenceStore(IVexSettingsStore** store);
// The application's class id (its program id is ProgIDFromCLSID's answer for it).
HRESULT EngGetApplicationClsid(CLSID* clsid);
// The persistence manager of the document that holds object (or that a view shows); S_FALSE
// and null for a free object that no document will receive.
HRESULT EngGetObjectDocument(IUnknown* object, IVexPersistManager** manager);
// 1 when object is a member of a document, else 0.
LONG EngIsInDocument(IUnknown* object);
// The container that new graphics go to: context's document's default container, else
// the active document's.
HRESULT EngGetAddContainer(IUnknown* context, IUnknown** container);
// The root graphic container (sheet) of the document, asked for iid.
HRESULT EngGetDocumentRoot(IVexPersistManager* manager, REFIID iid, void** out);
// An object of the document made by class id, asked for iid: CLSID_DimensionStyleCatalog
// (drawcore/dimension_style_interfaces.h) is the catalogue of its dimension styles; another
// class id gives CLASS_E_CLASSNOTAVAILABLE, an object that is no document E_INVALIDARG.
HRESULT EngCreateDocumentObject(IUnknown* document, REFCLSID clsid, REFIID iid, void** out);
// A table of the document by class id, asked for iid: CharStyleTableClassId (its text
// styles) and ParaStyleTableClassId (their character formats),
// drawcore/text_style_interfaces.h; failures as EngCreateDocumentObject's.
HRESULT EngCreateAggregate(REFCLSID clsid, IUnknown* document, REFIID iid, void** out);
// The owner of object asked for iid. level 0: the direct owner (container, group or the
// element whose named member object is); 1: the direct owner, which must be a container;
// 2: the nearest owner up the chain that answers iid. A sheet has none: S_FALSE and null.
HRESULT EngGetObjectOwner(IUnknown* object, LONG level, REFIID iid, void** out);

// A new object is announced: a free element is added to the container it was made for,
// an added one (copies) is announced to the document's listeners; one taken into a document
// without a container (IVexPersistManager slot 20) waits for the container that adds it.
HRESULT EngRegisterNewObject(IUnknown* object);
// The container an element goes to when it leaves its group: the group's own owner (for an
// element of a group), else the container that holds it. S_FALSE and null for a free
// element or one whose group is free.
HRESULT EngGetUngroupTarget(IUnknown* element, IUnknown** target);
// The document is marked (mark 1: a view command starts in one of its views); recorded as a
// "markDocument" event with the mark.
HRESULT EngMarkDocument(IVexDocument* document, LONG mark);
// 1 when the document holding object (or object itself, or its persist manager) was opened
// read-only, 0 when it can be changed (also for a null or foreign object, which names no
// document to refuse).
LONG EngIsReadOnly(IUnknown* object);
// The document holding object (or object itself) changed outside its undo history (such
// as its sheet's setup): it is marked modified; recorded as a "documentChanged" event.
// E_INVALIDARG when object is in no document.
HRESULT EngDocumentChanged(IUnknown* object);
// A new object is withdrawn: made free again with no trace in the undo history.
HRESULT EngDiscardNewObject(IUnknown* object);
// Removes object from its document (undoable); a free object gives S_OK.
HRESULT EngDeleteObject(IUnknown* object);
// Lets the engine detach what relates the object whose id is *data (from the persistence
// manager's GetObjectId) before it is deleted.
HRESULT EngDetachBeforeDelete(IUnknown* service, LONG* data, IVexPersistManager* manager, LONG flags);
// object is about to change through iid: the change is recorded for undo.
HRESULT EngNotifyModify(IUnknown* object, REFIID iid);
// Modeless windows are enabled (nonzero) or disabled while a modal dialog runs; recorded.
HRESULT EngEnableModeless(BOOL enable);
// container is about to change its membership or drawing order.
HRESULT EngNotifyModifyContainer(IUnknown* container);
// What uses a style librarian follows a change of it (its attached style resource files).
HRESULT EngUpdateLibrarian(IUnknown* librarian);
// A transition of the document's windows begins (ends): recorded as the events
// "documentBracket" (caption "open" or "close"); calls nest per document.
HRESULT EngDocumentBracketOpen(IVexPersistManager* manager);
HRESULT EngDocumentBracketClose(IVexPersistManager* manager);
// Runs the relationship solver over what changed, then announces the changes (when no
// update hold is open; inside a calculation group, at its end).
HRESULT EngRecompute();
// A calculation group: the solves inside it announce their changes once, when the
// outermost group ends. Groups nest; an end without a begin gives E_UNEXPECTED.
HRESULT EngBeginCalcGroup();
HRESULT EngEndCalcGroup();
// Announcements of changes wait while updates are held (the calls nest).
HRESULT EngHoldUpdates();
HRESULT EngReleaseUpdates();
// Delivers the announcements that wait (flags 0).
HRESULT EngFlushUpdates(LONG flags = 0);

// Undoes the last count closed undo steps of the document for good (they can not be
// redone). *range becomes the model range of every element the steps changed, before and
// after (an empty box, low above high, when none changed) and *fuzz a zero tolerance.
// E_INVALIDARG when fewer steps exist (nothing changes).
HRESULT EngRollbackSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz);
// ---- The undo history as steps ----------------------------------------------------------
// The number of steps that can be undone (redone).
HRESULT EngGetUndoCount(IVexPersistManager* manager, LONG* count);
HRESULT EngGetRedoCount(IVexPersistManager* manager, LONG* count);
// The names of at most maximum steps, the most recent first: *names a task-allocated array
// of *count task-allocated wide strings (the step's text, or the text of its id in the
// loaded "2D.DRX" when it has only an id; empty when neither is there). Free them with
// EngFreeStepNames. No steps: *names null and *count 0.
HRESULT EngGetUndoNames(IVexPersistManager* manager, LONG maximum, LPWSTR** names, LONG* count);
HRESULT EngGetRedoNames(IVexPersistManager* manager, LONG maximum, LPWSTR** names, LONG* count);
HRESULT EngFreeStepNames(LONG count, LPWSTR* names);
// Undoes (redoes) count steps as one call. *range: the model range of every element the
// steps changed, before and after; the all-zero box when none changed; the unbounded box
// (each coordinate at -1e30 or +1e30) when a step changed what has no range (the layers, a
// style). *fuzz: pixels 0, model the widest line among the changed elements, paper 0.
// E_INVALIDARG when fewer steps exist (nothing is stepped).
HRESULT EngUndoSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz);
HRESULT EngRedoSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz);
inline constexpr double kVexUnboundedCoordinate = 1.0e30;

// ---- Undo steps opened by handle -------------------------------------------------------------
// Opens an undo group named text (LPCWSTR when wide is nonzero, else LPCSTR in UTF-8; null
// names nothing) and gives a handle naming it.
HRESULT EngBeginUndoStep(IVexPersistManager* manager, const void* text, LONG wide, LONG* step);
// Closes the group step names, keeping what it recorded as one step (discard 0) or undoing
// it (discard nonzero). E_INVALIDARG when step is not the innermost open group's.
HRESULT EngEndUndoStep(IVexPersistManager* manager, LONG step, LONG discard);
// S_OK while an undo group is open, else S_FALSE.
HRESULT EngIsUndoStepOpen(IVexPersistManager* manager);
// Changes made while no group was open become a step of their own, so that a following end
// of a step sees only the changes of its own group (flags 0, 0).
HRESULT EngPrepareUndoStepEnd(IVexPersistManager* manager, LONG flags, LONG reserved);

// Every view of the document redraws range widened by fuzz's model tolerance (null range:
// the whole view).
HRESULT UpdateAllViewsA(IVexPersistManager* manager, const tagGBox* range, const tagVexFUZZDEFN* fuzz);

// The elements that the end of a move by drag and drop removes: those of the dragged
// collection (an IEnumUnknown) that are still top-level members of a document.
HRESULT EngGetDropRemovals(IUnknown* dragged, IEnumUnknown** removals);

// The document of a view (any interface of a drawcore view) asked for iid (IVexDocument,
// IVexPersistManager, ...); E_INVALIDARG for an object that is no view, E_FAIL for a view that
// left its document.
HRESULT EngGetViewDocument(IUnknown* view, REFIID iid, void** out);
// The view-side service of a document (object: the document, one of its views or members):
// its first view, asked for iid (IVexSelectSetHost, IVexViewScale, ...). E_FAIL when the
// document has no view, E_INVALIDARG for an object of no document.
HRESULT EngGetViewService(IUnknown* object, REFIID iid, void** out);
// A device box to whole pixels: the low corner floored (left, top), the high corner ceiled
// (right, bottom), each kept within the range of a LONG.
HRESULT EngBoxToRect(const tagGBox* box, RECT* rect);

// How an object that is no member of a container is held: a rectangle's side is held by
// its rectangle. 12 bytes, read byte by byte (ownerId is not aligned).
struct VexOwnerRecord {
  BYTE kind;         // 0: kVexOwnedByObject
  BYTE reserved[5];  // 1: zero
  BYTE ownerId[4];   // 6: LONG id of the owner in the held object's document (its slot 40)
  BYTE member[2];    // 10: WORD index of the held object in its owner (a side 0..3)
};
static_assert(sizeof(VexOwnerRecord) == 12, "the owner record is 12 bytes");
inline constexpr BYTE kVexOwnedByObject = 1;
// No owner record: the object is a plain member of its container (or free).
inline constexpr HRESULT VEX_E_NO_OWNER_RECORD = static_cast<HRESULT>(0x8004022C);
// The owner record of the object whose IVexClassInfo slot 4 gave value; flags 1 (the only
// one). A member element's value (its id) has none: VEX_E_NO_OWNER_RECORD; 0 or a value
// naming nothing: E_INVALIDARG.
HRESULT EngGetOwnerRecord(LONG value, LONG flags, VexOwnerRecord* record);

// Copies every enumerated object with the copier (the two pointers may come in either
// order: the one that answers IVexObjectCopier is the copier). Copies land where the
// copier maps their source's document and container; each is an entry of the copier's
// list flagged kVexCopyRegister.
HRESULT EngDuplicateObjects(IUnknown* objects, IUnknown* copier, LONG flags);
// One more copy of the enumerated objects, *running keeping the state of a series of copies.
HRESULT EngCopyObjects(IUnknown* objects, IUnknown* copier, IUnknown** running, LONG flags);
HRESULT EngEndCopies(IUnknown* running);

// 0: the engine runs its own windows; nonzero: it is hosted in another application's
// window (drawcore::SetHostWindowMode). 0 until a session sets it.
BOOL EngIsHostWindowMode();
// How help is shown (the value ULocalizedHelp is given); 0 until a session sets it.
LONG EngGetHelpMode();
// A bitmap of the resource library by name (or MAKEINTRESOURCE id); null when missing.
HBITMAP EngLoadBitmap(HINSTANCE resources, LPCWSTR name);
// String holders (see tagVexSTRING). byteLength ~0u takes the text up to its null.
HRESULT EngStringInitA(tagVexSTRING* holder, LPCSTR text, ULONG byteLength = ~0u);
HRESULT EngStringInitW(tagVexSTRING* holder, LPCWSTR text, ULONG byteLength = ~0u);
HRESULT EngStringFree(tagVexSTRING* holder);

// The engine state that a helper checks before it works on its own: how many update holds
// are open (flags 0). With none open the helper delivers what waits (EngFlushUpdates(0)).
LONG EngGetUpdateHoldCount(LONG flags);

namespace drawcore {

// One call of an Eng* function: its name and a summary of its arguments.
struct EngineCall {
  std::string name;
  std::string arguments;
};
// The most recent calls, oldest first: at least kEngineCallLogKept of them, never more
// than twice as many (the older half goes at once), so a long session's memory stays flat.
inline constexpr size_t kEngineCallLogKept = 4096;
std::vector<EngineCall>& EngineCallLog();
// Step-name arrays given by EngGetUndoNames/EngGetRedoNames and not yet freed.
int OutstandingStepNames();

// Failure injection, for tests of what a caller does when the engine refuses: the next
// `count` calls of the function named `name` (an Eng* function, or a platform function
// that asks InjectedEngineFailure first) answer `result` and do nothing else. A count of 0
// or a success result takes the failure back; ClearEngineFailures takes back every one.
void FailEngineCall(std::string name, HRESULT result, int count = 1);
void ClearEngineFailures();
// The failure injected for the function `name`, used up by this call; S_OK when none.
HRESULT InjectedEngineFailure(const char* name);

// Settings of the running session (a new session starts with them off): host-window mode,
// whose host window is a plain top-level window made when the mode goes on (null while it
// is off), and the help mode.
void SetHostWindowMode(BOOL on);
HWND HostWindow();
void SetHelpMode(LONG mode);
// The environment name the application gives (IVexApplicationService slot 5): "Draft" until
// a session sets another.
void SetEnvironmentName(const std::wstring& name);
const std::wstring& EnvironmentName();
// While above 0 the drafting machine is neither drawn nor used by the pointer evaluation:
// commands that place without it (the target command, the manipulation commands) raise
// it while they run. Never below 0.
void RaiseDraftingMachineHideCount();
void LowerDraftingMachineHideCount();
LONG DraftingMachineHideCount();

// The relationship solver that EngRecompute runs for each open document (installed by
// the solver library); a failing result is EngRecompute's. None installed: S_OK.
using Solver = std::function<HRESULT(IVexPersistManager* document)>;
void SetSolver(Solver solver);
// Copies the relationships among the sources of a copier's entries onto their copies
// (installed by the solver library; called after EngDuplicateObjects and EngCopyObjects).
using RelationshipCopier = std::function<HRESULT(IVexObjectCopier* copier)>;
void SetRelationshipCopier(RelationshipCopier copier);
// Detaches the relationships of the object with that id before it is deleted.
using RelationshipDetacher = std::function<HRESULT(IVexPersistManager* document, LONG objectId)>;
void SetRelationshipDetacher(RelationshipDetacher detacher);
// An interface an element answers through its relationships (a chamfer line's IVexChamfer),
// asked when the element's own interfaces lack iid, and for IVexElementUpdate before the
// element's own (a chamfer line moves between its neighbours); installed by the solver
// library. An object with one reference for the caller, or null.
using RelationshipInterface = std::function<IUnknown*(IUnknown* element, REFIID iid)>;
void SetRelationshipInterface(RelationshipInterface provider);
// An interface an element answers through the variable engine (a dimension's IVexVariable),
// asked when neither the element nor its relationships answer iid; installed by the
// variable engine. An object with one reference for the caller, or null.
using VariableInterface = std::function<IUnknown*(IUnknown* element, REFIID iid)>;
void SetVariableInterface(VariableInterface provider);
// The relationships of a located element whose place lies within reach of a model point: a
// connect at the key points it joins, a point-on at its key point. Each with one reference
// for the caller. Installed by the solver library, which
// finds them through its element-to-relationship index; none installed: none.
using RelationshipLocator =
    std::function<std::vector<IUnknown*>(IUnknown* element, const tagGPosition2d& point, double reach)>;
void SetRelationshipLocator(RelationshipLocator locator);
std::vector<IUnknown*> LocateRelationships(IUnknown* element, const tagGPosition2d& point, double reach);
// Called when announcements flow again: the last EngReleaseUpdates, or EngFlushUpdates
// with no hold open. Gives a cookie for RemoveUpdateListener.
int AddUpdateListener(std::function<void()> listener);
void RemoveUpdateListener(int cookie);
// Called with the object of each EngNotifyModify that is no element of a document (an
// engine object of another library, such as a change client announcing itself).
int AddModifyWatcher(std::function<void(IUnknown*)> watcher);
void RemoveModifyWatcher(int cookie);

}  // namespace drawcore
