// What the table's rows do to the drawing: deleting a row deletes its variable or dimension,
// clicking a dimension's row prepares its selection, the pointer over a row lets the select
// tool highlight the row's element, and the active command sleeps while the table changes
// the document.
#include "basekit/errors.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/view_side_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "resfile/utf8.h"
#include "vtbldlg.h"
#include "vtblmod.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblgrid"

namespace {

constexpr UINT kDeleteUndoText = 1176;
constexpr DISPID kRecordsClickState = 503;
constexpr int kPointerClicked = 4;
constexpr int kPointerBlocksHover = 0xD;

// The select tool and the commands that act like it (mode 0), and the dimension tool (mode 1).
constexpr CLSID kSelectTool = {0x958848A0, 0x10A2, 0x11D0, {0xA1, 0xEE, 0x08, 0x00, 0x36, 0x43, 0xD6, 0x02}};
constexpr CLSID kSelectLike = {0xDEB38100, 0x978D, 0x11CE, {0x9E, 0x03, 0x08, 0x00, 0x36, 0x68, 0xF8, 0x01}};
constexpr CLSID kDimensionTool = {0xE6B3F450, 0xCDAC, 0x11CE, {0x9B, 0x41, 0x08, 0x00, 0x36, 0x5F, 0x44, 0x02}};

HRESULT ActiveCommand(IVexCommand** command, CLSID* clsid) {
  com::Ref<IVexCommandManager> manager;
  HRESULT hr = Application_Get_Interface(IID_IVexCommandManager, manager.put_void());
  if (FAILED(hr)) return hr;
  return manager->GetActiveCommand(command, clsid, 0);
}

}  // namespace

bool CVarTableDlg::IsSelectLikeCommandActive(int* mode) {
  com::Ref<IVexCommand> command;
  CLSID clsid = GUID_NULL;
  if (ActiveCommand(command.put(), &clsid) != S_OK || !command) return false;
  const bool dimensionTool = IsEqualGUID(clsid, kDimensionTool);
  if (mode) *mode = dimensionTool ? 1 : 0;
  return dimensionTool || IsEqualGUID(clsid, kSelectTool) || IsEqualGUID(clsid, kSelectLike);
}

HRESULT CVarTableDlg::GetViewSelectSet(IVexSelectSet** set, REFIID which) {
  *set = nullptr;
  com::Ref<IVexSelectSetHost> host;
  HRESULT hr = m_listener ? m_listener->QueryInterface(IID_IVexSelectSetHost, host.put_void()) : E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = host->GetSelectSet(which, reinterpret_cast<void**>(set));
  return hr;
}

// ---- The active command ------------------------------------------------------------------------------

HRESULT CVarTableDlg::SuspendActiveCommand() {
  ++m_refreshNesting;
  com::Ref<IVexCommand> command;
  if (!m_heldCommand && ActiveCommand(command.put(), nullptr) == S_OK && command) {
    m_heldCommand = command;
    m_heldCommand->Sleep(kVexSleepForNow);
  }
  --m_refreshNesting;
  return S_OK;
}

HRESULT CVarTableDlg::ResumeActiveCommand() {
  if (com::Ref<IVexCommand> held = std::move(m_heldCommand)) held->WakeUp(kVexWakeAgain);
  return S_OK;
}

// ---- Deletion ----------------------------------------------------------------------------------------------

