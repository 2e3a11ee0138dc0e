/*
 * Shows a parametric symbol's parameters in a grid and writes edited values and the chosen
 * representation back to the symbol. OnInitDialog reads the symbol into vectors kept per parameter
 * and per grid row; the edit handlers then compare cells with the kept texts and update two bits
 * of m_nFlags. Those bits decide whether the page counts as modified and which parts Apply takes
 * from the controls. Once a parameter is hidden, its index and the grid rows no longer run in
 * step, so code crossing between them goes through m_rowParameter or m_parameterRow.
 */
#include "symbparam.h"

#include <algorithm>
#include <cstdio>

#include "afx/oledispdriver.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/parameter_contents.h"
#include "drawcore/symbol_interfaces.h"
#include "propspt/gridrows.h"
#include "stampdlgids.h"
#include "stampmod.h"
#include "symbpropsht.h"
#include "win/api.h"

namespace {

constexpr int kNumberColumn = 0;
constexpr int kParameterNameColumn = 1;
constexpr int kParameterValueColumn = 2;
// 230 in each of red, green and blue: 230 * 65536 + 230 * 256 + 230 = 15132390.
constexpr COLORREF kReadOnlyGrey = 15132390;
constexpr LONG kTextParameter = -1;

// With "%g" a value keeps six significant digits, so 0.1234567 gives "0.123457". Widening byte by
// byte is enough because such output is plain ASCII, and it fits well within the 64 characters.
GUserText Printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return GUserText(std::wstring(buffer, buffer + std::char_traits<char>::length(buffer)).c_str());
}

// Whether a typed value names its unit: a letter (not a blank or a point) after at least one
// other character. The text has been read as a value of its unit type, so what follows the
// number is a unit name of it.
bool NamesUnit(const wchar_t* text) {
  // Starting at index 1 requires a text that is not empty; CheckCell asks only after the text has
  // parsed. "12 mm" is true at index 3, while "12.5" runs to its end and is false.
  for (size_t i = 1; text[i]; ++i)
    if (text[i] != L' ' && text[i] != L'.' && GUserText::IsAlpha(text[i])) return true;
  return false;
}

}  // namespace

// Each VTS list has to spell its handler's parameters in order, so a changed signature needs a
// changed entry here: VTS_I2, three VTS_I4 and VTS_PI4 stand for the short, three longs and long*
// of OnBeforeEdit.
BEGIN_EVENTSINK_MAP(EditSymbolProperties_Parametric, CKalPropertyPage)
  ON_EVENT(EditSymbolProperties_Parametric, IDC_PARAM_GRID, 6, OnCellEdited, VTS_I4 VTS_I4)
  ON_EVENT(EditSymbolProperties_Parametric, IDC_PARAM_GRID, 50, OnBeforeEdit, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(EditSymbolProperties_Parametric, IDC_PARAM_GRID, 28, OnBeforeColumnEdit, VTS_PI4)
  ON_EVENT(EditSymbolProperties_Parametric, IDC_PARAM_GRID, -602, OnGridKeyDown, VTS_PI2 VTS_I2)
END_EVENTSINK_MAP()

EditSymbolProperties_Parametric::EditSymbolProperties_Parametric()
    : EditSymbolProperties_GridPage(IDD_SYMBOL_PARAMETRIC, IDC_PARAM_GRID, kParameterValueColumn + 1, false) {}

// ---- Reading ---------------------------------------------------------------------------------

BOOL EditSymbolProperties_Parametric::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  UpdateData(FALSE);
  m_grid.SetGridSetting(1);
  IUnknown* symbol = Sheet()->GetSymbol();
  HRESULT hr = S_OK;
  auto parameters = COM_QUERY_AS(IVexSymbolParameters, symbol, &hr);
  if (!parameters) {
    REPORT(hr);
    return TRUE;
  }
  com::Ref<IVexEnumParameterContent> contents;
  com::Ref<IUnknown> description;
  // Contents may come back null with a success code; the count then stays 0 and the grid part of
  // the page is hidden.
  if (FAILED(hr = parameters->GetContents(contents.put(), &m_nRepresentation, 0))) {
    REPORT(hr);
    return TRUE;
  }
  if (contents && FAILED(hr = contents->GetCount(&m_nParameters))) {
    REPORT(hr);
    return TRUE;
  }
  if (FAILED(hr = parameters->GetDescription(description.put()))) {
    REPORT(hr);
    return TRUE;
  }
  if (m_nRepresentation == 0) {
    GetDlgItem(IDC_REPRESENTATION)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_REPRESENTATION_LABEL)->ShowWindow(SW_HIDE);
  }
  if (m_nParameters > 0) {
    PrepareGrid();
  } else {
    GetDlgItem(IDC_PARAM_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_PARAM_FRAME)->ShowWindow(SW_HIDE);
  }
  // Representations and parameters are read independently, but a failure in the first ends the
  // reading. In the chain below the order matters: ReadNames places names by the m_parameterRow
  // that ReadParameters fills.
  if (m_nRepresentation != 0 && FAILED(hr = ReadRepresentations(description.get()))) return TRUE;
  if (m_nParameters > 0 && SUCCEEDED(ReadParameters(symbol)) && SUCCEEDED(ReadNames(description.get())))
    ReadDrivers(symbol);
  return TRUE;
}

