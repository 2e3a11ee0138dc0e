/*
 * Lists the groups and layers of the current node in a grid and writes each cell edit straight
 * into that node's filter set. OnSetActive compares the node behind m_ppCurrent with m_pShown, and
 * builds columns and rows only when the node's definition is not already in use. FillRows makes
 * one pass for groups and one for layers, and stores the node and an encoded id with each row.
 * OnUpdateCell needs both to find the entry an edit belongs to. The active layer and the
 * single-layer flag have to be read before rows are filled, because they decide which boxes can
 * change.
 */
#include "dclayerpg.h"

#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "dcgridmsgs.h"
#include "drawcore/eng.h"
#include "drawcore/layer_interfaces.h"
#include "tierhelp/tierhelp.h"
#include "vfhiernode.h"
#include "visibilityids.h"

BEGIN_MESSAGE_MAP(CDCLayerPage, CKalPropertyPage)
  ON_REGISTERED_MESSAGE(g_nDCUpdateCell, OnUpdateCell)
END_MESSAGE_MAP()

namespace {
// A row's attribute: a group's id, or a layer's id above this.
constexpr DWORD kLayerRowBase = 0x10000;
// Groups and layers may share an id, so the row attribute keeps them apart: group 5 is stored as 5
// and layer 5 as 0x10005. Masking gives 5 for both, and the comparison with the base gives the
// kind.
constexpr LONG kLayerIdMask = 0xFFFF;

void KindOfAttribute(DWORD attribute, LONG* kind, LONG* id) {
  *kind = attribute < kLayerRowBase ? kVexFilterGroup : kVexFilterLayer;
  *id = static_cast<LONG>(attribute & kLayerIdMask);
}
}  // namespace

CDCLayerPage::CDCLayerPage() : CKalPropertyPage(IDD_DC_LAYERS) {}

CDCLayerPage::~CDCLayerPage() { m_grid.DestroyWindow(); }

// Has to run before the sheet creates the page, since the tab title is taken from m_psp. The title
// pointer refers to m_strCaption, a member, so the text lives as long as the page. A node without
// a layers category leaves the default title.
void CDCLayerPage::Setup(HINSTANCE resources, CVFHierNode* root, CVFHierNode** current) {
  m_hResources = resources;
  m_pRoot = root;
  m_ppCurrent = current;
  m_pShown = current ? *current : nullptr;
  if (!m_pShown) return;
  m_pShown->FindCategory(CATID_VexFilterLayers, &m_nLayersCategory);
  m_pShown->FindCategory(CATID_VexFilterLayerGroups, &m_nGroupsCategory);
  if (m_nLayersCategory < 0) return;
  m_strCaption = m_pShown->Category(m_nLayersCategory).name;
  m_psp.pszTitle = m_strCaption;
  m_psp.dwFlags |= PSP_USETITLE;
}

// Brings the grid in line with the node chosen on the files page. The category indexes are
// overwritten for the new node, so the old layers index is saved first; it is needed to release
// the definition of the node shown before.
BOOL CDCLayerPage::OnSetActive() {
  CVFHierNode* node = m_ppCurrent ? *m_ppCurrent : nullptr;
  CVFHierNode* previous = nullptr;
  int previousLayers = -1;
  if (node && node != m_pShown) {
    previous = m_pShown;
    previousLayers = m_nLayersCategory;
    node->FindCategory(CATID_VexFilterLayers, &m_nLayersCategory);
    node->FindCategory(CATID_VexFilterLayerGroups, &m_nGroupsCategory);
  }
  const bool previousInUse = previous && previous->DefinitionInUse(previousLayers);
  CKalPropertyPage::OnSetActive();
  if (!node || node == m_pRoot) return TRUE;
  // Asked again at each activation of a document node, before any row is filled, because ShowBoxes
  // compares every row with this id.
  if (node->Kind() == CVFHierNode::kDocumentKind && FAILED(ReadActiveLayer(node))) return TRUE;
  if (m_nLayersCategory < 0) return TRUE;  // nothing of it to show: the grid stays as it was
  DCGridColumns& columns = node->Grid(m_nLayersCategory);
  // The rows are already there. When the same node comes back, previous is null and the grid is
  // left untouched, with its rows as they were.
  if (node->DefinitionInUse(m_nLayersCategory)) {
    if (previousInUse) {
      m_grid.ResetGridDefinition(&columns.definition);
      previous->SetDefinitionInUse(previousLayers, false);
    }
    m_pShown = node;
    return TRUE;
  }
  BuildColumns(node);
  GetClientRect(&columns.definition.rect);
  const LONG flags = node->Category(m_nLayersCategory).flags;
  columns.definition.style = flags & kDCCategoryWideGrid ? kDCLayersGridStyleWide : kDCLayersGridStyle;
  // A node that loses the grid is marked as not in use, so its columns and rows are built anew
  // when it is chosen again.
  if (previous && previousInUse) previous->SetDefinitionInUse(previousLayers, false);
  const BOOL shown = m_grid.GetSafeHwnd() ? m_grid.ResetGridDefinition(&columns.definition)
                                          : m_grid.Create(&columns.definition, m_hWnd, IDC_DC_GRID);
  if (!shown) {
    REPORT(E_FAIL);
    return TRUE;
  }
  m_pShown = node;
  // Marked only after a complete fill; after a failed one the next activation builds the page
  // again.
  if (SUCCEEDED(FillRows())) node->SetDefinitionInUse(m_nLayersCategory, true);
  return TRUE;
}

