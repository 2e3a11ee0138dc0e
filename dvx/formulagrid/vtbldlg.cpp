// The window side of the variable table: construction and closing, the controls, the
// layout, the unit combo box, the buttons, help and tool tips, the routing of keys,
// input-method characters and the pointer, and the recently used functions.
#include "vtbldlg.h"

#include <algorithm>
#include <cwctype>

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basekit/units.h"
#include "cmdframe/cmdresscope.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "resfile/utf8.h"
#include "vtblmod.h"
#include "vtblfwiz.h"
#include "vtbloptdlg.h"
#include "win/api.h"
#include "win/keyboard.h"

// Runs the table's window from its creation to its own deletion. PreTranslateMessage sees keys and
// pointer messages first and leads them to the grid, the cell navigation or the active command;
// WindowProc handles sizes, buttons and the private messages that reach the row code. OnInitDialog
// makes the store's first row and sets m_initialised, on which the layout in WM_SIZE depends.
// Revert and commit end the cell editor before they go on to the rows. The recently used functions
// are loaded by the constructor and saved by the destructor.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtbldlg"

namespace {

constexpr UINT kAddOrFlagMessage = 20002;
constexpr UINT kRefreshRowsMessage = 20004;
constexpr UINT kUnitUndoText = 1176;
constexpr DWORD kHelpTopic = 10504;
constexpr UINT kFirstControlMessage = 0xFB8;
constexpr UINT kToolTipControls[] = {IDC_VT_COMMIT, IDC_VT_REVERT, IDC_VT_WIZARD, IDC_VT_FILTER, IDC_VT_HELP,
                                     IDC_VT_UNITS};
constexpr UINT kButtonBitmaps[][2] = {
    {IDC_VT_HELP, 146}, {IDC_VT_REVERT, 133}, {IDC_VT_COMMIT, 134}, {IDC_VT_WIZARD, 135}, {IDC_VT_FILTER, 142}};
constexpr DISPID kEditorMember = 503;
constexpr DISPID kEditorCancel = 504;

bool g_sizing = false;  // the layout's re-entry flag

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

CVarTableDlg::CVarTableDlg(CWnd* parent) : CDialog(IDD_VARTABLE, parent) {
  m_rowIds.SetSize(0, 8);
  m_rowUnits.SetSize(0, 8);
  m_rowFlags.SetSize(0, 8);
  VtblLoadRecentFunctions(m_recent);
}

CVarTableDlg::~CVarTableDlg() { VtblSaveRecentFunctions(m_recent); }

void CVarTableDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_VT_UNITS, m_units);
  DDX_Control(dx, IDC_VT_GRID, m_grid);
}

BOOL CVarTableDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_units and m_grid; neither can be used before
  // it.
  CDialog::OnInitDialog();
  m_resources = VtblResources();
  if (FAILED(CoGetMalloc(1, m_malloc.put()))) return TRUE;
  InvalidateRowIndex();
  m_rowIds.SetSize(0, 1);
  m_rowUnits.SetSize(0, 1);
  m_rowFlags.SetSize(0, 1);
  AppendRowEntry();
  m_initialised = true;
  // The types are added in order from 1, so a list index plus 1 is the unit type, on which
  // UnitChanged relies: index 2 stands for type 3.
  for (int type = 1; type <= kUomTypeCount; ++type) {
    GUserText name;
    GetUnitName(type, name);
    if (m_units.AddString(name.c_str()) < 0) {
      HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
      return TRUE;
    }
  }
  m_units.SetCurSel(0);
  for (int i = 0; i < 5; ++i) m_buttons[i] = GetDlgItem(kButtonBitmaps[i][0]);
  m_extensionMode = 0;
  m_deletingRows = 0;
  m_gridReaction = true;
  m_editorOpen = false;
  COleDispatchDriver records(m_grid.GetRows());
  if (records.m_lpDispatch) records.SetProperty(1, VT_BOOL, TRUE);
  COleDispatchDriver editor(m_grid.GetEditObject());
  if (editor.m_lpDispatch) editor.SetProperty(12, VT_BOOL, TRUE);
  m_grid.SetGridSetting(2);
  return TRUE;
}

// ---- Messages --------------------------------------------------------------------------------

