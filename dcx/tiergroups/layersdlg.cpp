/*
 * Drives a list of layers whose display changes go to the view's overrides as they are made, so OK
 * has only to close up and redraw. SetUp must succeed before the dialog is shown, because
 * OnInitDialog works on the sheet and view it reaches. Choosing a group selects its rows and sets
 * the list's fromGroup flag, which the list's painting and mouse handling share with the two
 * chosen-layer buttons. Rows and group entries each hold a counted reference in their item data,
 * and ReleaseAll gives these back while the list windows still exist.
 */
#include "layersdlg.h"

#include <algorithm>

#include "basekit/help.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/eng.h"
#include "sightfilter/sightfilter.h"
#include "tierface/tierenum.h"
#include "tiergroupsids.h"
#include "tiersheet.h"

#define VEX_SOURCE_PATH "dcx\\tiergroups\\LAYERSDLG"

namespace {
constexpr int kGroupListGap = 40;
constexpr int kGroupBoxGap = 15;
constexpr int kButtonGap = 20;

// The child's rectangle is turned from screen to dialog client coordinates, the ones MoveWindow
// and Create expect for a child window.
CRect ChildRect(CWnd* dialog, int id) {
  CRect rect;
  if (CWnd* child = dialog->GetDlgItem(id)) {
    child->GetWindowRect(&rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) dialog->ScreenToClient(&corner);
    rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  }
  return rect;
}

void MoveChild(CWnd* dialog, int id, int x, int y) {
  if (CWnd* child = dialog->GetDlgItem(id)) {
    const CRect rect = ChildRect(dialog, id);
    child->MoveWindow(x, y, rect.Width(), rect.Height());
  }
}

void EnableChild(CWnd* dialog, int id, bool enable) {
  if (CWnd* child = dialog->GetDlgItem(id)) child->EnableWindow(enable ? TRUE : FALSE);
}

void ShowChild(CWnd* dialog, int id, bool show) {
  if (CWnd* child = dialog->GetDlgItem(id)) child->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
}  // namespace

BEGIN_MESSAGE_MAP(LayersDlg, CDialog)
  ON_LBN_SELCHANGE(IDC_LAYER_LIST, OnLayerSelChange)
  ON_LBN_DBLCLK(IDC_LAYER_LIST, OnLayerDoubleClick)
  ON_LBN_SELCHANGE(IDC_GROUP_LIST, OnGroupSelChange)
  ON_BN_CLICKED(IDC_LAYERS_OK, OnOK)
  ON_BN_CLICKED(IDC_OWN_FLAG, OnOwnFlag)
  ON_BN_CLICKED(IDC_HIDE_UNPROTECTED, OnHideUnprotected)
  ON_BN_CLICKED(IDC_REDRAW_VIEWS, OnRedrawViews)
  ON_BN_CLICKED(IDC_EXTEND, OnExtend)
  ON_BN_CLICKED(IDC_COLLAPSE, OnCollapse)
  ON_BN_CLICKED(IDC_DISPLAY_CHOSEN, OnDisplayChosen)
  ON_BN_CLICKED(IDC_HIDE_CHOSEN, OnHideChosen)
  ON_BN_CLICKED(IDC_LAYERS_HELP, OnHelp)
END_MESSAGE_MAP()

LayersDlg::LayersDlg(HINSTANCE resources, CWnd* parent) : CDialog(resources, IDD_LAYERS, parent), resources_(resources) {}

LayersDlg::~LayersDlg() { ReleaseAll(); }

HRESULT LayersDlg::SetUp(IUnknown* document, IUnknown* view) {
  HRESULT hr = sheet_.Reach(document);
  if (FAILED(hr)) return hr;
  // With a null view, hr still holds the success of Reach, so E_POINTER is reported in its place.
  if (!view || FAILED(hr = view->QueryInterface(IID_IVexSheetView, view_.put_void()))) return REPORT(view ? hr : E_POINTER);
  return S_OK;
}

BOOL LayersDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(IDC_LAYER_LIST, this);
  list_.CreateFonts(resources_);
  // TRUE only leaves the default focus to the system; on failure the dialog still comes up, with
  // its layer list empty.
  if (FAILED(FindOverrides())) return TRUE;
  list_.Attach(this, overrides_.get(), sheet_.active.get());
  list_.Fill(sheet_.layers.get(), false);
  VARIANT_BOOL own = VARIANT_FALSE;
  overrides_->get_OwnFlag(&own);
  CheckDlgButton(IDC_OWN_FLAG, own ? BST_CHECKED : BST_UNCHECKED);
  EnableChosenButtons(false);
  for (int id : {IDC_COLLAPSE, IDC_DISPLAY_CHOSEN, IDC_HIDE_CHOSEN}) ShowChild(this, id, false);
  return TRUE;
}

