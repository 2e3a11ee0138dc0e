/*
 * Connects a document's change notifications, selection sets and saved data to the rows of a
 * CVarTableDlg. One reference-counted object embeds a part for each interface, and the parts reach
 * shared state such as the table, manager, document side and remembered ids through their owner
 * pointer. Changes enter through Changed, which walks the records and then refreshes either the
 * flagged rows or the whole list; set changes enter through SetChanged and become per-id calls on
 * the table. Attach needs a manager from an earlier Bind, and the table-facing paths do nothing
 * until SetTable has supplied a dialog. Save and Load must agree on one stream layout.
 */
#include "vtbllsnr.h"

#include <algorithm>
#include <string_view>

#include "basekit/errors.h"
#include "core/ucbenum.h"
#include "com/persist.h"
#include "core/uclsfact.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "formulacore/formulacore.h"
#include "verbframe/vexselectsetwalk.h"
#include "vtbldlg.h"
#include "vtblmod.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtbllsnr"

namespace {

// Save writes this many zero bytes at the end and Load reads the same number, so changing the size
// breaks the reading of documents already saved.
constexpr size_t kReservedBytes = 8;

// A client entry of the node's client enumeration: the client part and a word.
struct ClientEntry {
  IUnknown* client;
  LONG word;
};

// The dependency records: fetched one by one from the records the enumerator owns.
struct RecordList {
  // Each non-null object in here carries one reference owned by the list, taken in
  // EnumerateRecords or CloneRecords and given back in FreeRecords.
  std::vector<VexChangeRecord> records;
};

// Callback that hands out the record at the cursor and moves on. It returns 1 at the end of the
// list, so with three records the cursors 0, 1 and 2 succeed and cursor 3 ends the enumeration.
int FetchRecord(VexChangeRecord* out, void* data, ULONG* cursor, IUnknown*) {
  auto* list = static_cast<RecordList*>(data);
  if (*cursor >= list->records.size()) return 1;
  if (out) {
    *out = list->records[*cursor];
    // The caller gets a reference of its own and must release it, as Changed and WalkChanges do.
    if (out->object) out->object->AddRef();
  }
  ++*cursor;
  return 0;
}

// Gives back the list's references before deleting it; the records hold raw pointers, so deleting
// the vector alone would leak the objects.
void FreeRecords(void* data, IUnknown*) {
  auto* list = static_cast<RecordList*>(data);
  for (VexChangeRecord& record : list->records)
    if (record.object) record.object->Release();
  delete list;
}

// Duplicates the list for a cloned enumerator. Copying the vector copies only raw pointers, so
// each object needs another reference, or the two lists would release the same one twice.
HRESULT CloneRecords(void** data, ULONG*, IUnknown**) {
  auto* copy = new (std::nothrow) RecordList(*static_cast<RecordList*>(*data));
  if (!copy) return E_OUTOFMEMORY;
  for (VexChangeRecord& record : copy->records)
    if (record.object) record.object->AddRef();
  *data = copy;
  return S_OK;
}

// Wraps the records in a COM enumerator. Callers pass raw pointers, often from local references
// that end when they return, so the list takes its own references first.
HRESULT EnumerateRecords(std::vector<VexChangeRecord> records, IEnumVexChangeRecords** out) {
  auto* list = new (std::nothrow) RecordList{std::move(records)};
  if (!list) return E_OUTOFMEMORY;
  for (VexChangeRecord& record : list->records)
    if (record.object) record.object->AddRef();
  HRESULT hr = CallbackEnumerator<IEnumVexChangeRecords, VexChangeRecord>::Create(
      IID_IEnumVexChangeRecords, nullptr, list, FetchRecord, CloneRecords, FreeRecords, nullptr, out);
  // No enumerator came into being to free the list, so it is freed here together with the
  // references just taken.
  if (FAILED(hr)) FreeRecords(list, nullptr);
  return hr;
}

// The manager's id of the object, or 0 when there is no manager, no object or no id; Mirror skips
// an object whose id is 0.
LONG IdOf(IVexPersistManager* manager, IUnknown* object) {
  LONG id = 0;
  if (!manager || !object || FAILED(manager->GetObjectId(object, &id, 0))) return 0;
  return id;
}

// An object counts as a variable when it answers for IVexVariable; the reference gained by the
// test is dropped on return, and null gives false.
bool IsVariable(IUnknown* object) {
  com::Ref<IUnknown> variable;
  return object && SUCCEEDED(object->QueryInterface(IID_IVexVariable, variable.put_void()));
}

// The bytes left in the stream after its seek pointer.
ULONGLONG BytesLeft(IStream* stream) {
  // Measures by seeking to the end and then back to where the stream stood, so the caller's next
  // read is not disturbed. At position 12 of 40 bytes the answer is 28. A failed seek gives 0,
  // which makes Load refuse any positive count.
  ULARGE_INTEGER at{}, end{};
  LARGE_INTEGER zero{};
  if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &at)) || FAILED(stream->Seek(zero, STREAM_SEEK_END, &end))) return 0;
  LARGE_INTEGER back{};
  back.QuadPart = static_cast<LONGLONG>(at.QuadPart);
  stream->Seek(back, STREAM_SEEK_SET, nullptr);
  return end.QuadPart > at.QuadPart ? end.QuadPart - at.QuadPart : 0;
}