LRESULT CVarTableDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      return 0;
    case WM_SIZE:
      // The SetWindowPos below sends a nested WM_SIZE before it returns, and the flag makes that
      // one end here. If the size stays the same and none arrives, the flag is cleared after the
      // call.
      if (g_sizing) {
        g_sizing = false;
        return 0;
      }
      if (m_initialised) {
        PlaceGrid();
      } else if (CWnd* parent = GetParent()) {
        RECT client{};
        parent->GetClientRect(&client);
        g_sizing = true;
        SetWindowPos(nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                     SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE);
        g_sizing = false;
      }
      return 0;
    case WM_PAINT: {
      LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      PlaceGrid();
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Clicks on the window's background drag the bar around it.
      CWnd* parent = GetParent();
      if (!parent) break;
      POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(&point);
      parent->ScreenToClient(&point);
      return parent->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
    }
    case WM_RBUTTONUP:
      return 0;
    case kAddOrFlagMessage:
      return AddOrFlagObject(static_cast<int>(wParam), reinterpret_cast<IUnknown*>(lParam));
    case kRefreshRowsMessage:
      return RefreshRows(static_cast<LONG>(wParam), static_cast<int>(lParam));
    // The paste-link command has the same number, 20006, but arrives as the id of a WM_COMMAND and
    // so does not collide with this message.
    case kVtblCommitMessage:
      return CommitRowEdits(wParam, lParam);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_VT_HELP:
          ULocalizedHelp(nullptr, 1, kHelpTopic, nullptr, EngGetHelpMode());
          return 0;
        case IDC_VT_UNITS:
          if (HIWORD(wParam) == CBN_SELCHANGE) UnitChanged();
          return 0;
        case IDC_VT_WIZARD:
          return OpenWizard();
        case IDC_VT_REVERT: {
          COleDispatchDriver editor(m_grid.GetEditObject());
          if (editor.m_lpDispatch) DatatblCallEdit(editor, kEditorCancel);
          m_editorOpen = false;
          return RevertCurrentRow();
        }
        case IDC_VT_COMMIT: {
          COleDispatchDriver editor(m_grid.GetEditObject());
          if (editor.m_lpDispatch) DatatblCallEdit(editor, kEditorMember);
          return CommitRowEdits(1, 0);
        }
        case kVtblCopyLinkCommand:
          return OnCopyLink();
        case kVtblPasteLinkCommand:
          return OnPasteLink();
        case kVtblFollowLinkCommand:
          return OnFollowLink();
        case kVtblEditLinksCommand:
          return OnEditLinks();
        case IDC_VT_FILTER:
        case kVtblFilterCommand:
          OnFilterCommand();
          return 0;
        default:
          break;
      }
      break;
    case kCommandHelp:
      ULocalizedHelp(nullptr, 1, lParam ? static_cast<DWORD>(lParam) : kHelpTopic, nullptr, EngGetHelpMode());
      return 1;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Each selected variable row takes the chosen unit, one undo step per variable.
HRESULT CVarTableDlg::UnitChanged() {
  const int chosen = m_units.GetCurSel();
  if (chosen < 0 || !m_manager) return S_OK;
  const std::string narrow = resfile::WideToUtf8Lossy(VtblText(kUnitUndoText));
  HRESULT hr = S_OK;
  for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, row)) {
    if (row >= m_rowIds.GetSize()) continue;
    com::Ref<IUnknown> object;
    com::Ref<IVexVariable> variable;
    if (Resolve(m_rowIds[row], object.put()) != S_OK ||
        FAILED(object->QueryInterface(IID_IVexVariable, variable.put_void())))
      continue;
    // Each variable's step is closed on success and failure alike, with 1 passed on failure. The
    // change is announced before it is made. A failure inside the step is reported and the next
    // row still gets its turn; only a step that cannot begin ends the loop.
    LONG step = 0;
    hr = EngBeginUndoStep(m_manager, narrow.c_str(), 0, &step);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    hr = EngNotifyModify(variable.get(), IID_IVexVariable);
    if (SUCCEEDED(hr)) hr = variable->SetUnitType(chosen + 1);
    if (SUCCEEDED(hr)) {
      m_rowFlags[row] |= kRowToRefresh;
      m_rowUnits[row] = chosen + 1;
      hr = EngRecompute();
    }
    EngEndUndoStep(m_manager, step, FAILED(hr) ? 1 : 0);
    if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return hr;
}

