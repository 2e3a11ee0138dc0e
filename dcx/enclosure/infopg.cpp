/*
 * Runs the information page of the frame sheet, filling its controls from a shared
 * FramePropertiesRecord and writing the user's choices back into it. The scale is held as a paper
 * and model pair in inches, which the radio buttons, the scale list and the custom edits change. A
 * scale computed by the element goes straight to the record instead and sets scaleComputed.
 * StorePage turns the pair into a ratio when the page is left. Edits are compared with the value
 * last shown in them, so untouched fields do not overwrite the record.
 */
#include "infopg.h"

#include <cmath>
#include <map>

#include "afx/dataexchange.h"
#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/ref.h"
#include "drawcore/standard_scales.h"
#include "enclosureids.h"
#include "win/api.h"

namespace {

constexpr char kInfoSource[] = "dcx\\enclosure\\INFOPG";
// Marks the list lines that ask for a computed scale. An entry's group otherwise holds a list
// number (1, 2 or 4), so this 5 does not clash with kArchitecturalGroup, which belongs to the
// standard scales' own numbering.
constexpr int kComputeGroup = 5;
constexpr int kMillimetre = 61;
constexpr int kInchUnit = 64;

// The page's three scale lists and the standard scales' groups they show.
constexpr int kRatioList = 1, kMetricList = 2, kArchitecturalList = 4;
constexpr int kRatioGroup = 3, kMetricGroup = 4, kArchitecturalGroup = 5;

int GroupOfList(int list) {
  switch (list) {
    case kRatioList: return kRatioGroup;
    case kMetricList: return kMetricGroup;
    case kArchitecturalList: return kArchitecturalGroup;
    default: return 0;
  }
}

const drawcore::StandardScale* FindScale(int stringId) {
  for (const drawcore::StandardScale& scale : drawcore::StandardScales())
    if (static_cast<int>(scale.text) == stringId) return &scale;
  return nullptr;
}

}  // namespace

// A metric scale's lengths are millimetres, given here in inches as the other lists' are.
void DrawingScaleTable(ScaleListEntry* entry) {
  if (!entry) return;
  const drawcore::StandardScale* scale = FindScale(entry->stringId);
  // An id that is no standard scale, leaves the entry's lengths as they were.
  if (!scale) return;
  const double perInch = scale->group == kMetricGroup ? 25.4 : 1;
  // A metric scale of 1 to 50 becomes about 0.0394 to 1.9685: the ratio is still 0.02, and
  // ShowCustomValues multiplies by 25.4 to show 1 and 50 again.
  entry->paper = scale->paper / perInch;
  entry->model = scale->model / perInch;
}

// Gives a list's string ids in the order of the standard scales. The map is built on the first
// call, and both it and the empty vector are static, so the returned reference outlives the call.
const std::vector<int>& DrawingScaleIds(int list) {
  static const std::map<int, std::vector<int>> idsByGroup = [] {
    std::map<int, std::vector<int>> ids;
    for (const drawcore::StandardScale& scale : drawcore::StandardScales())
      ids[scale.group].push_back(static_cast<int>(scale.text));
    return ids;
  }();
  static const std::vector<int> none;
  auto found = idsByGroup.find(GroupOfList(list));
  return found == idsByGroup.end() ? none : found->second;
}

BEGIN_MESSAGE_MAP(CInfoPage, CKalPropertyPage)
  ON_BN_CLICKED(IDC_FULL_SIZE, OnFullSize)
  ON_BN_CLICKED(IDC_STANDARD, OnStandardScale)
  ON_BN_CLICKED(IDC_CUSTOM, OnCustomScale)
  ON_CBN_SELCHANGE(IDC_SCALES, OnScaleChosen)
  ON_CBN_SELCHANGE(IDC_LAYER, OnLayerChosen)
END_MESSAGE_MAP()

CInfoPage::CInfoPage(FramePropertiesRecord* record, HINSTANCE resources)
    : CKalPropertyPage(IDD_FRAME_INFO), m_pRecord(record), m_hResources(resources),
      m_wndValue1(UOM_TYPE_LENGTH), m_wndValue2(UOM_TYPE_LENGTH), m_wndWidth(UOM_TYPE_LENGTH),
      m_wndHeight(UOM_TYPE_LENGTH), m_wndPaper(UOM_TYPE_LENGTH), m_wndModel(UOM_TYPE_LENGTH) {}

CInfoPage::~CInfoPage() = default;