void EditSymbolProperties_Parametric::PrepareGrid() {
  DatatblNameColumns(m_grid, SymbolDialogResources(),
                     {IDS_SYMBOL_COLUMN_NUMBER, IDS_SYMBOL_COLUMN_NAME, IDS_SYMBOL_COLUMN_VALUE},
                     kParameterValueColumn, kReadOnlyGrey);
}

HRESULT EditSymbolProperties_Parametric::ReadRepresentations(IUnknown* description) {
  HRESULT hr = S_OK;
  auto declared = COM_QUERY_AS(IVexParameterDescription, description, &hr);
  com::Ref<IVexEnumRepresentation> list;
  if (!declared || FAILED(hr = declared->EnumRepresentations(list.put()))) return REPORT(hr);
  USHORT id = 0;
  BSTR name = nullptr;
  // Each BSTR belongs to this loop and is freed once the list has its copy. A missing name is
  // still added as an empty entry, because the list position doubles as the index into
  // m_representations; the list must therefore keep the order of insertion.
  while (list->Next(1, &id, &name, nullptr) == S_OK) {
    SendDlgItemMessage(IDC_REPRESENTATION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : L""));
    SysFreeString(name);
    // The size before the push is the position this id will get: with ids 3, 5, 7 and 5 current,
    // the result is 1.
    if (id == m_nRepresentation) m_nCurrentRepresentation = static_cast<int>(m_representations.size());
    m_representations.push_back(id);
  }
  // When no id matched, the index is still -1, which clears the selection.
  SendDlgItemMessage(IDC_REPRESENTATION, CB_SETCURSEL, static_cast<WPARAM>(m_nCurrentRepresentation));
  return S_OK;
}

