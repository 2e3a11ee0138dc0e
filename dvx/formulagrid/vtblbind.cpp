// The table's document side: its binding to a document and its change listener, the row
// store of persistent ids, the refreshes, and the select set mirrored into the grid.
#include <algorithm>
#include <utility>

#include "basekit/errors.h"
#include "com/runtime.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "vtbldlg.h"
#include "vtbllsnr.h"
#include "vtblmod.h"

// Ties the row store, the grid and one document together. AttachDocument stores the manager that
// the other methods need and binds a listener to the document's variable table. Changes arrive by
// object or id: AddOrFlagObject gives an object a row or flags the one it has, and RefreshRows
// reads flagged rows from the document into the grid and drops those whose object is gone. Ids,
// units and flags are parallel arrays, with an index from id to row that is rebuilt on demand.
// Dimension displays cleared by highlight, selection or hover are noted in a row flag so that they
// can be set again.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblbind"

namespace {

// The document's variable table: the root container's member named by formulacore.
HRESULT FindVariableTable(IUnknown* document, IUnknown** table) {
  if (!document || !table) return E_INVALIDARG;
  *table = nullptr;
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = document->QueryInterface(IID_IVexPersistManager, manager.put_void());
  if (FAILED(hr)) return hr;
  wchar_t name[260] = {};
  LONG size = 260;
  hr = Document_Get_GraphicSupportName(document, name, &size);
  if (FAILED(hr)) return hr;
  IVexPersistManager* found = manager.get();
  return FmlGetVariableTable(&found, table, 1);
}

}  // namespace

// Answers S_OK only with an object in hand. An id of 0, no manager, a failed lookup and a null
// result give S_FALSE, which SUCCEEDED would accept, so callers compare with S_OK.
HRESULT CVarTableDlg::Resolve(LONG id, IUnknown** object) {
  *object = nullptr;
  if (!id || !m_manager) return S_FALSE;
  HRESULT hr = m_manager->FindObject(id, IID_IUnknown, reinterpret_cast<void**>(object));
  return SUCCEEDED(hr) && *object ? S_OK : S_FALSE;
}

// Derives both lookups from m_rowIds. For ids {7, 0, 9} the index maps 7 to row 0 and 9 to row 2,
// and the set of empty rows holds 1.
void CVarTableDlg::RebuildRowIndex() {
  m_rowIndex.clear();
  m_emptyRows.clear();
  for (int row = 0; row < m_rowIds.GetSize(); ++row) {
    if (m_rowIds[row]) m_rowIndex.emplace(m_rowIds[row], row);
    else m_emptyRows.insert(row);
  }
  m_rowIndexValid = true;
}

int CVarTableDlg::FindRowById(LONG id) {
  if (!m_rowIndexValid) RebuildRowIndex();
  if (!id) return m_emptyRows.empty() ? -1 : *m_emptyRows.begin();
  auto found = m_rowIndex.find(id);
  return found == m_rowIndex.end() ? -1 : found->second;
}

// Keeps a valid index in step, which spares a rebuild. The old id has to be read before the array
// is written, or its index entry could not be found. An invalid index is left for the next
// FindRowById.
void CVarTableDlg::SetRowId(int row, LONG id) {
  if (m_rowIndexValid) {
    if (const LONG old = m_rowIds[row]) m_rowIndex.erase(old);
    else m_emptyRows.erase(row);
    if (id) m_rowIndex[id] = row;
    else m_emptyRows.insert(row);
  }
  m_rowIds[row] = id;
}

// The row of an object: the row of its persistent id (an object has one id).
int CVarTableDlg::FindRowOf(IUnknown* object) {
  LONG id = 0;
  // An id of 0 must end here, because FindRowById(0) would answer with an empty row instead of
  // none.
  if (!object || !m_manager || FAILED(m_manager->GetObjectId(object, &id, 0)) || !id) return -1;
  return FindRowById(id);
}

// ---- Binding ----------------------------------------------------------------------------------------

