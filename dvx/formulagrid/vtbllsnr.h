// The variable table's change listener: its representative inside the bound document. It
// depends on the document's variable table and variable list, so the engine's recompute
// hands it every change of a variable; it poses as a view of the document's view set, so it
// hears the changes of the select set and of the highlighted set; and it keeps the table's
// row list when it is saved. Each notification ends in one of the table's row operations. A
// plain COM object made by class id through the module's class factory; formulacore makes it
// for the table.
#pragma once

#include <vector>

#include "basekit/vexarray.h"
#include "com/ref.h"
#include "drawcore/change_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/engine_view.h"
#include "drawcore/guid.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/related_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"

class CVarTableDlg;

VEX_IID(CLSID_VariableTableListener, EA905640-EDB2-11CE-A60E-080036C61102);
VEX_IID(IID_IVariableTableListener, 794B2060-031A-11CF-A623-080036C61102);
VEX_IID(CLSID_VariableTableChangeNodeClass, 92DD9660-37B4-11CE-AB4F-08003601C6EB);

// The table's own interface to its listener.
class IVariableTableListener : public IUnknown {
 public:
  virtual HRESULT Bind(IVexPersistManager* manager, IUnknown* variableTable) = 0;  // 3
  virtual HRESULT Attach() = 0;                                                   // 4
  virtual HRESULT Detach() = 0;                                                   // 5
  // 6: the table the listener calls (null: none); a row list loaded before the table came
  // becomes the table's rows.
  virtual HRESULT SetTable(CVarTableDlg* table) = 0;
  // 7: the view kind and object the listener poses with (kinds 0, 2 and 4).
  virtual HRESULT SetKindAndObject(LONG kind, IUnknown* object) = 0;
  // 8: the document side (an IVexViewDocument) whose set the listener is a member of.
  virtual HRESULT SetDocumentSide(IUnknown* side) = 0;
};