HWND CInfoPage::Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

// UpdateData comes through here when loading and when storing, so the size edits are enabled or
// disabled afresh each time. displayMode is the frame's mode less 1, so the 2 excluded here is
// mode 3.
void CInfoPage::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  const BOOL sizeEditable = m_pRecord->fixed && m_pRecord->displayMode != 2;
  ::EnableWindow(Item(IDC_WIDTH), sizeEditable);
  ::EnableWindow(Item(IDC_HEIGHT), sizeEditable);
}

BOOL CInfoPage::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  m_wndScales.SubclassDlgItem(IDC_SCALES, this);
  m_wndSizeMode.SubclassDlgItem(IDC_SIZE_MODE, this);
  m_wndValue1.SubclassDlgItem(IDC_VALUE1, this);
  m_wndValue2.SubclassDlgItem(IDC_VALUE2, this);
  m_wndWidth.SubclassDlgItem(IDC_WIDTH, this);
  m_wndHeight.SubclassDlgItem(IDC_HEIGHT, this);
  m_wndPaper.SubclassDlgItem(IDC_PAPER, this);
  m_wndModel.SubclassDlgItem(IDC_MODEL, this);
  m_wndScales.ResetContent();
  ::EnableWindow(Item(IDC_SOURCE), FALSE);
  ::ShowWindow(Item(IDC_SOURCE), SW_HIDE);
  ::EnableWindow(Item(IDC_SOURCE_LABEL), FALSE);
  // FillRest chooses the scale radio by looking up the pair in the list, so the list must be
  // filled and the pair derived before it runs.
  FillScaleList();
  DeriveFromScale(m_pRecord->scale);
  m_layers.Fill(this, IDC_LAYER, IDC_SHEET_NAME, kInfoSource, KalLayerCombo::KeepEmptyQuietWithoutSheet);
  m_layers.Show(m_pRecord->layer.Str());
  FillRest();
  return TRUE;
}

void CInfoPage::FillScaleList() {
  for (int group : {1, 2, 4}) {
    auto add = [&](int stringId, int lineGroup) {
      auto entry = std::make_unique<ScaleListEntry>();
      entry->stringId = stringId;
      entry->group = lineGroup;
      DrawingScaleTable(entry.get());
      wchar_t text[64] = L"";
      LoadString(m_hResources, static_cast<UINT>(stringId), text, 64);
      const int line = m_wndScales.AddString(text);
      // The line carries a bare pointer while m_entries owns the entry. Growth of m_entries moves
      // only the owning pointers, so the entry's address holds until FreeEntries.
      m_wndScales.SetItemData(line, reinterpret_cast<DWORD_PTR>(entry.get()));
      m_entries.push_back(std::move(entry));
    };
    // Added once per list, so the combo has three compute lines, each heading its own run of
    // scales.
    add(IDS_COMPUTE_SCALE, kComputeGroup);
    for (int id : DrawingScaleIds(group)) add(id, group);
  }
}

// Turns a positive ratio into a pair whose smaller side is 1: 0.02 gives 1 to 50, and 4 gives 4 to
// 1. Zero leaves the pair unchanged, which avoids a division by zero.
void CInfoPage::DeriveFromScale(double scale) {
  if (scale == 1.0) {
    m_paper = m_model = 1.0;
  } else if (scale > 1.0) {
    m_paper = scale;
    m_model = 1.0;
  } else if (scale != 0.0) {
    m_paper = 1.0;
    m_model = 1.0 / scale;
  }
}

