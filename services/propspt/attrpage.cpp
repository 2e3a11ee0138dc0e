/*
 * Lets the user view and edit the named attribute sets of one selected element. Opening finds the
 * element, loads its document, schema and sets, and fills the grid from the first set. The grid is
 * the working copy, the combos and the value edit mirror one row of it, and edits reach the
 * element when SaveGridToSet runs, from storing a set or from OK. The m_saved vectors remember the
 * rows as last read or written and m_readOnly holds a flag per row, so the order of rows and of
 * these vectors must stay the same. Positions in the set combo and in m_setList must match too.
 * FreeSets ends the work by letting go of everything LoadElementSets took.
 */
#include "propspt/attrpage.h"

#include <algorithm>
#include <string>

#include "afx/modstate.h"
#include "afx/oledispdriver.h"
#include "basekit/errors.h"
#include "com/bstr.h"
#include "com/locale.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "com/safearray.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "propspt/gridrows.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"
#include "win/textapi.h"

IMPLEMENT_DYNCREATE(CKalUserAttrPage, CKalPropertyPage)

namespace {

constexpr UINT kAttrEmptyValueText = 61524;
constexpr UINT kAttrNewSetText = 61525;
constexpr UINT kAttrNameCaption = 12441;
constexpr UINT kAttrTypeCaption = 61523;
constexpr UINT kAttrValueCaption = 12442;
constexpr UINT kAttrQuestionCaption = 12262;
constexpr UINT kAttrOtherTypeName = 61530;
constexpr UINT kAttrNeedsBraces = 41008;
constexpr UINT kAttrValueRefused = 61531;
constexpr UINT kAttrValueMessageCaption = 61532;
constexpr UINT kAttrDeleteSetQuestion = 61533;
constexpr UINT kAttrStoreSetQuestion = 61534;
constexpr UINT kAttrNameRefused = 61556;
constexpr UINT kAttrNameRefusedCaption = 61557;
constexpr UINT kAttrSetNameRefused = 61567;
constexpr UINT kAttrSetNameRefusedCaption = 61568;

// The PSM_QUERYSIBLINGS code at which OnQuerySiblings checks the grid; other codes are answered
// with 0.
constexpr WPARAM kAttrQueryBeforeOk = 300;
constexpr int kAttrSetNameLimit = 1024;
constexpr LONG kAttrNoRow = -1;

// The type combo's entries in order; the page's type names are kept in the same order, the
// name of any other type last.
struct AttrTypeEntry {
  USHORT type;
  UINT nameId;
};
// An entry's position is also its index in m_typeNames and in kAttrLookupOrder, so a new type
// needs changes in all three. Array types carry the 0x2000 bit over their element type: 0x2005 is
// an array of VT_R8 (5), 0x2011 one of VT_UI1 (17).
constexpr AttrTypeEntry kAttrTypes[] = {
    {VT_I1, 61526},      {VT_I4, 61527},      {VT_R8, 61536},      {VT_CY, 61528},      {VT_DATE, 61529},
    {VT_BOOL, 61562},    {VT_UI1, 61563},     {VT_I2, 61565},      {VT_R4, 61564},      {0x2005, 41007},
    {0x2003, 41006},     {0x2006, 41000},     {0x2007, 41001},     {0x200B, 41002},     {0x2002, 41004},
    {0x2004, 41005},     {0x2011, 41003},
};
constexpr int kAttrListedTypes = 17;
// One past the listed types, so m_typeNames needs 18 entries.
constexpr int kAttrOtherType = 17;
constexpr int kAttrTextType = 0;
constexpr int kAttrScalarTypes = 9;  // the text and the eight scalars lead the list
// The order in which a displayed name is looked up among the types.
constexpr int kAttrLookupOrder[] = {0, 1, 3, 4, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Locales whose grid takes the default GUI face at 9 points.
constexpr LCID kAttrGuiFontLocales[] = {1028, 1041, 1042, 2052, 2066, 3076, 4100};
constexpr int kAttrFaceSize = 32;
constexpr SHORT kAttrGridFontWeight = 400;
constexpr LONGLONG kAttrGridFontSize = 90000;  // 9 points, in ten-thousandths

// Here VT_I1 marks a text, not a one-byte number. It and VT_UI2 are accepted without conversion
// and shown under the same type name.
constexpr USHORT kAttrTextVariant = VT_I1;
constexpr USHORT kAttrWideTextVariant = VT_UI2;
constexpr USHORT kAttrArrayBit = 0x2000;

bool IsAttrTextType(USHORT type) { return type == kAttrTextVariant || type == kAttrWideTextVariant; }
// Names with a leading underscore are kept out of the grid, and the set and name combos refuse
// them when they lose the focus.
bool IsSystemName(const GUserText& name) { return !name.IsEmpty() && name.c_str()[0] == L'_'; }

// ---- The grid's columns -------------------------------------------------------------
constexpr int kAttrNameColumn = 0;
constexpr int kAttrTypeColumn = 1;
constexpr int kAttrValueColumn = 2;

// The elements of an array text: the pieces between braces and separators, empty ones dropped.
std::vector<std::wstring> AttrArrayElements(const std::wstring& text, wchar_t separator) {
  // "{1,,2}" gives "1" and "2". Blanks stay in their piece, and nested braces are flattened,
  // because a brace ends a piece just as a separator does.
  std::vector<std::wstring> elements;
  std::wstring piece;
  for (wchar_t c : text) {
    if (c == L'{' || c == L'}' || c == separator) {
      if (!piece.empty()) elements.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // Takes the last piece of a text that does not end in a brace or separator.
  if (!piece.empty()) elements.push_back(piece);
  return elements;
}

// Array elements are separated by the comma, or by the list separator where the comma is the
// decimal separator (the engine writes them so): a stored array then reads back unchanged.
wchar_t AttrArraySeparator() {
  const com::LocaleFormat& format = com::FormatOf(LOCALE_USER_DEFAULT);
  // With a decimal comma and ';' as list separator, "{1,5;2}" splits into "1,5" and "2"; splitting
  // at the comma would give three numbers.
  return format.decimal == L',' ? format.list : L',';
}

// Tests whether the text can become the type under the user's locale. The converted value is
// thrown away and the result code is the answer.
HRESULT AttrConvertText(const std::wstring& text, USHORT type) {
  VARIANT source;
  VARIANT converted;
  VariantInit(&source);
  VariantInit(&converted);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(text.c_str());
  HRESULT hr = VariantChangeTypeEx(&converted, &source, LOCALE_USER_DEFAULT, 0, type);
  // Both variants are cleared whether or not the conversion worked, since the source owns its
  // string either way.
  VariantClear(&source);
  VariantClear(&converted);
  return hr;
}

bool AttrLocaleTakesGuiFont() {
  // The whole locale id is compared, so another sublanguage or sort order of a listed language
  // does not match.
  const LCID locale = GetUserDefaultLCID();
  return std::find(std::begin(kAttrGuiFontLocales), std::end(kAttrGuiFontLocales), locale) !=
         std::end(kAttrGuiFontLocales);
}

}  // namespace

// The registered grid message that selects a row; its number is taken when a page opens.
UINT g_nAttrSetRecordPtrMessage = 0;

// The registered entry refers to the variable, not to its value at build time, so the number
// OnInitDialog stores there takes effect for later messages.
BEGIN_MESSAGE_MAP(CKalUserAttrPage, CKalPropertyPage)
  ON_REGISTERED_MESSAGE(g_nAttrSetRecordPtrMessage, OnSetRecordPtr)
  ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
  ON_CBN_EDITCHANGE(IDC_ATTR_SET_COMBO, OnSetEditChange)
  ON_CBN_SELCHANGE(IDC_ATTR_SET_COMBO, OnSetSelChange)
  ON_CONTROL(CBN_KILLFOCUS, IDC_ATTR_SET_COMBO, OnSetKillFocus)
  ON_CBN_EDITCHANGE(IDC_ATTR_NAME_COMBO, OnNameEditChange)
  ON_CBN_SELCHANGE(IDC_ATTR_NAME_COMBO, OnNameSelChange)
  ON_CONTROL(CBN_KILLFOCUS, IDC_ATTR_NAME_COMBO, OnNameKillFocus)
  ON_CBN_SELCHANGE(IDC_ATTR_TYPE_COMBO, OnTypeSelChange)
  ON_EN_CHANGE(IDC_ATTR_VALUE_EDIT, OnValueChange)
  ON_BN_CLICKED(IDC_ATTR_ADD, OnAddAttribute)
  ON_BN_CLICKED(IDC_ATTR_DELETE, OnDeleteAttribute)
  ON_BN_CLICKED(IDC_ATTR_STORE_SET, OnStoreSet)
  ON_BN_CLICKED(IDC_ATTR_DELETE_SET, OnDeleteSet)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CKalUserAttrPage, CKalPropertyPage)
  ON_EVENT(CKalUserAttrPage, IDC_ATTR_GRID, 6, OnCellEdited, VTS_I4 VTS_I4)
  ON_EVENT(CKalUserAttrPage, IDC_ATTR_GRID, 50, OnBeforeEdit, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(CKalUserAttrPage, IDC_ATTR_GRID, 51, OnBeforeRowChange, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
END_EVENTSINK_MAP()

CKalUserAttrPage::CKalUserAttrPage() : CKalGridPage(IDD_KAL_USER_ATTR_PAGE) {
  m_nIDHelp = IDD_KAL_USER_ATTR_PAGE;
  m_psp.dwFlags |= PSP_HASHELP;
  // This text stands in for an empty value in the grid and the value edit. It is recognised by
  // exact comparison, so code that shows or stores values must translate between it and the empty
  // string.
  m_strEmptyValue.LoadStringResource(AfxGetResourceHandle(), kAttrEmptyValueText);
}

// Covers a page destroyed without OnOK or OnCancel. FreeSets nulls its pointers, so running it
// again releases none of them twice.
CKalUserAttrPage::~CKalUserAttrPage() { FreeSets(); }

void CKalUserAttrPage::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_ATTR_GRID, m_grid);
  DDX_Control(dx, IDC_ATTR_SET_COMBO, m_wndSets);
  DDX_Control(dx, IDC_ATTR_NAME_COMBO, m_wndNames);
  DDX_Control(dx, IDC_ATTR_TYPE_COMBO, m_wndTypes);
}

// ---- Opening ------------------------------------------------------------------------

BOOL CKalUserAttrPage::OnInitDialog() {
  // Must come first: the dialog initialisation runs DoDataExchange, which binds the grid and
  // combos used below.
  CKalPropertyPage::OnInitDialog();
  // Windows gives the same number to whoever registers the same string, which is how the sender
  // and this page agree on the message.
  g_nAttrSetRecordPtrMessage = RegisterWindowMessage(L"VexGRIDMSG_SETRECORDPTR");
  if (AttrLocaleTakesGuiFont()) GiveGridTheGuiFont();
  // Has to precede the loop below, because TypeName copies from the names loaded here.
  LoadTexts();
  PrepareGrid();
  for (int i = 0; i < kAttrListedTypes; ++i) {
    GUserText name;
    TypeName(kAttrTypes[i].type, &name);
    m_wndTypes.AddString(name);
  }
  // Without a usable element the page still opens, with its type list filled but no set shown.
  if (SUCCEEDED(LoadElementSets())) ShowFirstSet();
  UpdateData(FALSE);
  return TRUE;
}

// Finds the face by selecting the stock GUI font into the grid's device context and asking for its
// name, then builds an OLE font of that face for the grid. On failure the grid keeps the font it
// has.
void CKalUserAttrPage::GiveGridTheGuiFont() {
  HDC dc = ::GetDC(m_grid.m_hWnd);
  if (!dc) return;
  wchar_t face[kAttrFaceSize] = {};
  ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  const int length = ::GetTextFace(dc, kAttrFaceSize, face);
  ::ReleaseDC(m_grid.m_hWnd, dc);
  if (length <= 0) return;
  // The 1 is DEFAULT_CHARSET. The size is left zero here and set through the 64-bit member below:
  // 90000 / 10000 = 9 points.
  FONTDESC desc{sizeof(FONTDESC), face, {}, kAttrGridFontWeight, 1, FALSE, FALSE, FALSE};
  desc.cySize.int64 = kAttrGridFontSize;
  IFontDisp* font = nullptr;
  HRESULT hr = OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font));
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kSource, __LINE__);
    return;
  }
  m_grid.SetFont(font);
  // Gives back the reference that OleCreateFontIndirect returned; the page keeps none.
  font->Release();
}

