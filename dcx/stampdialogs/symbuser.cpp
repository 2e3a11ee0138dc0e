/*
 * Shows a symbol's attributes in a grid, edits them through a name box, a type list and a value
 * box, and writes the whole grid back on apply. OnInitDialog reads the "SymbolAttr" group before
 * the plain properties, so m_nSetRows is enough to tell which group a row belongs to. The controls
 * report through OnCommand, whose handlers find the row by the name shown and change the grid, not
 * the symbol. RecomputeModified compares the grid with the copy KeepGridAsApplied took. OnOK
 * checks, writes and takes a new copy in that order, stopping at a failure. m_readOnly runs
 * parallel to the rows, so code that adds or removes a row must change both.
 */
#include "symbuser.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "afx/oledispdriver.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/symbol_interfaces.h"
#include "propspt/gridrows.h"
#include "stampdlgids.h"
#include "stampmod.h"
#include "symbgrid.h"
#include "symbol/userprops.h"
#include "symbpropsht.h"
#include "win/api.h"

namespace {

using namespace symbgrid;

// The type list and the grid hold the names GetPropertyType gives for these codes, so from here on
// a row's type is matched by its text and not by its code.
constexpr USHORT kListedTypes[] = {16, 3, 5, 6, 7, 11, 17, 2, 4};
// ON_REGISTERED_MESSAGE keeps the address of this variable, not its value, which is why
// OnInitDialog can fill in the number after the map is built.
UINT g_nSelectRowMessage = 0;

// An empty name is not a system name, so OnAdd and CheckRows test for emptiness separately.
bool IsSystemName(std::wstring_view name) { return !name.empty() && name.front() == L'_'; }

// Shorter and empty texts pass unchanged, since substr stops at the end of the text.
GUserText Cut(const std::wstring& text) { return GUserText(text.substr(0, kLongestText)); }

}  // namespace