HRESULT EditSymbolProperties_Parametric::ReadParameters(IUnknown* symbol) {
  HRESULT hr = S_OK;
  auto parameters = COM_QUERY_AS(IVexSymbolParameters, symbol, &hr);
  com::Ref<IVexEnumParameterContent> contents;
  com::Ref<IUnknown> information;
  // A fresh enumerator is fetched, since OnInitDialog used its own only for counting. Success
  // without contents is turned into E_FAIL, because this method is called only when parameters
  // were counted.
  if (!parameters || FAILED(hr = parameters->GetContents(contents.put(), nullptr, 0)) || !contents)
    return REPORT(FAILED(hr) ? hr : E_FAIL);
  if (FAILED(hr = parameters->GetDescription(information.put()))) return REPORT(hr);
  auto shown = COM_QUERY_AS(IVexParameterDescription, information.get(), &hr);
  if (!shown) return REPORT(hr);
  // Each pass adds one entry to m_parameterRow, m_unitTypes and m_values, shown or not, so all
  // three can be indexed by parameter number. A new per-parameter vector must be filled for hidden
  // parameters too.
  for (LONG index = 0; index < m_nParameters; ++index) {
    IUnknown* item = nullptr;
    // Fewer items than GetCount promised is an error, as the later loops rely on full vectors.
    if (contents->Next(1, &item, nullptr) != S_OK || !item) return REPORT(E_FAIL);
    // Adopting takes over the reference that Next returned, so the early returns below release it
    // as well.
    auto held = com::Ref<IUnknown>::Adopt(item);
    auto content = COM_QUERY_AS(IVexParameterContent, item, &hr);
    if (!content) return REPORT(hr);
    LONG row = -1;
    // Only shown parameters get a row. With parameters 0, 1, 2 and 1 hidden, m_parameterRow
    // becomes {0, -1, 1} and m_rowParameter {0, 2}. This needs DatatblAppendRow to number rows
    // from 0 without gaps, as m_rowParameter is indexed by row.
    if (shown->IsShown(index) == S_OK) {
      row = DatatblAppendRow(m_grid);
      m_rowParameter.push_back(index);
      DatatblSetCellText(m_grid, row, kNumberColumn, std::to_wstring(index).c_str());
    }
    m_parameterRow.push_back(row);
    GUserText text;
    LONG unitType = kTextParameter;
    if (content->IsUomValue() == S_OK) {
      double value = 0;
      if (FAILED(hr = content->GetUomValue(&unitType, &value))) return REPORT(hr);
      text = Printed("%g", value);
      FormatUnit(static_cast<int>(unitType), value, text);
    } else {
      BSTR string = nullptr;
      if (FAILED(hr = content->GetString(&string))) return REPORT(hr);
      text = GUserText(string ? string : L"");
      SysFreeString(string);
    }
    m_unitTypes.push_back(unitType);
    m_values.push_back(text);
    if (row >= 0) DatatblSetCellText(m_grid, row, kParameterValueColumn, text.c_str());
  }
  return S_OK;
}

HRESULT EditSymbolProperties_Parametric::ReadNames(IUnknown* description) {
  HRESULT hr = S_OK;
  auto declared = COM_QUERY_AS(IVexParameterDescription, description, &hr);
  com::Ref<IEnumVARIANT> names;
  if (!declared || FAILED(hr = declared->EnumNames(names.put()))) return REPORT(hr);
  VARIANT name;
  VariantInit(&name);
  // Names are matched by position, so the index advances for hidden parameters and for entries
  // that are not strings too; names beyond the last parameter are dropped.
  for (size_t index = 0; names->Next(1, &name, nullptr) == S_OK; ++index) {
    if (index < m_parameterRow.size() && m_parameterRow[index] >= 0 && name.vt == VT_BSTR)
      DatatblSetCellText(m_grid, m_parameterRow[index], kParameterNameColumn, name.bstrVal);
    // Frees the string before the variant is filled again by the next call.
    VariantClear(&name);
  }
  return S_OK;
}

HRESULT EditSymbolProperties_Parametric::ReadDrivers(IUnknown* symbol) {
  auto related = COM_QUERY_AS(IVexRelatedObjects, symbol);
  com::Ref<IUnknown> object;
  // A symbol without related drivers is an ordinary case: m_driven stays empty and no parameter is
  // locked.
  if (!related || related->GetRelated(object.put(), VexDriverRelationId) != S_OK || !object) return S_OK;
  HRESULT hr = S_OK;
  auto drivers = COM_QUERY_AS(IVexParameterDrivers, object.get(), &hr);
  if (!drivers) return REPORT(hr);
  USHORT count = 0;
  if (FAILED(hr = drivers->GetCount(&count))) return REPORT(hr);
  // Only the parameter index of each driver is kept; the driver reference itself is released at
  // the end of each pass.
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IUnknown> driver;
    LONG parameter = -1;
    if (FAILED(hr = drivers->GetItem(i, IID_IUnknown, driver.put_void(), &parameter))) return REPORT(hr);
    m_driven.push_back(parameter);
  }
  return S_OK;
}

// ---- Editing ---------------------------------------------------------------------------------