// The view's filter set is made when it has none; its wrapper is found, else made.
HRESULT LayersDlg::FindOverrides() {
  com::Ref<IVexDisplayFilterSet> set;
  HRESULT hr = VfGetFilterSet(view_.get(), TRUE, set.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IDispatch> wrapper;
  hr = sheet_.sheetLayers->GetViewOverrides(view_.get(), wrapper.put());
  // S_FALSE or a null wrapper both count as the view having no overrides yet.
  if (hr == S_FALSE || !wrapper) hr = sheet_.sheetLayers->CreateViewOverrides(view_.get(), wrapper.put());
  if (FAILED(hr)) return REPORT(hr);
  if (!(overrides_ = COM_QUERY_AS(IViewLayerOverrides, wrapper.get(), &hr))) return REPORT(hr);
  return S_OK;
}

bool LayersDlg::OwnFlagOn() const { return IsDlgButtonChecked(IDC_OWN_FLAG) == BST_CHECKED; }

void LayersDlg::EnableChosenButtons(bool enable) {
  EnableChild(this, IDC_DISPLAY_CHOSEN, enable);
  EnableChild(this, IDC_HIDE_CHOSEN, enable);
}

void LayersDlg::DeselectLists() {
  list_.SelectAll(false);
  // The group list has no window until the dialog is first extended, hence this check here and in
  // the other handlers.
  if (groupList_.m_hWnd) groupList_.SetCurSel(-1);
}

void LayersDlg::RecomputeReleased() { TierRecomputeReleased(); }

void LayersDlg::OnOwnFlag() {
  const bool on = OwnFlagOn();
  HRESULT hr = overrides_->put_OwnFlag(on ? VARIANT_TRUE : VARIANT_FALSE);
  if (FAILED(hr)) REPORT(hr);
  if (on) {
    EnableChosenButtons(false);
    list_.SelectAll(false);
    list_.SetFocus();
    if (groupList_.m_hWnd) groupList_.SetCurSel(-1);
  } else if (list_.fromGroup) {
    EnableChosenButtons(true);
  }
  if (groupList_.m_hWnd) groupList_.EnableWindow(on ? FALSE : TRUE);
  // DrawItem reads the flag, so the rows have to be repainted: while it is on, only the active
  // layer is drawn as displayed.
  list_.Invalidate();
}

void LayersDlg::OnHideUnprotected() {
  hideUnprotected_ = !hideUnprotected_;
  // Refilling replaces the rows, so a selection made from a group no longer stands, and the group
  // choice, flag and buttons are reset after it.
  list_.Fill(sheet_.layers.get(), hideUnprotected_);
  if (groupList_.m_hWnd) groupList_.SetCurSel(-1);
  list_.fromGroup = false;
  EnableChosenButtons(false);
}

void LayersDlg::RedrawViews() {
  HRESULT hr = UpdateAllViewsA(sheet_.manager.get(), nullptr, nullptr);
  if (FAILED(hr)) REPORT(hr);
}

void LayersDlg::OnExtend() {
  if (!groupList_.m_hWnd) {
    // The size is taken before BuildGroupControls widens the dialog, because OnCollapse returns to
    // it.
    GetWindowRect(&collapsedRect_);
    BuildGroupControls();
  }
  extended_ = true;
  groupList_.ShowWindow(SW_SHOW);
  groupList_.EnableWindow(OwnFlagOn() ? FALSE : TRUE);
  groupBox_.ShowWindow(SW_SHOW);
  ShowChild(this, IDC_DISPLAY_CHOSEN, true);
  ShowChild(this, IDC_HIDE_CHOSEN, true);
  // The buttons act on a group choice, so they need one to be standing and the own flag to be off.
  EnableChosenButtons(list_.fromGroup && !OwnFlagOn());
  ShowChild(this, IDC_COLLAPSE, true);
  ShowChild(this, IDC_EXTEND, false);
}

// The group list beside the layer list, the group box holding the display and hide buttons,
// and the dialog's buttons moved right of it; the dialog widens to hold them.
void LayersDlg::BuildGroupControls() {
  const CRect layers = ChildRect(this, IDC_LAYER_LIST);
  // With a layer list from 10 to 150, the group list spans 190 to 330. An anchor 100 wide then
  // puts the box at 345 to 445 and the buttons at 465.
  CRect groups(layers.right + kGroupListGap, layers.top, layers.right + kGroupListGap + layers.Width(),
               layers.bottom + 10);
  // The style leaves out LBS_SORT, so entries stay in the order they are added and the all-layers
  // entry keeps index 0, which ChosenRows and ReleaseAll count on.
  groupList_.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, groups, this, IDC_GROUP_LIST);
  // A control created in code starts with the system font, so it is given the dialog's own.
  groupList_.SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), FALSE);
  FillGroups();
  const CRect anchor = ChildRect(this, IDC_GROUP_BOX_ANCHOR);
  CRect box(groups.right + kGroupBoxGap, anchor.top, groups.right + kGroupBoxGap + anchor.Width(), anchor.bottom);
  CString caption;
  caption.LoadString(resources_, IDS_LAYER_GROUP);
  groupBox_.Create(caption, WS_CHILD | BS_GROUPBOX, box, this, IDC_GROUP_BOX);
  MoveChild(this, IDC_DISPLAY_CHOSEN, box.left + 10, box.top + 20);
  MoveChild(this, IDC_HIDE_CHOSEN, box.left + 10, box.top + 50);
  int y = layers.top;
  for (int id : {IDC_LAYERS_OK, IDC_REDRAW_VIEWS, IDC_LAYERS_HELP, IDC_COLLAPSE}) {
    MoveChild(this, id, box.right + kButtonGap, y);
    // The height is read back from the button just moved: one 23 high puts the next 29 lower.
    y += ChildRect(this, id).Height() + 6;
  }
  // Continuing the example above, an OK button 75 wide gives 465 + 75 + 20 = 560. The larger of
  // this and the old width is used, so the dialog never shrinks here.
  const int right = box.right + kButtonGap + ChildRect(this, IDC_LAYERS_OK).Width() + kButtonGap;
  SetWindowPos(nullptr, 0, 0, std::max<int>(right, collapsedRect_.Width()), collapsedRect_.Height(),
               SWP_NOMOVE | SWP_NOZORDER);
}