// One flag for the whole module, not one for each listener: while one listener redraws, a redraw
// asked of another returns at once as well.
bool g_redrawing = false;  // the redraw does not run inside itself

}  // namespace

// The outer object is ignored, so the listener is always its own controlling unknown. The parts
// forward their IUnknown calls through owner, so it has to be set before any part is handed out.
// The reference count starts at 0, and the creator must take the first reference.
VariableTableListener::VariableTableListener(IUnknown*) : controlling_(this) {
  persist_.owner = node_.owner = client_.owner = source_.owner = observer_.owner = this;
  view_.owner = display_.owner = host_.owner = tablePart_.owner = this;
  IncrementObjectCount();
}

VariableTableListener::~VariableTableListener() { DecrementObjectCount(); }

// Each answer is cast to its exact interface, because the parts are separate subobjects with
// different addresses. All parts forward here, so a query for IUnknown gives the same pointer
// whichever part is asked, as COM identity requires. The related-objects branch returns directly,
// leaving the result to the engine call and skipping the AddRef below.
HRESULT VariableTableListener::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (iid == IID_IUnknown) *out = Primary();
  else if (iid == IID_IVexChangeNode) *out = static_cast<IVexChangeNode*>(&node_);
  else if (iid == IID_IVexChangeClient) *out = static_cast<IVexChangeClient*>(&client_);
  else if (iid == IID_IVexChangeSource) *out = static_cast<IVexChangeSource*>(&source_);
  else if (iid == IID_IVexPersistRecord || iid == IID_IPersist) *out = static_cast<IVexPersistRecord*>(&persist_);
  else if (iid == IID_IVariableTableListener) *out = static_cast<IVariableTableListener*>(&tablePart_);
  else if (iid == IID_IVexView) *out = static_cast<IVexView*>(&view_);
  else if (iid == IID_IVexViewDisplay) *out = static_cast<IVexViewDisplay*>(&display_);
  else if (iid == IID_IVexSetObserver) *out = static_cast<IVexSetObserver*>(&observer_);
  else if (iid == IID_IVexSelectSetHost) *out = static_cast<IVexSelectSetHost*>(&host_);
  else if (iid == IID_IVexRelatedObjects)
    return EngCreateRelatedObjects(Primary(), 0, reinterpret_cast<IVexRelatedObjects**>(out));
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG VariableTableListener::AddRef() { return static_cast<ULONG>(++refs_); }

ULONG VariableTableListener::Release() {
  // Copied before the deletion, because refs_ may not be read once the object is gone.
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Binds on first use to the variable table that formulacore reports, and does nothing once both
// pointers are set. A call that succeeds but brings no table is turned into E_FAIL.
HRESULT VariableTableListener::BindIfNeeded() {
  if (manager_ && variableTable_) return S_OK;
  com::Ref<IVexPersistManager> manager;
  com::Ref<IUnknown> table;
  HRESULT hr = FmlGetVariableTable(manager.put(), table.put(), 0);
  if (FAILED(hr) || !table) return HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Kept without references: the document owns both and outlives the listener's binding.
  return tablePart_.Bind(manager.get(), table.get());
}

// ---- Persistence ------------------------------------------------------------------------------

HRESULT VariableTableListener::PersistPart::GetClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = CLSID_VariableTableListener;
  return S_OK;
}