BEGIN_MESSAGE_MAP(EditSymbolProperties_User, CKalPropertyPage)
  ON_REGISTERED_MESSAGE(g_nSelectRowMessage, OnSelectRow)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(EditSymbolProperties_User, CKalPropertyPage)
  ON_EVENT(EditSymbolProperties_User, IDC_PROP_GRID, 6, OnCellEdited, VTS_I4 VTS_I4)
  ON_EVENT(EditSymbolProperties_User, IDC_PROP_GRID, 50, OnBeforeEdit, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(EditSymbolProperties_User, IDC_PROP_GRID, 51, OnBeforeRowChange, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
END_EVENTSINK_MAP()

EditSymbolProperties_User::EditSymbolProperties_User()
    : EditSymbolProperties_GridPage(IDD_SYMBOL_USER, IDC_PROP_GRID, kValueColumn + 1, true) {
  // This text stands in the grid for an empty value: ReadGroup shows it, and RewriteGroup turns it
  // back into an empty string.
  m_strDefault.LoadStringResource(SymbolDialogResources(), IDS_DEFAULT_VALUE);
}

// ---- Reading ---------------------------------------------------------------------------------

BOOL EditSymbolProperties_User::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  g_nSelectRowMessage = RegisterWindowMessage(L"VexGRIDMSG_SETRECORDPTR");
  UpdateData(FALSE);
  PrepareGrid();
  // The sheet only borrows the symbol; QueryInterface gives the page a reference of its own,
  // through which all later reads and writes go.
  HRESULT hr = Sheet()->GetSymbol()->QueryInterface(IID_IUnknown, m_symbol.put_void());
  if (FAILED(hr)) {
    REPORT(hr);
    return TRUE;
  }
  LONG setCount = 0, plainCount = 0;
  GetCountOfAttributesInSet(m_symbol.get(), kSymbolAttrSet, &setCount);
  // A failed count is turned into zero, so the page opens without plain rows instead of giving up.
  if (FAILED(GetCountOfAttributesInSet(m_symbol.get(), nullptr, &plainCount))) plainCount = 0;
  Enable(IDC_PROP_ADD, false);
  // Set rows come first in the grid. With two set attributes and three plain ones row 0 belongs to
  // the set, so Delete and the type list start disabled. These are starting states: ShowRow(0)
  // below sets them again from the first row when there is one.
  const bool editable = setCount == 0 && plainCount > 0;
  Enable(IDC_PROP_DELETE, editable);
  Enable(IDC_PROP_TYPE, editable);
  Enable(IDC_PROP_VALUE, setCount > 0 || plainCount > 0);
  if (SUCCEEDED(ReadGroup(kSymbolAttrSet, setCount))) {
    // Must be taken between the two reads. It counts listed rows, not attributes: a set of three
    // with one name beginning with "_" gives 2.
    m_nSetRows = DatatblRowCount(m_grid);
    ReadGroup(nullptr, plainCount);
  }
  // Has to follow both reads, or the rows just read would count as the user's changes.
  KeepGridAsApplied();
  Focus(IDC_PROP_NAME);
  if (DatatblRowCount(m_grid) > 0) {
    ShowRow(0);
    // ShowRow moves the focus to the value box for a writable row, so the name box needs it given
    // back.
    Focus(IDC_PROP_NAME);
  }
  return TRUE;
}

void EditSymbolProperties_User::PrepareGrid() {
  m_grid.SetGridSetting(1);
  for (USHORT type : kListedTypes) {
    std::wstring name;
    GetPropertyType(type, &name);
    SendDlgItemMessage(IDC_PROP_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  DatatblNameColumns(m_grid, SymbolDialogResources(),
                     {IDS_SYMBOL_COLUMN_NAME, IDS_SYMBOL_COLUMN_TYPE, IDS_SYMBOL_COLUMN_VALUE});
  // EM_LIMITTEXT holds back what the user types, not text the program sets, so ReadGroup cuts its
  // texts to the same length itself.
  SendDlgItemMessage(IDC_PROP_VALUE, EM_LIMITTEXT, kLongestText);
}

// Appends one row for each visible property of the group; a null set means the plain ones. The
// index i also runs over skipped properties, so it can be ahead of the row number. A failed read
// stops the loop and leaves the rows already appended.
HRESULT EditSymbolProperties_User::ReadGroup(const wchar_t* set, LONG count) {
  const wchar_t* readOnlyName = set ? L"SAREADONLY" : L"READONLY";
  for (LONG i = 0; i < count; ++i) {
    std::wstring name, value;
    HRESULT hr = GetUserPropertyNameAtIndex(m_symbol.get(), set, i, &name);
    if (FAILED(hr)) return REPORT(hr);
    if (IsSystemName(name)) continue;
    VexAttrInfo info;
    if (FAILED(hr = GetUserProperty(m_symbol.get(), set, name, &value)) ||
        FAILED(hr = GetUserProperty(m_symbol.get(), set, name, &info)))
      return REPORT(hr);
    if (info.flags & kVexAttrHidden) continue;
    std::wstring type;
    // A property without a storable type gets the name of kVexAttrOtherType, and CheckRows and
    // RewriteGroup later recognise such a row by that text alone.
    GetPropertyType((info.flags & kVexAttrNoType) ? kVexAttrOtherType : info.type, &type);
    const Row row{Cut(name), Cut(type), value.empty() ? m_strDefault : Cut(value)};
    const LONG at = DatatblAppendRow(m_grid);
    DatatblSetCellText(m_grid, at, kNameColumn, row.name);
    DatatblSetCellText(m_grid, at, kTypeColumn, row.type);
    DatatblSetCellText(m_grid, at, kValueColumn, row.value);
    // The list gets the same cut text as the grid cell, so that OnNameChosen can find the row by
    // it.
    SendDlgItemMessage(IDC_PROP_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name.c_str()));
    // Pushed after the skips above, once for each appended row, so that the index here equals the
    // row number.
    m_readOnly.push_back((info.flags & kVexAttrReadOnly) || name == readOnlyName ? 1 : 0);
    // Tests the row of the whole grid, not of the group: the first plain property reaches the
    // editor only when the set gave no row.
    if (at == 0) ShowRowInEditor(row);
  }
  return S_OK;
}

void EditSymbolProperties_User::ShowRowInEditor(const Row& row) {
  SetDlgItemText(IDC_PROP_NAME, row.name.c_str());
  SendDlgItemMessage(IDC_PROP_NAME, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.name.c_str()));
  SelectType(row.type);
  ShowValue(row.value);
}

// The editor follows the row: Add off; a read-only row disables the editor, a "SymbolAttr"
// row keeps Delete off.
void EditSymbolProperties_User::EnableForRow(LONG row) {
  const bool writable = !IsReadOnlyRow(row);
  Enable(IDC_PROP_ADD, false);
  Enable(IDC_PROP_DELETE, writable && !IsSetRow(row));
  Enable(IDC_PROP_TYPE, writable);
  Enable(IDC_PROP_VALUE, writable);
  // A disabled value box can not take the keyboard, so a read-only row sends the focus to the name
  // box.
  Focus(writable ? IDC_PROP_VALUE : IDC_PROP_NAME);
}

// ---- Rows ------------------------------------------------------------------------------------

EditSymbolProperties_User::Row EditSymbolProperties_User::GridRow(LONG row) {
  return {DatatblCellText(m_grid, row, kNameColumn), DatatblCellText(m_grid, row, kTypeColumn),
          DatatblCellText(m_grid, row, kValueColumn)};
}

// Searches both groups from the top; where the set and the plain properties share a name, the
// set's row is found.
LONG EditSymbolProperties_User::FindRow(const GUserText& name) {
  const LONG count = DatatblRowCount(m_grid);
  for (LONG row = 0; row < count; ++row)
    if (DatatblCellText(m_grid, row, kNameColumn) == name) return row;
  return kDatatblNoRow;
}

bool EditSymbolProperties_User::IsEditorOnlyColumn(LONG column) const { return column == kNameColumn; }

// Rows outside m_readOnly, negative ones included, count as writable, so callers that need an
// existing row test for kDatatblNoRow themselves.
bool EditSymbolProperties_User::IsReadOnlyRow(LONG row) const {
  return row >= 0 && static_cast<size_t>(row) < m_readOnly.size() && m_readOnly[static_cast<size_t>(row)] != 0;
}

// Grid selection, editor and buttons are changed together here, so that they agree on the current
// row. The enabling comes last because it also places the focus.
void EditSymbolProperties_User::ShowRow(LONG row) {
  SelectOnlyRow(row);
  ShowRowInEditor(GridRow(row));
  EnableForRow(row);
}

LRESULT EditSymbolProperties_User::OnSelectRow(WPARAM row, LPARAM) {
  ShowRow(static_cast<LONG>(row));
  return TRUE;
}

// No row left: nothing selected, the editor cleared, Delete off.
void EditSymbolProperties_User::SelectNothing() {
  SelectOnlyRow(kDatatblNoRow);
  SendDlgItemMessage(IDC_PROP_NAME, CB_SETCURSEL, static_cast<WPARAM>(-1));
  SetDlgItemText(IDC_PROP_NAME, L"");
  SendDlgItemMessage(IDC_PROP_TYPE, CB_SETCURSEL, static_cast<WPARAM>(-1));
  ShowValue(L"");
  Enable(IDC_PROP_DELETE, false);
  Enable(IDC_PROP_ADD, false);
}

// Compares every cell anew instead of remembering that something was edited, so changing 4 to 5
// and back to 4 leaves the page unmodified. The row counts are compared first, which keeps the
// index inside the three copies.
void EditSymbolProperties_User::RecomputeModified() {
  const LONG count = DatatblRowCount(m_grid);
  bool modified = static_cast<size_t>(count) != m_names.size();
  for (LONG row = 0; !modified && row < count; ++row) {
    const Row cells = GridRow(row);
    const size_t i = static_cast<size_t>(row);
    modified = !(cells.name == m_names[i]) || !(cells.type == m_types[i]) || !(cells.value == m_values[i]);
  }
  m_bModified = modified;
  SetModified(modified);
}

// ---- Editor ----------------------------------------------------------------------------------

GUserText EditSymbolProperties_User::ControlText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return GUserText(text.GetString());
}