HRESULT CVarTableDlg::DeleteRowObject(int row, int count) {
  HRESULT result = S_OK;
  const int listed = m_rowIds.GetSize();
  const int relists = m_relists;
  const LONG id = row >= 0 && row < listed ? m_rowIds[row] : 0;
  if (listed && id) {
    com::Ref<IUnknown> object;
    if (Resolve(id, object.put()) == S_OK) {
      const bool graphic = VtblIsGraphicObject(object.get());
      if (!graphic) {
        com::Ref<IVexVariable> variable;
        HRESULT hr = object->QueryInterface(IID_IVexVariable, variable.put_void());
        if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
        short flags = 0;
        variable->GetFlags(&flags);
        if (!(flags & 2)) return 1;
      }
      if (m_deletionAllowed) {
        com::Ref<IVexSelectSet> set;
        HRESULT hr = GetViewSelectSet(set.put());
        if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
        m_deletionAllowed = 0;
        if (set->Contains(object.get()) == S_OK) set->Remove(object.get());
        SuspendActiveCommand();
        const std::string name = resfile::WideToUtf8Lossy(VtblText(kDeleteUndoText));
        LONG step = 0;
        hr = EngBeginUndoStep(m_manager, name.c_str(), 0, &step);
        if (SUCCEEDED(hr)) {
          if (m_listener) EngNotifyModifyContainer(m_listener.get());
          SetRowId(row, 0);
          hr = graphic ? EngDeleteObject(object.get()) : FmlDeleteVariable(object.get());
          if (SUCCEEDED(hr)) hr = EngRecompute();
          // A deletion that could not finish leaves nothing of itself behind.
          EngEndUndoStep(m_manager, step, FAILED(hr) ? 1 : 0);
        }
        ResumeActiveCommand();
        m_deletionAllowed = 1;
        if (FAILED(hr)) {
          if (row < m_rowIds.GetSize() && m_rowIds[row] == 0) SetRowId(row, id);
          return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
        }
      }
    }
  }
  // The engine's notifications listed the rows again meanwhile: the rows and the grid's records
  // already match the document, so the grid keeps its record.
  if (m_relists != relists) return 1;
  if (m_rowIds.GetSize() != listed && id) row = FindRowById(0);
  if (result == S_OK && row >= 0 && row < m_rowIds.GetSize()) RemoveRowEntries(row, count);
  return result;
}

// ---- Clicks and the pointer ------------------------------------------------------------------------------------

HRESULT CVarTableDlg::OnRowClicked(int row, int on) {
  if (!m_listener || row < 0 || row >= m_rowIds.GetSize() || m_rowIds[row] == 0) return S_OK;
  if (!m_manager) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  SelectRowUnit(row);
  com::Ref<IUnknown> object;
  HRESULT hr = Resolve(m_rowIds[row], object.put());
  if (hr != S_OK) return hr;
  com::Ref<IUnknown> graphic;
  hr = object->QueryInterface(IID_IVexGraphic, graphic.put_void());
  if (SUCCEEDED(hr) && IsSelectLikeCommandActive() && on) {
    m_hoverRow = row;
    COleDispatchDriver records(m_grid.GetRows());
    LONG state = 0;
    if (records.m_lpDispatch) records.GetProperty(kRecordsClickState, VT_I4, &state);
    if (state && !(m_pointerState & kPointerClicked)) m_pointerState |= kPointerClicked;
  }
  return hr;
}

// The pointer over a row: the select tool hears a move and asks the table for the row's
// element, which it highlights. A row that stands for nothing (the new-variable row) is no
// row for the pointer; leaving a row without a move handed on takes its highlight away.
HRESULT CVarTableDlg::OnHoverRowChanged(int row) {
  const int left = m_hoverRow;
  if (row < 0 || row >= m_rowIds.GetSize() || m_rowIds[row] == 0) row = -1;
  if (row == left) return S_OK;
  RestoreHoverDisplay();
  m_hoverRow = row;
  if (row >= 0 && IsSelectLikeCommandActive() && !(m_pointerState & kPointerBlocksHover))
    ForwardToActiveCommand(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(m_pointer.x, m_pointer.y), m_pointer);
  else
    WithdrawHighlight(left);
  return S_OK;
}

// The element of a row the pointer left leaves the drawing's highlighted set.
void CVarTableDlg::WithdrawHighlight(int row) {
  if (row < 0 || row >= m_rowIds.GetSize() || !m_rowIds[row]) return;
  com::Ref<IUnknown> object;
  com::Ref<IVexSelectSet> highlighted;
  if (Resolve(m_rowIds[row], object.put()) != S_OK) return;
  if (SUCCEEDED(GetViewSelectSet(highlighted.put(), IID_IVexHighlightSet))) highlighted->Remove(object.get());
}