HRESULT CDCLayerPage::ReadActiveLayer(CVFHierNode* node) {
  com::Ref<IVexLayerManager> manager;
  com::Ref<IUnknown> active;
  HRESULT hr = TierGetLayerCollection(node->Filter(), IID_IVexLayerManager, manager.put_void());
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = manager->GetActiveLayer(active.put()))) return REPORT(hr);
  auto layer = COM_QUERY_AS(IVexLayer, active.get(), &hr);
  if (!layer) return REPORT(hr);
  LONG id = 0;
  if (FAILED(hr = layer->GetId(&id))) return REPORT(hr);
  // Masked like the ids in FillPass, so the two can be compared. Masked ids run from 0 to 65535,
  // so the initial -1 matches no layer.
  m_nActiveLayer = id & kLayerIdMask;
  return S_OK;
}

void CDCLayerPage::BuildColumns(CVFHierNode* node) {
  DCGridColumns& columns = node->Grid(m_nLayersCategory);
  const VexFilterCategory& category = node->Category(m_nLayersCategory);
  columns.Clear();
  struct Column {
    LONG id;
    UINT title;
    LONG width;
    LONG editableFlag;
  };
  // The order follows the column ids, because the pictures below are added by using an id as a
  // position in the vector.
  const Column shape[] = {{kDCNameColumn, 0, 25, 0},
                          {kDCDisplayColumn, IDS_DC_LAYER_DISPLAY, 8, kVexCategoryDisplay},
                          {kDCSecondColumn, IDS_DC_LAYER_SECOND, 8, kVexCategorySecond},
                          {kDCColorColumn, IDS_DC_LAYER_COLOR, 8, kVexCategoryColor},
                          {kDCStyleColumn, IDS_DC_LAYER_STYLE, 12, kVexCategoryStyleWeight},
                          {kDCWeightColumn, IDS_DC_LAYER_WEIGHT, 12, kVexCategoryStyleWeight}};
  for (const Column& c : shape) {
    std::unique_ptr<VexGridColumn> column;
    tagColumnDef definition;
    if (c.id == kDCNameColumn) column = std::make_unique<VexGridTreeColumn>();
    else if (c.id == kDCColorColumn) column = std::make_unique<VexGridColorPickerColumn>();
    else if (c.id == kDCStyleColumn) column = std::make_unique<VexGridLineStyleColumn>();
    else if (c.id == kDCWeightColumn) column = std::make_unique<VexGridLineWeightColumn>();
    else column = std::make_unique<VexGridColumn>(), definition.type = cellsheet::kGridColumnCheck;
    CString title;
    if (c.title) title.LoadString(m_hResources, c.title);
    else title = category.name ? category.name : L"";
    definition.id = c.id;
    definition.width = c.width;
    definition.title = title.Str();
    // The name column's flag is 0, so the test always makes it read-only. The others are editable
    // only if the category has their flag; style and weight share one and are editable together.
    definition.readOnly = (c.editableFlag & category.flags) == 0 ? 1 : 0;
    column->SetColumnDefinition(definition);
    // The definition gets a plain pointer; the vector in the next line owns the column and must
    // keep it as long as the grid uses the definition.
    columns.definition.columns.push_back(column.get());
    columns.columns.push_back(std::move(column));
  }
  VexGridColumn* tree = columns.columns[kDCNameColumn].get();
  m_nGroupPicture = columns.AddPicture(tree, m_hResources, IDB_DC_GROUP);
  m_nLayerPicture = columns.AddPicture(tree, m_hResources, IDB_DC_LAYER);
  VexGridColumn* second = columns.columns[kDCSecondColumn].get();
  for (UINT picture : {IDB_DC_CHECK_OFF, IDB_DC_CHECK_ON, IDB_DC_CHECK_OFF_GREY, IDB_DC_CHECK_ON_GREY})
    columns.AddPicture(second, m_hResources, picture);
}