class VariableTableListener final : public IUnknown {
 public:
  explicit VariableTableListener(IUnknown* outer);
  HRESULT Init() { return S_OK; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

 private:
  ~VariableTableListener();

  // The parts: each an interface whose IUnknown is the listener's.
#define VTBL_PART_UNKNOWN                                                                          \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return owner->QueryInterface(iid, out); } \
  ULONG STDMETHODCALLTYPE AddRef() override { return owner->AddRef(); }                             \
  ULONG STDMETHODCALLTYPE Release() override { return owner->Release(); }                           \
  VariableTableListener* owner = nullptr;

  struct PersistPart : IVexPersistRecord {
    VTBL_PART_UNKNOWN
    HRESULT GetClassID(CLSID* out) override;
    HRESULT GetIdentity(IUnknown** out) override;
    HRESULT SaveOrLoad(VexPersistRecord* record) override;
    HRESULT CheckedSaveOrLoad(VexPersistRecord* record) override;
    HRESULT Reserved7() override { return S_OK; }
    HRESULT Reserved8() override { return S_OK; }
  };
  struct NodePart : IVexChangeNode {
    VTBL_PART_UNKNOWN
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT EnumClients(IUnknown** out) override;
    HRESULT GetClient(LONG, IUnknown** out) override;
    HRESULT GetPart(REFIID iid, LONG* a, IUnknown** part, LONG* b) override;
    HRESULT GetClass(CLSID* out) override;
    HRESULT Reserved9() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return S_OK; }
  };
  struct ClientPart : IVexChangeClient {
    VTBL_PART_UNKNOWN
    HRESULT GetDependencies(IEnumVexChangeRecords** out) override;
    HRESULT Reserved4() override { return E_UNEXPECTED; }
    HRESULT Changed(IEnumVexChangeRecords* records, LONG, LONG) override;
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return S_OK; }
    HRESULT GetFlags(LONG* a, LONG* b) override;
  };
  struct SourcePart : IVexChangeSource {
    VTBL_PART_UNKNOWN
    HRESULT Enumerate(IEnumVexChangeRecords** out) override;
    HRESULT Notify(LONG, IUnknown* target) override;
    HRESULT Reserved5() override { return S_OK; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    LONG Reserved7() override { return 1; }
  };
  struct ObserverPart : IVexSetObserver {
    VTBL_PART_UNKNOWN
    HRESULT Subscribe(IUnknown* source) override;
    HRESULT Unsubscribe(IUnknown* source) override;
    HRESULT SetChanged(IUnknown* source) override;
    // Joins or leaves (change) the document side's view set when source is a select set or
    // a highlighted set.
    HRESULT ChangeMembership(IUnknown* source, HRESULT (IVexViewDocument::*change)(IUnknown*));
    // The variables among the set's members told to the table (tell with the id and 1), and
    // those of ids, the set's variables as last reported, that left it (0); ids follows.
    void Mirror(IVexSelectSet* set, std::vector<LONG>& ids, HRESULT (CVarTableDlg::*tell)(LONG, int));
  };
  struct ViewPart : IVexView {
    VTBL_PART_UNKNOWN
    HRESULT GetWindow(HWND* window) override;
    HRESULT GetDocument(REFIID iid, void** out) override;
    HRESULT GetContainer(REFIID, void** out) override;
    HRESULT SetContainer(IUnknown*) override { return E_NOTIMPL; }
    HRESULT GetDocumentSide(IUnknown** out) override;
    HRESULT GetHostFrame(LONG* kind, IUnknown** frame) override;
  };
  struct DisplayPart : IVexViewDisplay {
    VTBL_PART_UNKNOWN
    HRESULT GetContext(LONG, IUnknown** out) override;
    HRESULT Draw(void*, void*, LONG) override { return E_NOTIMPL; }
    HRESULT Redraw(const RECT*, LONG flags) override;
    HRESULT DeviceToModel(LONG count, const POINT* device, tagGPosition* model) override;
    HRESULT ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) override;
    HRESULT GetCurrentElement(IUnknown** element) override;
  };
  struct HostPart : IVexSelectSetHost {
    VTBL_PART_UNKNOWN
    HRESULT GetHostWindow(HWND* window) override;
    HRESULT GetSelectSet(REFIID iid, void** out) override;
  };
  struct TablePart : IVariableTableListener {
    VTBL_PART_UNKNOWN
    HRESULT Bind(IVexPersistManager* manager, IUnknown* variableTable) override;
    HRESULT Attach() override;
    HRESULT Detach() override;
    HRESULT SetTable(CVarTableDlg* table) override;
    HRESULT SetKindAndObject(LONG kind, IUnknown* object) override;
    HRESULT SetDocumentSide(IUnknown* side) override;
  };
#undef VTBL_PART_UNKNOWN

  HRESULT BindIfNeeded();
  HRESULT Save(IStream* stream, LONG flags);
  HRESULT Load(IStream* stream, LONG flags);
  // The walk of a change notification: 1 lists the rows again, 0 refreshes the flagged rows.
  HRESULT WalkChanges(IEnumVexChangeRecords* records);
  // One changed object of the walk: a variable flags or adds its row; a container whose
  // members came or went lists the rows again, or has its changed members walked.
  HRESULT WalkChangedObject(IVexChangeService* service, IUnknown* object);
  // The listener follows the active window's view set when it is not a member of it yet.
  HRESULT FollowActiveWindow();
  IUnknown* Primary() { return this; }

  LONG refs_ = 0;
  IUnknown* controlling_;
  PersistPart persist_;
  NodePart node_;
  ClientPart client_;
  SourcePart source_;
  ObserverPart observer_;
  ViewPart view_;
  DisplayPart display_;
  HostPart host_;
  TablePart tablePart_;
  int attached_ = 0;
  CVarTableDlg* table_ = nullptr;              // the table the listener calls; not owned
  IVexPersistManager* manager_ = nullptr;      // not referenced
  IUnknown* variableTable_ = nullptr;          // not referenced
  com::Ref<IUnknown> documentSide_;            // the view set the listener is a member of
  LONG viewKind_ = 0;
  com::Ref<IUnknown> viewObject_;
  std::vector<LONG> selectedIds_;              // the select set's variables, as last reported
  std::vector<LONG> highlightedIds_;           // the highlighted set's, likewise
  LONG ownId_ = -1;
  VexArray<LONG> loadedIds_;                   // a row list loaded before a table came
  bool hasLoadedIds_ = false;
};