HRESULT CVarTableDlg::AttachDocument(IUnknown* document) {
  com::Ref<IUnknown> table;
  HRESULT hr = FindVariableTable(document, table.put());
  // The variable table is a named object of the document, whose persist manager the
  // document itself is.
  com::Ref<IVexPersistManager> manager;
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IVexPersistManager, manager.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  m_document = document;
  m_manager = manager.get();  // the document keeps it
  hr = GetListenerInterface(m_manager, table.get(), CLSID_VariableTableListener, IID_IUnknown, m_listener.put_void(), 1);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVariableTableListener> listener;
  hr = m_listener->QueryInterface(IID_IVariableTableListener, listener.put_void());
  if (SUCCEEDED(hr)) hr = listener->Bind(m_manager, table.get());
  if (SUCCEEDED(hr)) hr = listener->Attach();
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The listener joins the view set of the document's last active window.
  com::Ref<IVexView> window;
  com::Ref<IUnknown> side;
  // The window is optional: without one, or without its document side, this step is skipped and
  // the binding still succeeds. A document side that the listener refuses does fail the call.
  if (SUCCEEDED(Document_Get_LastActiveWindow(m_manager, IID_IVexView, window.put_void())) && window &&
      SUCCEEDED(window->GetDocumentSide(side.put())) && side) {
    LONG kind = 0;
    if (SUCCEEDED(window->GetHostFrame(&kind, nullptr))) listener->SetKindAndObject(kind, nullptr);
    hr = listener->SetDocumentSide(side.get());
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return listener->SetTable(this);
}

// Mode 1 is the save and leaves rows and cleared displays as they are. In other modes each display
// is restored before its id becomes 0, because RestoreRowDisplay finds the dimension through the
// id. The entries themselves remain as empty rows.
HRESULT CVarTableDlg::DetachDocument(int mode) {
  if (mode != 1)
    for (int row = 0; row < m_rowIds.GetSize(); ++row) {
      RestoreRowDisplay(row);
      SetRowId(row, 0);
    }
  if (mode != 1) m_hoverClearedId = 0;
  if (!m_listener) return S_OK;
  com::Ref<IVariableTableListener> listener;
  HRESULT hr = m_listener->QueryInterface(IID_IVariableTableListener, listener.put_void());
  // Through a save the listener keeps the table, whose rows it saves; otherwise the table goes.
  if (SUCCEEDED(hr) && mode != 1) hr = listener->SetTable(nullptr);
  if (SUCCEEDED(hr)) hr = listener->Detach();
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  m_listener.reset();
  return S_OK;
}

HRESULT CVarTableDlg::FillFromDocument() {
  HRESULT hr = FmlGetNameService(m_manager, m_nameService.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  VtblFilterOptions options{2, 0, 3};
  VtblFilterOptionsIo(&options, 1);
  return SetUpGrid(options.source, options.kinds, options.names);
}

// ---- Rows -----------------------------------------------------------------------------------------

HRESULT CVarTableDlg::AddOrFlagObject(int announce, IUnknown* object) {
  // An answer of 1 from IsObjectListed means that the object is left out: nothing is added here,
  // and RefreshRows and OnSelectionChange can remove a row on the same answer.
  if (!object || IsObjectListed(object) == 1) return S_OK;
  if (announce && m_listener) EngNotifyModifyContainer(m_listener.get());
  if (int row = FindRowOf(object); row >= 0) {
    m_rowFlags[row] |= kRowToRefresh;
    return S_OK;
  }
  LONG id = 0;
  HRESULT hr = m_manager ? m_manager->GetObjectId(object, &id, 0) : E_UNEXPECTED;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!id) return S_OK;  // gone from the document (a deleted variable): not listed
  // The topmost empty row is used before a new one is appended: adding 12 to ids {7, 0, 9} gives
  // {7, 12, 9}, and adding 15 then gives {7, 12, 9, 15}.
  int row = FindRowById(0);
  if (row < 0) {
    AppendRowEntry();
    row = m_rowIds.GetSize() - 1;
  }
  SetRowId(row, id);
  m_rowFlags[row] |= kRowToRefresh;
  return S_OK;
}

// Takes a row out of the grid and the store together. The display is restored first, while the row
// still has its id. The two deletion fields get their earlier values back, so a removal nested in
// another leaves the outer one's state alone.
HRESULT CVarTableDlg::RemoveRowAt(int row) {
  RestoreRowDisplay(row);
  if (m_listener) EngNotifyModifyContainer(m_listener.get());
  const int deleting = m_deletingRows, allowed = m_deletionAllowed;
  m_deletingRows = 1;
  m_deletionAllowed = 0;
  const int entries = m_rowIds.GetSize();
  DatatblDeleteRow(m_grid, row);
  // The grid's deletion event keeps the row store in step; without it the table does.
  if (m_rowIds.GetSize() == entries) RemoveRowEntries(row, 1);
  m_deletingRows = deleting;
  m_deletionAllowed = allowed;
  return S_OK;
}

// Does nothing while m_refreshNesting is set. A row counts as shown once its variable could be
// read, even if ShowVariable then failed. A row due for refresh that could not be read is removed
// if its object no longer resolves or is left out, and otherwise stays.
HRESULT CVarTableDlg::RefreshRows(LONG, int allRows) {
  if (m_refreshNesting) return S_OK;
  HRESULT hr = S_OK;
  for (int row = 0; row < m_rowIds.GetSize(); ++row) {
    bool shown = false;
    const bool flagged = m_rowFlags[row] != 0;
    if (flagged || allRows) {
      if (!m_rowIds[row]) {
        m_rowFlags[row] = 0;
        continue;
      }
      com::Ref<IUnknown> object;
      if (Resolve(m_rowIds[row], object.put()) == S_OK) {
        LPOLESTR name = nullptr, formula = nullptr;
        double value = 0;
        LONG unit = 0;
        WORD flags = 0;
        hr = FmlGetVariableInfo(object.get(), &name, &value, &unit, &formula, &flags);
        if (SUCCEEDED(hr)) {
          hr = ShowVariable(name, object.get(), formula ? formula : L"", value, static_cast<ULONG>(unit));
          shown = true;
        }
        CoTaskMemFree(name);
        CoTaskMemFree(formula);
        // Drops the edit and refresh flags but keeps the note of a cleared display, without which
        // it would not be restored: 12 (4 and 8) becomes 8. The remaining 8 also counts as
        // flagged, so such a row is read again on the next pass.
        m_rowFlags[row] &= kRowDimensionCleared;
      }
    }
    // A row that was not to be refreshed stands as it was shown: a change to its object
    // flags it first, so a refresh of the changed rows costs what they cost.
    if (m_rowIds[row] && !shown && (flagged || allRows)) {
      com::Ref<IUnknown> object;
      if (Resolve(m_rowIds[row], object.put()) != S_OK || IsObjectListed(object.get()) == 1) {
        RemoveRowAt(row);
        --row;  // the next row now has this index
      }
    }
  }
  return hr;
}

// A nonzero relist keeps the present ids and refreshes all rows. Zero empties the store and lists
// the objects anew by the filter options, except with source 2, where the rows stay untouched. A
// store left empty gets one entry without an object.
HRESULT CVarTableDlg::FullRefresh(int relist) {
  VtblFilterOptions options{2, 0, 1};
  VtblFilterOptionsIo(&options, 1);
  HRESULT hr = S_OK;
  if (relist) {
    hr = RefreshRows(0, 1);
  } else if (options.source != 2) {
    VexArray<LONG> none;
    ReplaceRowIds(none);
    ListObjects(options.source, options.kinds, options.names);
    hr = RefreshRows(0, 0);
  }
  if (m_rowIds.GetSize() == 0) AppendRowEntry();
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT CVarTableDlg::OnHighlightChange(LONG id, int on) {
  if (!id) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (int row = FindRowById(id); row >= 0) {
    HRESULT hr = SetRowEmphasis(row, on);
    FollowDimensionDisplay(row, on);
    return hr;
  }
  com::Ref<IUnknown> object;
  if (Resolve(id, object.put()) == S_OK && IsOutsideActiveWindow(object.get()) == 0 && !m_editorOpen) {
    AddOrFlagObject(0, object.get());
    return RefreshRows(0, 0);
  }
  return S_OK;
}

HRESULT CVarTableDlg::OnSelectionChange(LONG id, int on) {
  if (!id) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  const int row = FindRowById(id);
  if (row < 0) {
    com::Ref<IUnknown> object;
    if (Resolve(id, object.put()) == S_OK && IsOutsideActiveWindow(object.get()) == 0) {
      AddOrFlagObject(0, object.get());
      RefreshRows(0, 0);
    }
    m_hoverRow = -1;
    return S_OK;
  }
  bool selected = false;
  for (LONG at = DatatblNextSelectedRow(m_grid, -1); at >= 0; at = DatatblNextSelectedRow(m_grid, at))
    if (at == row) selected = true;
  if (selected != (on != 0)) {
    // The grid's reaction is off while its selection is changed from here, so that the change is
    // not carried back to the drawing. An open editor is closed before the selection moves.
    m_gridReaction = false;
    m_extensionMode = 1;
    if (m_editorOpen) {
      COleDispatchDriver editor(m_grid.GetEditObject());
      if (editor.m_lpDispatch) DatatblCallEdit(editor, 503);
      m_editorOpen = false;
    }
    DatatblSelectRow(m_grid, row, on ? TRUE : FALSE);
    if (!on && m_deletionAllowed) {
      com::Ref<IUnknown> object;
      if (Resolve(id, object.put()) == S_OK && IsObjectListed(object.get()) == 1) RemoveRowAt(row);
    }
    m_extensionMode = 0;
    m_gridReaction = true;
  }
  // Looked up again because RemoveRowAt may have taken the row away, and the old index could then
  // belong to another object.
  if (const int now = FindRowById(id); now >= 0) FollowDimensionDisplay(now, on);
  m_hoverRow = -1;
  return S_OK;
}

// ---- The dimension display ----------------------------------------------------------------------------

HRESULT CVarTableDlg::SetDimensionDisplay(LONG id, bool shown) {
  com::Ref<IUnknown> object;
  com::Ref<IVexDimension> dimension;
  if (Resolve(id, object.put()) != S_OK || FAILED(object->QueryInterface(IID_IVexDimension, dimension.put_void())))
    return 1;
  short flag = 0;
  HRESULT hr = dimension->GetDisplayFlag(&flag);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The 1 says that nothing changed. Callers set kRowDimensionCleared only on S_OK, so a display
  // that was already off is not switched on later by the table.
  if ((flag != 0) == shown) return 1;
  hr = dimension->SetDisplayFlag(shown ? VARIANT_TRUE : VARIANT_FALSE);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

void CVarTableDlg::FollowDimensionDisplay(int row, int on) {
  int mode = 0;
  if (!IsSelectLikeCommandActive(&mode) || mode != 1) return;
  if (on) {
    if (ClearDimensionDisplay(m_rowIds[row]) == S_OK) m_rowFlags[row] |= kRowDimensionCleared;
  } else {
    RestoreRowDisplay(row);
  }
}

void CVarTableDlg::RestoreRowDisplay(int row) {
  if (row < 0 || row >= m_rowIds.GetSize() || !(m_rowFlags[row] & kRowDimensionCleared) || !m_rowIds[row]) return;
  // SUCCEEDED also accepts a 1, so the flag goes when the display is already on or the object no
  // longer resolves. Only an error keeps it for another try.
  if (SUCCEEDED(RestoreDimensionDisplay(m_rowIds[row]))) m_rowFlags[row] &= ~kRowDimensionCleared;
}

// The hover cleared a display that nothing else had cleared: it is set again when the
// pointer leaves the row.
void CVarTableDlg::RestoreHoverDisplay() {
  const LONG id = std::exchange(m_hoverClearedId, 0);
  if (id) RestoreRowDisplay(FindRowById(id));
}

// Membership is tested only for source 0. With another source or no active window the object
// counts as inside (0); if the window's elements cannot be collected it counts as outside (1).
int CVarTableDlg::IsOutsideActiveWindow(IUnknown* object) {
  VtblFilterOptions options{0, 2, 2};
  VtblFilterOptionsIo(&options, 1);
  if (options.source != 0) return 0;
  com::Ref<IUnknown> window;
  Document_Get_LastActiveWindow(m_manager, IID_IUnknown, window.put_void());
  if (!window) return 0;
  VexArray<IUnknown*> shown;
  if (FAILED(CollectWindowElements(window.get(), shown))) return 1;
  const com::Ref<IUnknown> identity = com::IdentityOf(object);
  bool among = false;
  for (int i = 0; i < shown.GetSize(); ++i) {
    // Interface pointers to one COM object can differ, so identities are compared. The loop runs
    // on after a match because each collected pointer has to be released.
    among = among || (identity && com::IdentityOf(shown[i]).get() == identity.get());
    shown[i]->Release();
  }
  return among ? 0 : 1;
}

HRESULT CVarTableDlg::GetHoverRowObject(IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (m_hoverRow < 0 || m_hoverRow >= m_rowIds.GetSize()) return 1;
  const LONG id = m_rowIds[m_hoverRow];
  if (Resolve(id, object) != S_OK) return 1;
  if (ClearDimensionDisplay(id) == S_OK) {
    m_rowFlags[m_hoverRow] |= kRowDimensionCleared;
    // The id is kept rather than the row, since rows can move before the pointer leaves;
    // RestoreHoverDisplay then looks the row up afresh.
    m_hoverClearedId = id;
  }
  return S_OK;
}

HRESULT CVarTableDlg::ForwardToActiveCommand(UINT message, WPARAM wParam, LPARAM lParam, POINT) {
  if (!m_listener) return 1;
  com::Ref<IVexCommandManager> manager;
  HRESULT hr = Application_Get_Interface(IID_IVexCommandManager, manager.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> view;
  m_listener->QueryInterface(IID_IVexView, view.put_void());
  LRESULT result = 0;
  return manager->RouteMessage(1, m_manager, view.get(), message, wParam, lParam, &result);
}

// A span that does not fit is ignored whole: with 5 entries, row 3 and count 2 pass, row 4 and
// count 2 do not. The index is invalidated because the rows below move up, and the three arrays
// must lose the same entries to stay parallel.
void CVarTableDlg::RemoveRowEntries(int row, int count) {
  if (row < 0 || row + count > m_rowIds.GetSize()) return;
  InvalidateRowIndex();
  for (VexArray<LONG>* array : {&m_rowIds, &m_rowUnits, &m_rowFlags}) array->RemoveAt(row, count);
}

LONG CVarTableDlg::GridRecordCount() { return m_grid.GetSafeHwnd() ? DatatblRowCount(m_grid) : -1; }

LONG CVarTableDlg::FirstSelectedRecord() {
  if (!m_grid.GetSafeHwnd()) return -1;
  const LONG row = DatatblNextSelectedRow(m_grid, -1);
  return row < 0 ? -1 : row;
}