BOOL EditSymbolProperties_Parametric::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_REPRESENTATION && HIWORD(wParam) == CBN_SELCHANGE) {
    const int chosen = static_cast<int>(SendDlgItemMessage(IDC_REPRESENTATION, CB_GETCURSEL));
    // Comparing with the applied position lets the user go back: choosing 2 and then the original
    // 1 again clears the bit, and the page is unmodified unless a value differs.
    if (chosen != m_nCurrentRepresentation) m_nFlags |= kRepresentationChanged;
    else m_nFlags &= ~kRepresentationChanged;
    SetModifiedFromFlags();
    return TRUE;
  }
  return CKalPropertyPage::OnCommand(wParam, lParam);
}

void EditSymbolProperties_Parametric::OnCellEdited(long row, long column) {
  // The edit is over, so the next OnBeforeEdit may start one instead of ending this one.
  m_bEditing = false;
  SetModified(TRUE);
  CheckCell(row, column);
}

// A value cell differs from its kept value when it reads as another value; a value that does
// not read counts as unchanged.
bool EditSymbolProperties_Parametric::RowDiffers(LONG row, double* value, bool* read) {
  const size_t parameter = static_cast<size_t>(m_rowParameter[static_cast<size_t>(row)]);
  const GUserText typed = DatatblCellText(m_grid, row, kParameterValueColumn);
  const int unitType = static_cast<int>(m_unitTypes[parameter]);
  // Texts are compared exactly and return before *read and *value are written, so callers have to
  // initialise both.
  if (unitType == kTextParameter) return typed != m_values[parameter];
  double kept = 0;
  *read = ParseUnit(unitType, 0, typed.c_str(), value) != 0;
  if (!*read) return false;
  // Comparing the "%g" forms ignores differences beyond six significant digits: 1 and 1.0000001
  // both print as "1" and count as equal. A kept text that does not parse makes a readable typed
  // value count as a change.
  return !ParseUnit(unitType, 0, m_values[parameter].c_str(), &kept) || Printed("%g", kept) != Printed("%g", *value);
}

// The values count as changed while any cell differs; a bare number is shown again in its
// unit's format.
void EditSymbolProperties_Parametric::CheckCell(LONG row, LONG column) {
  if (column != kParameterValueColumn || row < 0 || static_cast<size_t>(row) >= m_rowParameter.size()) return;
  // All rows are examined, not just the edited one, since undoing one change must not clear the
  // bit while another cell still differs.
  bool changed = false;
  double value = 0, ignored = 0;
  bool read = false, otherRead = false;
  for (LONG other = 0; other < static_cast<LONG>(m_rowParameter.size()); ++other)
    if (other != row) changed = RowDiffers(other, &ignored, &otherRead) || changed;
  // The edited row comes last and RowDiffers stands left of the ||, so it runs even when a change
  // was already found; value and read are needed for the formatting below.
  changed = RowDiffers(row, &value, &read) || changed;
  if (changed) m_nFlags |= kValuesChanged;
  else m_nFlags &= ~kValuesChanged;
  SetModifiedFromFlags();
  const LONG unitType = m_unitTypes[static_cast<size_t>(m_rowParameter[static_cast<size_t>(row)])];
  const GUserText typed = DatatblCellText(m_grid, row, column);
  // A typed unit is left as the user wrote it; so are texts, unreadable values and everything
  // while nothing has changed.
  if (m_nFlags == 0 || unitType == kTextParameter || !read || NamesUnit(typed.c_str())) return;
  GUserText formatted;
  if (!FormatUnit(static_cast<int>(unitType), value, formatted)) return;
  // The formatted value goes into the grid's edit object, not directly into the cell.
  COleDispatchDriver edit(m_grid.GetEditObject());
  if (edit.m_lpDispatch) edit.SetProperty(kDatatblEditText, VT_BSTR, formatted.c_str());
}

bool EditSymbolProperties_Parametric::IsDriven(LONG parameter) const {
  return std::find(m_driven.begin(), m_driven.end(), parameter) != m_driven.end();
}