void CKalUserAttrPage::LoadTexts() {
  HINSTANCE resources = AfxGetResourceHandle();
  for (int i = 0; i < kAttrListedTypes; ++i) m_typeNames[i].LoadStringResource(resources, kAttrTypes[i].nameId);
  m_typeNames[kAttrOtherType].LoadStringResource(resources, kAttrOtherTypeName);
  m_strNewSet.LoadStringResource(resources, kAttrNewSetText);
  // A second attempt, for when the constructor's load left the text empty.
  if (m_strEmptyValue.IsEmpty()) m_strEmptyValue.LoadStringResource(resources, kAttrEmptyValueText);
}

void CKalUserAttrPage::PrepareGrid() {
  m_grid.SetGridSetting(1);
  DatatblNameColumns(m_grid, AfxGetResourceHandle(), {kAttrNameCaption, kAttrTypeCaption, kAttrValueCaption});
}

// The element is the first selected object that is not a pure relationship (dimensions and
// rectangles answer the relationship interface too, and are elements).
IUnknown* CKalUserAttrPage::FindElement() const {
  // The object is returned with a reference of its own, which the caller must release; for
  // m_pElement that happens in FreeSets. Null means that the selection holds no element.
  for (const com::Ref<IUnknown>& object : VexSelectedElements(m_pSelectSet)) {
    if (!Answers(object.get(), IID_IVexRelationship) || Answers(object.get(), IID_IVexDimension) ||
        Answers(object.get(), IID_IVexRectangle2d))
      return com::Ref<IUnknown>(object).detach();
  }
  return nullptr;
}

