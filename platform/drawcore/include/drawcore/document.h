// A drawing document: its persistence manager (named objects, default container, add and
// detach services, undo groups), its sheet with the root graphic container, its layers,
// its select set and its views. A Document is a COM object (IVexPersistManager,
// IVexDocument, IVexDrawingDocument, IVexDataTransfer, IDispatch with "Layers",
// "DrawingObjectsByType", "Name").
//
// Use from the shell and tests:
//   drawcore::Document* doc = drawcore::Application::Get().NewDocument(L"Draft1");
//   doc->AddMember(doc->Root(), element);        // or persist manager AddObject
//   for (Element* e : doc->Elements()) ...       // backmost first
//   doc->Undo().BeginGroup(12493, L""); ...; doc->Undo().EndGroup(false);
//   nlohmann::json dump; doc->WriteDump(dump);  std::string svg = doc->SvgDrawing();
// Listeners (views, the spatial index) hear of every membership, order and element change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "com/counted.h"
#include "com/dispatch.h"
#include "drawcore/document_interfaces.h"
#include "com/ref.h"
#include "drawcore/numberformat_interfaces.h"
#include "drawcore/persist_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/element_id_table.h"
#include "drawcore/json_writer.h"
#include "drawcore/member_list.h"
#include "drawcore/named_dispatch.h"
#include "drawcore/undo_recorder.h"

