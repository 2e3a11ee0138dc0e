/*
 * Edits a list of named, typed values in a grid whose cells are the working copy until apply.
 * Set-up copies the stored properties into the grid; commands from the editor controls then change
 * cells, the name in the editor picking the row. Apply collects the rows, checks them all and
 * replaces the stored properties with them. The state decides whether the information comes from
 * the host's open document or from a file. The file is open only during set-up and apply, so there
 * FindInformation must follow OpenFile.
 */
#include "symbinfoext.h"

#include <unordered_set>

#include "basekit/appcache.h"
#include "basekit/errors.h"
#include "basekit/usertext.h"
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "drawcore/persist_interfaces.h"
#include "resfile/utf8.h"
#include "afx/modstate.h"
#include "stampdlgids.h"
#include "stampmod.h"
#include "symbgrid.h"
#include "symbol/symbinfo.h"
#include "symbol/symboldoc.h"
#include "win/api.h"

namespace {

using namespace symbgrid;

// The value types the information page lists (the user properties page lists more).
constexpr USHORT kInfoListedTypes[] = {16, 3, 6, 7};
constexpr DWORD kGridStyle = 0x80FA89;
constexpr LONG kViewFirst = 88;
// Title i goes to m_columns[i], so this order must agree with kNameColumn, kTypeColumn and
// kValueColumn, by which the cells are filled.
constexpr UINT kColumnTitles[] = {IDS_SYMBOL_COLUMN_NAME, IDS_SYMBOL_COLUMN_TYPE, IDS_SYMBOL_COLUMN_VALUE};

// Set just before the page itself puts a text into the value edit: the change it causes is
// not the user's. One for the module, as the pages never run side by side.
bool g_bValueSet = false;

// The empty test guards front(), which is undefined on an empty string. An empty name is therefore
// no system name, and callers that refuse one test for it themselves.
bool IsSystemName(const std::wstring& name) { return !name.empty() && name.front() == L'_'; }

std::wstring TypeName(USHORT code) {
  std::wstring name;
  GetPropertyType(code, &name);
  return name;
}

// The length the list reports leaves out the terminator, so a four-letter entry gets a buffer of
// five characters that is then cut back to four. The index must be that of an existing entry; both
// callers rule out a negative selection first.
std::wstring ListEntry(HWND list, LRESULT index) {
  std::wstring text(static_cast<size_t>(SendMessage(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
  SendMessage(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.size() - 1);
  return text;
}

}  // namespace

SymbolInfoPageExt::SymbolInfoPageExt(IUnknown* outer)
    : SymbolPageExt(outer, {IDD_SYMBOL_DOC_INFO, IDS_SYMBOL_INFO_TITLE, kSymbolDocInfoHelpId}) {
  GUserText text;
  text.LoadStringResource(Resources(), IDS_DEFAULT_VALUE);
  // This text stands for an empty value throughout the page: ReadRows shows it in place of one,
  // the value checks let it pass for every type, and WriteRows turns it back into an empty string.
  m_strDefault = text.c_str();
}

SymbolInfoPageExt::~SymbolInfoPageExt() {
  m_grid.DestroyWindow();
  m_information.reset();
  // Only InitializedByEngine sets the step number, so a page hosted by the shell has nothing to
  // close here. The last argument 0 keeps the changes, where WriteRows passes 1 to undo them.
  if (m_nUndoStep && Document()) EngEndUndoStep(Document(), m_nUndoStep, 0);
}

// ---- Initialisation --------------------------------------------------------------------------

HRESULT SymbolInfoPageExt::InitializedByEngine() {
  GUserText text;
  text.LoadStringResource(Resources(), IDS_SYMBOL_UNDO_FIRST);
  const std::string name = resfile::WideToUtf8Lossy(text.c_str());
  HRESULT hr = EngBeginUndoStep(Document(), name.c_str(), 0, &m_nUndoStep);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  // Set only once the step is open; a failed start leaves the state as it was.
  state_ = State::ByEngine;
  return hr;
}

// The one file dropped on the shell's sheet becomes the page's symbol file.
HRESULT SymbolInfoPageExt::InitializeFromShell(IDataObject* data) {
  if (!data) return HRerr(E_POINTER, nullptr, kSource, __LINE__);
  FORMATETC format = ContentFormat(CF_HDROP, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&format, &medium);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  auto drop = static_cast<HDROP>(medium.hGlobal);
  std::wstring file;
  // The index 0xFFFFFFFF asks for the number of files. With any number but one, the name stays
  // empty and the call ends in E_FAIL below.
  if (drop && DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    // The first query returns the length without the terminator, so one character is added for it.
    // The second returns the characters copied, again without it, and the resize trims the buffer
    // to the bare path.
    file.resize(DragQueryFile(drop, 0, nullptr, 0) + 1);
    file.resize(DragQueryFile(drop, 0, file.data(), static_cast<UINT>(file.size())));
  }
  // The path has been copied out by now, so the medium can be released before the result is
  // judged, on success and failure alike.
  ReleaseStgMedium(&medium);
  if (file.empty()) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  m_strFile = std::move(file);
  hr = PrepareApplicationCache();
  if (FAILED(hr)) return hr;
  // MFC needs an instance handle to find resources. One that is already set is left alone.
  if (!AfxGetInstanceHandle()) AfxGetModuleState()->m_hCurrentInstanceHandle = SymbolDialogModule();
  state_ = State::ByShell;
  return S_OK;
}

// basekit learns which application's settings it serves in the shell's process.
HRESULT SymbolInfoPageExt::PrepareApplicationCache() {
  CLSID application{};
  LPOLESTR progId = nullptr;
  HRESULT hr = EngGetApplicationClsid(&application);
  if (SUCCEEDED(hr)) hr = ProgIDFromCLSID(application, &progId);
  if (SUCCEEDED(hr)) hr = InitializeCache(progId);
  // Freed on every path, after InitializeCache has used it; freeing null does nothing.
  CoTaskMemFree(progId);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

HRESULT SymbolInfoPageExt::OpenFile() {
  // Read-only is assumed until the open clears the flag, and OnApply does not write while it is
  // set.
  m_bReadOnly = 1;
  HRESULT hr = GetPersistMgrInNamedDocument(m_strFile.c_str(), m_fileManager.put(), m_storage.put(), &m_bReadOnly);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

void SymbolInfoPageExt::CloseFile() {
  // The information belongs to the opened file, so it is let go first, then the storage, and the
  // manager last.
  m_information.reset();
  m_storage.reset();
  m_fileManager.reset();
}

// The information of the file or the document; made when missing and make is set. S_FALSE
// when there is none and none may be made.
HRESULT SymbolInfoPageExt::FindInformation(bool make) {
  IUnknown* manager = state_ == State::ByShell ? m_fileManager.get() : Document();
  HRESULT hr = GetSymbolInformation(manager, IID_IUnknown, m_information.put_void());
  // Without make, any result but S_OK counts as no information, a failure included.
  if (hr != S_OK && !make) return S_FALSE;
  if (hr != S_OK) hr = CreateSymbolInformation(manager, m_information.put());
  com::Ref<IUnknown> set;
  // The property set is only made sure to exist here; its reference is dropped on return. This
  // also happens without make when the information was found.
  if (SUCCEEDED(hr)) hr = GetOrCreateSymbolInformationPropertySetFF(m_information.get(), IID_IUnknown, set.put_void());
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// ---- Set-up ----------------------------------------------------------------------------------

BOOL SymbolInfoPageExt::OnInitDialog() {
  // Rows are selected through this registered message, whose number is known only at run time;
  // OnPageMessage compares against it.
  m_nSelectRowMessage = RegisterWindowMessage(L"VexGRIDMSG_SETRECORDPTR");
  if (state_ == State::ByShell && FAILED(OpenFile())) return TRUE;
  for (int id : {IDC_PROP_NAME, IDC_PROP_TYPE, IDC_PROP_VALUE})
    SendDlgItemMessage(m_hPage, id, EM_LIMITTEXT, kLongestText, 0);
  // Only the engine's document gets its information made at this point. A file without any gives
  // S_FALSE, which is not a failure, so the page goes on with an empty grid and the file is not
  // changed by being looked at.
  const HRESULT found = FindInformation(state_ == State::ByEngine);
  if (FAILED(found)) return TRUE;
  Enable(IDC_PROP_ADD, false);
  Enable(IDC_PROP_DELETE, false);
  Enable(IDC_PROP_TYPE, true);
  if (m_bReadOnly) {
    for (int id : {IDC_PROP_NAME, IDC_PROP_VALUE, IDC_PROP_TYPE}) Enable(id, false);
  }
  FillTypes();
  std::vector<Row> rows;
  if (found == S_OK && FAILED(ReadRows(&rows))) rows.clear();
  CreateGrid(rows);
  // The grid now holds copies of the texts, so the file need not stay open while the page is
  // shown; OnApply opens it again.
  if (state_ == State::ByShell) CloseFile();
  return TRUE;
}

// The list and the rows hold type names, not codes. CheckRows and WriteRows turn a name back into
// a definition through the other GetPropertyType.
void SymbolInfoPageExt::FillTypes() {
  for (USHORT code : kInfoListedTypes)
    SendDlgItemMessage(m_hPage, IDC_PROP_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TypeName(code).c_str()));
}

HRESULT SymbolInfoPageExt::ReadRows(std::vector<Row>* rows) {
  LONG count = 0;
  HRESULT hr = GetCountOfSymbolInformationPropertiesFF(m_information.get(), &count);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    std::wstring name;
    if (FAILED(hr = GetSymbolInformationPropertyNameAtIndexFF(m_information.get(), i, &name))) break;
    // Skipping makes row numbers differ from property indexes: with "_A", "Cost", "_B", "Size",
    // the row of "Size" is 1 and its index 3. Rows are therefore found by name.
    if (IsSystemName(name)) continue;
    Row row{name, {}, m_strDefault};
    std::wstring value;
    VexAttrInfo info;
    if (FAILED(hr = GetSymbolInformationPropertyFF(m_information.get(), name, &value))) break;
    if (FAILED(hr = GetSymbolInformationPropertyFF(m_information.get(), name, &info))) break;
    if (!value.empty()) row.value = value;
    row.type = TypeName(info.flags & kVexAttrNoType ? kVexAttrOtherType : info.type);
    // The first listed property also fills the editor, matching record 0, which CreateGrid
    // selects.
    if (rows->empty()) {
      SetDlgItemText(m_hPage, IDC_PROP_NAME, row.name.c_str());
      SelectType(row.type);
      ShowValue(row.value);
    }
    SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name.c_str()));
    rows->push_back(std::move(row));
  }
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

// The grid takes the placeholder's rectangle, its columns the rows' texts.
void SymbolInfoPageExt::CreateGrid(const std::vector<Row>& rows) {
  RECT area{};
  HWND placeholder = GetDlgItem(m_hPage, IDC_INFO_GRID_AREA);
  GetWindowRect(placeholder, &area);
  // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
  // coordinates. With the page's client origin at (100, 200), a corner at (110, 250) becomes (10,
  // 50).
  POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  for (POINT& corner : corners) ScreenToClient(m_hPage, &corner);
  m_definition.style = kGridStyle;
  m_definition.rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  // The definition holds pointers to the member columns, which live as long as the page object.
  // Clearing first keeps a repeated set-up from listing them twice.
  m_definition.columns.clear();
  for (LONG i = 0; i < 3; ++i) {
    VexGridColumn& column = m_columns[i];
    tagColumnDef definition;
    // The definition is read, altered and set back, so fields other than type and title keep their
    // values.
    column.GetColumnDefinition(&definition);
    definition.type = cellsheet::kGridColumnText;
    GUserText title;
    title.LoadStringResource(Resources(), kColumnTitles[i]);
    definition.title = title.c_str();
    column.SetColumnDefinition(definition);
    m_definition.columns.push_back(&column);
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    const LONG at = static_cast<LONG>(row);
    m_columns[kNameColumn].SetCellString(at, rows[row].name.c_str());
    m_columns[kTypeColumn].SetCellString(at, rows[row].type.c_str());
    m_columns[kValueColumn].SetCellString(at, rows[row].value.c_str());
  }
  if (!m_grid.Create(&m_definition, m_hPage)) {
    HRerr(E_FAIL, nullptr, kSource, __LINE__);
    return;
  }
  m_grid.SelectOff(TRUE, 0);
  m_grid.ViewRecord(0, kViewFirst);
  m_grid.SelectRecord(0, TRUE);
  Focus(IDC_PROP_NAME);
}

// ---- Rows and editor ---------------------------------------------------------------------

SymbolInfoPageExt::Row SymbolInfoPageExt::GridRow(LONG row) const {
  Row cells;
  m_grid.GetCellString(row, kNameColumn, &cells.name);
  m_grid.GetCellString(row, kTypeColumn, &cells.type);
  m_grid.GetCellString(row, kValueColumn, &cells.value);
  return cells;
}

// The comparison is exact and case-sensitive, so "Cost" and "cost" are two rows. The result is -1
// when no row matches, which callers use to tell a new name from a listed one.
LONG SymbolInfoPageExt::FindRow(const std::wstring& name) const {
  const LONG count = m_grid.GetRecordCount();
  for (LONG row = 0; row < count; ++row) {
    std::wstring cell;
    if (m_grid.GetCellString(row, kNameColumn, &cell) && cell == name) return row;
  }
  return -1;
}

std::wstring SymbolInfoPageExt::ControlText(int id) const {
  HWND control = GetDlgItem(m_hPage, id);
  // One character more than the length makes room for the terminator, and it is cut off again
  // afterwards; an empty control gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLength(control)) + 1, L'\0');
  GetWindowText(control, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

std::wstring SymbolInfoPageExt::SelectedType() const {
  HWND types = GetDlgItem(m_hPage, IDC_PROP_TYPE);
  const LRESULT selected = SendMessage(types, CB_GETCURSEL, 0, 0);
  // An empty result means that no type is selected. OnNameChanged and CheckValue then fall back to
  // the text type.
  return selected < 0 ? std::wstring() : ListEntry(types, selected);
}

void SymbolInfoPageExt::SelectType(const std::wstring& type) {
  // Selecting by message sends no CBN_SELCHANGE, so OnTypeChosen does not run and the row's type
  // cell is not rewritten.
  SendDlgItemMessage(m_hPage, IDC_PROP_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(type.c_str()));
}

void SymbolInfoPageExt::ShowValue(const std::wstring& value) {
  // EN_CHANGE arrives while SetDlgItemText is still running, and OnValueEdited drops it on seeing
  // the flag. The flag is cleared again afterwards for a set that raises no notice; left on, it
  // would swallow the user's next edit.
  g_bValueSet = true;
  SetDlgItemText(m_hPage, IDC_PROP_VALUE, value.c_str());
  g_bValueSet = false;
}

void SymbolInfoPageExt::Enable(int id, bool on) const { EnableWindow(GetDlgItem(m_hPage, id), on ? TRUE : FALSE); }

void SymbolInfoPageExt::Focus(int id) const { SetFocus(GetDlgItem(m_hPage, id)); }

void SymbolInfoPageExt::SelectRow(LONG row) {
  // Notifications are off while the selection changes, so that the page's own selection is not
  // reported back to it as one made in the grid.
  m_grid.SendNotifications(FALSE);
  m_grid.SelectOff(TRUE, 0);
  m_grid.SelectRecord(row, TRUE);
  const Row cells = GridRow(row);
  m_grid.SendNotifications(TRUE);
  SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(cells.name.c_str()));
  // CB_SELECTSTRING matches by beginning, so "Size" may pick "Size2". Setting the text afterwards
  // leaves the exact name in the editor, on which FindRow depends.
  SetDlgItemText(m_hPage, IDC_PROP_NAME, cells.name.c_str());
  SelectType(cells.type);
  ShowValue(cells.value);
  Enable(IDC_PROP_ADD, false);
  if (state_ == State::ByEngine) {
    Enable(IDC_PROP_DELETE, true);
    Focus(IDC_PROP_VALUE);
  }
}

// No row left: nothing selected, the editor cleared, Delete off and Add on.
void SymbolInfoPageExt::SelectNothing() {
  m_grid.SelectOff(TRUE, 0);
  SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetDlgItemText(m_hPage, IDC_PROP_NAME, L"");
  SendDlgItemMessage(m_hPage, IDC_PROP_TYPE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ShowValue(L"");
  Enable(IDC_PROP_DELETE, false);
  Enable(IDC_PROP_ADD, true);
}

void SymbolInfoPageExt::OnNameChanged(bool chosen) {
  HWND names = GetDlgItem(m_hPage, IDC_PROP_NAME);
  const LRESULT selected = SendMessage(names, CB_GETCURSEL, 0, 0);
  // At CBN_SELCHANGE the edit part still holds the old text, so a chosen name is read from the
  // list. A typed one is read from the control.
  const std::wstring name = chosen && selected >= 0 ? ListEntry(names, selected) : ControlText(IDC_PROP_NAME);
  const LONG row = FindRow(name);
  if (row >= 0) {
    m_grid.ViewRecord(row, kViewFirst);
    const Row cells = GridRow(row);
    SelectType(cells.type);
    ShowValue(cells.value);
    Enable(IDC_PROP_TYPE, true);
    Enable(IDC_PROP_DELETE, true);
    Enable(IDC_PROP_VALUE, true);
    Enable(IDC_PROP_ADD, false);
    m_grid.SelectOff(TRUE, 0);
    m_grid.SelectRecord(row, TRUE);
    Focus(IDC_PROP_VALUE);
    return;
  }
  Enable(IDC_PROP_ADD, true);
  Enable(IDC_PROP_TYPE, true);
  Enable(IDC_PROP_VALUE, true);
  Enable(IDC_PROP_DELETE, false);
  // A type already selected is kept for the new name, and only a missing one is replaced. Nothing
  // enters the grid until OnAdd.
  if (SelectedType().empty()) SelectType(TypeName(kTextType));
  ShowValue(m_strDefault);
}

void SymbolInfoPageExt::CheckName() {
  if (!IsSystemName(ControlText(IDC_PROP_NAME))) return;
  GUserText text, caption;
  text.LoadStringResource(Resources(), IDS_BAD_NAME);
  caption.LoadStringResource(Resources(), IDS_BAD_NAME_CAPTION);
  MessageBox(m_hPage, text.c_str(), caption.c_str(), MB_OK);
  // Emptying the name means the next loss of focus passes this check, since an empty name is no
  // system name.
  SetDlgItemText(m_hPage, IDC_PROP_NAME, L"");
  Focus(IDC_PROP_NAME);
}

void SymbolInfoPageExt::OnTypeChosen() {
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  // For a name not yet listed, the choice simply stays in the control until OnAdd reads it. For a
  // listed one, the value is not tested against the new type here; CheckRows does that before
  // anything is written.
  if (row < 0) return;
  m_grid.SetCellString(row, kTypeColumn, SelectedType().c_str());
  m_grid.UpdateRecord(row);
  m_grid.ViewRecord(row, kViewFirst);
}

void SymbolInfoPageExt::OnValueEdited() {
  if (g_bValueSet) {
    g_bValueSet = false;
    return;
  }
  // Only a value the type takes reaches the row, so that a refused one can be taken back.
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  const std::wstring value = ControlText(IDC_PROP_VALUE);
  // The default text is let through for every type because it stands for an empty value.
  if (row < 0 || (value != m_strDefault && CheckPropertyValue(SelectedType(), value.c_str()) < 0)) return;
  m_grid.SetCellString(row, kValueColumn, value.c_str());
  m_grid.UpdateRecord(row);
  m_grid.ViewRecord(row, kViewFirst);
}

// A value the type does not take is refused, and the row's stored type and value come back.
void SymbolInfoPageExt::CheckValue() {
  const std::wstring value = ControlText(IDC_PROP_VALUE);
  if (value == m_strDefault || CheckPropertyValue(SelectedType(), value.c_str()) >= 0) return;
  GUserText text, caption;
  text.LoadStringResource(Resources(), IDS_BAD_VALUE);
  caption.LoadStringResource(Resources(), IDS_BAD_VALUE_CAPTION);
  MessageBox(m_hPage, text.c_str(), caption.c_str(), MB_OK);
  // OnValueEdited kept the refused text out of the grid, so the row still holds the last accepted
  // value. For an unlisted name there is no such copy, and the editor goes back to the default
  // text.
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  if (row >= 0) {
    const Row cells = GridRow(row);
    SelectType(cells.type);
    ShowValue(cells.value);
    Focus(IDC_PROP_VALUE);
    return;
  }
  if (SelectedType().empty()) SelectType(TypeName(kTextType));
  ShowValue(m_strDefault);
}

// A new row from the editor; an empty name, a "_" name or one already listed adds nothing.
void SymbolInfoPageExt::OnAdd() {
  const Row added{ControlText(IDC_PROP_NAME), SelectedType(), ControlText(IDC_PROP_VALUE)};
  if (added.name.empty() || IsSystemName(added.name) || FindRow(added.name) >= 0) return;
  // Notifications stay off while the row exists with empty or half-filled cells. They are on again
  // before SelectRow, which switches them itself.
  m_grid.SendNotifications(FALSE);
  // The record count is the index just past the last row, so with three rows the new one becomes
  // row 3.
  const LONG row = m_grid.GetRecordCount();
  m_grid.InsertEmptyRecord(row, 1, TRUE);
  m_grid.SetCellString(row, kNameColumn, added.name.c_str());
  m_grid.SetCellString(row, kTypeColumn, added.type.c_str());
  m_grid.SetCellString(row, kValueColumn, added.value.c_str());
  SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(added.name.c_str()));
  m_grid.UpdateRecordCounters();
  Enable(IDC_PROP_ADD, false);
  Enable(IDC_PROP_DELETE, true);
  m_grid.SendNotifications(TRUE);
  SelectRow(row);
}

// The row named in the editor goes; the row above it is selected, or the next one when the
// first went, or nothing when none is left.
void SymbolInfoPageExt::OnDelete() {
  const std::wstring name = ControlText(IDC_PROP_NAME);
  const LONG row = FindRow(name);
  if (row < 0) return;
  // The name list is searched by text because an entry's position there need not equal the row
  // number in the grid.
  const LRESULT listed = SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name.c_str()));
  if (listed >= 0) SendDlgItemMessage(m_hPage, IDC_PROP_NAME, CB_DELETESTRING, static_cast<WPARAM>(listed), 0);
  m_grid.SelectOff(TRUE, 0);
  m_grid.DeleteRecords(row, 1);
  const LONG left = m_grid.GetRecordCount();
  if (left == 0) SelectNothing();
  else SelectRow(row > 0 ? row - 1 : 0);
  // SelectRow leaves Delete alone when the shell is the host, so the buttons are set here for both
  // hosts.
  if (left > 0) {
    Enable(IDC_PROP_DELETE, true);
    Enable(IDC_PROP_ADD, false);
  }
  InvalidateRect(m_grid.GetSafeHwnd(), nullptr, TRUE);
  InvalidateRect(m_hPage, nullptr, TRUE);
}

INT_PTR SymbolInfoPageExt::OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM) {
  m_hPage = page;
  if (message == WM_INITDIALOG) return OnInitDialog();
  // The number is 0 until set-up has registered the message, and 0 is also WM_NULL, hence the
  // first test.
  if (m_nSelectRowMessage && message == m_nSelectRowMessage) {
    // A row past the end is ignored: with five rows, 5 selects nothing.
    if (static_cast<LONG>(wParam) < m_grid.GetRecordCount()) SelectRow(static_cast<LONG>(wParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // These commands change only the controls and the grid; the stored properties are not touched
  // before OnApply.
  if (id == IDC_PROP_ADD && code == BN_CLICKED) OnAdd();
  else if (id == IDC_PROP_DELETE && code == BN_CLICKED) OnDelete();
  else if (id == IDC_PROP_NAME && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) OnNameChanged(code == CBN_SELCHANGE);
  else if (id == IDC_PROP_NAME && code == CBN_KILLFOCUS) CheckName();
  else if (id == IDC_PROP_TYPE && code == CBN_SELCHANGE) OnTypeChosen();
  else if (id == IDC_PROP_VALUE && code == EN_CHANGE) OnValueEdited();
  else if (id == IDC_PROP_VALUE && code == EN_KILLFOCUS) CheckValue();
  else return FALSE;
  return TRUE;
}

// ---- Apply -----------------------------------------------------------------------------------

INT_PTR SymbolInfoPageExt::OnApply(HWND page) {
  m_hPage = page;
  LRESULT result = PSNRET_NOERROR;
  // A read-only page has nothing to write and reports success, so it does not hold up the sheet.
  if (!m_bReadOnly) {
    std::vector<Row> rows;
    for (LONG row = 0; row < m_grid.GetRecordCount(); ++row) rows.push_back(GridRow(row));
    // The rows are checked before the file is opened, so a bad row costs no access to it.
    HRESULT hr = CheckRows(rows);
    if (SUCCEEDED(hr) && state_ == State::ByShell) hr = OpenFile();
    // The file may have become read-only since it was listed, so the flag from this second open
    // decides.
    if (SUCCEEDED(hr) && m_bReadOnly) hr = HRerr(STG_E_ACCESSDENIED, nullptr, kSource, __LINE__);
    if (SUCCEEDED(hr)) hr = FindInformation(true);
    if (SUCCEEDED(hr)) hr = WriteRows(rows);
    if (SUCCEEDED(hr) && state_ == State::ByShell) hr = Save();
    // The file is closed whether or not the write succeeded, so a failed apply does not keep it
    // open.
    if (state_ == State::ByShell) CloseFile();
    if (FAILED(hr)) result = PSNRET_INVALID;
  }
  // A property sheet reads the answer from DWLP_MSGRESULT; the TRUE returned only says that it was
  // set. PSNRET_INVALID keeps the sheet open on this page.
  SetWindowLongPtr(page, DWLP_MSGRESULT, result);
  return TRUE;
}

// Every row must name a property (not "_"), once, with a type of the table and a value the
// type takes.
HRESULT SymbolInfoPageExt::CheckRows(const std::vector<Row>& rows) const {
  std::unordered_set<std::wstring> names;
  for (const Row& row : rows) {
    // insert reports false in second for a name already in the set, which is how a duplicate
    // shows.
    if (row.name.empty() || IsSystemName(row.name) || !names.insert(row.name).second)
      return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
    AttrDef definition{};
    if (FAILED(GetPropertyType(row.type, &definition))) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
    if (row.value != m_strDefault && CheckPropertyValue(row.type, row.value.c_str()) < 0)
      return HRerr(DISP_E_TYPEMISMATCH, nullptr, kSource, __LINE__);
  }
  return S_OK;
}

// The listed properties are replaced by the rows inside an undo step of their own, which a
// failure closes by undoing what it wrote: the information keeps every property as it was.
HRESULT SymbolInfoPageExt::WriteRows(const std::vector<Row>& rows) {
  com::Ref<IVexPersistManager> manager;
  IUnknown* owner = state_ == State::ByShell ? m_fileManager.get() : Document();
  HRESULT hr = owner->QueryInterface(IID_IVexPersistManager, manager.put_void());
  LONG step = 0;
  if (SUCCEEDED(hr)) hr = EngBeginUndoStep(manager.get(), nullptr, 0, &step);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  LONG count = 0;
  hr = GetCountOfSymbolInformationPropertiesFF(m_information.get(), &count);
  // Deleting from the end keeps the lower indexes valid. With "_A", "Cost", "Size", indexes 2 and
  // 1 go and 0 stays; counting up, deleting 1 would move "Size" into its place and the loop would
  // step past it.
  for (LONG i = count - 1; SUCCEEDED(hr) && i >= 0; --i) {
    std::wstring name;
    hr = GetSymbolInformationPropertyNameAtIndexFF(m_information.get(), i, &name);
    if (SUCCEEDED(hr) && !IsSystemName(name)) hr = DeleteSymbolInformationPropertyFF(m_information.get(), name);
  }
  for (size_t i = 0; SUCCEEDED(hr) && i < rows.size(); ++i) {
    AttrDef definition{};
    // The result needs no test because CheckRows has already looked up every one of these type
    // names.
    GetPropertyType(rows[i].type, &definition);
    const std::wstring value = rows[i].value == m_strDefault ? std::wstring() : rows[i].value;
    hr = SetSymbolInformationPropertyFF(m_information.get(), rows[i].name, definition, value);
  }
  // The step is closed on both paths: 0 keeps the changes and 1 undoes the deletions and the new
  // values together.
  EngEndUndoStep(manager.get(), step, FAILED(hr) ? 1 : 0);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}

HRESULT SymbolInfoPageExt::Save() {
  com::Ref<IPersistStorage> persist;
  HRESULT hr = m_fileManager->QueryInterface(IID_IPersistStorage, persist.put_void());
  // TRUE says that this is the storage the manager was loaded from. Commit must follow, as changes
  // to a transacted storage are lost when it is released without one, and CloseFile releases it
  // next.
  if (SUCCEEDED(hr)) hr = persist->Save(m_storage.get(), TRUE);
  if (SUCCEEDED(hr)) hr = m_storage->Commit(0);
  return FAILED(hr) ? HRerr(hr, nullptr, kSource, __LINE__) : S_OK;
}