// The formula cell of the editor's row is entered as by typing; then the one wizard opens.
HRESULT CVarTableDlg::OpenWizard() {
  // The editor stands on the current row (a click makes a row current without moving it).
  LONG row = m_currentRow;
  COleDispatchDriver editor(m_grid.GetEditObject());
  // m_currentRow starts at -2, and while it is negative the editor's row is asked for. A row that
  // is still negative, or past the grid's last, skips the cell entry, but the wizard opens all the
  // same.
  if (row < 0 && editor.m_lpDispatch) editor.GetProperty(kEditorRow, VT_I4, &row);
  if (row >= 0 && row < DatatblRowCount(m_grid)) {
    long result = 0;
    OnGridCellEntry(0, row, kFormulaColumn, 3, &result);
  }
  if (m_wizard) return S_OK;
  CmdResourceScope resources;
  auto* wizard = new CFunctionWizardDlg(this, this, true);
  if (!wizard->Create(IDD_FUNCTION_WIZARD, this)) {
    delete wizard;
    return E_ABORT;
  }
  m_wizard = wizard;
  wizard->ShowWindow(SW_SHOW);
  return S_OK;
}

BOOL CVarTableDlg::PreTranslateMessage(MSG* msg) {
  const HWND grid = m_grid.GetSafeHwnd();
  switch (msg->message) {
    case WM_IME_CHAR:
      if (grid) ::SendMessage(grid, WM_CHAR, msg->wParam, msg->lParam);
      return TRUE;
    case WM_KEYDOWN:
      if (msg->wParam == VK_ESCAPE) {
        m_gridReaction = true;
        // Each turn asks for the first selected row from the top, because the previous one has
        // just been deselected; the loop ends when none is left.
        for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, -1))
          DatatblSelectRow(m_grid, row, FALSE);
        if (m_editorOpen) {
          COleDispatchDriver editor(m_grid.GetEditObject());
          if (editor.m_lpDispatch) DatatblCallEdit(editor, kEditorMember);
          m_editorOpen = false;
        }
        break;
      }
      // With an open editor Tab becomes Enter and is passed on, so the editor meets one key for
      // both. Without an editor they step to the cell on the right, and TRUE keeps the dialog from
      // using the key as well.
      if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) {
        m_pendingMove = false;
        if (m_editorOpen) {
          msg->wParam = VK_RETURN;
          break;
        }
        NavigateCell(VK_RIGHT);
        return TRUE;
      }
      if (IsArrow(msg->wParam)) {
        if (m_editorOpen) break;
        NavigateCell(static_cast<UINT>(msg->wParam));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      // The casts keep coordinates left of or above the window negative: a low word of 65531 is
      // -5. They are relative to the window that receives the message, so they go through the
      // screen to become this dialog's own.
      POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
      ::ClientToScreen(msg->hwnd, &point);
      ScreenToClient(&point);
      m_pointer = point;
      // The cell editor keeps the grid's own right click: the table's menu opens instead.
      if (msg->message == WM_RBUTTONDOWN && m_editorOpen) OnGridMouseUp(2, 0, m_pointer.x, m_pointer.y);
      break;
    }
    default:
      // These messages go to the active command unless they are meant for the grid or a cell is
      // being edited. FALSE lets them be dispatched as usual afterwards.
      if (msg->message >= kFirstControlMessage && msg->hwnd != grid && !m_editorOpen) {
        ForwardToActiveCommand(msg->message, msg->wParam, msg->lParam, m_pointer);
        return FALSE;
      }
      if (msg->message < kFirstControlMessage) m_pointerWParam = 0;
      break;
  }
  return CDialog::PreTranslateMessage(msg);
}

// ---- Tool tips --------------------------------------------------------------------------------

int CVarTableDlg::ControlAtPoint(CPoint point, HWND* window) {
  for (UINT id : kToolTipControls) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    RECT rect{};
    control->GetWindowRect(&rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(&corners[0]);
    ScreenToClient(&corners[1]);
    rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // The right and bottom edges lie outside: with left 10 and right 34, an x of 33 hits and 34
    // misses, so adjoining controls do not both claim a point.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
      if (window) *window = control->GetSafeHwnd();
      return static_cast<int>(id);
    }
  }
  return -1;
}