// Decides what a request to edit does: while an edit is running it ends that one, otherwise it
// marks the edit as running and lets StartEdit accept or refuse it. The last parameter is unused,
// which is why OnGridKeyDown can pass null.
void EditSymbolProperties_Parametric::OnBeforeEdit(short, long row, long column, long kind, long*) {
  COleDispatchDriver edit(m_grid.GetEditObject());
  if (!edit.m_lpDispatch) return;
  if (m_bEditing) {
    DatatblEndEditing(edit, m_bEditing);
    return;
  }
  m_bEditing = true;
  // A typed key does not position the edit itself, so it is placed on the cell before StartEdit
  // reads its text.
  if (kind == kDatatblEditKindTyping) DatatblPlaceEdit(edit, row, column);
  StartEdit(row, column);
}

// Numbers, names, driven values and empty texts are never edited.
void EditSymbolProperties_Parametric::StartEdit(LONG row, LONG column) {
  COleDispatchDriver edit(m_grid.GetEditObject());
  const bool valueRow = row >= 0 && static_cast<size_t>(row) < m_rowParameter.size();
  // The tests run left to right: valueRow has to hold before m_rowParameter is indexed by row.
  const bool refused = column != kParameterValueColumn || !valueRow ||
                       IsDriven(m_rowParameter[static_cast<size_t>(row)]) || EditText(edit).IsEmpty();
  if (refused) {
    // OnBeforeEdit has already set the flag; without this reset the next request would try to end
    // an edit that never began.
    m_bEditing = false;
    edit.SetProperty(kDatatblEditEditable, VT_BOOL, FALSE);
    return;
  }
  DatatblCallEdit(edit, kDatatblEditStart);
}

GUserText EditSymbolProperties_Parametric::EditText(COleDispatchDriver& edit) {
  BSTR text = nullptr;
  // An unreadable text comes back empty, which StartEdit takes as a refusal.
  if (!edit.m_lpDispatch || FAILED(edit.GetProperty(kDatatblEditText, VT_BSTR, &text))) return GUserText();
  GUserText result(text ? text : L"");
  SysFreeString(text);
  return result;
}

// The grid edits only the value column itself.
void EditSymbolProperties_Parametric::OnBeforeColumnEdit(long* cancel) {
  COleDispatchDriver edit(m_grid.GetEditObject());
  // Starting at the number column means that without an edit object the edit is cancelled.
  LONG column = 0;
  if (edit.m_lpDispatch) edit.GetProperty(kDatatblEditColumn, VT_I4, &column);
  *cancel = column == kNumberColumn || column == kParameterNameColumn ? 1 : 0;
}

// A key in the grid: Tab and the arrows move the current cell, a key that types starts an edit
// of the current cell as a typed click on it does.
void EditSymbolProperties_Parametric::OnGridKeyDown(short* key, short) {
  // Passing through USHORT prevents sign extension: a key of -1 becomes 65535 rather than
  // 4294967295.
  const UINT code = static_cast<UINT>(static_cast<USHORT>(*key));
  if (DatatblIsMoveKey(code)) {
    DatatblMoveEditCell(m_grid, code, kParameterValueColumn + 1, m_bEditing);
    return;
  }
  // These keys type nothing, so they must not open an edit.
  if (code == VK_RETURN || code == VK_SHIFT || code == VK_CONTROL) return;
  COleDispatchDriver edit(m_grid.GetEditObject());
  if (!edit.m_lpDispatch) return;
  LONG column = 0, row = 0;
  edit.GetProperty(kDatatblEditColumn, VT_I4, &column);
  edit.GetProperty(kDatatblEditRow, VT_I4, &row);
  OnBeforeEdit(0, row, column, kDatatblEditKindTyping, nullptr);
}

// Tab and the arrows move the grid's current cell whichever control has the focus.
// ---- Apply -----------------------------------------------------------------------------------