namespace drawcore {

class LayerManager;
class SelectSet;
class Sheet;
class SiteObjects;
class ViewDocument;

class DocumentListener {
 public:
  virtual ~DocumentListener() = default;
  virtual void ElementAdded(MemberList& list, Element* element) {}
  virtual void ElementRemoved(MemberList& list, Element* element) {}
  // before: the range the element had before the change.
  virtual void ElementChanged(Element* element, const Extent2d& before) {}
  virtual void OrderChanged(MemberList& list) {}
  // One member moved in the drawing order, the others kept theirs: by default an order change.
  virtual void MemberMoved(MemberList& list, Element* member) { OrderChanged(list); }
  // A run of member edits ended (Document::MemberEdits): work a listener put off until then,
  // such as a group's range after each of many members left it, is done now, once.
  virtual void MemberEditsEnded() {}
};

// The registered message by which a view learns that a drop moved elements out of it.
inline constexpr wchar_t kVexDropEndPendingMessage[] = L"VexDropEndPending";

// Private to this engine: asked of any IUnknown, answers the Document itself (no reference).
VEX_IID(IID_DrawcoreDocument, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CE1);

class Document final : public com::Counted<IVexPersistManager, IVexDocument, IVexDrawingDocument, IVexDataTransfer,
                                           IVexNumberFormat, IPersistStorage, IPersistFile, NamedDispatch> {
 public:
  // A new empty document with one reference for the caller, layer "Default" active.
  static Document* Create(const std::wstring& title);
  static Document* From(IUnknown* object);  // no reference
  IUnknown* Identity() { return static_cast<IVexPersistManager*>(this); }
  ULONG RefCount() const { return References(); }

  const std::wstring& Title() const { return title_; }
  // Opened from a symbol file (drawcore/document_format.h); saved as one again.
  bool IsSymbolFile() const { return symbolFile_; }
  Sheet* RootSheet() const { return sheet_; }
  // ---- Sheets: the working group (the root sheet first) and the background group --------------
  static constexpr wchar_t kWorkingGroup[] = L"Working";
  static constexpr wchar_t kBackgroundGroup[] = L"Background";
  // All sheets in the order added, the root sheet first.
  const std::vector<Sheet*>& Sheets() const { return sheets_; }
  // A new empty sheet of 8.5 by 11 inches; E_INVALIDARG for an empty name, TYPE_E_NAMECONFLICT
  // when a sheet has the name. out (may be null): the sheet, no reference.
  HRESULT AddSheet(const std::wstring& name, bool background, Sheet** out = nullptr);
  Sheet* FindSheet(const std::wstring& name) const;
  Sheet* SheetById(LONG id) const;
  // The sheet the active view shows; the root sheet without a view.
  Sheet* ActiveSheet() const;
  // The embedded-object sites (drawcore/site_objects.h), made on first use.
  SiteObjects& Sites();
  // The class library's document (afx/oledoc.h COleDocument) of this document, made on
  // first use and kept until the document closes; no reference.
  IUnknown* LibraryDocument();
  MemberList& Root() const;
  SelectSet* Selection() const { return selectSet_; }
  UndoRecorder& Undo() { return undo_; }
  // Root members in drawing order, backmost first.
  const std::vector<Element*>& Elements() const;
  Element* FindElement(LONG id) const;

  // ---- Membership (recorded for undo) ------------------------------------------------------
  // Adds a free element to list at index (end = in front of all); gives it an id.
  HRESULT AddMember(MemberList& list, Element* element, size_t index = SIZE_MAX);
  HRESULT RemoveMember(Element* element);  // the element becomes free
  HRESULT MoveMember(Element* element, size_t to);
  HRESULT NameMember(Element* element, const std::wstring& name);
  // Raw edits for undo replay (no recording).
  void InsertRaw(MemberList& list, Element* element, size_t index, const std::wstring& name);
  void EraseRaw(MemberList& list, size_t index);
  void MoveRaw(MemberList& list, size_t from, size_t to);
  // Adds a free element read from a document file to the end of list with its stored id and
  // name, without undo; E_INVALIDARG when the id is not positive or taken, or the name is.
  HRESULT InsertLoaded(MemberList& list, Element* element, LONG id, const std::wstring& name = L"");

  // While one lives, a run of member edits is under way: listeners may put off what depends on
  // a container's whole content until the last run ends.
  class MemberEdits {
   public:
    explicit MemberEdits(Document& document) : document_(document) { ++document_.memberEdits_; }
    ~MemberEdits();
    MemberEdits(const MemberEdits&) = delete;
    MemberEdits& operator=(const MemberEdits&) = delete;

   private:
    Document& document_;
  };
  bool InMemberEdits() const { return memberEdits_ > 0; }

  // ---- Objects that are no elements -------------------------------------------------------------
  // A library's own objects of the document (the variables of its variable table) take their
  // ids from the elements' sequence and are found by them through the index the library
  // installs: FindObject and GetObjectId ask it for what is no element of the document.
  struct ObjectIndex {
    std::function<IUnknown*(LONG id)> find;      // no reference; null when unknown
    std::function<LONG(IUnknown* object)> idOf;  // 0 when unknown
  };
  LONG TakeObjectId() { return nextId_++; }
  // An id read from a file stays taken.
  void KeepObjectId(LONG id) {
    if (id >= nextId_) nextId_ = id + 1;
  }
  void SetObjectIndex(ObjectIndex index) { objectIndex_ = std::move(index); }
  // The id the index gives object (0: none).
  LONG IndexedId(IUnknown* object) const { return objectIndex_.idOf ? objectIndex_.idOf(object) : 0; }

  // A document opened read-only (IsReadOnly, EngIsReadOnly answer it): commands still change
  // it, but open no undo groups of their own. A document starts writable.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // ---- Layers (drawcore/layer_manager.h) ------------------------------------------------------
  LayerManager& LayerTable() const { return *layerManager_; }
  // The layers' names in the manager's order, and the active layer's (empty when none).
  std::vector<std::wstring> Layers() const;
  std::wstring ActiveLayer() const;
  HRESULT AddLayer(const std::wstring& name);         // S_FALSE when it exists
  HRESULT SetActiveLayer(const std::wstring& name);   // E_INVALIDARG when unknown
  void RestoreLayers(const std::vector<std::wstring>& layers, const std::wstring& active);
  // Every element of the document on layer `from` goes to layer `to` (recorded for undo).
  void MoveLayerMembers(uint16_t from, uint16_t to);
  // The symbology that placed elements take (IVexLinearSymbology::ElementPlaced).
  const Symbology& ActiveSymbology() const { return activeSymbology_; }
  void SetActiveSymbology(const Symbology& symbology) { activeSymbology_ = symbology; }

  // ---- Views ----------------------------------------------------------------------------------
  void AttachView(IUnknown* view);  // counted; the first becomes active
  void DetachView(IUnknown* view);
  IUnknown* ActiveView() const { return activeView_; }
  void SetActiveView(IUnknown* view);
  const std::vector<IUnknown*>& Views() const { return views_; }
  // The view side its views share (drawcore/views/viewdocument.h), made on first use; the
  // document also answers its IVexViewCollection.
  ViewDocument& ViewSide();
  // The highlighted set of its views, or null while nothing asked for one.
  const SelectSet* Highlighted() const;

  // ---- Listeners and announcements -------------------------------------------------------------
  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);
  void AnnounceAdded(MemberList& list, Element* element);
  void AnnounceRemoved(MemberList& list, Element* element);
  void AnnounceChanged(Element* element, const Extent2d& before);
  void AnnounceOrder(MemberList& list);
  void AnnounceMoved(MemberList& list, Element* member);