HRESULT CInfoPage::FillRest() {
  if (!m_pRecord->element) return HRerr(E_FAIL, nullptr, kInfoSource, __LINE__);
  ShowValue(m_wndValue1, m_pRecord->placementValues[0]);
  ShowValue(m_wndValue2, m_pRecord->placementValues[1]);
  CheckDlgButton(IDC_PROPORTIONAL_ON, m_pRecord->proportional ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PROPORTIONAL_OFF, m_pRecord->proportional ? BST_UNCHECKED : BST_CHECKED);
  if (!m_pRecord->choiceAvailable)
    for (int id : {IDC_PROPORTIONAL_ON, IDC_PROPORTIONAL_OFF, IDC_PROPORTIONAL_GROUP}) ::EnableWindow(Item(id), FALSE);
  m_wndSizeMode.ResetContent();
  for (UINT id : {IDS_SIZE_MODE_SCALED, IDS_SIZE_MODE_STRETCHED}) {
    wchar_t text[128] = L"";
    LoadString(m_hResources, id, text, 128);
    m_wndSizeMode.AddString(text);
  }
  // The record counts size modes from 1 and the combo from 0; StorePage maps them back the same
  // way.
  m_wndSizeMode.SetCurSel(m_pRecord->sizeMode == 1 ? 0 : 1);
  com::Ref<IVexPlacementObject> sub;
  // Stays 0 when the element yields no placement object, which disables the scale controls and
  // both value edits below.
  DWORD capabilities = 0;
  if (SUCCEEDED(m_pRecord->element->GetPlacementObject(IID_IVexPlacementObject, sub.put_void())) && sub)
    sub->GetPlacementCapabilities(&capabilities);
  if (capabilities & kVexPlacementScales) {
    SetScaleRadios();
  } else {
    for (int id : {IDC_FULL_SIZE, IDC_STANDARD, IDC_CUSTOM, IDC_SCALES, IDC_PAPER, IDC_MODEL})
      ::EnableWindow(Item(id), FALSE);
  }
  if (!(capabilities & kVexPlacementValues))
    for (int id : {IDC_VALUE1, IDC_VALUE2}) ::EnableWindow(Item(id), FALSE);
  ShowValue(m_wndWidth, m_pRecord->range[2] - m_pRecord->range[0]);
  ShowValue(m_wndHeight, m_pRecord->range[3] - m_pRecord->range[1]);
  // Stays in force unless the frame is an OLE frame that hands out an item.
  UINT kind = IDS_KIND_NONE;
  com::Ref<IVexOleFrame> ole = COM_QUERY_AS(IVexOleFrame, m_pRecord->frame.get());
  com::Ref<IVexOleItem> item;
  if (ole && SUCCEEDED(ole->GetOleItem(item.put())) && item) {
    DWORD flags = 0;
    item->GetItemFlags(&flags);
    if (flags & kVexOleItemLinked) {
      kind = IDS_KIND_LINKED;
      BSTR name = nullptr;
      item->GetDisplayName(&name);
      ::SetWindowText(Item(IDC_SOURCE), name ? name : L"");
      SysFreeString(name);
      ::EnableWindow(Item(IDC_SOURCE), TRUE);
      ::ShowWindow(Item(IDC_SOURCE), SW_SHOW);
      ::EnableWindow(Item(IDC_SOURCE_LABEL), TRUE);
      ::ShowWindow(Item(IDC_SOURCE_LABEL), SW_SHOW);
    } else {
      kind = flags & kVexOleItemEditable ? IDS_KIND_EDITABLE : IDS_KIND_EMBEDDED;
    }
  }
  wchar_t text[128] = L"";
  LoadString(m_hResources, kind, text, 128);
  ::SetWindowText(Item(IDC_KIND), text);
  CheckDlgButton(IDC_FLAG_BIT30, m_pRecord->flagBit30 ? BST_CHECKED : BST_UNCHECKED);
  ::SetWindowText(Item(IDC_NAME), m_pRecord->name ? m_pRecord->name : L"");
  UpdateData(FALSE);
  return S_OK;
}

// Matches the exact pair, not the ratio: 0.5 to 1 does not find a 1 to 2 line. Compute lines are
// skipped because they stand for no fixed scale. Returns -1 when nothing matches.
int CInfoPage::FindCurrentLine() const {
  for (int line = 0; line < m_wndScales.GetCount(); ++line) {
    auto* entry = reinterpret_cast<const ScaleListEntry*>(m_wndScales.GetItemData(line));
    if (entry && entry->group != kComputeGroup && entry->paper == m_paper && entry->model == m_model) return line;
  }
  return -1;
}

void CInfoPage::ShowRadios(int on) {
  for (int id : {IDC_FULL_SIZE, IDC_STANDARD, IDC_CUSTOM}) CheckDlgButton(id, id == on ? BST_CHECKED : BST_UNCHECKED);
}

void CInfoPage::EnableScaleControls(bool list, bool edits) {
  ::EnableWindow(Item(IDC_SCALES), list);
  ::EnableWindow(Item(IDC_PAPER), edits);
  ::EnableWindow(Item(IDC_MODEL), edits);
}