GUserText EditSymbolProperties_User::SelectedType() const {
  const LRESULT selected = SendDlgItemMessage(IDC_PROP_TYPE, CB_GETCURSEL);
  // CB_GETCURSEL answers -1 when nothing is selected; the type is then empty.
  if (selected < 0) return {};
  // CB_GETLBTEXT also writes a terminating null. A name of 4 characters needs a buffer of 5, which
  // is cut back to 4 afterwards.
  std::wstring text(static_cast<size_t>(SendDlgItemMessage(IDC_PROP_TYPE, CB_GETLBTEXTLEN, selected)) + 1, L'\0');
  SendDlgItemMessage(IDC_PROP_TYPE, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.size() - 1);
  return GUserText(text);
}

// SetDlgItemText makes the edit box send EN_CHANGE before it returns. The flag lets OnValueEdited
// ignore that, or showing a value would be taken for typing and stored in the row named in the
// name box.
void EditSymbolProperties_User::ShowValue(const GUserText& value) {
  m_bValueSet = true;
  SetDlgItemText(IDC_PROP_VALUE, value.c_str());
  m_bValueSet = false;
}

// The -1 starts the search at the top of the list; when nothing matches, the selection stays as it
// was.
void EditSymbolProperties_User::SelectType(const GUserText& type) {
  SendDlgItemMessage(IDC_PROP_TYPE, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(type.c_str()));
}