  // "elements", "layers", "selectSet", "undo", "redo", "openUndoGroup" of the dump, each
  // written as it goes by its own function.
  std::vector<JsonField> DumpFields();
  // The same fields added to a document object.
  void WriteDump(nlohmann::json& dump);
  // The SVG shapes of the shown elements, backmost first, in model coordinates (y up),
  // each stroked with its symbology: the content of the picture's drawing group.
  std::string SvgDrawing() const;
  // Detaches views, selection, elements and history; the object stays until released.
  void Close();

  // ---- IUnknown ---------------------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;
  // ---- IVexPersistManager -----------------------------------------------------------------------
  HRESULT GetDocument(REFIID iid, void** out) override;
  HRESULT GetApplication(REFIID iid, void** out) override;
  HRESULT GetObjectCount(LONG* count) override;
  HRESULT IsModified() override;
  HRESULT SetModified(LONG modified) override;
  HRESULT IsReadOnly() override;
  HRESULT GetNamedObject(LPCOLESTR name, IUnknown** out) override;
  HRESULT SetNamedObject(LPCOLESTR name, IUnknown* object) override;
  HRESULT EnumNamedObjects(IEnumVARIANT** names) override;
  HRESULT GetDefaultContainer(IUnknown** container) override;
  HRESULT SetDefaultContainer(IUnknown* container) override;
  HRESULT FindObject(LONG id, REFIID iid, void** out) override;
  HRESULT AddObject(IUnknown* graphic, LONG passA, IUnknown* container, LONG passB) override;
  HRESULT RemoveObject(IUnknown* graphic) override;
  HRESULT GetObjectId(IUnknown* object, LONG* id, LONG flags) override;
  HRESULT InsertObject(IUnknown* graphic, LONG flags, LONG kind, REFGUID category) override;
  HRESULT GetDetachService(IUnknown** service) override;
  HRESULT BeginUndoGroup(LONG textId, LPCOLESTR text, LONG flags) override;
  HRESULT EndUndoGroup(LONG discard) override;
  HRESULT IsUndoGroupOpen() override;
  HRESULT UndoSteps(LONG count) override;
  HRESULT RedoSteps(LONG count) override;
  HRESULT RollbackSteps(LONG count) override;
  // Rolls back as RollbackSteps and widens touched by the ranges the steps changed.
  HRESULT RollbackSteps(LONG count, Extent2d* touched) { return undo_.Rollback(count, touched); }
  HRESULT GetRecordOwner(LONG ownerId, REFIID iid, void** out) override { return FindObject(ownerId, iid, out); }
  HRESULT GetUndoCount(LONG* count) override;
  HRESULT GetRedoCount(LONG* count) override;
  HRESULT GetUndoStep(LONG index, LONG* textId, BSTR* name) override;
  HRESULT GetRedoStep(LONG index, LONG* textId, BSTR* name) override;
  // ---- IVexDocument -----------------------------------------------------------------------------
  HRESULT GetPersistManager(IVexPersistManager** out) override;
  HRESULT GetRootContainer(REFIID iid, void** out) override;
  HRESULT GetTitle(LPOLESTR buffer, LONG* length) override;
  HRESULT SetTitle(LPCOLESTR title) override;
  HRESULT GetSelectSetHost(REFIID iid, void** out) override;
  HRESULT GetActiveView(REFIID iid, void** out) override;
  HRESULT GetViewCount(LONG* count) override;
  HRESULT GetView(LONG index, REFIID iid, void** out) override;
  HRESULT GetActiveSheet(REFIID iid, void** out) override;
  HRESULT GetLayers(IDispatch** layers) override;
  HRESULT GetActiveLayerName(BSTR* name) override;
  HRESULT SetActiveLayerName(LPCOLESTR name) override;
  HRESULT GetSelectSet(REFIID iid, void** out) override;
  HRESULT GetService(REFIID iid, void** out) override;
  // ---- IVexDrawingDocument ----------------------------------------------------------------------
  HRESULT GetSheetCollection(REFIID iid, void** out) override;
  HRESULT GetActiveEnvironment(REFIID iid, void** out) override;
  HRESULT GetDragAllowed(LONG* allowed) override;
  HRESULT SetDragAllowed(LONG allowed) override;
  HRESULT GetRibbonWanted(LONG* wanted) override;
  HRESULT SetRibbonWanted(LONG wanted) override;
  HRESULT GetLimitHandOff(LONG* limit) override;
  HRESULT SetLimitHandOff(LONG limit) override;
  // ---- IVexNumberFormat ------------------------------------------------------------------------
  HRESULT GetDecimals(LONG kind, LONG* decimals) override;
  HRESULT SetDecimals(LONG kind, LONG decimals) override;
  // ---- IVexDataTransfer -------------------------------------------------------------------------
  HRESULT GetNativeFormat(UINT* format) override;
  // The copies land in the document's add container (its default container): where new
  // elements go, which is the view's container unless a command chose another.
  HRESULT PasteFromClipboard(IUnknown* document, LONG flags, IUnknown* view, LONG viewFlags,
                             IEnumUnknown** added) override;
  HRESULT PasteServiceFormat(IUnknown* data, LONG flags, IEnumUnknown** added) override;
  HRESULT PasteNamedFormat(IUnknown* data, IEnumUnknown** added) override;
  HRESULT CanPaste() override;
  HRESULT Paste(IUnknown* container, IEnumUnknown** pasted) override;
  HRESULT CopyToClipboard(IEnumUnknown* graphics, IUnknown* view) override;
  // A move out of the view (effect 3) leaves the end of the move to the end-drop command
  // (CLSID_VexEndDropCmd), started once the drop's own message has been handled.
  HRESULT DragDrop(IUnknown* view, LONG* effect, IUnknown** target) override;
  // Starts the end-drop command of the move that dropped last from view (the view's
  // window hands the engine's message on here).
  void StartDropEnd(IUnknown* view);
  // Renders the graphics into a new storage in memory (*storage, with a reference) in the
  // document file's layout: the elements, the relationships and dimensions among them, the
  // styles; what joins an element outside them is left out. medium (a STGMEDIUM, may be
  // null) receives the same storage as TYMED_ISTORAGE with a reference of its own.
  HRESULT RenderData(IEnumUnknown* graphics, void** storage, void* medium) override;
  // ---- IPersist, IPersistStorage, IPersistFile (document_storage.cpp) ---------------------------
  // Load answers CO_E_ALREADYINITIALIZED for a document that has content or a storage
  // already, STG_E_DOCFILECORRUPT for damaged content (the document is then left empty).
  // Save writes the streams and the class id; the caller commits. Elements of the storage
  // the document was loaded from that it does not know go along into every save.
  HRESULT GetClassID(CLSID* out) override;
  HRESULT IsDirty() override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage* storage) override;
  HRESULT HandsOffStorage() override;
  // A file is read whole and let go; its automatic links then read their sources again,
  // outside the undo history (a source that does not read leaves its frame as stored, an
  // event "linkSourceMissing" with text the path and textId the frame). A save writes the
  // file beside its target and renames it over the target (the earlier file is kept whole
  // when the save fails). A file whose directory is damaged in places opens with what could
  // be read and answers STG_S_PARTLYREAD; UnreadFromFile then names what was left out until
  // the document is saved as its file (remembered), over it or elsewhere. A file that does
  // not open keeps what its damage left out there too.
  HRESULT Load(LPCOLESTR fileName, DWORD mode) override;
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT SaveCompleted(LPCOLESTR fileName) override;
  HRESULT GetCurFile(LPOLESTR* fileName) override;
  const std::vector<storage::UnreadElement>& UnreadFromFile() const { return unreadFromFile_; }
  // ---- IDispatch --------------------------------------------------------------------------------
  std::initializer_list<const wchar_t*> MemberNames() const override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

 private:
  friend class DocumentArchive;
  static void ClearNested(MemberList& list);
  void UpdateAutomaticLinks();
  // Removes every element without undo and takes the settings of a new document.
  void Empty();
  explicit Document(const std::wstring& title);
  ~Document();
  // Gives element (and the members it holds) ids and finds them by id, or forgets them.
  void IndexIds(Element* element, bool add);
  void Unselect(IUnknown* element);

  std::wstring title_;
  Sheet* sheet_ = nullptr;          // counted
  std::vector<Sheet*> sheets_;      // counted: sheet_ and the sheets added after it
  // Lets go of the sheets added after the root sheet (their members first).
  void DropAddedSheets();
  SelectSet* selectSet_ = nullptr;  // counted
  IUnknown* libraryDocument_ = nullptr;  // counted
  SiteObjects* sites_ = nullptr;    // counted, once asked for
  ViewDocument* viewSide_ = nullptr;  // counted, once asked for
  std::vector<com::Ref<IUnknown>> dropDragged_;  // the elements of the last move by drag and drop
  // One text box of the data object's text at the view's centre; DV_E_TYMED without text.
  HRESULT PasteText(IDataObject* data, IUnknown* view, IEnumUnknown** added);
  // The copies (each with a reference, released here) join the container; *pasted lists them.
  HRESULT AddCopies(IUnknown* container, std::vector<Element*> copies, IEnumUnknown** pasted);
  void LeaveDropEnd(IUnknown* view);
  IUnknown* defaultContainer_ = nullptr;  // counted; null = the sheet
  UndoRecorder undo_;
  // Deleted groups a dimension of an opened file measures a member of (counted): they hold
  // that member as the deleted group did.
  std::vector<Element*> keptFree_;
  void ReleaseKeptFree();
  LONG nextId_ = 1;
  ElementIdTable byId_;  // members of this document (not counted)
  LayerManager* layerManager_ = nullptr;  // counted
  ObjectIndex objectIndex_;
  Symbology activeSymbology_;
  std::map<std::wstring, IUnknown*> namedObjects_;  // counted
  std::vector<IUnknown*> views_;                    // counted
  IUnknown* activeView_ = nullptr;
  std::vector<DocumentListener*> listeners_;
  bool modified_ = false;
  bool readOnly_ = false;
  int memberEdits_ = 0;
  LONG dragAllowed_ = 1;
  LONG ribbonWanted_ = 1;
  LONG limitHandOff_ = 0;
  LONG numberDecimals_ = 2;
  bool symbolFile_ = false;
  // Persistence: where the storage interface stands (document_storage.cpp).
  enum class StorageState { Uninitialized, Normal, NoScribble, HandsOff };
  HRESULT WriteStreams(IStorage* storage, const std::vector<Element*>* only);
  StorageState storageState_ = StorageState::Uninitialized;
  com::Ref<IStorage> storage_;
  com::Ref<IStorage> foreign_;  // in memory: what the loaded storage held beside the content
  std::wstring currentFile_;
  std::vector<storage::UnreadElement> unreadFromFile_;
};

}  // namespace drawcore