HRESULT VariableTableListener::PersistPart::GetIdentity(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = owner->Primary();
  return S_OK;
}

// Load is tested before save, so a record with both flags loads. With neither flag the stream is
// left alone and the call succeeds.
HRESULT VariableTableListener::PersistPart::SaveOrLoad(VexPersistRecord* record) {
  if (!record || !record->stream) return E_POINTER;
  if (record->flags & kVexPersistLoad) return owner->Load(record->stream, record->flags);
  if (record->flags & kVexPersistSave) return owner->Save(record->stream, record->flags);
  return S_OK;
}

// The class id is handled first and the body follows only if that succeeded, so a mismatch
// reported there never reaches the row data.
HRESULT VariableTableListener::PersistPart::CheckedSaveOrLoad(VexPersistRecord* record) {
  HRESULT hr = EngPersistClassId(record, CLSID_VariableTableListener);
  return SUCCEEDED(hr) ? SaveOrLoad(record) : hr;
}

// With contents asked for and a table present, writes a LONG count, then the ids, then the
// reserved bytes. Rows with the ids 5, 0 and 7 give the count 2 and the ids 5 and 7: 4 + 8 + 8 =
// 20 bytes.
HRESULT VariableTableListener::Save(IStream* stream, LONG flags) {
  HRESULT hr = S_OK;
  if ((flags & kVexPersistContents) && table_) {
    VexArray<LONG> ids;
    table_->CopyRowIds(ids);
    std::vector<LONG> kept;
    // An id of 0 names no object, so such a row could not be found again after loading and is left
    // out of the count too.
    for (int i = 0; i < ids.GetSize(); ++i)
      if (ids[i] != 0) kept.push_back(ids[i]);
    const LONG count = static_cast<LONG>(kept.size());
    hr = stream->Write(&count, sizeof count, nullptr);
    if (SUCCEEDED(hr) && count) hr = stream->Write(kept.data(), static_cast<ULONG>(kept.size() * sizeof(LONG)), nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  const BYTE reserved[kReservedBytes] = {};
  hr = stream->Write(reserved, sizeof reserved, nullptr);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// The count of ids comes from the document: it is refused when negative or larger than the
// stream can hold, and the load then fails without touching the rows.
HRESULT VariableTableListener::Load(IStream* stream, LONG flags) {
  HRESULT hr = S_OK;
  if (flags & kVexPersistContents) {
    LONG count = 0;
    ULONG read = 0;
    hr = stream->Read(&count, sizeof count, &read);
    if (FAILED(hr) || read != sizeof count) return HRerr(FAILED(hr) ? hr : STG_E_READFAULT, nullptr, VEX_SOURCE_PATH, __LINE__);
    // Checked before the array is sized, so a bad count cannot cause a huge allocation. With 30
    // bytes left the limit is 30 / 4 = 7, so a count of 8 is refused.
    if (count < 0 || static_cast<ULONGLONG>(count) > BytesLeft(stream) / sizeof(LONG))
      return HRerr(STG_E_DOCFILECORRUPT, nullptr, VEX_SOURCE_PATH, __LINE__);
    VexArray<LONG> ids;
    ids.SetSize(count, 8);
    if (count) {
      hr = stream->Read(ids.GetData(), static_cast<ULONG>(count * sizeof(LONG)), &read);
      if (FAILED(hr) || read != count * sizeof(LONG))
        return HRerr(FAILED(hr) ? hr : STG_E_READFAULT, nullptr, VEX_SOURCE_PATH, __LINE__);
    }
    // Ids that no longer resolve are dropped; the others keep their order.
    int kept = 0;
    // Compacts in place: kept never passes i, so no unread id is overwritten. If 9 no longer
    // resolves, 5, 9, 7 becomes 5, 7 with kept at 2. Without a manager nothing can be resolved,
    // and every id stays.
    for (int i = 0; i < ids.GetSize(); ++i) {
      com::Ref<IUnknown> object;
      if (!manager_ || (SUCCEEDED(manager_->FindObject(ids[i], IID_IUnknown, object.put_void())) && object))
        ids[kept++] = ids[i];
    }
    ids.SetSize(kept);
    // With a table the rows change at once. Otherwise the ids wait in loadedIds_ until SetTable
    // brings a table; emptying the list first makes a second load replace the first instead of
    // adding to it.
    if (table_) {
      table_->ReplaceRowIds(ids);
    } else {
      loadedIds_.SetSize(0);
      for (int i = 0; i < ids.GetSize(); ++i) loadedIds_.Add(ids[i]);
      hasLoadedIds_ = true;
    }
  }
  BYTE reserved[kReservedBytes] = {};
  ULONG read = 0;
  hr = stream->Read(reserved, sizeof reserved, &read);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// ---- Change node ------------------------------------------------------------------------------

HRESULT VariableTableListener::NodePart::EnumClients(IUnknown** out) {
  if (!out) return E_POINTER;
  return EnumerateRecords({{static_cast<IVexChangeClient*>(&owner->client_), IID_IVexChangeClient, 0}},
                          reinterpret_cast<IEnumVexChangeRecords**>(out));
}

HRESULT VariableTableListener::NodePart::GetClient(LONG, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IVexChangeClient*>(&owner->client_);
  (*out)->AddRef();
  return S_OK;
}

// An interface other than the client and the source still gives S_OK, with a null part, so the
// caller has to test the pointer and not only the result.
HRESULT VariableTableListener::NodePart::GetPart(REFIID iid, LONG* a, IUnknown** part, LONG* b) {
  if (a) *a = 0;
  if (b) *b = 0;
  if (!part) return E_POINTER;
  *part = nullptr;
  if (iid == IID_IVexChangeClient) *part = static_cast<IVexChangeClient*>(&owner->client_);
  else if (iid == IID_IVexChangeSource) *part = static_cast<IVexChangeSource*>(&owner->source_);
  if (*part) (*part)->AddRef();
  return S_OK;
}

HRESULT VariableTableListener::NodePart::GetClass(CLSID* out) {
  if (!out) return E_POINTER;
  *out = CLSID_VariableTableChangeNodeClass;
  return S_OK;
}

// ---- Change client ------------------------------------------------------------------------------

HRESULT VariableTableListener::ClientPart::GetDependencies(IEnumVexChangeRecords** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (FAILED(owner->BindIfNeeded())) return S_OK;
  com::Ref<IUnknown> table, list;
  HRESULT hr = FmlGetVariableList(owner->manager_, table.put(), list.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The order matters: the listener's own node is the third record, and Changed looks at the flags
  // of the third record to decide on a whole refresh.
  return EnumerateRecords({{table.get(), IID_IVexGraphicContainer, kVexChangeDependsOn},
                           {list.get(), IID_IVexGraphicContainer, kVexChangeDependsOn},
                           {static_cast<IVexChangeNode*>(&owner->node_), IID_IVexChangeNode, kVexChangeOwnNode}},
                          out);
}

// Only the records that came are read: fewer than three means no refresh of the whole table.
HRESULT VariableTableListener::ClientPart::Changed(IEnumVexChangeRecords* records, LONG, LONG) {
  if (!records) return S_OK;
  owner->BindIfNeeded();
  LONG flags[3] = {};
  int read = 0;
  for (; read < 3; ++read) {
    VexChangeRecord record{};
    if (records->Next(1, &record, nullptr) != S_OK) break;
    // Only the flags are needed in this pass, so the reference that came with the record is
    // dropped at once.
    if (record.object) record.object->Release();
    flags[read] = record.flags;
  }
  // The walk below has to start at the first record again; without the reset it would miss those
  // just read.
  records->Reset();
  CVarTableDlg* table = owner->table_;
  if (read == 3 && (flags[2] & kVexChangeWhole)) {
    if (table) table->FullRefresh(1);
    return S_OK;
  }
  if (!table) return S_OK;
  HRESULT walked = owner->WalkChanges(records);
  if (FAILED(walked)) HRerr(walked, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Only an answer of exactly 1 lists the rows again. A failed walk also takes the RefreshRows
  // path, so rows flagged before the failure are still refreshed.
  HRESULT hr = walked == 1 ? table->FullRefresh(0) : table->RefreshRows(0, 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

// Stops at the first nonzero answer: 1 already means that all rows will be listed again, and a
// negative value is a failure. If the enumerator offers no change service, variables are still
// handled but containers are passed over.
HRESULT VariableTableListener::WalkChanges(IEnumVexChangeRecords* records) {
  com::Ref<IVexChangeService> service;
  records->QueryInterface(IID_IVexChangeService, service.put_void());
  VexChangeRecord record{};
  HRESULT answer = 0;
  while (answer == 0 && records->Next(1, &record, nullptr) == S_OK) {
    // Adopt takes over the reference that came with the record, so it is released at the end of
    // each round.
    com::Ref<IUnknown> object = com::Ref<IUnknown>::Adopt(record.object);
    if (object) answer = WalkChangedObject(service.get(), object.get());
  }
  return answer;
}

HRESULT VariableTableListener::WalkChangedObject(IVexChangeService* service, IUnknown* object) {
  if (IsVariable(object)) {
    HRESULT answer = table_ ? table_->AddOrFlagObject(1, object) : 0;
    // Positive success codes become 0, because a 1 passed up from here would be taken as a request
    // to list all rows again.
    return answer > 0 ? 0 : answer;
  }
  com::Ref<IVexGraphicContainer> container;
  if (!service || FAILED(object->QueryInterface(IID_IVexGraphicContainer, container.put_void()))) return 0;
  LONG flags = 0;
  service->GetChangeFlags(object, IID_VexChangeKindMembers, &flags);
  // The flags start at 0, so a container without a reported change of membership is skipped.
  if (!(flags & kVexChangeMembership)) return 0;
  VtblFilterOptions options{1, 1, 1};
  VtblFilterOptionsIo(&options, 1);
  // For these two source settings the members are not examined one by one; the answer 1 ends the
  // walk and leads to FullRefresh(0). Other settings walk the changed members below.
  if (options.source == 0 || options.source == 1) return 1;
  com::Ref<IEnumUnknown> members;
  HRESULT answer = service->EnumChangedMembers(object, kVexChangeWhole, members.put());
  if (FAILED(answer)) return HRerr(answer, nullptr, VEX_SOURCE_PATH, __LINE__);
  answer = 0;
  com::Ref<IUnknown> member;
  while (answer == 0 && members && members->Next(1, member.put(), nullptr) == S_OK)
    if (member.get() != object) answer = WalkChangedObject(service, member.get());
  return answer;
}

HRESULT VariableTableListener::ClientPart::GetFlags(LONG* a, LONG* b) {
  if (a) *a = 1;
  if (b) *b = 1;
  return S_OK;
}

// ---- Change source ------------------------------------------------------------------------------

HRESULT VariableTableListener::SourcePart::Enumerate(IEnumVexChangeRecords** out) {
  if (!out) return E_POINTER;
  return EnumerateRecords({{owner->Primary(), IID_IUnknown, kVexChangeOwnNode}}, out);
}

// Sends the target a change holding the single record from Enumerate. A target without a change
// client is passed over, and the answer is S_OK either way.
HRESULT VariableTableListener::SourcePart::Notify(LONG, IUnknown* target) {
  com::Ref<IVexChangeClient> client;
  if (target && SUCCEEDED(target->QueryInterface(IID_IVexChangeClient, client.put_void()))) {
    com::Ref<IEnumVexChangeRecords> records;
    if (SUCCEEDED(Enumerate(records.put()))) client->Changed(records.get(), 0, 0);
  }
  return S_OK;
}

// ---- Set observer: the select set and the highlighted set mirrored into the grid ---------------

namespace {

// The set source is: a select set, or a highlighted set (*highlighted set); null when it is
// neither.
com::Ref<IVexSelectSet> ObservedSetOf(IUnknown* source, bool* highlighted) {
  // The select set is asked for first, so an object that offers both interfaces counts as a select
  // set and *highlighted stays false.
  com::Ref<IVexSelectSet> set;
  *highlighted = false;
  if (!source) return set;
  if (SUCCEEDED(source->QueryInterface(IID_IVexSelectSet, set.put_void()))) return set;
  *highlighted = SUCCEEDED(source->QueryInterface(IID_IVexHighlightSet, set.put_void()));
  return set;
}

}  // namespace

// The source only decides whether anything happens; the set that is joined or left is that of the
// current document side. An unknown source or a missing side is not an error.
HRESULT VariableTableListener::ObserverPart::ChangeMembership(IUnknown* source,
                                                              HRESULT (IVexViewDocument::*change)(IUnknown*)) {
  bool highlighted = false;
  if (!ObservedSetOf(source, &highlighted)) return S_OK;
  com::Ref<IVexViewDocument> side;
  if (owner->documentSide_ && SUCCEEDED(owner->documentSide_->QueryInterface(IID_IVexViewDocument, side.put_void())))
    return (side.get()->*change)(owner->Primary());
  return S_OK;
}

HRESULT VariableTableListener::ObserverPart::Subscribe(IUnknown* source) {
  return ChangeMembership(source, &IVexViewDocument::JoinViewSet);
}

HRESULT VariableTableListener::ObserverPart::Unsubscribe(IUnknown* source) {
  return ChangeMembership(source, &IVexViewDocument::LeaveViewSet);
}

// The two kinds of set keep separate id lists and separate table calls, so a variable that leaves
// the selection does not lose its highlight.
HRESULT VariableTableListener::ObserverPart::SetChanged(IUnknown* source) {
  bool highlighted = false;
  com::Ref<IVexSelectSet> set = ObservedSetOf(source, &highlighted);
  if (!set) return S_OK;
  if (highlighted) Mirror(set.get(), owner->highlightedIds_, &CVarTableDlg::OnHighlightChange);
  else Mirror(set.get(), owner->selectedIds_, &CVarTableDlg::OnSelectionChange);
  return S_OK;
}

// Compares the set with the ids reported last time. With ids 4 and 7 and members 7 and 9, the
// table is told 7 on, 9 on and then 4 off, and ids becomes 7, 9. Members already known are told
// again. Without a table, ids is still brought up to date.
void VariableTableListener::ObserverPart::Mirror(IVexSelectSet* set, std::vector<LONG>& ids,
                                                 HRESULT (CVarTableDlg::*tell)(LONG, int)) {
  VexSelection members;
  // Leaves before ids is touched, so a set that cannot be read keeps the last reported state for
  // the next comparison.
  if (FAILED(VexSelectedElements(set, &members))) return;
  // left starts as the whole old list and loses each id still in the set; what remains has gone.
  // The clear is needed because a moved-from vector has no specified content.
  std::vector<LONG> left = std::move(ids);
  ids.clear();
  CVarTableDlg* table = owner->table_;
  for (const com::Ref<IUnknown>& member : members) {
    if (!IsVariable(member.get())) continue;
    const LONG id = IdOf(owner->manager_, member.get());
    if (!id) continue;
    std::erase(left, id);
    if (table) (table->*tell)(id, 1);
    // Keeps each id once even if the set lists a variable twice.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  for (LONG id : left)
    if (table) (table->*tell)(id, 0);
}

// ---- The view the listener poses as --------------------------------------------------------------

HRESULT VariableTableListener::ViewPart::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = owner->table_ ? owner->table_->GetSafeHwnd() : nullptr;
  return *window ? S_OK : E_UNEXPECTED;
}

// The manager stands for the document here, so the interface asked for is sought on it; an unbound
// listener answers E_UNEXPECTED.
HRESULT VariableTableListener::ViewPart::GetDocument(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return owner->manager_ ? owner->manager_->QueryInterface(iid, out) : E_UNEXPECTED;
}

HRESULT VariableTableListener::ViewPart::GetContainer(REFIID, void** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT VariableTableListener::ViewPart::GetDocumentSide(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = owner->documentSide_.get();
  if (!*out) return S_FALSE;
  (*out)->AddRef();
  return S_OK;
}

// Both outputs are optional: FollowActiveWindow asks a window for its kind alone and passes null
// for the frame.
HRESULT VariableTableListener::ViewPart::GetHostFrame(LONG* kind, IUnknown** frame) {
  if (kind) *kind = owner->viewKind_;
  if (frame) {
    *frame = owner->viewObject_.get();
    if (*frame) (*frame)->AddRef();
  }
  return S_OK;
}

HRESULT VariableTableListener::DisplayPart::GetContext(LONG, IUnknown** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

// The views are redrawn: the table lists its rows again (flags 0), or follows the active
// window's view set (flags nonzero) unless the environment is "Draft". This engine's view
// side redraws only the document's own views, so the redraw reaches the listener only from
// a caller that asks it.
HRESULT VariableTableListener::DisplayPart::Redraw(const RECT*, LONG flags) {
  CVarTableDlg* table = owner->table_;
  // Set before the refresh and cleared after it on the one path out, so a redraw request raised by
  // the refresh itself ends here. A new early return in between would block redraws for good.
  if (g_redrawing || !table) return S_OK;
  g_redrawing = true;
  HRESULT hr = S_OK;
  if (flags == 0) {
    hr = table->FullRefresh(0);
  } else {
    wchar_t environment[260] = {};
    LONG size = 260;
    Application_Get_ActiveEnvironment(environment, &size);
    if (std::wstring_view(environment) != L"Draft") hr = owner->FollowActiveWindow();
  }
  g_redrawing = false;
  return hr;
}

// The document side is one object shared by the document's views: the listener is retargeted
// only when it is a member of no set or of another one (a window of another document side).
// The active command sleeps meanwhile, and a writable document is bracketed.
HRESULT VariableTableListener::FollowActiveWindow() {
  com::Ref<IVexView> window;
  com::Ref<IUnknown> side;
  HRESULT hr = Document_Get_LastActiveWindow(manager_, IID_IVexView, window.put_void());
  if (SUCCEEDED(hr) && window) hr = window->GetDocumentSide(side.put());
  if (FAILED(hr) || !side) return S_OK;  // no window to follow
  // Compares COM identities, since two interface pointers to the same object may differ.
  if (com::IdentityOf(side.get()).get() == com::IdentityOf(documentSide_.get()).get()) return S_OK;
  table_->SuspendActiveCommand();
  const bool bracketed = manager_ && EngIsReadOnly(manager_) == 0 && SUCCEEDED(EngDocumentBracketOpen(manager_));
  LONG kind = 0;
  // The window's kind replaces the listener's, and the old view object is dropped with it. A kind
  // other than 0, 2 or 4 is refused there and the old one stays; that result is not looked at.
  if (SUCCEEDED(window->GetHostFrame(&kind, nullptr)) && kind != viewKind_) tablePart_.SetKindAndObject(kind, nullptr);
  hr = tablePart_.SetDocumentSide(side.get());
  // The bracket is closed only if it was opened, and the command resumes before hr is tested, so a
  // failed change of side leaves neither of them hanging.
  if (bracketed) EngDocumentBracketClose(manager_);
  table_->ResumeActiveCommand();
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return table_->FullRefresh(1);
}

// The element of the table's row under the pointer, for the command its moves are routed to.
HRESULT VariableTableListener::DisplayPart::GetCurrentElement(IUnknown** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  CVarTableDlg* table = owner->table_;
  return table && table->GetHoverRowObject(element) == S_OK ? S_OK : S_FALSE;
}

// The grid has no model space of its own, so pixels pass through unchanged with z as 0: the point
// (12, 34) becomes (12.0, 34.0, 0.0).
HRESULT VariableTableListener::DisplayPart::DeviceToModel(LONG count, const POINT* device, tagGPosition* model) {
  if (!device || !model) return E_POINTER;
  for (LONG i = 0; i < count; ++i) model[i] = tagGPosition{double(device[i].x), double(device[i].y), 0.0};
  return S_OK;
}

// Mode 0 fills model from device; any other mode goes the other way. The casts cut toward zero, so
// 12.7 becomes 12 and -3.9 becomes -3, and z is dropped.
HRESULT VariableTableListener::DisplayPart::ConvertPoints(LONG mode, LONG count, POINT* device, tagGPosition* model) {
  if (!device || !model) return E_POINTER;
  if (mode == 0) return DeviceToModel(count, device, model);
  for (LONG i = 0; i < count; ++i) device[i] = POINT{static_cast<LONG>(model[i].x), static_cast<LONG>(model[i].y)};
  return S_OK;
}

HRESULT VariableTableListener::HostPart::GetHostWindow(HWND* window) {
  if (window) *window = nullptr;
  return E_NOTIMPL;
}

// The view's select set; a listener left without a document deletes itself from it.
HRESULT VariableTableListener::HostPart::GetSelectSet(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexViewDocument> side;
  if (owner->manager_ && owner->documentSide_ &&
      SUCCEEDED(owner->documentSide_->QueryInterface(IID_IVexViewDocument, side.put_void())))
    return side->GetSelectSet(iid, out);
  // Unbound: the listener leaves the tables' relations.
  owner->tablePart_.Detach();
  return E_UNEXPECTED;
}

// ---- The table's interface -----------------------------------------------------------------------

HRESULT VariableTableListener::TablePart::Bind(IVexPersistManager* manager, IUnknown* variableTable) {
  owner->manager_ = manager;
  owner->variableTable_ = variableTable;
  com::Ref<IVexRelatedObjects> related;
  if (variableTable) variableTable->QueryInterface(IID_IVexRelatedObjects, related.put_void());
  if (manager) owner->ownId_ = IdOf(manager, owner->Primary());
  return S_OK;
}

// Relates the listener to the variable table and the variable list, the same two containers that
// GetDependencies names. Without an earlier Bind it fails with E_UNEXPECTED.
HRESULT VariableTableListener::TablePart::Attach() {
  if (!owner->manager_) return HRerr(E_UNEXPECTED, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> table, list;
  HRESULT hr = FmlGetVariableList(owner->manager_, table.put(), list.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  EngNotifyModifyContainer(owner->Primary());
  for (IUnknown* container : {table.get(), list.get()}) {
    com::Ref<IVexRelatedObjects> related;
    hr = container->QueryInterface(IID_IVexRelatedObjects, related.put_void());
    if (SUCCEEDED(hr)) hr = related->Relate(owner->Primary());
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  owner->attached_ = 1;
  return S_OK;
}

// Undoes Attach and leaves the view set. Each half runs only if its pointers are there, so a
// listener that was never bound or has no side can be detached too. Failures to unrelate are
// passed over, and the result is that of the recompute.
HRESULT VariableTableListener::TablePart::Detach() {
  if (owner->variableTable_ && owner->manager_) {
    com::Ref<IUnknown> table, list;
    if (SUCCEEDED(FmlGetVariableList(owner->manager_, table.put(), list.put())))
      for (IUnknown* container : {table.get(), list.get()}) {
        com::Ref<IVexRelatedObjects> related;
        if (SUCCEEDED(container->QueryInterface(IID_IVexRelatedObjects, related.put_void())))
          related->Unrelate(owner->Primary());
      }
  }
  if (owner->documentSide_) {
    com::Ref<IVexViewDocument> side;
    if (SUCCEEDED(owner->documentSide_->QueryInterface(IID_IVexViewDocument, side.put_void())))
      side->LeaveViewSet(owner->Primary());
    // Let go only after the leave call, which still needs the side.
    owner->documentSide_.reset();
  }
  // The listener is no member of the document's containers (this engine keeps it with the
  // variable table), so leaving the tables is its removal; the recompute settles the change.
  owner->attached_ = 0;
  return EngRecompute();
}

// The pointer is not owned, so a dialog about to go away has to be replaced by null here, or later
// notifications would call a dead object. A null table leaves loaded ids waiting for the next one.
HRESULT VariableTableListener::TablePart::SetTable(CVarTableDlg* table) {
  owner->table_ = table;
  if (table && owner->hasLoadedIds_) {
    owner->hasLoadedIds_ = false;
    table->ReplaceRowIds(owner->loadedIds_);
    owner->loadedIds_.SetSize(0);
  }
  return S_OK;
}

HRESULT VariableTableListener::TablePart::SetKindAndObject(LONG kind, IUnknown* object) {
  // Checked before anything is stored, so a refused kind leaves both the old kind and the old
  // object in place.
  if (kind != 0 && kind != 2 && kind != 4) return E_INVALIDARG;
  owner->viewKind_ = kind;
  owner->viewObject_ = com::Ref<IUnknown>(object);
  return S_OK;
}

// Leaves the old side's view set before joining the new one, so the listener is not told of
// changes by two sides. A null side only leaves. A side without IVexViewDocument is kept, but no
// set is joined.
HRESULT VariableTableListener::TablePart::SetDocumentSide(IUnknown* side) {
  if (owner->documentSide_.get() == side) return S_OK;
  com::Ref<IVexViewDocument> view;
  if (owner->documentSide_ && SUCCEEDED(owner->documentSide_->QueryInterface(IID_IVexViewDocument, view.put_void())))
    view->LeaveViewSet(owner->Primary());
  owner->documentSide_ = com::Ref<IUnknown>(side);
  view.reset();
  if (side && SUCCEEDED(side->QueryInterface(IID_IVexViewDocument, view.put_void())))
    return view->JoinViewSet(owner->Primary());
  return S_OK;
}