// Full size is tested first because a 1 to 1 pair may also have a line in the list; that line is
// then selected, but the list stays disabled. Any other pair counts as standard if the list has
// it, and as custom if not.
void CInfoPage::SetScaleRadios() {
  if (m_paper != 1.0 || m_model != 1.0) {
    const int line = FindCurrentLine();
    if (line >= 0) {
      ShowRadios(IDC_STANDARD);
      EnableScaleControls(true, false);
      m_wndScales.SetCurSel(line);
    } else {
      ShowRadios(IDC_CUSTOM);
      EnableScaleControls(false, true);
    }
  } else {
    ShowRadios(IDC_FULL_SIZE);
    EnableScaleControls(false, false);
    const int line = FindCurrentLine();
    if (line >= 0) m_wndScales.SetCurSel(line);
  }
  ShowCustomValues(1);
}

// Takes a list number, where 2 means metric. Only the display changes unit; m_paper and m_model
// stay in inches.
void CInfoPage::ShowCustomValues(int group) {
  const int unit = group == 2 ? kMillimetre : kInchUnit;
  for (VexUnitEdit* edit : {&m_wndPaper, &m_wndModel}) edit->SetLocalUnits(unit);
  double paper = 0, model = 0;
  // Paper and model are inches; shown in millimetres for the metric scales.
  ConvertUnitToDbu(UOM_TYPE_LENGTH, group == 2 ? m_paper * 25.4 : m_paper, &paper, unit);
  ConvertUnitToDbu(UOM_TYPE_LENGTH, group == 2 ? m_model * 25.4 : m_model, &model, unit);
  ShowValue(m_wndPaper, paper);
  ShowValue(m_wndModel, model);
}

void CInfoPage::ShowValue(VexUnitEdit& edit, double value) {
  edit.SetValue(value);
  // Reads the value back because the edit's text is rounded. If one third reads back as 0.33, then
  // 0.33 is remembered, and ReadTyped does not mistake the rounding for typing. When nothing can
  // be read back, the next readable value counts as typed.
  double shown = 0;
  if (SUCCEEDED(edit.GetValue(&shown)))
    m_shownValues[&edit] = shown;
  else
    m_shownValues.erase(&edit);
}

// The value the user typed into the edit; false when it still reads as the page showed it
// (or reads as no value).
bool CInfoPage::ReadTyped(const VexUnitEdit& edit, double* value) const {
  double typed = 0;
  if (FAILED(edit.GetValue(&typed))) return false;
  auto shown = m_shownValues.find(&edit);
  if (shown != m_shownValues.end() && shown->second == typed) return false;
  *value = typed;
  return true;
}

// Paper and model from the custom edits, in inches, where the user changed them.
void CInfoPage::ReadCustomValues() {
  double typed = 0;
  // Inches are asked for even when the edits show millimetres, since the pair is kept in inches.
  if (ReadTyped(m_wndPaper, &typed)) ConvertDbuToUnit(UOM_TYPE_LENGTH, typed, &m_paper, kInchUnit);
  if (ReadTyped(m_wndModel, &typed)) ConvertDbuToUnit(UOM_TYPE_LENGTH, typed, &m_model, kInchUnit);
}

void CInfoPage::OnFullSize() {
  m_pRecord->scaleComputed = 0;
  m_paper = m_model = 1.0;
  ShowRadios(IDC_FULL_SIZE);
  EnableScaleControls(false, false);
  const int line = FindCurrentLine();
  if (line >= 0) m_wndScales.SetCurSel(line);
  ShowCustomValues(1);
}

void CInfoPage::OnStandardScale() {
  m_pRecord->scaleComputed = 0;
  ShowRadios(IDC_STANDARD);
  EnableScaleControls(true, false);
  const int line = m_wndScales.GetCurSel();
  auto* entry = line >= 0 ? reinterpret_cast<const ScaleListEntry*>(m_wndScales.GetItemData(line)) : nullptr;
  // With no selection, or with a compute line selected, the pair and the edits stay as they are
  // until a scale is chosen.
  if (entry && entry->group != kComputeGroup) {
    m_paper = entry->paper;
    m_model = entry->model;
    ShowCustomValues(entry->group);
  }
}

void CInfoPage::OnCustomScale() {
  m_pRecord->scaleComputed = 0;
  ShowRadios(IDC_CUSTOM);
  EnableScaleControls(false, true);
  // An edit the user has not touched leaves its side of the pair alone, so switching from a
  // standard scale to custom starts from that scale's exact lengths.
  ReadCustomValues();
  const int line = FindCurrentLine();
  if (line >= 0) m_wndScales.SetCurSel(line);
}

