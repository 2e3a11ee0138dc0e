/*
 * Shows a hierarchy of drawing files as a tree grid, with display flags and color, style and
 * weight overrides in the columns. Setup hands over the sheet and the node tree and has to come
 * before the first activation, which builds the columns, creates the grid and fills the rows depth
 * first. A row carries a pointer to its node, and the grid's messages use it to find the filter
 * set to write, the node to make current or the children to load. Resetting a row writes a default
 * entry and then rebuilds the rows.
 */
#include "dcfilespg.h"

#include "cmdframe/cmdreport.h"
#include "dcgridmsgs.h"
#include "dispctlsht.h"
#include "drawcore/eng.h"
#include "visibilityids.h"

// The message numbers are variables, not constants, which is why the entries use
// ON_REGISTERED_MESSAGE.
BEGIN_MESSAGE_MAP(CDCFilesPage, CKalPropertyPage)
  ON_REGISTERED_MESSAGE(g_nDCUpdateCell, OnUpdateCell)
  ON_REGISTERED_MESSAGE(g_nDCSelectRecord, OnSelectRecord)
  ON_REGISTERED_MESSAGE(g_nDCSelectCell, OnSelectCell)
  ON_REGISTERED_MESSAGE(g_nDCExpandTree, OnExpandTree)
END_MESSAGE_MAP()

namespace {

// A file's name as its row shows it: up to its first "!".
std::wstring RowText(const std::wstring& name) { return name.substr(0, name.find(L'!')); }

// A null text matches nothing.
bool SameTextAnyCase(const std::wstring& a, BSTR b) { return b && CString(a.c_str()).CompareNoCase(b) == 0; }
}  // namespace

CDCFilesPage::CDCFilesPage() : CKalPropertyPage(IDD_DC_FILES) {}

// The grid was created from m_columns.definition, so its window is destroyed here, before the
// members themselves go.
CDCFilesPage::~CDCFilesPage() { m_grid.DestroyWindow(); }

void CDCFilesPage::Setup(CDispControlSheet* sheet, CVFHierNode* root, CVFHierNode** current, BSTR text,
                         IUnknown* element) {
  // The sheet, the root and the current node's address are kept as plain pointers; the page does
  // not own them, and they must stay valid while it is used.
  m_pSheet = sheet;
  m_pRoot = root;
  m_ppCurrent = current;
  *m_text.put() = text;
  // The selected element chooses and opens its file's row only when it shows an attached
  // file (a kind 3 node whose filter is the element). No element of this engine does, so the
  // element is not kept and the first row, or the sheet's, is chosen.
  (void)element;
}

BOOL CDCFilesPage::OnSetActive() {
  CKalPropertyPage::OnSetActive();
  // The page can be activated many times, but the grid is built once. The flag is set at the very
  // end, so after a failed Create the next activation tries again.
  if (m_bGridCreated) return TRUE;
  BuildColumns();
  m_columns.definition.style = kDCFilesGridStyle;
  GetClientRect(&m_columns.definition.rect);
  if (!m_grid.Create(&m_columns.definition, m_hWnd, IDC_DC_GRID)) {
    REPORT(E_FAIL);
    return TRUE;
  }
  FillAll();
  m_grid.SelectRecord(m_nRowToSelect, TRUE);
  m_bGridCreated = true;
  return TRUE;
}