void EditSymbolProperties_User::Enable(int id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void EditSymbolProperties_User::Focus(int id) {
  if (CWnd* control = GetDlgItem(id)) control->SetFocus();
}

BOOL EditSymbolProperties_User::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_PROP_NAME && code == CBN_EDITCHANGE) OnNameEdited();
  else if (id == IDC_PROP_NAME && code == CBN_SELCHANGE) OnNameChosen();
  else if (id == IDC_PROP_NAME && code == CBN_KILLFOCUS) CheckName();
  else if (id == IDC_PROP_TYPE && code == CBN_SELCHANGE) OnTypeChosen();
  else if (id == IDC_PROP_VALUE && code == EN_CHANGE) OnValueEdited();
  else if (id == IDC_PROP_VALUE && code == EN_KILLFOCUS) CheckValue();
  else if (id == IDC_PROP_ADD && code == BN_CLICKED) OnAdd();
  else if (id == IDC_PROP_DELETE && code == BN_CLICKED) OnDelete();
  else return CKalPropertyPage::OnCommand(wParam, lParam);
  return TRUE;
}

// Runs at each change of the typed name. With a row "Maker", typing "Mak" offers Add, and
// completing it to "Maker" turns Add off and sets the other controls for that row.
void EditSymbolProperties_User::OnNameEdited() {
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  if (row != kDatatblNoRow) {
    const bool writable = !IsReadOnlyRow(row);
    Enable(IDC_PROP_ADD, false);
    Enable(IDC_PROP_DELETE, writable && !IsSetRow(row));
    Enable(IDC_PROP_TYPE, writable);
    Enable(IDC_PROP_VALUE, writable);
    return;
  }
  Enable(IDC_PROP_ADD, true);
  Enable(IDC_PROP_TYPE, true);
  Enable(IDC_PROP_VALUE, true);
  Enable(IDC_PROP_DELETE, false);
  // A type already selected survives further typing; the text type is filled in only when none is
  // selected.
  if (SendDlgItemMessage(IDC_PROP_TYPE, CB_GETCURSEL) < 0) {
    std::wstring text;
    GetPropertyType(kTextType, &text);
    SelectType(GUserText(text));
  }
  ShowValue(m_strDefault);
}

void EditSymbolProperties_User::OnNameChosen() {
  const LRESULT selected = SendDlgItemMessage(IDC_PROP_NAME, CB_GETCURSEL);
  if (selected < 0) return;
  // The name is read from the list because CBN_SELCHANGE arrives before the box's own text has
  // changed.
  std::wstring name(static_cast<size_t>(SendDlgItemMessage(IDC_PROP_NAME, CB_GETLBTEXTLEN, selected)) + 1, L'\0');
  SendDlgItemMessage(IDC_PROP_NAME, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(name.data()));
  name.resize(name.size() - 1);
  const LONG row = FindRow(GUserText(name));
  // Handled by OnSelectRow before SendMessage returns, so the row is shown by the same path as a
  // selection reported by that message.
  if (row != kDatatblNoRow) SendMessage(g_nSelectRowMessage, static_cast<WPARAM>(row), 0);
}

