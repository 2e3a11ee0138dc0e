// The variable table as the engine reaches it: its module's document hooks, called by name,
// and what the dump shows of its window.
#include "sessiontable.h"

#include <charconv>
#include <optional>

#include "afx/olecontrolsite.h"
#include "cellsheet/gridcontrol.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/mainframe.h"
#include "controlchoice.h"
#include "resfile/utf8.h"
#include "shell/session.h"
#include "win/api.h"

namespace shell {
namespace {

constexpr wchar_t kTableModule[] = L"formulagrid.dvx";
constexpr int kGridControl = 1144;
constexpr int kUnitBox = 1021;

using DocHook = int (*)(IUnknown*, IUnknown*);
using SaveHook = int (*)(IUnknown*, LONG_PTR, LONG_PTR);
using Query = LONG (*)();

// A null module gives a null hook without any lookup, and a name the module does not export gives
// null too, so callers test the result before calling it. Casting by way of a plain void function
// pointer avoids the compiler's warning about casts between unlike function types.
template <typename Proc>
Proc TableHookOf(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The bar that holds the table window (its grid), and the window the bar floats in.
struct TableWindows {
  // The three are set together or not at all: FindTable fills them once the grid has been found,
  // so testing one of them is enough.
  CControlBar* bar = nullptr;
  HWND table = nullptr;
  HWND grid = nullptr;
};

// Takes the first control bar whose topmost child window has a grid control, and gives empty
// fields when there is no main frame or no such bar. The search is made afresh on every call, so
// no window handle is kept between calls.
TableWindows FindTable() {
  TableWindows found;
  VexMainFrame* frame = drawcore::ExistingMainFrame();
  for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>()) {
    if (!bar->GetSafeHwnd()) continue;
    HWND table = ::GetWindow(bar->GetSafeHwnd(), GW_CHILD);
    HWND grid = table ? ::GetDlgItem(table, kGridControl) : nullptr;
    // A window with the right id is not enough: the callers ask its control for IVexGridUser, so
    // the control has to be there already.
    if (grid && AfxGetControlUnknown(grid)) return {bar, table, grid};
  }
  return found;
}

std::string TableUtf8(const std::wstring& text) { return resfile::WideToUtf8Lossy(text); }

}  // namespace

nlohmann::json VariableTableJson(const Session& session) {
  const HMODULE module = session.VariableTableModule();
  auto displayed = TableHookOf<Query>(module, "IsVariableTableDisplayed");
  auto selectedRecord = TableHookOf<Query>(module, "GetSelected");
  nlohmann::json table = {{"shown", displayed && displayed() != 0}};
  const TableWindows windows = FindTable();
  // The dump then holds "shown" alone, which can be true if the module says the table is displayed
  // but no bar with a grid was found.
  if (!table["shown"] || !windows.bar) return table;
  wchar_t caption[300] = {};
  // The main frame needs no null test here, since the bar was found through it. A bar without a
  // floating frame leaves the caption empty, and a caption over 299 characters is cut short.
  if (CWnd* floating = drawcore::ExistingMainFrame()->FloatingFrameOf(windows.bar))
    ::GetWindowText(floating->GetSafeHwnd(), caption, 300);
  table["caption"] = TableUtf8(caption);
  nlohmann::json rows = nlohmann::json::array();
  com::Ref<IVexGridUser> grid = COM_QUERY_AS(IVexGridUser, AfxGetControlUnknown(windows.grid));
  for (LONG row = 0; grid && row < grid->RowCount(); ++row) {
    nlohmann::json cells = nlohmann::json::array();
    for (LONG column = 0; column < grid->ColumnCount(); ++column) {
      BSTR text = nullptr;
      grid->GetCellText(row, column, &text);
      // A cell without text still adds an empty string, so a cell's place in the array stays its
      // column number.
      cells.push_back(TableUtf8(text ? text : L""));
      SysFreeString(text);
    }
    rows.push_back(std::move(cells));
  }
  table["rows"] = std::move(rows);
  // -1 also stands in when the module does not export GetSelected.
  table["current"] = selectedRecord ? selectedRecord() : -1;
  return table;
}

bool Session::ToggleVariableTable(std::string* error) {
  // Loaded at the first toggle and kept for later toggles and CallTableHook, until
  // CloseVariableTable frees it.
  if (!tableModule_) tableModule_ = LoadLibrary(kTableModule);
  auto toggle = TableHookOf<DocHook>(tableModule_, "VexDLLDocTransition");
  if (!toggle) {
    *error = "the variable table's module formulagrid.dvx is missing";
    return false;
  }
  StopActiveCommand();
  // The document becomes an IUnknown by way of one named interface, which settles which base is
  // meant if several of them derive from IUnknown.
  IUnknown* document = static_cast<IVexPersistManager*>(document_);
  toggle(document, document);
  Pump();
  return true;
}

namespace {

com::Ref<IVexGridUser> TableGrid(std::string* error) {
  const TableWindows windows = FindTable();
  com::Ref<IVexGridUser> grid;
  if (windows.grid) grid = COM_QUERY_AS(IVexGridUser, AfxGetControlUnknown(windows.grid));
  if (!grid) *error = "no variable table is open";
  return grid;
}

// Columns count from 0, so the names stand in the second one.
constexpr LONG kTableNameColumn = 1;

// The row a script names: a number, the row whose name cell holds the word, or `last`.
std::optional<LONG> TableRow(IVexGridUser* grid, const std::string& word) {
  LONG number = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
  // The whole word must be a number: "3" is row 3, while "3a" is looked up as a name. The number
  // is returned without a check against the row count, so the caller or the grid has to turn away
  // a row such as -1 or 99.
  if (ec == std::errc() && end == word.data() + word.size()) return number;
  const std::wstring name = resfile::Utf8ToWideLossy(word);
  for (LONG row = 0; row < grid->RowCount(); ++row) {
    BSTR text = nullptr;
    grid->GetCellText(row, kTableNameColumn, &text);
    // Compared before the next line frees the text.
    const bool named = text && name == text;
    SysFreeString(text);
    if (named) return row;
  }
  // Tried after the names, so a variable that is itself called last is found first. With five rows
  // this gives row 4, and an empty table has no last row.
  if (word == "last" && grid->RowCount() > 0) return grid->RowCount() - 1;
  return std::nullopt;
}

}  // namespace

bool Session::TypeIntoVariableTable(const std::string& rowWord, int column, const std::string& text,
                                    std::string* error) {
  com::Ref<IVexGridUser> grid = TableGrid(error);
  if (!grid) return false;
  const std::optional<LONG> found = TableRow(grid.get(), rowWord);
  if (!found) {
    *error = "the variable table has no row " + rowWord;
    return false;
  }
  const LONG row = *found;
  const HRESULT hr = grid->TypeIntoCell(row, column, resfile::Utf8ToWideLossy(text).c_str());
  Pump();
  // Success codes other than S_OK, such as S_FALSE, count as the text not being taken.
  if (hr == S_OK) return true;
  *error = hr == E_INVALIDARG ? "the variable table has no cell " + std::to_string(row) + " " + std::to_string(column)
                              : "the variable table's cell did not take the text";
  return false;
}

namespace {

// A gesture of the user's pointer on a row of the open variable table.
bool GestureOnTableRow(Session& session, const std::string& rowWord,
                       HRESULT (STDMETHODCALLTYPE IVexGridUser::*gesture)(LONG), std::string* error) {
  com::Ref<IVexGridUser> grid = TableGrid(error);
  if (!grid) return false;
  const std::optional<LONG> row = TableRow(grid.get(), rowWord);
  // A word that names no row takes the same path as a row the grid refuses, so both end in the one
  // message below.
  const HRESULT hr = row ? (grid.get()->*gesture)(*row) : E_INVALIDARG;
  session.Pump();
  if (SUCCEEDED(hr)) return true;
  *error = "the variable table has no row " + rowWord;
  return false;
}

}  // namespace

bool Session::RightClickVariableTable(const std::string& rowWord, std::string* error) {
  return GestureOnTableRow(*this, rowWord, &IVexGridUser::RightClickRow, error);
}

bool Session::PointAtVariableTableRow(const std::string& rowWord, std::string* error) {
  return GestureOnTableRow(*this, rowWord, &IVexGridUser::PointAtRow, error);
}

bool Session::ChooseVariableTableUnit(const std::string& rowWord, const std::string& entry, std::string* error) {
  com::Ref<IVexGridUser> grid = TableGrid(error);
  if (!grid) return false;
  const std::optional<LONG> row = TableRow(grid.get(), rowWord);
  // TableRow passes numbers through unchecked, so the range is tested here before the click.
  if (!row || *row < 0 || *row >= grid->RowCount() || FAILED(grid->ClickRow(*row))) {
    *error = "the variable table has no row " + rowWord;
    return false;
  }
  Pump();
  // The table's window is looked up again because the click and the pump have run since the grid
  // was found.
  if (!ChooseInControl(FindTable().table, kUnitBox, entry, error)) return false;
  Pump();
  return true;
}

// Does nothing when the module is not loaded or does not export the name; the hook's result is
// dropped.
void Session::CallTableHook(const char* name, IUnknown* document) {
  if (auto hook = TableHookOf<SaveHook>(tableModule_, name)) hook(document, 0, 0);
}

void Session::CloseVariableTable() {
  if (!tableModule_) return;
  auto displayed = TableHookOf<Query>(tableModule_, "IsVariableTableDisplayed");
  // The same hook that ToggleVariableTable calls, here without a document, and skipped unless the
  // table is displayed.
  if (auto toggle = TableHookOf<DocHook>(tableModule_, "VexDLLDocTransition"); toggle && displayed && displayed())
    toggle(nullptr, nullptr);
  FreeLibrary(tableModule_);
  // Hooks looked up earlier are invalid once the module is unloaded. Clearing the handle makes a
  // second close do nothing and lets a later toggle load the module again.
  tableModule_ = nullptr;
}

}  // namespace shell