// The interface is wanted just as a yes or no, so the reference gained is released at once.
// Success with a null pointer counts as no.
bool CKalUserAttrPage::Answers(IUnknown* object, REFIID iid) {
  IUnknown* answer = nullptr;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&answer))) || !answer) return false;
  answer->Release();
  return true;
}

// Each step needs the result of the one before: element, document, schema, sets. After a failure
// the pointers already taken stay in the members until FreeSets.
HRESULT CKalUserAttrPage::LoadElementSets() {
  m_pElement = FindElement();
  // Having no element is an ordinary state, so this failure is not reported through HRerr as the
  // ones below are.
  if (!m_pElement) return E_FAIL;
  HRESULT hr = EngGetObjectDocument(m_pElement, &m_pDocument);
  if (SUCCEEDED(hr)) hr = EngAttrGetSchema(m_pDocument, &m_pAttrContext);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  m_setList.LoadUserSets(m_pElement);
  return S_OK;
}

void CKalUserAttrPage::ShowFirstSet() {
  GUserText firstName;
  int count = 0;
  // The combo is filled only if there are sets. No sets, or a failure while filling, leads to the
  // new-set state at the end.
  if (m_setList.GetCount() > 0 && SUCCEEDED(FillSetCombo(&firstName, &count)) && count > 0) {
    m_strCurrentSet = firstName;
    KalAttrSetRecord* record = nullptr;
    FindSetByName(m_strCurrentSet, &record);
    m_pCurrentSet = record;
    // A null record needs no test of its own here, because ReadSet refuses it.
    if (FAILED(ReadSet(record)) || FAILED(FillGridFromSet(m_strCurrentSet, record))) return;
    EnableControl(IDC_ATTR_ADD, FALSE);
    return;
  }
  // No set exists yet under this name. The attribute controls stay off until the user types a set
  // name and then an attribute name.
  m_strCurrentSet = m_strNewSet;
  m_wndSets.SetWindowText(m_strNewSet);
  EnableAttributeControls(FALSE);
  EnableControl(IDC_ATTR_DELETE_SET, FALSE);
  EnableControl(IDC_ATTR_STORE_SET, FALSE);
}

// Reads the stored attributes into the record's table. The table pointer is replaced on success
// alone, so a failed read leaves the record as it was.
HRESULT CKalUserAttrPage::ReadSet(KalAttrSetRecord* record) {
  if (!record) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  void* table = nullptr;
  HRESULT hr = m_setList.ReadSetData(record, &table);
  if (FAILED(hr)) return hr;
  record->m_pTable = static_cast<VexAttrTable*>(table);
  return S_OK;
}

HRESULT CKalUserAttrPage::FillSetCombo(GUserText* firstName, int* count) {
  *count = 0;
  for (int i = 0; i < m_setList.GetCount(); ++i) {
    char* name = nullptr;
    HRESULT hr = m_setList.GetAt(i)->m_pSet->GetName(&name);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    // A set without a name is still added, as an empty entry: leaving it out would shift the later
    // entries against m_setList.
    GUserText text(name ? name : "");
    if (i == 0) *firstName = text;
    m_wndSets.AddString(text);
    ++*count;
  }
  m_wndSets.SetCurSel(0);
  return S_OK;
}

// Returns the combo position and sets the record, or returns -1 with a null record. The comparison
// ignores case, so "abc" finds "ABC". The position found in the combo is used directly in
// m_setList, so the combo must keep the list's order.
int CKalUserAttrPage::FindSetByName(const GUserText& name, KalAttrSetRecord** record) {
  *record = nullptr;
  const int count = m_wndSets.GetCount();
  for (int i = 0; i < count; ++i) {
    CString entry;
    m_wndSets.GetLBText(i, entry);
    if (GUserText(entry.GetString()).CompareNoCase(name) != 0) continue;
    *record = m_setList.GetAt(i);
    // An entry without a record counts as not found, so callers may test either the index or the
    // record.
    return *record ? i : -1;
  }
  return -1;
}

// ---- The grid -----------------------------------------------------------------------

HRESULT CKalUserAttrPage::FillGridFromSet(const GUserText&, KalAttrSetRecord* record) {
  // A missing record or unread table gives no rows and S_OK. Rows are appended to what the grid
  // holds, so a grid in use must be cleared beforehand, as SelectSet does.
  auto* table = record ? record->m_pTable : nullptr;
  const int count = table ? static_cast<int>(table->count) : 0;
  bool first = true;
  for (int i = 0; i < count; ++i) {
    GUserText name;
    m_setList.GetAttributeName(table, i, &name);
    // Skipped attributes make the table index and the grid row differ: with "_A" and "B" in the
    // table, "B" has index 1 but lands in row 0 of an empty grid. The vectors filled below follow
    // the row.
    if (m_setList.IsHiddenAttribute(table, i) || IsSystemName(name)) continue;
    const LONG row = DatatblAppendRow(m_grid);
    DatatblSetCellText(m_grid, row, kAttrNameColumn, name);
    GUserText value;
    HRESULT hr = m_setList.GetAttributeText(m_pAttrContext, table, i, &value);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
    // An empty cell would make the checks and SaveGridToSet pass over the row, so an empty value
    // is shown as the placeholder text.
    if (value.IsEmpty()) value = m_strEmptyValue;
    DatatblSetCellText(m_grid, row, kAttrValueColumn, value);
    USHORT type = 0;
    if (FAILED(hr = m_setList.GetAttributeType(table, i, &type))) return HRerr(hr, nullptr, kSource, __LINE__);
    GUserText typeName;
    TypeName(type, &typeName);
    DatatblSetCellText(m_grid, row, kAttrTypeColumn, typeName);
    // The four vectors grow together, one entry per row. IsGridModified compares against the first
    // three, and IsReadOnlyRow looks into the fourth.
    m_savedNames.push_back(name);
    m_savedTypes.push_back(typeName);
    m_savedValues.push_back(value);
    m_readOnly.push_back(m_setList.IsReadOnlyAttribute(table, i) ? 1 : 0);
    // The first row shown also goes into the controls, so that they start on an attribute that
    // exists.
    if (first) {
      m_wndNames.SetWindowText(name);
      ShowValue(value);
      // The name for other types is not in the combo. The search then gives -1, and selecting -1
      // leaves the combo without a selection.
      m_wndTypes.SetCurSel(m_wndTypes.FindStringExact(-1, typeName));
      first = false;
    }
    m_wndNames.AddString(name);
  }
  return S_OK;
}

// Empties the grid, the editor and the remembered rows together. Clearing the grid alone would
// make IsGridModified report a change and leave old read-only flags to be applied to new rows.
void CKalUserAttrPage::ClearAttributeControls() {
  ClearGrid();
  ShowValue(L"");
  m_wndNames.SetWindowText(L"");
  m_wndNames.ResetContent();
  m_savedNames.clear();
  m_savedTypes.clear();
  m_savedValues.clear();
  m_readOnly.clear();
}