void CDCFilesPage::BuildColumns() {
  HINSTANCE resources = m_pSheet ? m_pSheet->Resources() : nullptr;
  m_columns.Clear();
  struct Column {
    LONG id;
    UINT title;
    LONG width;
  };
  // The order matters: the code below uses the column ids as indexes into m_columns.columns, so
  // each id must equal its place in this table.
  const Column shape[] = {{kDCNameColumn, IDS_DC_FILE_NAME, 25},    {kDCDisplayColumn, IDS_DC_FILE_DISPLAY, 8},
                          {kDCSecondColumn, IDS_DC_FILE_SECOND, 8}, {kDCColorColumn, IDS_DC_FILE_COLOR, 8},
                          {kDCStyleColumn, IDS_DC_FILE_STYLE, 12},  {kDCWeightColumn, IDS_DC_FILE_WEIGHT, 12}};
  for (const Column& c : shape) {
    std::unique_ptr<VexGridColumn> column;
    tagColumnDef definition;
    // The comma joins two assignments under one branch: the column's class and a setting of its
    // definition. The name is read-only, and the ids not named here become check columns.
    if (c.id == kDCNameColumn) column = std::make_unique<VexGridTreeColumn>(), definition.readOnly = 1;
    else if (c.id == kDCColorColumn) column = std::make_unique<VexGridColorPickerColumn>();
    else if (c.id == kDCStyleColumn) column = std::make_unique<VexGridLineStyleColumn>();
    else if (c.id == kDCWeightColumn) column = std::make_unique<VexGridLineWeightColumn>();
    else column = std::make_unique<VexGridColumn>(), definition.type = cellsheet::kGridColumnCheck;
    CString title;
    title.LoadString(resources, c.title);
    definition.id = c.id;
    definition.width = c.width;
    definition.title = title.Str();
    column->SetColumnDefinition(definition);
    // The definition lists plain pointers in the same order, while m_columns.columns owns the
    // objects.
    m_columns.definition.columns.push_back(column.get());
    m_columns.columns.push_back(std::move(column));
  }
  VexGridColumn* tree = m_columns.columns[kDCNameColumn].get();
  m_nFilePicture = m_columns.AddPicture(tree, resources, IDB_DC_FILE_KIND1);
  m_columns.AddPicture(tree, resources, IDB_DC_FILE_C);
  m_nDocumentPicture = m_columns.AddPicture(tree, resources, IDB_DC_FILE_KIND2);
  m_columns.AddPicture(tree, resources, IDB_DC_FILE_A);
  m_columns.AddPicture(tree, resources, IDB_DC_FILE_B);
  VexGridColumn* second = m_columns.columns[kDCSecondColumn].get();
  for (UINT picture : {IDB_DC_CHECK_OFF, IDB_DC_CHECK_ON, IDB_DC_CHECK_OFF_GREY, IDB_DC_CHECK_ON_GREY})
    m_columns.AddPicture(second, resources, picture);
  CString noFill;
  noFill.LoadString(resources, IDS_DC_NO_FILL);
  static_cast<VexGridColorPickerColumn*>(m_columns.columns[kDCColorColumn].get())->SetNoFillText(noFill);
}

void CDCFilesPage::FillAll() {
  m_nRowToSelect = 0;
  LONG counter = 0;
  if (m_pRoot) FillRows(m_pRoot, -1, &counter);
  m_grid.UpdateRecordCounters();
}

HRESULT CDCFilesPage::FillRows(CVFHierNode* node, LONG parentRow, LONG* counter) {
  // The root gets no row. Its children become the top rows with parent -1, and a child that fails
  // does not stop the others.
  if (node != m_pRoot) return FillRow(node, parentRow, counter);
  for (const auto& child : node->Children()) FillRow(child.get(), -1, counter);
  return S_OK;
}

HRESULT CDCFilesPage::FillRow(CVFHierNode* node, LONG parentRow, LONG* counter) {
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = node->GetFilterSet(FALSE, set.put(), m_pRoot);
  if (FAILED(hr)) return hr;
  BOOL display = TRUE, second = FALSE;
  VexOverrideRecord record{};
  com::Bstr style;
  // Without a filter set the defaults above stand: displayed, second flag clear, no overrides.
  if (set && FAILED(hr = set->GetEntry(kVexFilterWhole, 0, &display, &second, 0, &record, style.put())))
    return REPORT(hr);
  const LONG picture = node->Kind() == CVFHierNode::kDocumentKind ? m_nDocumentPicture : node->Kind() == CVFHierNode::kFileKind ? m_nFilePicture : 0;
  const LONG row = m_grid.AddTreeRecord(parentRow, RowText(node->Name()).c_str(), picture);
  if (row < 0) return REPORT(E_FAIL);
  m_grid.SetCheck(row, kDCDisplayColumn, display == TRUE);
  // This box shows the flag inverted: it is checked while second is FALSE.
  m_grid.SetCheck(row, kDCSecondColumn, second == FALSE);
  m_grid.SetCellReadOnly(row, kDCDisplayColumn, TRUE);
  m_grid.SetCellReadOnly(row, kDCSecondColumn, TRUE);
  // Top rows alone are compared with the sheet's text. If several match, the last one is selected;
  // if none does, row 0 from FillAll stays.
  if (parentRow < 0 && SameTextAnyCase(node->Name(), m_text.get())) m_nRowToSelect = row;
  if (FAILED(DCShowOverrides(m_grid, row, record, style.get(), false))) return E_FAIL;
  // The row keeps the bare node pointer that NodeOfRow casts back, so the nodes must outlive the
  // rows.
  m_grid.SetRecordData(row, node);
  ++*counter;
  for (const auto& child : node->Children()) FillRow(child.get(), row, counter);
  return S_OK;
}