// The stored value is not tested against the new type here. The focus goes to the value box, and
// leaving it runs CheckValue. For a name without a row the choice just waits in the list for
// OnAdd.
void EditSymbolProperties_User::OnTypeChosen() {
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  if (row != kDatatblNoRow) DatatblSetCellText(m_grid, row, kTypeColumn, SelectedType());
  Focus(IDC_PROP_VALUE);
  RecomputeModified();
}

void EditSymbolProperties_User::OnValueEdited() {
  if (m_bValueSet) return;
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  const GUserText value = ControlText(IDC_PROP_VALUE);
  // Runs at each change of the text. Where the type refuses "12x", the row keeps the "12" stored a
  // moment before. The default text passes for every type, since it stands for an empty value.
  const bool valid = value == m_strDefault || CheckPropertyValue(SelectedType().c_str(), value.c_str()) >= 0;
  if (row != kDatatblNoRow && valid) DatatblSetCellText(m_grid, row, kValueColumn, value);
  RecomputeModified();
}

// A value the type does not take is refused, and the row's stored type and value come back.
void EditSymbolProperties_User::CheckValue() {
  const GUserText value = ControlText(IDC_PROP_VALUE);
  if (value == m_strDefault || CheckPropertyValue(SelectedType().c_str(), value.c_str()) >= 0) return;
  GUserText text, caption;
  text.LoadStringResource(SymbolDialogResources(), IDS_BAD_VALUE);
  caption.LoadStringResource(SymbolDialogResources(), IDS_BAD_VALUE_CAPTION);
  MessageBox(text.c_str(), caption.c_str(), MB_OK);
  // OnValueEdited never stored the refused text, so the row still holds the last accepted value to
  // return to. A name without a row falls back to the default text.
  const LONG row = FindRow(ControlText(IDC_PROP_NAME));
  if (row == kDatatblNoRow) {
    ShowValue(m_strDefault);
  } else {
    const Row cells = GridRow(row);
    SelectType(cells.type);
    ShowValue(cells.value);
  }
  Focus(IDC_PROP_TYPE);
}

// Runs when the name box loses the focus. An empty name passes, so the user can leave the box
// without naming anything.
void EditSymbolProperties_User::CheckName() {
  if (!IsSystemName(ControlText(IDC_PROP_NAME).c_str())) return;
  GUserText text, caption;
  text.LoadStringResource(SymbolDialogResources(), IDS_BAD_NAME);
  caption.LoadStringResource(SymbolDialogResources(), IDS_BAD_NAME_CAPTION);
  MessageBox(text.c_str(), caption.c_str(), MB_OK);
  SendDlgItemMessage(IDC_PROP_NAME, CB_SETCURSEL, static_cast<WPARAM>(-1));
  SetDlgItemText(IDC_PROP_NAME, L"");
  Focus(IDC_PROP_NAME);
}

void EditSymbolProperties_User::OnAdd() {
  const Row added{ControlText(IDC_PROP_NAME), SelectedType(), ControlText(IDC_PROP_VALUE)};
  // The name must be new in both groups, as FindRow searches the whole grid. Type and value are
  // not tested here; CheckRows does that at apply.
  if (added.name.IsEmpty() || IsSystemName(added.name.c_str()) || FindRow(added.name) != kDatatblNoRow) return;
  // An appended row lies behind the first m_nSetRows rows and so belongs to the plain group
  // without further marking.
  const LONG row = DatatblAppendRow(m_grid);
  if (row == kDatatblNoRow) return;
  DatatblSetCellText(m_grid, row, kNameColumn, added.name);
  DatatblSetCellText(m_grid, row, kTypeColumn, added.type);
  DatatblSetCellText(m_grid, row, kValueColumn, added.value);
  SendDlgItemMessage(IDC_PROP_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(added.name.c_str()));
  m_readOnly.push_back(0);
  ShowRow(row);
  RecomputeModified();
}