// Adds rows without removing old ones, so the grid must be empty and m_pShown set. There may be no
// filter set yet; the entries then show their default values.
HRESULT CDCLayerPage::FillRows() {
  CString noFill;
  noFill.LoadString(m_hResources, IDS_DC_NO_FILL);
  if (auto* colour = dynamic_cast<VexGridColorPickerColumn*>(DCColumnWithId(m_grid, kDCColorColumn)))
    colour->SetNoFillText(noFill);
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = m_pShown->GetFilterSet(FALSE, set.put(), m_pRoot);
  if (FAILED(hr)) return hr;
  m_bSingleLayer = FALSE;
  if (set && FAILED(hr = set->GetOwnFlag(&m_bSingleLayer))) return REPORT(hr);
  // Cleared before the passes, because ShowBoxes sets it when it meets the active layer.
  m_nActiveRow = -1;
  if (m_nGroupsCategory >= 0 && FAILED(hr = FillPass(set.get(), m_nGroupsCategory, kVexFilterGroup, m_nGroupPicture, 0)))
    return hr;
  if (FAILED(hr = FillPass(set.get(), m_nLayersCategory, kVexFilterLayer, m_nLayerPicture, 1))) return hr;
  m_grid.UpdateRecordCounters();
  return S_OK;
}

// Adds one row per entry of the category. pass is 0 for groups and 1 for layers and becomes the
// upper part of the row attribute. A failure stops the pass, and the rows added so far stay.
HRESULT CDCLayerPage::FillPass(IVexDisplayFilterSet* set, int category, LONG kind, LONG picture, LONG pass) {
  com::Ref<IEnumVexFilterEntries> entries;
  HRESULT hr = m_pShown->Filter()->EnumEntries(category, entries.put());
  if (FAILED(hr)) return REPORT(hr);
  VexFilterEntry entry{};
  while (entries->Next(1, &entry, nullptr) == S_OK) {
    com::Bstr name, text, style;
    *name.put() = entry.name;
    *text.put() = entry.text;
    const LONG id = entry.id & kLayerIdMask;
    // These values stand when there is no set: displayed, second flag clear, no overrides.
    BOOL display = TRUE, second = FALSE;
    VexOverrideRecord record{};
    if (set && FAILED(hr = set->GetEntry(kind, id, &display, &second, 0, &record, style.put()))) return REPORT(hr);
    const LONG row = m_grid.AddTreeRecord(-1, name.Text().c_str(), picture);
    if (row < 0) return REPORT(E_FAIL);
    ShowBoxes(row, kind, id, display, second);
    if (FAILED(DCShowOverrides(m_grid, row, record, style.get(), false))) return E_FAIL;
    if (!m_grid.SetRecordData(row, m_pShown) || !m_grid.SetRecordAttribute(row, static_cast<DWORD>(pass) * kLayerRowBase + id))
      return REPORT(E_FAIL);
  }
  return S_OK;
}

// The second box shows the opposite of its flag: FALSE is ticked, so an entry with default values
// has both boxes ticked. In single-layer mode the stored values are ignored and the boxes follow
// from which layer is active.
void CDCLayerPage::ShowBoxes(LONG row, LONG kind, LONG id, BOOL display, BOOL second) {
  const bool active = IsActiveLayer(kind, id);
  if (active) m_nActiveRow = row;
  if (m_bSingleLayer) {
    m_grid.SetCheck(row, kDCDisplayColumn, active);
    m_grid.SetCheck(row, kDCSecondColumn, !active);
  } else {
    m_grid.SetCheck(row, kDCDisplayColumn, display == TRUE);
    m_grid.SetCheck(row, kDCSecondColumn, second == FALSE);
  }
  const BOOL readOnly = m_bSingleLayer || active;
  m_grid.SetCellReadOnly(row, kDCDisplayColumn, readOnly);
  m_grid.SetCellReadOnly(row, kDCSecondColumn, readOnly);
}

