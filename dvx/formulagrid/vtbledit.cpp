// Editing in the variable table's grid: the row entered and the row left (which commits
// it), what a finished cell edit flags, the revert button, the function wizard's call text,
// and the commit that writes every flagged row to the variable engine in one undo step.
#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "resfile/utf8.h"
#include "vtbldlg.h"
#include "vtblfwiz.h"
#include "vtblmod.h"

#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblgrid"

namespace {

constexpr UINT kNameTakenText = 1122;
constexpr UINT kChangeUndoText = 1177;
constexpr UINT kRefusedText = 1178;
constexpr DISPID kEditorText = 23;
constexpr wchar_t kZero[] = L"0.0";

// The undo step of one commit: opened with the first flagged row, with the active command
// asleep while it is open.
class CommitStep {
 public:
  explicit CommitStep(CVarTableDlg& table) : table_(table) {}
  ~CommitStep() { Close(false); }
  CommitStep(const CommitStep&) = delete;
  CommitStep& operator=(const CommitStep&) = delete;

  HRESULT Open() {
    if (open_) return S_OK;
    table_.SuspendActiveCommand();
    const std::string name = resfile::WideToUtf8Lossy(VtblText(kChangeUndoText));
    HRESULT hr = EngBeginUndoStep(table_.PersistManager(), name.c_str(), 0, &step_);
    if (FAILED(hr)) {
      table_.ResumeActiveCommand();
      return hr;
    }
    open_ = true;
    return S_OK;
  }
  // Keeps what was written as one step, or undoes all of it.
  void Close(bool discard) {
    if (!open_) return;
    open_ = false;
    EngEndUndoStep(table_.PersistManager(), step_, discard ? 1 : 0);
    table_.ResumeActiveCommand();
  }

 private:
  CVarTableDlg& table_;
  LONG step_ = 0;
  bool open_ = false;
};

}  // namespace