void EditSymbolProperties_User::OnDelete() {
  const GUserText name = ControlText(IDC_PROP_NAME);
  const LONG row = FindRow(name);
  // Tests again what the Delete button's state expresses; the erase below also needs a row that
  // exists.
  if (row == kDatatblNoRow || IsSetRow(row) || IsReadOnlyRow(row)) return;
  // Finds whole names, so deleting "Size" does not take "Size2" out of the list.
  const LRESULT listed = SendDlgItemMessage(IDC_PROP_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name.c_str()));
  if (listed >= 0) SendDlgItemMessage(IDC_PROP_NAME, CB_DELETESTRING, static_cast<WPARAM>(listed));
  DatatblSelectRow(m_grid, row, FALSE);
  m_readOnly.erase(m_readOnly.begin() + row);
  DatatblDeleteRow(m_grid, row);
  const LONG left = DatatblRowCount(m_grid);
  if (left == 0) SelectNothing();
  else ShowRow(row > 0 ? row - 1 : 0);
  m_grid.Invalidate();
  RecomputeModified();
}

// ---- Grid ------------------------------------------------------------------------------------

void EditSymbolProperties_User::OnCellEdited(long, long) { RecomputeModified(); }

// Arrows (and Tab as Right) move the grid's current cell: Right and Left wrap across rows and
// from the last row to the first and back; Up and Down stop at the first and last rows.
void EditSymbolProperties_User::OnCellMoved(LONG row) {
  if (row != kDatatblNoRow) ShowRow(row);
}

// ---- Apply -----------------------------------------------------------------------------------

void EditSymbolProperties_User::OnOK() {
  // Checking and writing work on one copy of the cells. Its index is still the grid row, which
  // IsSetRow and IsReadOnlyRow depend on.
  const LONG count = DatatblRowCount(m_grid);
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(count));
  for (LONG row = 0; row < count; ++row) rows.push_back(GridRow(row));
  HRESULT hr = CheckRows(rows);
  if (SUCCEEDED(hr)) hr = WriteGroups(rows);
  if (SUCCEEDED(hr)) KeepGridAsApplied();
  SetModified(FALSE);
}

// Every row must name a property (not "_"), once in its group, with a listed type and a value
// the type takes; rows of no storable type ("Other") are kept as they are.
HRESULT EditSymbolProperties_User::CheckRows(const std::vector<Row>& rows) const {
  std::wstring other;
  GetPropertyType(kVexAttrOtherType, &other);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (row.name.IsEmpty() || IsSystemName(row.name.c_str())) return REPORT(E_INVALIDARG);
    // "Maker" may stand once in the set and once among the plain properties, but twice in one
    // group fails the check.
    for (size_t j = 0; j < i; ++j)
      if (rows[j].name == row.name && IsSetRow(static_cast<LONG>(j)) == IsSetRow(static_cast<LONG>(i)))
        return REPORT(E_INVALIDARG);
    if (row.type == other.c_str()) continue;
    AttrDef definition{};
    if (FAILED(GetPropertyType(row.type.c_str(), &definition))) return REPORT(E_INVALIDARG);
    if (!(row.value == m_strDefault) && CheckPropertyValue(row.type.c_str(), row.value.c_str()) < 0)
      return REPORT(DISP_E_TYPEMISMATCH);
  }
  return S_OK;
}

// Both groups are written inside an undo group of their own, which a failure closes by
// undoing what it wrote: the symbol keeps every property as it was.
HRESULT EditSymbolProperties_User::WriteGroups(const std::vector<Row>& rows) {
  IVexPersistManager* document = Sheet()->GetDocument();
  LONG step = 0;
  HRESULT hr = EngBeginUndoStep(document, nullptr, 0, &step);
  if (FAILED(hr)) return REPORT(hr);
  // With m_nSetRows 2 and five rows, rows 0 and 1 go to the set and rows 2 to 4 to the plain
  // properties. The minimum keeps the split inside the list.
  const size_t setRows = std::min(rows.size(), static_cast<size_t>(m_nSetRows));
  hr = RewriteGroup(kSymbolAttrSet, rows, 0, setRows);
  if (SUCCEEDED(hr)) hr = RewriteGroup(nullptr, rows, setRows, rows.size());
  // Called on success and failure alike, so that the opened group never stays open; the last
  // argument chooses between keeping and undoing.
  EngEndUndoStep(document, step, FAILED(hr) ? 1 : 0);
  if (SUCCEEDED(hr)) EngRecompute();
  return hr;
}