void CInfoPage::OnScaleChosen() {
  // Cleared before the compute branch, so a failed computation leaves the flag at 0 and StorePage
  // works from the pair.
  m_pRecord->scaleComputed = 0;
  const int line = m_wndScales.GetCurSel();
  auto* entry = line >= 0 ? reinterpret_cast<const ScaleListEntry*>(m_wndScales.GetItemData(line)) : nullptr;
  if (!entry) return;
  if (entry->group == kComputeGroup) {
    ComputeScale();
    return;
  }
  m_paper = entry->paper;
  m_model = entry->model;
  ShowCustomValues(entry->group);
}

void CInfoPage::ComputeScale() {
  if (!m_pRecord->element) return;
  // The element counts size modes from 0, unlike the record. The combo is read directly because
  // the record's sizeMode is not updated until StorePage.
  const LONG mode = m_wndSizeMode.GetCurSel() == 0 ? 0 : 1;
  HRESULT hr = m_pRecord->element->ComputeScale(mode, &m_pRecord->scale);
  if (FAILED(hr)) {
    HRerr(hr, nullptr, kInfoSource, __LINE__);
    return;
  }
  // Tells StorePage to keep the element's scale as it is. The pair derived next serves the
  // display, and the scale radio and list handlers clear the flag.
  m_pRecord->scaleComputed = 1;
  DeriveFromScale(m_pRecord->scale);
  ShowCustomValues(1);
  ShowRadios(IDC_CUSTOM);
  EnableScaleControls(false, true);
}

void CInfoPage::OnLayerChosen() {
  m_layers.OnSelChange();
  // Goes into the record at once; StorePage does not read the layer.
  m_pRecord->layer = m_layers.Chosen().c_str();
}

BOOL CInfoPage::OnKillActive() {
  StorePage();
  m_pRecord->lastPage = 0;
  return TRUE;
}

void CInfoPage::StorePage() {
  UpdateData(TRUE);
  m_pRecord->sizeMode = m_wndSizeMode.GetCurSel() == 0 ? 1 : 2;
  // Untouched fields keep the record's exact values: their texts are rounded.
  double typed = 0;
  if (ReadTyped(m_wndValue1, &typed)) m_pRecord->placementValues[0] = typed;
  if (ReadTyped(m_wndValue2, &typed)) m_pRecord->placementValues[1] = typed;
  // The lower corner stays put and the upper one moves: with x0 at 2, a typed width of 5 puts x1
  // at 7.
  if (ReadTyped(m_wndWidth, &typed)) m_pRecord->range[2] = m_pRecord->range[0] + typed;
  if (ReadTyped(m_wndHeight, &typed)) m_pRecord->range[3] = m_pRecord->range[1] + typed;
  m_pRecord->proportional = IsDlgButtonChecked(IDC_PROPORTIONAL_ON) == BST_CHECKED ? 1 : 0;
  m_pRecord->flagBit30 = IsDlgButtonChecked(IDC_FLAG_BIT30) == BST_CHECKED ? 1 : 0;
  if (IsDlgButtonChecked(IDC_CUSTOM) == BST_CHECKED && !m_pRecord->scaleComputed) ReadCustomValues();
  // Dividing the pair gives the ratio, so 1 to 50 stores 0.02. A zero model leaves the record's
  // scale as it was.
  if (!m_pRecord->scaleComputed) {
    if (m_paper == 1.0 && m_model == 1.0)
      m_pRecord->scale = 1.0;
    else if (m_model != 0.0)
      m_pRecord->scale = m_paper / m_model;
  }
  CString name;
  GetDlgItemText(IDC_NAME, name);
  // The record owns this string, so the old one is freed before it is replaced. An empty edit is
  // stored as null.
  SysFreeString(m_pRecord->name);
  m_pRecord->name = name.IsEmpty() ? nullptr : SysAllocString(name.Str().c_str());
}

void CInfoPage::FreeEntries() {
  // The lines' pointers are cleared before the entries are destroyed, so a late selection message
  // finds null, which the handlers check for. Without a window there are no lines to clear.
  if (m_wndScales.m_hWnd)
    for (int line = 0; line < m_wndScales.GetCount(); ++line) m_wndScales.SetItemData(line, 0);
  m_entries.clear();
}

void CInfoPage::OnOK() {
  CKalPropertyPage::OnOK();
  FreeEntries();
}

void CInfoPage::OnCancel() {
  CKalPropertyPage::OnCancel();
  FreeEntries();
}