// The rows go one by one from the front; their names leave the name list at once (one
// entry removed per row from the front of the list would take time quadratic in the rows).
void CKalUserAttrPage::ClearGrid() {
  // The count is read once because each deletion moves the next row to position 0, where the loop
  // deletes again.
  const LONG count = DatatblRowCount(m_grid);
  for (LONG i = 0; i < count; ++i) {
    DatatblSelectRow(m_grid, 0, FALSE);
    DatatblDeleteRow(m_grid, 0);
  }
  m_wndNames.ResetContent();
}

// Writes the grid into m_pCurrentSet, which the caller must have set. Rows without a name or
// value, or with a value that fails its check, are left out without a message, so a caller that
// wants them shown runs CheckGridRows(TRUE) first. A failed write stops the loop with the earlier
// rows already written.
HRESULT CKalUserAttrPage::SaveGridToSet() {
  const LONG count = DatatblRowCount(m_grid);
  ReadGridIntoSaved(count);
  for (LONG row = 0; row < count; ++row) {
    GUserText value = m_savedValues[row];
    if (m_savedNames[row].IsEmpty() || value.IsEmpty()) continue;
    AttrDef definition = RowDefinition(row);
    if (FAILED(ValidateValue(&definition, &value, FALSE))) continue;
    // Done after the check on purpose: the placeholder passes for every type, while an empty text
    // would be refused for an array because it has no braces.
    if (value.Str() == m_strEmptyValue.Str()) value.Empty();
    HRESULT hr = m_setList.WriteAttribute(m_pAttrContext, m_pCurrentSet, m_savedNames[row], value, &definition);
    if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  }
  // Reads the set back so that its table matches what was just written; SelectSet reuses that
  // table without reading again.
  return ReadSet(m_pCurrentSet);
}

// Makes the grid's present state the one IsGridModified compares with. The read-only flags are not
// in the grid, so m_readOnly is left alone.
void CKalUserAttrPage::ReadGridIntoSaved(LONG count) {
  m_savedNames.assign(count, {});
  m_savedTypes.assign(count, {});
  m_savedValues.assign(count, {});
  for (LONG row = 0; row < count; ++row) {
    m_savedNames[row] = DatatblCellText(m_grid, row, kAttrNameColumn);
    m_savedTypes[row] = DatatblCellText(m_grid, row, kAttrTypeColumn);
    m_savedValues[row] = DatatblCellText(m_grid, row, kAttrValueColumn);
  }
}

AttrDef CKalUserAttrPage::RowDefinition(LONG row) const {
  AttrDef definition{};
  // The UTF-8 text is a temporary that lives until the end of this statement, long enough for the
  // call; its pointer must not be kept.
  TypeFromDisplayName(CellTypeName(row).Utf8().c_str(), &definition);
  if (IsReadOnlyRow(row)) definition.flags |= kAttrDefReadOnly;
  return definition;
}

GUserText CKalUserAttrPage::CellTypeName(LONG row) const {
  // The grid helper takes a non-const grid, hence the cast in this const method.
  return DatatblCellText(const_cast<CDatatbl5&>(m_grid), row, kAttrTypeColumn);
}

// A row beyond the known flags counts as editable, and so does a negative row.
bool CKalUserAttrPage::IsReadOnlyRow(LONG row) const {
  return row >= 0 && static_cast<size_t>(row) < m_readOnly.size() && m_readOnly[row] != 0;
}