// Deletes the group's listed properties and writes rows [first, end) in their place; names
// beginning with "_", hidden properties and kept "Other" rows stay as they are.
HRESULT EditSymbolProperties_User::RewriteGroup(const wchar_t* set, const std::vector<Row>& rows, size_t first,
                                                size_t end) {
  std::wstring other;
  GetPropertyType(kVexAttrOtherType, &other);
  // Tells whether a typeless property still has its row. One whose row the user deleted is not
  // kept and is deleted below.
  auto keptOther = [&](const std::wstring& name) {
    for (size_t i = first; i < end; ++i)
      if (rows[i].name == name.c_str() && rows[i].type == other.c_str()) return true;
    return false;
  };
  LONG count = 0;
  HRESULT hr = GetCountOfAttributesInSet(m_symbol.get(), set, &count);
  if (FAILED(hr)) return REPORT(hr);
  // A group with neither attributes nor rows is left alone, so no empty container is created for
  // it.
  if (count > 0 || first < end) {
    com::Ref<IUnknown> container;
    if (set) hr = GetOrCreateSymbolPropertySetFF(m_symbol.get(), IID_IUnknown, container.put_void());
    else if ((hr = EngGetUserAttributeContainer(m_symbol.get(), container.put(), 1)) == S_FALSE || !container)
      hr = EngCreateUserAttributeContainer(m_symbol.get(), container.put());
    if (FAILED(hr)) return REPORT(hr);
    EngNotifyModify(container.get(), IID_IVexAttributeSets);
  }
  // Runs backwards because a deletion moves the later attributes down: deleting index 2 leaves 0
  // and 1 in place, while going forwards would skip the one after each deletion.
  for (LONG i = count - 1; i >= 0; --i) {
    std::wstring name;
    VexAttrInfo info;
    if (FAILED(hr = GetUserPropertyNameAtIndex(m_symbol.get(), set, i, &name))) return REPORT(hr);
    if (IsSystemName(name) || FAILED(GetUserProperty(m_symbol.get(), set, name, &info))) continue;
    if ((info.flags & kVexAttrHidden) || ((info.flags & kVexAttrNoType) && keptOther(name))) continue;
    if (FAILED(hr = DeleteUserProperty(m_symbol.get(), set, name))) return REPORT(hr);
  }
  for (size_t i = first; i < end; ++i) {
    const Row& row = rows[i];
    // Such a row has no definition to write; its property was spared by the loop above.
    if (row.type == other.c_str()) continue;
    AttrDef definition{};
    GetPropertyType(row.type.c_str(), &definition);
    // The definition comes from the type's name alone, so the read-only mark has to be put back
    // from the row.
    if (IsReadOnlyRow(static_cast<LONG>(i))) definition.flags |= kVexAttrReadOnly;
    const std::wstring value = row.value == m_strDefault ? std::wstring() : std::wstring(row.value.c_str());
    if (FAILED(hr = SetUserProperty(m_symbol.get(), set, row.name.c_str(), definition, value))) return REPORT(hr);
  }
  return S_OK;
}

// Clears the old copy first, as this runs again after each successful apply.
void EditSymbolProperties_User::KeepGridAsApplied() {
  const LONG count = DatatblRowCount(m_grid);
  m_names.clear();
  m_types.clear();
  m_values.clear();
  for (LONG row = 0; row < count; ++row) {
    const Row cells = GridRow(row);
    m_names.push_back(cells.name);
    m_types.push_back(cells.type);
    m_values.push_back(cells.value);
  }
  m_bModified = false;
}