void EditSymbolProperties_Parametric::OnOK() {
  if (m_nFlags == 0) return;
  // A running edit is ended before Apply, because NewContents takes its values from the grid
  // cells.
  if (m_bEditing && m_grid.m_hWnd) {
    COleDispatchDriver edit(m_grid.GetEditObject());
    if (edit.m_lpDispatch) DatatblCallEdit(edit, kDatatblEditEnd);
    m_bEditing = false;
  }
  Apply();
  m_nFlags = 0;
  SetModified(FALSE);
}

HRESULT EditSymbolProperties_Parametric::Apply() {
  IUnknown* symbol = Sheet()->GetSymbol();
  HRESULT hr = S_OK;
  auto parameters = COM_QUERY_AS(IVexSymbolParameters, symbol, &hr);
  if (!parameters) return REPORT(hr);
  com::Ref<IVexEnumParameterContent> contents;
  // When only the representation changed, the symbol's present contents are fetched and handed
  // back as they are, so no cell has to be parsed.
  if (m_nFlags & kValuesChanged) hr = NewContents(reinterpret_cast<IUnknown**>(contents.put()));
  else hr = parameters->GetContents(contents.put(), nullptr, 0);
  if (FAILED(hr)) return REPORT(hr);
  USHORT representation = m_nRepresentation;
  int chosen = m_nCurrentRepresentation;
  if (m_nFlags & kRepresentationChanged) {
    // Without a selection CB_GETCURSEL gives -1; the range test then leaves the representation as
    // it was.
    chosen = static_cast<int>(SendDlgItemMessage(IDC_REPRESENTATION, CB_GETCURSEL));
    if (chosen >= 0 && static_cast<size_t>(chosen) < m_representations.size())
      representation = m_representations[static_cast<size_t>(chosen)];
  }
  // The engine is told about all three interfaces before the symbol is written; if one notice
  // fails, the method returns without calling the symbol's Apply.
  for (const IID* iid : {&IID_IVexSymbolParameters, &IID_IVexOleFrame, &IID_IVexGraphic})
    if (FAILED(hr = EngNotifyModify(parameters.get(), *iid))) return REPORT(hr);
  if (FAILED(hr = parameters->Apply(contents.get(), representation, nullptr))) return REPORT(hr);
  // The page's idea of the current representation moves only after the symbol accepted it, so
  // later selections are compared with what was applied.
  m_nRepresentation = representation;
  m_nCurrentRepresentation = chosen;
  // The recompute has to succeed before the instance is told that it was rebuilt.
  if (FAILED(hr = EngRecompute())) return REPORT(hr);
  auto instance = COM_QUERY_AS(IVexSymbolInstance, symbol, &hr);
  if (!instance) return REPORT(hr);
  if (FAILED(hr = instance->Rebuilt())) return REPORT(hr);
  return hr;
}

// Contents of every parameter from its value cell (its kept text when it is not shown); the
// kept texts follow only once every value has read.
HRESULT EditSymbolProperties_Parametric::NewContents(IUnknown** contents) {
  // Works on copies, so a failure halfway through leaves m_values as it was.
  std::vector<VexParameterContent> built(static_cast<size_t>(m_nParameters));
  std::vector<GUserText> kept(m_values);
  for (size_t p = 0; p < built.size(); ++p) {
    built[p].Initialize();
    const LONG row = m_parameterRow[p];
    const GUserText text = row >= 0 ? DatatblCellText(m_grid, row, kParameterValueColumn) : m_values[p];
    if (m_unitTypes[p] == kTextParameter) {
      built[p].SetString(text.c_str());
      kept[p] = text;
      continue;
    }
    double value = 0;
    if (!ParseUnit(static_cast<int>(m_unitTypes[p]), 0, text.c_str(), &value)) return E_FAIL;
    built[p].SetUomValue(m_unitTypes[p], value);
    // The kept text is now a bare number, whereas ReadParameters stored one passed through
    // FormatUnit. RowDiffers can use either, as it parses the kept text instead of comparing
    // strings.
    kept[p] = Printed("%g", value);
  }
  HRESULT hr = CInputParameterContents::Create(m_nParameters, built.data(),
                                               reinterpret_cast<IVexEnumParameterContent**>(contents), 0);
  if (SUCCEEDED(hr)) m_values = std::move(kept);
  return hr;
}