HRESULT LayersDlg::FillGroups() {
  CString all;
  all.LoadString(resources_, IDS_ALL_LAYERS);
  groupList_.AddString(all);
  com::Ref<IUnknown> items;
  HRESULT hr = sheet_.groups->get__NewEnum(items.put());
  if (FAILED(hr)) return REPORT(hr);
  return ForEachItem<ILayerGroupObject>(items.get(), IID_ILayerGroupObject, [&](ILayerGroupObject* group) {
    com::Bstr name;
    group->get_Name(name.put());
    std::wstring text = name.Text().substr(0, kMaxNameLength);
    const int index = groupList_.AddString(text.c_str());
    if (index < 0) return true;
    // The reference is taken only once the entry exists, so a failed AddString leaves none behind.
    group->AddRef();
    groupList_.SetItemData(index, reinterpret_cast<DWORD_PTR>(group));
    return true;
  });
}

void LayersDlg::OnCollapse() {
  extended_ = false;
  SetWindowPos(nullptr, 0, 0, collapsedRect_.Width(), collapsedRect_.Height(), SWP_NOMOVE | SWP_NOZORDER);
  groupList_.SetCurSel(-1);
  groupList_.ShowWindow(SW_HIDE);
  groupBox_.ShowWindow(SW_HIDE);
  ShowChild(this, IDC_DISPLAY_CHOSEN, false);
  ShowChild(this, IDC_HIDE_CHOSEN, false);
  list_.SelectAll(false);
  ShowChild(this, IDC_EXTEND, true);
  ShowChild(this, IDC_COLLAPSE, false);
}