// Handles one edited cell and answers 1 when it was dealt with, 0 on failure. The filter set is
// asked for with TRUE here because it is about to be written, unlike the FALSE used for showing.
LRESULT CDCLayerPage::OnUpdateCell(WPARAM wParam, LPARAM lParam) {
  const LONG row = static_cast<LONG>(wParam), column = static_cast<LONG>(lParam);
  const LONG columnId = DCColumnIdAt(m_grid, column);
  auto* node = static_cast<CVFHierNode*>(m_grid.GetRecordData(row));
  const DWORD attribute = m_grid.GetRecordAttribute(row);
  if (!node) return REPORT(E_FAIL), 0;
  LONG kind = 0, id = 0;
  KindOfAttribute(attribute, &kind, &id);
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = node->GetFilterSet(TRUE, set.put(), m_pRoot);
  if (FAILED(hr) || !set) return 0;
  if (columnId == kDCDisplayColumn || columnId == kDCSecondColumn) hr = WriteBox(row, column, columnId, set.get(), kind, id);
  else hr = DCWriteOverrideCell(m_grid, row, column, set.get(), kind, id);
  if (FAILED(hr)) return 0;
  m_grid.UpdateRecord(row);
  SetModified();
  // S_FALSE means nothing was written, so the layer rows need no refresh.
  if (kind == kVexFilterGroup && hr == S_OK) RefreshLayerColumn(columnId, set.get());
  return 1;
}

HRESULT CDCLayerPage::WriteBox(LONG row, LONG column, LONG columnId, IVexDisplayFilterSet* set, LONG kind, LONG id) {
  const bool display = columnId == kDCDisplayColumn;
  const bool active = IsActiveLayer(kind, id);
  if (m_bSingleLayer || active) {
    // The active layer stays displayed; in single-layer mode it alone is.
    m_grid.SetCheck(row, column, display ? active : !active);
    return S_FALSE;
  }
  const bool checked = m_grid.GetCheck(row, column) != FALSE;
  // The second box is turned round to match ShowBoxes: ticking it writes FALSE, clearing it writes
  // TRUE. Only the edited flag is passed below, the other pointer is null.
  BOOL value = display ? (checked ? TRUE : FALSE) : (checked ? FALSE : TRUE);
  HRESULT hr = EngNotifyModifyContainer(set);
  if (FAILED(hr)) return REPORT(hr);
  hr = set->SetEntry(kind, id, display ? &value : nullptr, display ? nullptr : &value, 0, nullptr, nullptr, 0);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT CDCLayerPage::RefreshLayerColumn(LONG columnId, IVexDisplayFilterSet* set) {
  for (LONG row = 0; row < m_grid.GetRecordCount(); ++row) {
    const DWORD attribute = m_grid.GetRecordAttribute(row);
    // Values below the base belong to group rows, which are skipped.
    if (attribute < kLayerRowBase) continue;
    const LONG id = static_cast<LONG>(attribute & kLayerIdMask);
    BOOL display = TRUE, second = FALSE;
    VexOverrideRecord record{};
    com::Bstr style;
    HRESULT hr = set->GetEntry(kVexFilterLayer, id, &display, &second, 0, &record, style.put());
    if (FAILED(hr)) return REPORT(hr);
    if (columnId == kDCDisplayColumn && !m_bSingleLayer) m_grid.SetCheck(row, kDCDisplayColumn, display == TRUE);
    else if (columnId == kDCSecondColumn && !m_bSingleLayer) m_grid.SetCheck(row, kDCSecondColumn, second == FALSE);
    else if (columnId >= kDCColorColumn && FAILED(hr = DCShowOverrides(m_grid, row, record, style.get(), true, columnId)))
      return hr;
    m_grid.UpdateRecord(row);
  }
  return S_OK;
}

void CDCLayerPage::ResetSelectedRow() {
  if (!m_pShown) return;
  com::Ref<IVexDisplayFilterSet> set;
  const LONG row = m_grid.GetNextSelectedRecord(-1);
  // Works on exactly one selected row; with none or several nothing happens.
  if (row < 0 || m_grid.GetNextSelectedRecord(row) >= 0) return;
  if (m_pShown->GetFilterSet(FALSE, set.put(), m_pRoot) != S_OK) return;
  HRESULT hr = EngNotifyModifyContainer(set.get());
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  LONG kind = 0, id = 0;
  KindOfAttribute(m_grid.GetRecordAttribute(row), &kind, &id);
  // The entry as the engine has it unwritten: displayed, second flag clear, no overrides.
  BOOL display = TRUE, second = FALSE;
  VexOverrideRecord record{};
  // The mask names all three overrides while the record has none present, which removes them all.
  if (FAILED(hr = set->SetEntry(kind, id, &display, &second, 0, &record, nullptr,
                                kVexOverrideColor | kVexOverrideWeight | kVexOverrideStyle))) {
    REPORT(hr);
    return;
  }
  // All rows are filled again, not just this one, because a group's entry can change what its
  // layers show. The selection is lost with the old rows.
  m_grid.SelectOff(TRUE, 0);
  m_grid.DeleteRecords(0, m_grid.GetRecordCount());
  FillRows();
}