CVFHierNode* CDCFilesPage::NodeOfRow(LONG row) const { return static_cast<CVFHierNode*>(m_grid.GetRecordData(row)); }

LRESULT CDCFilesPage::OnUpdateCell(WPARAM wParam, LPARAM lParam) {
  const LONG row = static_cast<LONG>(wParam), column = static_cast<LONG>(lParam);
  // The message carries the column's position, which is turned into its id before the cases are
  // told apart.
  const LONG columnId = DCColumnIdAt(m_grid, column);
  CVFHierNode* node = NodeOfRow(row);
  if (!node) return REPORT(E_FAIL), 0;
  com::Ref<IVexDisplayFilterSet> set;
  // TRUE is passed here, where an entry may be written; the places that look up an existing set
  // pass FALSE.
  if (FAILED(node->GetFilterSet(TRUE, set.put(), m_pRoot)) || !set) return 0;
  if (columnId == kDCDisplayColumn || columnId == kDCSecondColumn) {
    m_grid.SetCheck(row, column, columnId == kDCDisplayColumn);
  } else {
    const HRESULT hr = DCWriteOverrideCell(m_grid, row, column, set.get(), kVexFilterWhole, 0);
    if (FAILED(hr)) return 0;
    // Success codes other than S_OK leave the page unmodified.
    if (hr == S_OK) SetModified();
  }
  m_grid.UpdateRecord(row);
  return 1;
}

LRESULT CDCFilesPage::OnSelectRecord(WPARAM wParam, LPARAM lParam) {
  // A nonzero lParam is treated like a cell selection in that row; the column doesn't matter,
  // since OnSelectCell ignores it.
  return lParam ? OnSelectCell(wParam, 0) : 0;
}

LRESULT CDCFilesPage::OnSelectCell(WPARAM wParam, LPARAM) {
  CVFHierNode* node = NodeOfRow(static_cast<LONG>(wParam));
  if (!node || !m_pSheet) return 0;
  m_pSheet->SetCurrentNode(node);
  m_pSheet->ShowPath(node, true);
  return 1;
}

LRESULT CDCFilesPage::OnExpandTree(WPARAM, LPARAM lParam) {
  // Here the row comes in lParam, not in wParam as in the other handlers.
  CVFHierNode* node = NodeOfRow(static_cast<LONG>(lParam));
  if (!node) return 0;
  // Loading runs one level ahead: opening a row loads the children of its document-kind child
  // nodes and skips those already loaded.
  for (const auto& child : node->Children()) {
    if (child->Kind() != CVFHierNode::kDocumentKind || child->ChildrenLoaded()) continue;
    // A failure returns before the node is marked as loaded, so the next expansion tries it again.
    if (FAILED(child->LoadChildren())) return 0;
    child->SetChildrenLoaded();
  }
  return 1;
}

void CDCFilesPage::ResetSelectedRow() {
  const LONG row = m_grid.GetNextSelectedRecord(-1);
  // Exactly one row must be selected. With rows 2 and 5 selected, the first search gives 2, the
  // second gives 5, and nothing is reset.
  if (row < 0 || m_grid.GetNextSelectedRecord(row) >= 0) return;
  CVFHierNode* node = NodeOfRow(row);
  com::Ref<IVexDisplayFilterSet> set;
  if (!node || node->GetFilterSet(FALSE, set.put(), m_pRoot) != S_OK) return;
  // The entry as the engine has it unwritten: displayed, second flag clear, no overrides.
  BOOL display = TRUE, second = FALSE;
  VexOverrideRecord record{};
  // The mask names all three overrides while the record is zeroed and the style is null, so color,
  // weight and style are reset together.
  HRESULT hr = set->SetEntry(kVexFilterWhole, 0, &display, &second, 0, &record, nullptr,
                             kVexOverrideColor | kVexOverrideWeight | kVexOverrideStyle);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (!m_bGridCreated) return;
  // The old rows must go first, because FillAll adds records and does not clear the grid.
  m_grid.DeleteRecords(0, m_grid.GetRecordCount());
  FillAll();
}