std::vector<int> LayersDlg::ChosenRows() {
  std::vector<int> rows;
  const int entry = groupList_.GetCurSel();
  // GetCurSel gives -1 when nothing is chosen, and the result is then empty.
  if (entry < 0) return rows;
  if (entry == 0) {
    for (int i = 0; i < list_.GetCount(); ++i) rows.push_back(i);
    return rows;
  }
  auto* group = reinterpret_cast<ILayerGroupObject*>(groupList_.GetItemData(entry));
  com::Ref<IUnknown> members;
  HRESULT hr = group ? group->get__NewEnum(members.put()) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr), rows;
  ForEachItem<ILayerObject>(members.get(), IID_ILayerObject, [&](ILayerObject* layer) {
    // Members missing from the list, such as those left out by the hide switch, are dropped here.
    if (const int row = list_.IndexOf(layer); row >= 0) rows.push_back(row);
    return true;
  });
  return rows;
}

void LayersDlg::OnGroupSelChange() {
  list_.fromGroup = true;
  EnableChosenButtons(true);
  // The previous group's rows are cleared first, so that the selection shows the new group alone.
  list_.SelectAll(false);
  for (int row : ChosenRows()) list_.SetSel(row, TRUE);
  list_.Invalidate();
}

void LayersDlg::ShowChosen(bool displayed) {
  // The rows are worked out from the group list's selection, so that selection may be cleared only
  // after the loop.
  for (int row : ChosenRows()) {
    ILayerObject* layer = list_.LayerAt(row);
    // The active layer is passed over, so hiding a group that contains it leaves it displayed.
    if (!layer || list_.IsActive(layer)) continue;
    // A failure ends the loop, but the selection, flag and buttons are still reset below.
    if (FAILED(list_.SetDisplayed(layer, displayed))) break;
  }
  list_.SelectAll(false);
  list_.SetFocus();
  groupList_.SetCurSel(-1);
  list_.fromGroup = false;
  EnableChosenButtons(false);
}

void LayersDlg::OnOK() {
  // Failures here and in the redraw are reported without keeping the dialog open.
  HRESULT hr = EngPrepareUndoStepEnd(sheet_.manager.get(), 0, 0);
  if (FAILED(hr)) REPORT(hr);
  RedrawViews();
  VARIANT_BOOL changed = VARIANT_FALSE;
  if (overrides_ && SUCCEEDED(overrides_->get_HasOverrides(&changed)) && changed == VARIANT_TRUE)
    sheet_.sheetLayers->LayersChanged();
  // The references can be read only from living list windows, so they are given back before the
  // dialog ends.
  ReleaseAll();
  EndDialog(IDOK);
  // EndDialog only marks the modal loop as finished, so this still runs before the dialog is gone.
  RecomputeReleased();
}

void LayersDlg::OnCancel() {
  ReleaseAll();
  CDialog::OnCancel();
}

// Escape closes the dialog when it is released, as Cancel does.
BOOL LayersDlg::PreTranslateMessage(MSG* msg) {
  // The press is swallowed so that the base class does not cancel on it; the release posts the
  // close instead.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE, 0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void LayersDlg::OnHelp() { ULocalizedHelp(nullptr, 1, IDD_LAYERS, nullptr, EngGetHelpMode()); }

void LayersDlg::ReleaseAll() {
  list_.Empty();
  if (groupList_.m_hWnd) {
    // Entry 0 stands for all layers and holds no group. Emptying the list afterwards lets OK,
    // Cancel and the destructor all come through here without a double release.
    for (int i = 1; i < groupList_.GetCount(); ++i)
      if (auto* group = reinterpret_cast<ILayerGroupObject*>(groupList_.GetItemData(i))) group->Release();
    groupList_.ResetContent();
  }
}