// The table's top-level window is active while the focus lies in it (headless windows have
// no activation of their own).
int CVarTableDlg::TopLevelActive() {
  HWND top = m_hWnd;
  while (HWND parent = ::GetParent(top)) top = parent;
  for (HWND focus = ::GetFocus(); focus; focus = ::GetParent(focus))
    if (focus == top) return 1;
  // Focus elsewhere does not settle it: a visible top-level window still counts as active, and a
  // hidden one gives 0.
  return ::IsWindowVisible(top);
}

// The first check that applies gives the result: -4 for an inactive top-level window, -5 for a
// disabled dialog, -3 while the dialog holds the mouse capture, -2 with no control at the point.
// The id is written only on a hit.
int CVarTableDlg::ToolHitTest(CPoint point, UINT* id, HWND* window) {
  if (!TopLevelActive()) return -4;
  if (!IsWindowEnabled()) return -5;
  if (::GetCapture() == m_hWnd) return -3;
  const int control = ControlAtPoint(point, window);
  if (control < 0) return -2;
  if (id) *id = static_cast<UINT>(control);
  return control;
}

// ---- Recently used functions --------------------------------------------------------------------

void CVarTableDlg::AddRecentFunction(const wchar_t* name) {
  if (!name || !*name) return;
  int touched = -1, rank = 0;
  bool added = false;
  for (int i = 0; i < kVtblRecentCount; ++i)
    if (m_recent[i].name == name) touched = i;
  if (touched >= 0) {
    rank = m_recent[touched].rank;
  } else {
    // A new name takes the first free entry or, in a full list, the one used longest ago. Its rank
    // is then taken as kVtblRecentCount, above those in use, so that all the others move back by
    // one.
    for (int i = 0; i < kVtblRecentCount && touched < 0; ++i)
      if (m_recent[i].name.empty() || m_recent[i].rank == kVtblRecentCount - 1) touched = i;
    if (touched < 0) return;
    m_recent[touched].name = name;
    rank = kVtblRecentCount;
    added = true;
  }
  // Recency lies in the rank, 0 being the latest, and not in the array's order. The touched entry
  // drops to -1, then ranks up to its old one rise by 1: using the entry of rank 2 turns ranks 0,
  // 1, 2, 3 into 1, 2, 0, 3.
  m_recent[touched].rank = -1;
  for (int i = 0; i < kVtblRecentCount && !m_recent[i].name.empty(); ++i)
    if (m_recent[i].rank <= rank) ++m_recent[i].rank;
  if (added) {
    int filled = 0;
    while (filled < kVtblRecentCount && !m_recent[filled].name.empty()) ++filled;
    // Only the filled entries are sorted; the empty ones must stay at the end, where the loops
    // above stop.
    std::sort(m_recent, m_recent + filled, VtblLessIgnoringCase);
  }
}

// ---- Closing ---------------------------------------------------------------------------------------

// The wizard floats on its own: it goes with the table.
void CVarTableDlg::CloseWizard() {
  if (CFunctionWizardDlg* wizard = m_wizard) {
    // Cleared before the window goes, so that code run by its destruction finds no wizard and
    // cannot close it twice.
    m_wizard = nullptr;
    wizard->DestroyWindow();
  }
}

void CVarTableDlg::OnCancel() {
  m_initialised = false;
  CloseWizard();
  // A modeless dialog has to be destroyed; the base class's OnCancel would call EndDialog, which
  // only hides it.
  DestroyWindow();
}

void CVarTableDlg::PostNcDestroy() {
  // Without hookBusy the closing is handed to VexDLLDocTransitionImpl and nothing is released
  // here. With it, the store and references are let go and the object deletes itself, which also
  // saves the recent functions; no member may be used after that.
  if (!VtblState().hookBusy) {
    VexDLLDocTransitionImpl(nullptr, nullptr);
    return;
  }
  m_initialised = false;
  CloseWizard();
  m_rowIds.SetSize(0);
  m_rowUnits.SetSize(0);
  m_rowFlags.SetSize(0);
  m_nameService.reset();
  m_malloc.reset();
  delete this;
}