std::wstring VtblTrim(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::wstring CVarTableDlg::CellText(int row, int column) {
  return std::wstring(DatatblCellText(m_grid, row, column).c_str());
}

void CVarTableDlg::SetCellText(int row, int column, const wchar_t* text) {
  DatatblSetCellText(m_grid, row, column, text);
}

// The new-variable row under the listed ones gets its entry when it is edited.
void CVarTableDlg::EnsureRowEntry(int row) {
  while (row >= m_rowIds.GetSize()) AppendRowEntry();
}

void CVarTableDlg::SelectRowUnit(int row) {
  if (row >= 0 && row < m_rowUnits.GetSize() && m_rowUnits[row] && row != m_currentRow)
    m_units.SetCurSel(m_rowUnits[row] - 1);
}

// ---- Entering and leaving rows ----------------------------------------------------------------

HRESULT CVarTableDlg::OnRowEntered(int row, int column) {
  if (m_wizard) {
    const std::wstring name = CellText(row, kNameColumn);
    if (!name.empty()) m_wizard->PassTextToArgumentPage(row, name.c_str());
    return S_OK;
  }
  SelectRowUnit(row);
  m_hoverRow = row;
  return EnterRow(row, column);
}

HRESULT CVarTableDlg::OnReadOnlyCellEntered(int row, int column) {
  SelectRowUnit(row);
  return EnterRow(row, column);
}

// Makes (row, column) the current cell; leaving another row commits it, a named row without
// a value taking the value 0.0.
HRESULT CVarTableDlg::EnterRow(int row, int column) {
  const int left = m_currentRow;
  m_currentRow = row;
  m_currentColumn = column;
  if (left == row || left < 0) return S_OK;
  if (left < m_rowFlags.GetSize() && left < DatatblRowCount(m_grid) && CellText(left, kValueColumn).empty() &&
      !CellText(left, kNameColumn).empty()) {
    SetCellText(left, kValueColumn, kZero);
    m_rowFlags[left] |= kRowToRefresh;
  }
  HRESULT hr = CommitRowEdits(1, 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// ---- A finished cell edit ------------------------------------------------------------------------

HRESULT CVarTableDlg::OnCellEdited(int row, int column) {
  if (row < 0 || row >= DatatblRowCount(m_grid)) return S_OK;
  EnsureRowEntry(row);
  HRESULT result = S_OK;
  if (column == kNameColumn) {
    // The renamed row stays listed.
    VtblFilterOptions options{0, 0, 0};
    VtblFilterOptionsIo(&options, 1);
    bool changed = true;
    if (options.names == 1) {
      options.names = 2;
      options.kinds |= 2;
    } else if (!(options.kinds & 2)) {
      options.kinds |= 2;
    } else {
      changed = false;
    }
    if (changed) result = VtblFilterOptionsIo(&options, 0);
  }
  const std::wstring typed = CellText(row, column);
  const std::wstring text = VtblTrim(typed);
  if (text.size() < typed.size()) SetCellText(row, column, text.c_str());
  const bool hasObject = row < m_rowIds.GetSize() && m_rowIds[row] != 0;
  bool commit = false;
  if (!text.empty()) {
    if (column == kNameColumn) {
      m_rowFlags[row] |= hasObject ? kRowNameEdited : kRowToRefresh;
      commit = true;
    } else if (column == kValueColumn || column == kFormulaColumn) {
      m_rowFlags[row] |= kRowToRefresh;
      commit = !CellText(row, kNameColumn).empty();
    }
  } else if (column == kNameColumn) {
    if (!CellText(row, kValueColumn).empty() && hasObject) {
      m_rowFlags[row] |= kRowNameEdited;
      commit = true;
    }
  } else if (column == kValueColumn) {
    if (CellText(row, kFormulaColumn).empty() && !CellText(row, kNameColumn).empty()) {
      SetCellText(row, kValueColumn, kZero);
      m_rowFlags[row] |= kRowToRefresh;
      commit = true;
    }
  } else if (column == kFormulaColumn) {
    if (!CellText(row, kValueColumn).empty() && hasObject) {
      m_rowFlags[row] |= kRowToRefresh;
      commit = true;
    }
  }
  if (!commit) return SUCCEEDED(result) ? S_OK : result;
  HRESULT hr = CommitRowEdits(1, 0);
  if (FAILED(hr)) HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// ---- The revert button -------------------------------------------------------------------------------

HRESULT CVarTableDlg::RevertCurrentRow() {
  const int row = m_currentRow;
  if (row < 0 || row >= m_rowIds.GetSize()) return S_OK;
  std::wstring name, formula;
  GUserText value;
  HRESULT hr = S_OK;
  com::Ref<IUnknown> object;
  if (Resolve(m_rowIds[row], object.put()) == S_OK) {
    LPOLESTR engineName = nullptr, engineFormula = nullptr;
    double number = 0;
    LONG unit = 0;
    hr = FmlGetVariableInfo(object.get(), &engineName, &number, &unit, &engineFormula, nullptr);
    if (SUCCEEDED(hr)) {
      name = engineName ? engineName : L"";
      formula = engineFormula ? engineFormula : L"";
      if (unit == kFmlUnitScalar) {
        LPOLESTR shown = nullptr;
        if (SUCCEEDED(FmlGetValueText(object.get(), &shown)) && shown) value = GUserText(shown);
        CoTaskMemFree(shown);
      } else {
        FormatUnit(static_cast<int>(unit), number, value);
      }
    }
    if (m_malloc) {
      m_malloc->Free(engineName);
      m_malloc->Free(engineFormula);
    }
  }
  SetCellText(row, kNameColumn, name.c_str());
  SetCellText(row, kFormulaColumn, formula.c_str());
  SetCellText(row, kValueColumn, value.c_str());
  m_rowFlags[row] = 0;
  return hr;
}

// ---- The function wizard's call text ---------------------------------------------------------------

void CVarTableDlg::AppendToFormula(const wchar_t* text) {
  const int row = m_currentRow;
  if (row < 0 || row >= m_rowFlags.GetSize() || !text) return;
  COleDispatchDriver editor(m_grid.GetEditObject());
  LONG editColumn = -1, editRow = -1;
  if (editor.m_lpDispatch) {
    editor.GetProperty(kEditorColumn, VT_I4, &editColumn);
    editor.GetProperty(kEditorRow, VT_I4, &editRow);
  }
  if (m_editorOpen && editColumn == kFormulaColumn && editRow == row) {
    BSTR editing = nullptr;
    editor.GetProperty(kEditorText, VT_BSTR, &editing);
    const std::wstring joined = std::wstring(editing ? editing : L"") + text;
    SysFreeString(editing);
    editor.SetProperty(kEditorText, VT_BSTR, joined.c_str());
    DatatblCallEdit(editor, kEditorClose);
    SetCellText(row, kFormulaColumn, joined.c_str());
  } else {
    SetCellText(row, kFormulaColumn, (CellText(row, kFormulaColumn) + text).c_str());
  }
  Invalidate();
  UpdateWindow();
  m_rowFlags[row] |= kRowToRefresh;
}

// ---- The commit ------------------------------------------------------------------------------------------

// Pass 1 for one row: creates its variable or sets its text. A name taken by another object
// is reported and clears the row's flags; a failure shows in the row's value cell.
HRESULT CVarTableDlg::WriteFlaggedRow(int row, IVexNameService* names, bool* stop) {
  const std::wstring name = CellText(row, kNameColumn);
  std::wstring text = CellText(row, kFormulaColumn);
  if (text.empty()) text = CellText(row, kValueColumn);
  const int chosen = m_units.GetSafeHwnd() ? m_units.GetCurSel() : -1;
  const LONG unit = chosen >= 0 ? chosen + 1 : 0;
  com::Ref<IUnknown> found;
  if (names && !name.empty()) names->FindByName(name.c_str(), found.put());
  HRESULT outcome = S_OK;
  bool taken = false;
  if (m_rowIds[row] == 0) {
    if (found) taken = true;
    else outcome = FmlCreateVariable(nullptr, name.c_str(), 0, text.c_str(), unit, 14, m_manager, 0);
  } else {
    com::Ref<IUnknown> own;
    Resolve(m_rowIds[row], own.put());
    if (own && (!found || found.get() == own.get())) outcome = FmlSetFormula(own.get(), text.c_str());
    else taken = true;
  }
  if (taken) {
    m_rowFlags[row] = 0;
    outcome = FML_E_NAMEINUSE;
    HRESULT hr = FmlReportNameInUse(kNameTakenText, name.c_str());
    if (FAILED(hr)) {
      *stop = true;
      return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    }
  }
  if (FAILED(outcome)) {
    m_refusals.emplace_back(row, outcome);
    HRerr(outcome, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return outcome;
}

// Pass 2 for one row: renames its object; the listener hears of it whatever came of it.
void CVarTableDlg::RenameFlaggedRow(int row, IVexNameService* names) {
  com::Ref<IUnknown> object;
  if (Resolve(m_rowIds[row], object.put()) != S_OK) return;
  const std::wstring name = CellText(row, kNameColumn);
  HRESULT hr = names ? names->Rename(object.get(), name.c_str()) : E_UNEXPECTED;
  if (FAILED(hr)) {
    m_refusals.emplace_back(row, hr);
    HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  if (m_listener) EngNotifyModify(m_listener.get(), GUID_NULL);
}

// The rows the engine refused show why in their value cells, written once the refresh that
// follows the commit has rewritten the rows.
void CVarTableDlg::ShowRefusals() {
  for (const auto& [row, status] : m_refusals)
    if (row < DatatblRowCount(m_grid))
      SetCellText(row, kValueColumn, VtblText(status == FML_E_NAMEINUSE ? kNameTakenText : kRefusedText).c_str());
  m_refusals.clear();
}

HRESULT CVarTableDlg::CommitRowEdits(WPARAM, LPARAM) {
  if (m_wizard) return S_OK;
  if (!m_manager) return S_OK;
  m_refusals.clear();
  HRESULT hr = CommitFlaggedRows();
  ShowRefusals();
  return hr;
}

HRESULT CVarTableDlg::CommitFlaggedRows() {
  com::Ref<IVexNameService> names;
  if (m_nameService) m_nameService->QueryInterface(IID_IVexNameService, names.put_void());
  CommitStep step(*this);
  bool stop = false;
  HRESULT stopped = S_OK;
  // Rows are read by index again each time: an engine notification may relist them.
  for (int row = 0; !stop && row < m_rowFlags.GetSize(); ++row) {
    if (!(m_rowFlags[row] & kRowToRefresh) || row >= m_rowIds.GetSize()) continue;
    // A row without an object and without a name waits for its name.
    if (m_rowIds[row] == 0 && CellText(row, kNameColumn).empty()) continue;
    if (HRESULT hr = step.Open(); FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    stopped = WriteFlaggedRow(row, names.get(), &stop);
  }
  for (int row = 0; !stop && row < m_rowFlags.GetSize(); ++row) {
    if (!(m_rowFlags[row] & kRowNameEdited)) continue;
    if (HRESULT hr = step.Open(); FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (row < m_rowIds.GetSize()) RenameFlaggedRow(row, names.get());
  }
  if (stop) return stopped;
  HRESULT hr = EngRecompute();
  if (FAILED(hr)) {
    // A document that could not be recomputed keeps none of the commit.
    step.Close(true);
    m_refusals.clear();
    RefreshRows(0, 1);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  step.Close(false);
  return hr;
}