// Every row with a name and a value passes its check; the first failing row's result.
HRESULT CKalUserAttrPage::CheckGridRows(BOOL report) {
  // With report set, ValidateValue tells the user about the refused row before the loop ends, so
  // one message is shown per run and later rows stay unchecked.
  const LONG count = DatatblRowCount(m_grid);
  for (LONG row = 0; row < count; ++row) {
    GUserText name = DatatblCellText(m_grid, row, kAttrNameColumn);
    GUserText value = DatatblCellText(m_grid, row, kAttrValueColumn);
    if (name.IsEmpty() || value.IsEmpty()) continue;
    AttrDef definition = RowDefinition(row);
    if (HRESULT hr = ValidateValue(&definition, &value, report); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Compares with the rows as last filled or saved. Three rows against two remembered ones is a
// change at once; with equal counts each cell is compared exactly, so typing the old value back
// makes the grid unmodified again.
BOOL CKalUserAttrPage::IsGridModified() {
  const LONG count = DatatblRowCount(m_grid);
  if (static_cast<size_t>(count) != m_savedNames.size()) return TRUE;
  for (LONG row = 0; row < count; ++row) {
    if (DatatblCellText(m_grid, row, kAttrNameColumn).Str() != m_savedNames[row].Str() ||
        DatatblCellText(m_grid, row, kAttrTypeColumn).Str() != m_savedTypes[row].Str() ||
        DatatblCellText(m_grid, row, kAttrValueColumn).Str() != m_savedValues[row].Str())
      return TRUE;
  }
  return FALSE;
}

// Exact and case-sensitive, unlike the search for sets: "Size" and "size" are two attributes. Of
// equal names the first row wins.
LONG CKalUserAttrPage::FindRow(const GUserText& name) {
  const LONG count = DatatblRowCount(m_grid);
  for (LONG row = 0; row < count; ++row)
    if (DatatblCellText(m_grid, row, kAttrNameColumn).Str() == name.Str()) return row;
  return kAttrNoRow;
}

// ---- Sets ---------------------------------------------------------------------------

HRESULT CKalUserAttrPage::SelectSet(const GUserText& name, int index) {
  KalAttrSetRecord* record = m_setList.GetAt(index);
  if (!record) return HRerr(E_FAIL, nullptr, kSource, __LINE__);
  m_pCurrentSet = record;
  m_strCurrentSet = name;
  // A set's table is read the first time it is shown and reused afterwards.
  HRESULT hr = record->m_pTable ? S_OK : ReadSet(record);
  if (FAILED(hr)) return hr;
  // Comes after the read, so that a failed read does not empty the grid.
  ClearAttributeControls();
  if (FAILED(hr = FillGridFromSet(name, record))) return hr;
  // The fill has put row 0 into the controls, so that row's flag decides whether they can be
  // edited. Adding is switched off next in either case, because the name shown already has a row.
  if (!m_readOnly.empty()) EnableAttributeControls(!m_readOnly.front());
  EnableControl(IDC_ATTR_ADD, FALSE);
  EnableControl(IDC_ATTR_NAME_COMBO, TRUE);
  EnableControl(IDC_ATTR_GRID, TRUE);
  EnableControl(IDC_ATTR_DELETE_SET, TRUE);
  return S_OK;
}

// Stores the grid under the name. A given record is emptied and rewritten, so rows removed from
// the grid disappear from the set; with a null record a new set is made.
HRESULT CKalUserAttrPage::CreateSet(const GUserText& name, KalAttrSetRecord* record) {
  // Every row is checked, and refused ones shown, before anything stored is touched.
  HRESULT hr = CheckGridRows(TRUE);
  if (FAILED(hr)) return hr;
  if (record) {
    if (FAILED(hr = m_setList.ClearAttributes(record))) return hr;
    if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, kSource, __LINE__);
  } else {
    if (FAILED(hr = CreateElementSet(name, &record))) return hr;
    // CreateElementSet has just appended the record to m_setList. Adding the name here keeps combo
    // and list positions equal.
    m_wndSets.AddString(name);
  }
  // Must be set before SaveGridToSet, which writes into the current set.
  m_pCurrentSet = record;
  if (FAILED(hr = SaveGridToSet())) return hr;
  EnableControl(IDC_ATTR_DELETE_SET, TRUE);
  return S_OK;
}

HRESULT CKalUserAttrPage::CreateElementSet(const GUserText& name, KalAttrSetRecord** record) {
  // Kept in a local because the block below stores a bare pointer into it, which has to last
  // through CreateSet.
  const std::string name8 = name.Utf8();
  AttrCreateBlock block{m_pElement, name8.c_str(), 0};
  KalAttrSetRecord* created = nullptr;
  HRESULT hr = m_setList.CreateSet(&block, &created);
  if (FAILED(hr)) {
    // A failed creation can still hand back a record. One that has no set behind it is freed here,
    // as it never joins the list.
    if (created && !created->m_pSet) std::free(created);
    return hr;
  }
  m_setList.Append(created);
  *record = created;
  return S_OK;
}

// Any answer but Yes stores nothing, and the callers then clear m_bDirty and move on. The name may
// belong to no set yet, in which case the record stays null and CreateSet makes one.
void CKalUserAttrPage::AskSaveSet(const GUserText& name) {
  GUserText question;
  question.FormatString(AfxGetResourceHandle(), kAttrStoreSetQuestion, name.c_str());
  if (ShowMessage(kAttrStoreSetQuestion, question, kAttrQuestionCaption, MB_YESNO) != IDYES) return;
  KalAttrSetRecord* record = nullptr;
  FindSetByName(name, &record);
  CreateSet(name, record);
}

// Lets go in the reverse of the order in which LoadElementSets took things: sets, schema,
// document, element. Each pointer is nulled, so the destructor can call this again after OnOK or
// OnCancel.
void CKalUserAttrPage::FreeSets() {
  m_setList.FreeAll();
  m_pCurrentSet = nullptr;
  if (m_pAttrContext) EngAttrFreeSchema(m_pAttrContext);
  m_pAttrContext = nullptr;
  if (m_pDocument) m_pDocument->Release();
  m_pDocument = nullptr;
  if (m_pElement) m_pElement->Release();
  m_pElement = nullptr;
}

// ---- Closing ------------------------------------------------------------------------

void CKalUserAttrPage::OnOK() {
  if (!m_pElement) {
    FreeSets();
    return;
  }
  CString typed;
  m_wndSets.GetWindowText(typed);
  // A longer name is cut to its first 1024 characters before it is looked up or used for a new
  // set.
  GUserText name(std::wstring(typed.GetString()).substr(0, kAttrSetNameLimit));
  KalAttrSetRecord* record = nullptr;
  FindSetByName(name, &record);
  // The set is emptied and rewritten from the grid, which is how attributes deleted on the page
  // disappear from it. Rows that fail their check are dropped silently here; OnQuerySiblings is
  // where they are reported.
  if (DatatblRowCount(m_grid) > 0) {
    HRESULT hr = record ? m_setList.ClearAttributes(record) : CreateElementSet(name, &record);
    if (FAILED(hr)) {
      HRerr(hr, nullptr, kSource, __LINE__);
      FreeSets();
      return;
    }
    m_pCurrentSet = record;
    // No rows, but the name belongs to a set: the set loses its attributes and itself remains.
    // Removing a set is left to OnDeleteSet.
    SaveGridToSet();
  } else if (m_setList.GetCount() > 0 && !name.IsEmpty() && record) {
    m_setList.ClearAttributes(record);
  }
  FreeSets();
}

// Drops what the page holds without writing the grid. Nothing is rolled back here, including sets
// written earlier by the store button.
void CKalUserAttrPage::OnCancel() { FreeSets(); }

LRESULT CKalUserAttrPage::OnQuerySiblings(WPARAM code, LPARAM) {
  if (code != kAttrQueryBeforeOk) return 0;
  // S_OK is 0, which lets the property sheet go on to the next page. A failure code is nonzero and
  // ends the query.
  return static_cast<LRESULT>(CheckGridRows(TRUE));
}

// ---- The set combo ------------------------------------------------------------------

void CKalUserAttrPage::OnSetEditChange() {
  // m_strCurrentSet still names the set being left while the combo already holds the typed text.
  // Clearing the flag keeps the question from coming back at the next keystroke.
  if (m_bDirty) {
    AskSaveSet(m_strCurrentSet);
    m_bDirty = false;
  }
  ShowTypedSet(SetComboText());
}

void CKalUserAttrPage::OnSetKillFocus() {
  // Unsaved edits stay as they are: showing the typed set would refill or empty the grid and lose
  // them.
  if (m_bDirty) return;
  GUserText typed = SetComboText();
  if (IsSystemName(typed)) {
    ShowMessage(kAttrSetNameRefused, kAttrSetNameRefusedCaption, MB_OK);
    // The name comes back with its set: a grid left empty would empty that set at OK.
    m_wndSets.SetWindowText(m_strCurrentSet);
    ShowTypedSet(m_strCurrentSet);
    m_wndSets.SetFocus();
    return;
  }
  ShowTypedSet(typed);
  // An empty text is not taken over, so the name to return to stays usable.
  if (!typed.IsEmpty()) m_strCurrentSet = typed;
}

// An existing set (in any case) is shown; any other name starts an empty set of that name.
void CKalUserAttrPage::ShowTypedSet(const GUserText& typed) {
  KalAttrSetRecord* record = nullptr;
  const int index = FindSetByName(typed, &record);
  if (record) {
    CString entry;
    // The search ignores case, so SelectSet is given the spelling of the combo entry rather than
    // the typed one.
    m_wndSets.GetLBText(index, entry);
    SelectSet(GUserText(entry.GetString()), index);
    return;
  }
  // Nothing is created here; the set comes into being when it is stored or at OK. Until then there
  // is no current record, and the name combo and grid are usable only if a set name has been
  // typed.
  ClearAttributeControls();
  m_pCurrentSet = nullptr;
  EnableAttributeControls(FALSE);
  EnableControl(IDC_ATTR_NAME_COMBO, !typed.IsEmpty());
  EnableControl(IDC_ATTR_GRID, !typed.IsEmpty());
  EnableControl(IDC_ATTR_DELETE_SET, FALSE);
  EnableControl(IDC_ATTR_STORE_SET, FALSE);
}

void CKalUserAttrPage::OnSetSelChange() {
  // Asked before SelectSet replaces both the grid and m_strCurrentSet, which together still
  // describe the set being left.
  if (m_bDirty) {
    AskSaveSet(m_strCurrentSet);
    m_bDirty = false;
  }
  const int index = m_wndSets.GetCurSel();
  if (index < 0) return;
  CString entry;
  m_wndSets.GetLBText(index, entry);
  SelectSet(GUserText(entry.GetString()), index);
}

GUserText CKalUserAttrPage::SetComboText() const {
  CString typed;
  m_wndSets.GetWindowText(typed);
  return GUserText(typed.GetString());
}

// ---- The attribute editor -----------------------------------------------------------

void CKalUserAttrPage::OnNameEditChange() {
  CString typed;
  m_wndNames.GetWindowText(typed);
  // The name already has a row, so adding is blocked to avoid a second row of that name.
  if (FindRow(GUserText(typed.GetString())) != kAttrNoRow) {
    EnableAttributeControls(FALSE);
    return;
  }
  EnableControl(IDC_ATTR_ADD, TRUE);
  EnableControl(IDC_ATTR_TYPE_COMBO, TRUE);
  EnableControl(IDC_ATTR_VALUE_EDIT, TRUE);
  // Selects by position, so it relies on the combo keeping the order of kAttrTypes, where text
  // comes first.
  if (m_wndTypes.GetCurSel() < 0) m_wndTypes.SetCurSel(kAttrTextType);
  // Runs at each change of a new name, so a value typed before the name is replaced by the
  // placeholder.
  ShowValue(m_strEmptyValue);
  m_bDirty = true;
}

void CKalUserAttrPage::OnNameSelChange() {
  const int index = m_wndNames.GetCurSel();
  if (index < 0) return;
  CString chosen;
  m_wndNames.GetLBText(index, chosen);
  const LONG row = FindRow(GUserText(chosen.GetString()));
  if (row == kAttrNoRow) return;
  m_wndTypes.SetCurSel(m_wndTypes.FindStringExact(-1, CellTypeName(row)));
  ShowValue(DatatblCellText(m_grid, row, kAttrValueColumn));
  const BOOL editable = !IsReadOnlyRow(row);
  EnableControl(IDC_ATTR_TYPE_COMBO, editable);
  EnableControl(IDC_ATTR_VALUE_EDIT, editable);
  EnableControl(IDC_ATTR_DELETE, editable);
  EnableControl(IDC_ATTR_ADD, FALSE);
  // Sends the page through OnSetRecordPtr, which selects the row in the grid and loads the
  // controls from it again.
  ShowRow(row);
  FocusControl(IDC_ATTR_VALUE_EDIT);
}

void CKalUserAttrPage::OnNameKillFocus() {
  CString typed;
  m_wndNames.GetWindowText(typed);
  if (!IsSystemName(GUserText(typed.GetString()))) return;
  ShowMessage(kAttrNameRefused, kAttrNameRefusedCaption, MB_OK);
  // The refused name is removed before the focus returns, so that leaving the combo again does not
  // repeat the message.
  m_wndNames.SetWindowText(L"");
  m_wndNames.SetFocus();
}

void CKalUserAttrPage::OnTypeSelChange() {
  const LONG row = FindRow(NameComboText());
  // An attribute that has a row takes the new type in the grid at once, without a check of its
  // value against it. For a name not yet in the grid the choice just waits for OnAddAttribute.
  if (row != kAttrNoRow) DatatblSetCellText(m_grid, row, kAttrTypeColumn, TypeComboText());
  FocusControl(IDC_ATTR_VALUE_EDIT);
  m_bDirty = true;
  SetModified(IsGridModified());
}

void CKalUserAttrPage::OnValueChange() {
  // The flag covers one notification, the one caused by ShowValue, and is used up here.
  if (m_bSuppressValueChange) {
    m_bSuppressValueChange = false;
    return;
  }
  const LONG row = FindRow(NameComboText());
  // A half-typed value is not copied and causes no message: on the way to "-5" in a number, "-"
  // does not convert, so the cell keeps its last accepted value.
  if (row != kAttrNoRow && CheckTypedValue(FALSE))
    DatatblSetCellText(m_grid, row, kAttrValueColumn, ValueEditText());
  SetModified(IsGridModified());
}

void CKalUserAttrPage::OnAddAttribute() {
  if (!CheckTypedValue(TRUE)) return;
  const LONG row = DatatblAppendRow(m_grid);
  if (row == kAttrNoRow) return;
  const GUserText name = NameComboText();
  DatatblSetCellText(m_grid, row, kAttrNameColumn, name);
  DatatblSetCellText(m_grid, row, kAttrTypeColumn, TypeComboText());
  DatatblSetCellText(m_grid, row, kAttrValueColumn, ValueEditText());
  m_wndNames.AddString(name);
  // Keeps the flags parallel to the rows. The saved vectors are not extended, so the extra row
  // counts as a modification until the grid is saved.
  m_readOnly.push_back(0);
  EnableControl(IDC_ATTR_ADD, FALSE);
  EnableControl(IDC_ATTR_DELETE, TRUE);
  ShowRow(row);
  EnableControl(IDC_ATTR_STORE_SET, TRUE);
  m_bDirty = true;
}

void CKalUserAttrPage::OnDeleteAttribute() {
  // Taken before anything else because ShowRow below puts another row's name into the combo.
  const GUserText name = NameComboText();
  const LONG row = FindRow(name);
  if (row == kAttrNoRow) return;
  const int entry = m_wndNames.FindStringExact(-1, name);
  if (entry >= 0) m_wndNames.DeleteString(static_cast<UINT>(entry));
  DatatblSelectRow(m_grid, row, FALSE);
  const LONG count = DatatblRowCount(m_grid);
  // Picks the neighbour to show next: row 3 gives 2, row 0 of four gives 1, and a single row gives
  // none.
  const LONG next = row > 0 ? row - 1 : (count > 1 ? 1 : kAttrNoRow);
  // Must run before the flag and the row are removed, since the index and the read-only lookup
  // still count the row being deleted.
  if (next != kAttrNoRow) ShowRow(next);
  if (static_cast<size_t>(row) < m_readOnly.size()) m_readOnly.erase(m_readOnly.begin() + row);
  DatatblDeleteRow(m_grid, row);
  const bool empty = DatatblRowCount(m_grid) == 0;
  if (empty) {
    EnableControl(IDC_ATTR_DELETE, FALSE);
    EnableControl(IDC_ATTR_ADD, TRUE);
  }
  Invalidate();
  m_bDirty = true;
  // With no rows left the store button goes off; an existing set emptied this way is cleared in
  // OnOK.
  if (empty) EnableControl(IDC_ATTR_STORE_SET, FALSE);
}

void CKalUserAttrPage::OnStoreSet() {
  const GUserText name = SetComboText();
  // Without pending edits nothing is written, and the name is just taken as the current one.
  if (m_bDirty) {
    KalAttrSetRecord* record = nullptr;
    FindSetByName(name, &record);
    if (FAILED(CreateSet(name, record))) return;  // the page stays dirty
  }
  m_bDirty = false;
  m_strCurrentSet = name;
}

void CKalUserAttrPage::OnDeleteSet() {
  const GUserText name = SetComboText();
  KalAttrSetRecord* record = nullptr;
  const int index = FindSetByName(name, &record);
  if (!record) return;
  GUserText question;
  question.FormatString(AfxGetResourceHandle(), kAttrDeleteSetQuestion, name.c_str());
  const bool yes = ShowMessage(kAttrDeleteSetQuestion, question, kAttrQuestionCaption, MB_YESNO) == IDYES;
  m_bDirty = false;
  // The attributes go first, then the set. If either step fails, the list and the combo stay
  // untouched and still agree.
  if (!yes || FAILED(m_setList.ClearAttributes(record)) || FAILED(m_setList.DeleteSet(record))) return;
  m_setList.RemoveSet(record);
  m_pCurrentSet = nullptr;
  // The record has left m_setList at this same position, so the entry must go too, or later names
  // would lead to the wrong sets.
  m_wndSets.DeleteString(static_cast<UINT>(index));
  m_wndSets.SetWindowText(L"");
  ClearAttributeControls();
  EnableControl(IDC_ATTR_DELETE_SET, FALSE);
  EnableControl(IDC_ATTR_STORE_SET, FALSE);
}

void CKalUserAttrPage::EnableAttributeControls(BOOL on) {
  for (int id : {IDC_ATTR_ADD, IDC_ATTR_DELETE, IDC_ATTR_TYPE_COMBO, IDC_ATTR_VALUE_EDIT}) EnableControl(id, on);
}

// Puts the stored type and value of the named attribute back after a refused value, with the text
// selected for retyping. A name without a row gets the placeholder instead.
void CKalUserAttrPage::RestoreValueFromGrid() {
  const LONG row = FindRow(NameComboText());
  if (row == kAttrNoRow) {
    ShowValue(m_strEmptyValue);
    return;
  }
  m_wndTypes.SetCurSel(m_wndTypes.FindStringExact(-1, CellTypeName(row)));
  ShowValue(DatatblCellText(m_grid, row, kAttrValueColumn));
  EnableControl(IDC_ATTR_VALUE_EDIT, TRUE);
  EnableControl(IDC_ATTR_ADD, FALSE);
  SelectOnlyRow(row);
  FocusValueWithText();
}

// ---- The grid's row selection and events --------------------------------------------

LRESULT CKalUserAttrPage::OnSetRecordPtr(WPARAM wParam, LPARAM) {
  const auto row = static_cast<LONG>(wParam);
  // The row number comes in as a message parameter, so one outside the grid is answered with 0 and
  // changes nothing.
  if (row < 0 || row >= DatatblRowCount(m_grid)) return 0;
  SelectOnlyRow(row);
  const GUserText name = DatatblCellText(m_grid, row, kAttrNameColumn);
  m_wndNames.SetWindowText(name);
  m_wndNames.SetCurSel(m_wndNames.FindStringExact(-1, name));
  m_wndTypes.SetCurSel(m_wndTypes.FindStringExact(-1, CellTypeName(row)));
  ShowValue(DatatblCellText(m_grid, row, kAttrValueColumn));
  if (IsReadOnlyRow(row)) {
    // For a read-only row the focus goes to the name combo, since the value edit has just been
    // disabled. The answer is 0 here and 1 for a row that can be edited.
    EnableAttributeControls(FALSE);
    FocusControl(IDC_ATTR_NAME_COMBO);
    return 0;
  }
  EnableAttributeControls(TRUE);
  // Switched off after the group was enabled, because an attribute taken from the grid cannot be
  // added again.
  EnableControl(IDC_ATTR_ADD, FALSE);
  FocusControl(IDC_ATTR_VALUE_EDIT);
  return 1;
}

// SendMessage returns after OnSetRecordPtr has finished, so callers can rely on the controls
// showing the row.
void CKalUserAttrPage::ShowRow(LONG row) { SendMessage(g_nAttrSetRecordPtrMessage, static_cast<WPARAM>(row), 0); }

void CKalUserAttrPage::OnCellEdited(long row, long column) {
  if (IsReadOnlyRow(row)) {
    // Indexed by column: names, types, values. An edit in a read-only row is undone by writing the
    // remembered text back into the cell.
    const std::vector<GUserText>* saved[] = {&m_savedNames, &m_savedTypes, &m_savedValues};
    if (column >= 0 && column < 3 && static_cast<size_t>(row) < saved[column]->size())
      DatatblSetCellText(m_grid, row, static_cast<int>(column), (*saved[column])[row]);
    SetModified(FALSE);
    return;
  }
  SetModified(IsGridModified());
  if (column == kAttrNameColumn) m_wndNames.SetWindowText(DatatblCellText(m_grid, row, kAttrNameColumn));
  if (column == kAttrTypeColumn) TakeTypedTypeName(row);
  if (column == kAttrValueColumn) TakeTypedValue(row);
  // Asked again because the calls above may have restored, normalised or emptied a cell.
  SetModified(IsGridModified());
}

// A type typed into the grid: a scalar or text name in any case becomes the page's text of
// it, and a value that does not fit the new type is emptied; any other name is refused.
// The value checked is the row's own, parsed with the type it is about to take.
void CKalUserAttrPage::TakeTypedTypeName(LONG row) {
  GUserText typed = DatatblCellText(m_grid, row, kAttrTypeColumn);
  // Array names are refused here too, since NormalizeTypeName knows just the text and the scalars.
  // The cell then returns to the type shown in the combo.
  if (!NormalizeTypeName(&typed)) {
    DatatblSetCellText(m_grid, row, kAttrTypeColumn, TypeComboText());
    return;
  }
  DatatblSetCellText(m_grid, row, kAttrTypeColumn, typed);
  const GUserText value = DatatblCellText(m_grid, row, kAttrValueColumn);
  // The placeholder fits every type, so it is not parsed.
  if (value.Str() == m_strEmptyValue.Str() || SUCCEEDED(ParseValueByTypeName(typed, value))) {
    m_wndTypes.SetCurSel(m_wndTypes.FindStringExact(-1, typed));
    return;
  }
  DatatblSetCellText(m_grid, row, kAttrValueColumn, m_strEmptyValue);
  ShowValue(m_strEmptyValue);
  DatatblRedrawCell(m_grid, row, kAttrValueColumn);
}

void CKalUserAttrPage::TakeTypedValue(LONG row) {
  const GUserText value = DatatblCellText(m_grid, row, kAttrValueColumn);
  if (value.Str() != m_strEmptyValue.Str() && FAILED(ParseValueByTypeName(CellTypeName(row), value))) {
    ShowMessage(kAttrValueRefused, kAttrValueMessageCaption, MB_OK);
    // The value edit still holds the text from before the cell was edited, and that goes back into
    // the cell.
    DatatblSetCellText(m_grid, row, kAttrValueColumn, ValueEditText());
    return;
  }
  ShowValue(value);
}

// ---- Types and values ---------------------------------------------------------------

void CKalUserAttrPage::TypeName(USHORT type, GUserText* name) const {
  if (!name) return;
  // Both text types share one name. The way back in TypeFromDisplayName therefore gives VT_I1 for
  // either.
  if (type == kAttrWideTextVariant) type = kAttrTextVariant;
  for (int i = 0; i < kAttrListedTypes; ++i)
    if (kAttrTypes[i].type == type) {
      *name = m_typeNames[i];
      return;
    }
  *name = m_typeNames[kAttrOtherType];
}

void CKalUserAttrPage::TypeFromDisplayName(const char* name, AttrDef* definition) const {
  // An unknown name, including the one for other types, leaves the default: text with no flags,
  // for which any value passes ParseValue.
  if (!definition) return;
  *definition = AttrDef{kAttrTextVariant, 0, 0, 0, 0};
  const GUserText shown(name ? name : "");
  for (int i : kAttrLookupOrder) {
    // Names that failed to load are skipped; otherwise an empty type text would match one of them.
    if (m_typeNames[i].IsEmpty() || m_typeNames[i].Str() != shown.Str()) continue;
    // Text and arrays vary in length. Index 9 gives 0x2005 with the flag, while index 1 gives
    // VT_I4 without it.
    const bool variable = i == kAttrTextType || i >= kAttrScalarTypes;
    definition->type = kAttrTypes[i].type;
    definition->flags = variable ? kAttrDefVariableLength : 0;
    return;
  }
}

bool CKalUserAttrPage::NormalizeTypeName(GUserText* name) const {
  if (!name) return false;
  for (int i : kAttrLookupOrder) {
    // The lookup order lists all nine text and scalar indices before the first array, so stopping
    // here misses none of them.
    if (i >= kAttrScalarTypes) break;
    if (m_typeNames[i].IsEmpty() || m_typeNames[i].CompareNoCase(*name) != 0) continue;
    *name = m_typeNames[i];
    return true;
  }
  return false;
}

HRESULT CKalUserAttrPage::ParseValue(USHORT type, const wchar_t* text) const {
  if (IsAttrTextType(type)) return S_OK;
  const std::wstring value(text ? text : L"");
  if (!(type & kAttrArrayBit)) return AttrConvertText(value, type);
  const std::vector<std::wstring> elements = AttrArrayElements(value, AttrArraySeparator());
  // An array needs at least one element: "{}" is refused.
  if (elements.empty()) return E_FAIL;
  // Each element is tested as the type without the array bit, so 0x2005 tests them as VT_R8, and
  // one bad element refuses the whole text.
  for (const std::wstring& element : elements)
    if (HRESULT hr = AttrConvertText(element, static_cast<USHORT>(type & ~kAttrArrayBit)); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CKalUserAttrPage::ParseValueByTypeName(const GUserText& typeName, const wchar_t* text) const {
  AttrDef definition{};
  TypeFromDisplayName(typeName.Utf8().c_str(), &definition);
  return ParseValue(definition.type, text);
}

HRESULT CKalUserAttrPage::ValidateValue(AttrDef* definition, GUserText* value, BOOL report) {
  if (!definition || !value) return HRerr(E_INVALIDARG, nullptr, kSource, __LINE__);
  if (value->Str() == m_strEmptyValue.Str()) return S_OK;
  const std::wstring& text = value->Str();
  const bool braced = !text.empty() && text.front() == L'{' && text.back() == L'}';
  // ParseValue would accept "1,2" for an array, so the outer braces are demanded here. Text has
  // the variable-length flag too and is exempt.
  if ((definition->flags & kAttrDefVariableLength) && !IsAttrTextType(definition->type) && !braced) {
    if (report) {
      ShowMessage(kAttrNeedsBraces, kAttrValueMessageCaption, MB_OK);
      // The text is left in place and selected, so the user can add the braces. A value that does
      // not convert is instead replaced by the grid's, below.
      FocusValueWithText();
    }
    return E_FAIL;
  }
  if (FAILED(ParseValue(definition->type, text.c_str()))) {
    if (report) {
      ShowMessage(kAttrValueRefused, kAttrValueMessageCaption, MB_OK);
      RestoreValueFromGrid();
    }
    return E_FAIL;
  }
  return S_OK;
}

// Tests the value edit against the type combo, before a row for it need exist. The placeholder is
// accepted for every type.
BOOL CKalUserAttrPage::CheckTypedValue(BOOL report) {
  const GUserText value = ValueEditText();
  if (value.Str() == m_strEmptyValue.Str()) return TRUE;
  if (SUCCEEDED(ParseValueByTypeName(TypeComboText(), value))) return TRUE;
  if (report) ShowMessage(kAttrValueRefused, kAttrValueMessageCaption, MB_OK);
  return FALSE;
}

// ---- Controls -----------------------------------------------------------------------

GUserText CKalUserAttrPage::NameComboText() const {
  CString text;
  m_wndNames.GetWindowText(text);
  return GUserText(text.GetString());
}

GUserText CKalUserAttrPage::TypeComboText() const {
  const int index = m_wndTypes.GetCurSel();
  // Without a selection the name is empty, which TypeFromDisplayName treats as text.
  if (index < 0) return {};
  CString text;
  m_wndTypes.GetLBText(index, text);
  return GUserText(text.GetString());
}

GUserText CKalUserAttrPage::ValueEditText() const {
  CString text;
  GetDlgItemText(IDC_ATTR_VALUE_EDIT, text);
  return GUserText(text.GetString());
}

// The page's own text in the value edit: its change notification is not the user's.
void CKalUserAttrPage::ShowValue(const GUserText& value) {
  // Set before the text, because the edit sends its change notification while SetDlgItemText is
  // still running.
  m_bSuppressValueChange = true;
  SetDlgItemText(IDC_ATTR_VALUE_EDIT, value);
}

void CKalUserAttrPage::FocusValueWithText() {
  if (CWnd* edit = GetDlgItem(IDC_ATTR_VALUE_EDIT)) {
    edit->SetFocus();
    // The range 0 to -1 selects the whole text, so typing replaces it.
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
}

void CKalUserAttrPage::EnableControl(int id, BOOL on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CKalUserAttrPage::FocusControl(int id) {
  if (CWnd* control = GetDlgItem(id)) control->SetFocus();
}

// For texts without arguments; a question that carries a set name is formatted first and goes to
// the other overload.
int CKalUserAttrPage::ShowMessage(UINT textId, UINT captionId, UINT buttons) {
  GUserText text;
  text.LoadStringResource(AfxGetResourceHandle(), textId);
  return ShowMessage(textId, text, captionId, buttons);
}

int CKalUserAttrPage::ShowMessage(UINT textId, const GUserText& text, UINT captionId, UINT buttons) {
  GUserText caption;
  caption.LoadStringResource(AfxGetResourceHandle(), captionId);
  // The text's resource id is passed along with the finished text, so a formatted message keeps
  // its identity.
  return win::MessageBoxWithId(m_hWnd, static_cast<long>(textId), text, caption, buttons | MB_TASKMODAL);
}
