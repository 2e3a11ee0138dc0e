/*
 * Keeps two grids in step with the sheet's groups and layers. An edit in a cell or a member box
 * goes to the engine, and the grid goes back to the old state when the engine refuses. Rows hold
 * raw object pointers with one reference each, so whoever clears a row's data must also release
 * it. current_ is the group whose members the layer boxes show; picking or typing a group changes
 * it through MakeCurrent. focus_ remembers which name field is being typed in, and so decides
 * whether OK enters a name or ends the dialog.
 */
#include "lgrpdlg.h"

#include <algorithm>

#include "afx/rect.h"
#include "basekit/help.h"
#include "basekit/usertext.h"
#include "cellsheet/gridmsgs.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "tierface/tierenum.h"
#include "tiergroupsids.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\tiergroups\\LGRPDLG"

namespace {
constexpr DWORD kGroupsGridStyle = 0x828069;
constexpr int kGridInset = 15;
constexpr int kGridTop = 60;
constexpr int kGridBottom = 10;
constexpr int kMaxTypedName = 99;
// These numbers serve as column ids, as cell indexes and as the lParam of a cell update, so they
// must match the order of the column lists in CreateGrids. The name has to stay in column 0 of
// both grids, because Rename uses cell 0 for either.
constexpr int kGroupNameColumn = 0, kGroupTextColumn = 1;
constexpr int kLayerNameColumn = 0, kLayerMemberColumn = 1, kLayerTextColumn = 2;


// Where a grid goes in a frame control of the dialog: inset from its sides.
CRect GridArea(CWnd* dialog, int frame, const CRect& fallback) {
  CWnd* control = dialog->GetDlgItem(frame);
  if (!control) return fallback;
  CRect rect;
  control->GetWindowRect(&rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) dialog->ScreenToClient(&corner);
  // A frame at (10, 0)-(370, 200) in the dialog gives a grid at (25, 60)-(355, 190).
  return CRect(corners[0].x + kGridInset, corners[0].y + kGridTop, corners[1].x - kGridInset,
               corners[1].y - kGridBottom);
}

// A column as the dialog sets it up: its kind, no sorting by its title, sized by the user, its
// title from the resource library.
void SetUpColumn(VexGridColumn& column, LONG id, LONG type, UINT title) {
  // The definition is read first and written back whole, so settings not named below keep the
  // column's own values.
  tagColumnDef definition;
  column.GetColumnDefinition(&definition);
  definition.id = id;
  definition.type = type;
  definition.headerSorts = 0;
  definition.userSizes = 1;
  CString text;
  text.LoadString(title);
  definition.title = text.Str();
  column.SetColumnDefinition(definition);
}

// COM promises one address per object only for its IUnknown, so two interface pointers to one
// layer may differ and are compared through this. The result is borrowed: compare it while the
// object is held, but do not keep or release it. A null object or a failed query gives null.
IUnknown* IdentityOf(IUnknown* object) {
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return nullptr;
  identity->Release();  // the object keeps it alive; only its address is compared
  return identity;
}

template <class Object>
std::wstring NameOf(Object* object) {
  com::Bstr name;
  if (!object || FAILED(object->get_Name(name.put()))) return L"";
  return name.Text();
}

// A collection index by name.
struct NameIndex {
  // The variant owns its BSTR until VariantClear frees it; copying is deleted because two copies
  // would free the same string.
  explicit NameIndex(const std::wstring& name) {
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
  }
  ~NameIndex() { VariantClear(&value); }
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;
  VARIANT value;
};

// The collection's item of that name: S_OK when it was there, S_FALSE when it is added now; a
// failure of the look-up or of the add is reported.
template <class Collection>
HRESULT ItemOrAdded(Collection* items, const std::wstring& name, com::Ref<IDispatch>& item) {
  // Only DISP_E_BADINDEX leads to an add, so another failure of the look-up cannot create an item.
  // S_FALSE is a success code too, so callers must compare with it and not rely on FAILED alone.
  NameIndex index(name);
  HRESULT hr = items->Item(index.value, item.put());
  if (hr == DISP_E_BADINDEX) {
    hr = items->Add(com::Bstr(name).get(), item.put());
    return FAILED(hr) ? REPORT(hr) : S_FALSE;
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
}  // namespace

BEGIN_MESSAGE_MAP(LayerGroupsDlg, CDialog)
  ON_EN_SETFOCUS(IDC_GROUP_NAME, OnGroupFocus)
  ON_EN_SETFOCUS(IDC_LAYER_NAME, OnLayerFocus)
  ON_EN_KILLFOCUS(IDC_GROUP_NAME, OnGroupLeft)
  ON_EN_KILLFOCUS(IDC_LAYER_NAME, OnLayerLeft)
  ON_BN_CLICKED(IDC_LAYERS_HELP, OnHelp)
END_MESSAGE_MAP()

LayerGroupsDlg::LayerGroupsDlg(HINSTANCE resources, bool editable, CWnd* parent)
    : CDialog(resources, IDD_LAYER_GROUPS, parent), resources_(resources), editable_(editable) {}

LayerGroupsDlg::~LayerGroupsDlg() {
  ReleaseGridRows(groupsGrid_);  // when the groups' window was never made
  ReleaseGridRows(layersGrid_);
}

// A failure must keep the dialog from running, since FillGroups and FillLayers use the sheet's
// collections without a test.
HRESULT LayerGroupsDlg::SetUp(IUnknown* document) { return sheet_.Reach(document); }

BOOL LayerGroupsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (FAILED(CreateGrids())) return TRUE;
  FillGroups();
  FillLayers();
  groupsGrid_.SelectOff(TRUE, 0);
  layersGrid_.SelectOff(TRUE, 0);
  if (!editable_) {
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
  }
  return TRUE;
}

HRESULT LayerGroupsDlg::CreateGrids() {
  SetUpColumn(groupName_, kGroupNameColumn, cellsheet::kGridColumnText, IDS_LAYER_GROUP);
  SetUpColumn(groupText_, kGroupTextColumn, cellsheet::kGridColumnText, IDS_TEXT_COLUMN);
  SetUpColumn(layerName_, kLayerNameColumn, cellsheet::kGridColumnText, IDS_LAYER_COLUMN);
  SetUpColumn(layerMember_, kLayerMemberColumn, cellsheet::kGridColumnCheck, IDS_MEMBER_COLUMN);
  SetUpColumn(layerText_, kLayerTextColumn, cellsheet::kGridColumnText, IDS_TEXT_COLUMN);

  // The groups grid lies inside ghost_, so ghost_ takes the place in the dialog and the grid
  // starts at (0, 0) in it: the fallback area (25, 10)-(355, 80) gives a grid 330 wide and 70
  // high. ghost_ must be created first, as its window is the grid's parent.
  const CRect groupsArea = GridArea(this, IDC_GROUPS_FRAME, CRect(25, 10, 355, 80));
  if (!ghost_.Create(this, &groupsGrid_, groupsArea, IDC_GROUPS_GHOST)) return REPORT(E_FAIL);
  groupsDefinition_.style = kGroupsGridStyle;
  groupsDefinition_.rect = {0, 0, groupsArea.Width(), groupsArea.Height()};
  groupsDefinition_.columns = {&groupName_, &groupText_};
  if (!groupsGrid_.Create(&groupsDefinition_, ghost_.m_hWnd, IDC_GROUPS_FRAME)) return REPORT(E_FAIL);

  const CRect layersArea = GridArea(this, IDC_LAYERS_FRAME, CRect(25, 90, 355, 195));
  layersDefinition_.style = kGroupsGridStyle;
  layersDefinition_.rect = {layersArea.left, layersArea.top, layersArea.right, layersArea.bottom};
  layersDefinition_.columns = {&layerName_, &layerMember_, &layerText_};
  if (!layersGrid_.Create(&layersDefinition_, m_hWnd, IDC_LAYERS_FRAME)) return REPORT(E_FAIL);
  return S_OK;
}

// One row per group, holding the group (one reference).
void LayerGroupsDlg::FillGroups() {
  com::Ref<IUnknown> items;
  HRESULT hr = sheet_.groups->get__NewEnum(items.put());
  if (FAILED(hr)) return (void)REPORT(hr);
  ForEachItem<ILayerGroupObject>(items.get(), IID_ILayerGroupObject, [&](ILayerGroupObject* group) {
    const LONG row = groupsGrid_.GetRecordCount();
    groupsGrid_.InsertEmptyRecord(row, 1, FALSE);
    groupsGrid_.SetCellString(row, kGroupNameColumn, NameOf(group).c_str());
    com::Bstr text;
    group->get_Description(text.put());
    groupsGrid_.SetCellString(row, kGroupTextColumn, text.Text().c_str());
    group->AddRef();
    groupsGrid_.SetRecordData(row, group);
    return true;
  });
}

// One row per layer, unchecked, holding the layer (one reference).
void LayerGroupsDlg::FillLayers() {
  com::Ref<IUnknown> items;
  HRESULT hr = sheet_.layers->get__NewEnum(items.put());
  if (FAILED(hr)) return (void)REPORT(hr);
  ForEachItem<ILayerObject>(items.get(), IID_ILayerObject, [&](ILayerObject* layer) {
    const LONG row = layersGrid_.GetRecordCount();
    layersGrid_.InsertEmptyRecord(row, 1, FALSE);
    layersGrid_.SetCellString(row, kLayerNameColumn, NameOf(layer).c_str());
    layersGrid_.SetCheck(row, kLayerMemberColumn, FALSE);
    com::Bstr text;
    layer->get_Description(text.put());
    layersGrid_.SetCellString(row, kLayerTextColumn, text.Text().c_str());
    layer->AddRef();
    layersGrid_.SetRecordData(row, layer);
    return true;
  });
}

// Answers -1 for a null object or one without a row, which SelectAndShow takes as nothing to do.
LONG LayerGroupsDlg::RowOf(VexGridWindow& grid, IUnknown* object) const {
  IUnknown* wanted = IdentityOf(object);
  for (LONG row = 0; wanted && row < grid.GetRecordCount(); ++row) {
    // Row data is a bare pointer; reading it as IUnknown works because a COM interface begins with
    // IUnknown's methods. A row whose data was cleared has a null identity and cannot match.
    if (IdentityOf(static_cast<IUnknown*>(grid.GetRecordData(row))) == wanted) return row;
  }
  return -1;
}

void LayerGroupsDlg::SelectAndShow(VexGridWindow& grid, LONG row) {
  if (row < 0) return;
  grid.SelectRecord(row, TRUE);
  grid.ViewRecord(row, 88);
}

// After the last row went, the row before it (the last one still shown) is selected.
void LayerGroupsDlg::SelectPreviousVisible(VexGridWindow& grid, LONG deletedRow) {
  // Runs while the deleted row is still counted: of 4 rows, deleting row 3 passes this test and
  // the search starts at row 2, while deleting row 1 leaves the selection alone.
  if (deletedRow != grid.GetRecordCount() - 1) return;
  for (LONG row = deletedRow - 1; row >= 0; --row) {
    if (grid.IsRecordVisible(row)) return SelectAndShow(grid, row);
  }
}

// Asks the engine and not the box, which may already show what the user wants. Without a current
// group, or when the enumeration fails, the answer is false.
bool LayerGroupsDlg::IsMember(IUnknown* layer) {
  com::Ref<IUnknown> members;
  if (!current_ || FAILED(current_->get__NewEnum(members.put()))) return false;
  IUnknown* wanted = IdentityOf(layer);
  bool member = false;
  ForEachItem<IUnknown>(members.get(), IID_IUnknown, [&](IUnknown* item) {
    member = IdentityOf(item) == wanted;
    // Answering false ends the walk at the match; otherwise the next item would overwrite the
    // result.
    return !member;
  });
  return member;
}

// Switches the name field, the member boxes and the selected row to one group. The group's row
// must already be in the grid, or there is nothing to select.
void LayerGroupsDlg::MakeCurrent(ILayerGroupObject* group, const std::wstring& name) {
  current_ = com::Ref<ILayerGroupObject>(group);
  SetDlgItemText(IDC_GROUP_NAME, name.c_str());
  groupsGrid_.SelectOff(TRUE, 0);
  // Boxes of the previous group are cleared first, because the walk below only sets ticks.
  for (LONG row = 0; row < layersGrid_.GetRecordCount(); ++row) layersGrid_.SetCheck(row, kLayerMemberColumn, FALSE);
  com::Ref<IUnknown> members;
  if (SUCCEEDED(group->get__NewEnum(members.put()))) {
    ForEachItem<IUnknown>(members.get(), IID_IUnknown, [&](IUnknown* member) {
      const LONG row = RowOf(layersGrid_, member);
      if (row >= 0) layersGrid_.SetCheck(row, kLayerMemberColumn, TRUE);
      return true;
    });
  }
  SelectAndShow(groupsGrid_, RowOf(groupsGrid_, group));
  groupsGrid_.UpdateRecord(std::max<LONG>(groupsGrid_.GetCurrentRecord(), 0));
  layersGrid_.UpdateRecord(0);
}

// wParam is the row. lParam is the column for a cell update; for a selection, zero is ignored, so
// only a row being selected makes its group current. For a delete the answer decides whether the
// row goes.
LRESULT LayerGroupsDlg::OnGroupsGridMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LONG row = static_cast<LONG>(wParam);
  auto* group = static_cast<ILayerGroupObject*>(groupsGrid_.GetRecordData(row));
  if (VexIsGridMessage(message, kVexGridSelectRecord)) {
    if (lParam && group) MakeCurrent(group, NameOf(group));
    return 0;
  }
  if (VexIsGridMessage(message, kVexGridUpdateCell)) {
    if (lParam == kGroupNameColumn) {
      Rename<ILayerGroupObject>(groupsGrid_, row, IDS_GROUP_NAME_REFUSED, IDS_GROUP_NAME_REFUSED_END, false);
    } else {
      Describe<ILayerGroupObject>(groupsGrid_, row, kGroupTextColumn);
    }
    return 0;
  }
  if (VexIsGridMessage(message, kVexGridDeleteRecords)) return DeleteGroup(row);
  return 0;
}

// Both grids send the same three messages. They are told apart by parent: the layers grid is a
// child of the dialog and is served here, while the groups grid sends its own to ghost_, which
// passes them to OnGroupsGridMessage.
LRESULT LayerGroupsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  for (size_t index : {kVexGridSelectRecord, kVexGridUpdateCell, kVexGridDeleteRecords})
    if (VexIsGridMessage(message, index)) return OnLayersGridMessage(message, wParam, lParam);
  return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT LayerGroupsDlg::OnLayersGridMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LONG row = static_cast<LONG>(wParam);
  if (VexIsGridMessage(message, kVexGridSelectRecord)) {
    auto* layer = static_cast<ILayerObject*>(layersGrid_.GetRecordData(row));
    if (lParam && layer) {
      SetDlgItemText(IDC_LAYER_NAME, NameOf(layer).c_str());
      SelectAndShow(layersGrid_, row);
    }
    return 0;
  }
  if (VexIsGridMessage(message, kVexGridUpdateCell)) {
    if (lParam == kLayerNameColumn)
      Rename<ILayerObject>(layersGrid_, row, IDS_LAYER_NAME_REFUSED, IDS_LAYER_NAME_REFUSED_END, true);
    if (lParam == kLayerMemberColumn) ChangeMembership(row);
    if (lParam == kLayerTextColumn) Describe<ILayerObject>(layersGrid_, row, kLayerTextColumn);
    return 0;
  }
  if (VexIsGridMessage(message, kVexGridDeleteRecords)) return DeleteLayer(row);
  return 0;
}

void LayerGroupsDlg::Tell(UINT text, const std::wstring& name, UINT second) {
  CString first, last;
  first.LoadString(text);
  if (second) last.LoadString(second);
  std::wstring message = first.Str();
  if (second) message += name + L" " + last.Str();
  com::Ref<IVexApplicationInfo> application;
  std::wstring caption;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationInfo2, application.put_void())) && application)
    caption = GUserText(application->GetName()).c_str();
  win::MessageBoxWithId(m_hWnd, static_cast<long>(text), message.c_str(), caption.c_str(), MB_TASKMODAL | MB_OK);
}

// A name the engine refuses (or an empty one, where empty restores) puts the old name back;
// a refused name tells the user why.
template <class Object>
void LayerGroupsDlg::Rename(VexGridWindow& grid, LONG row, UINT refused, UINT refusedEnd, bool emptyRestores) {
  auto* object = static_cast<Object*>(grid.GetRecordData(row));
  if (!object) return;
  const std::wstring old = NameOf(object);
  std::wstring typed;
  grid.GetCellString(row, 0, &typed);
  // E_ABORT means putting the old name back without a message: an empty layer name takes that path
  // and never reaches the engine, while an empty group name is left to put_Name to judge.
  // E_INVALIDARG is the refusal the user is told of.
  HRESULT hr = typed.empty() && emptyRestores ? E_ABORT : object->put_Name(com::Bstr(typed).get());
  if (SUCCEEDED(hr)) return;
  if (hr == E_INVALIDARG) {
    Tell(refused, typed, refusedEnd);
  } else if (hr != E_ABORT) {
    REPORT(hr);
  }
  grid.SetCellString(row, 0, old.c_str());
  grid.UpdateRecord(row);
}

// The second text typed into the cell; when the engine refuses it the cell shows the old one.
template <class Object>
void LayerGroupsDlg::Describe(VexGridWindow& grid, LONG row, LONG column) {
  auto* object = static_cast<Object*>(grid.GetRecordData(row));
  if (!object) return;
  std::wstring typed;
  grid.GetCellString(row, column, &typed);
  if (HRESULT hr = object->put_Description(com::Bstr(typed).get()); FAILED(hr)) {
    REPORT(hr);
    com::Bstr text;
    object->get_Description(text.put());
    grid.SetCellString(row, column, text.Text().c_str());
  }
}

// A deleted group's row goes (answer 0); a group the engine keeps keeps its row (1).
LRESULT LayerGroupsDlg::DeleteGroup(LONG row) {
  auto* group = static_cast<ILayerGroupObject*>(groupsGrid_.GetRecordData(row));
  if (!group) return 0;
  if (HRESULT hr = group->Delete(); FAILED(hr)) {
    REPORT(hr);
    return 1;
  }
  // The boxes and the field described the group that is now gone. Left in the field, its name
  // would be entered again by CommitGroupName and make a new group.
  if (current_ && IdentityOf(current_.get()) == IdentityOf(group)) {
    for (LONG r = 0; r < layersGrid_.GetRecordCount(); ++r) layersGrid_.SetCheck(r, kLayerMemberColumn, FALSE);
    SetDlgItemText(IDC_GROUP_NAME, L"");
    current_.reset();
  }
  // The pointer leaves the row before the reference is given back, so no later search or clean-up
  // of the rows meets a released group.
  groupsGrid_.SetRecordData(row, nullptr);
  group->Release();
  SelectPreviousVisible(groupsGrid_, row);
  TierRecomputeReleased();
  return 0;
}

// The box follows the current group's members: without a current group it clears again, and
// a change the engine refuses is taken back.
void LayerGroupsDlg::ChangeMembership(LONG row) {
  auto* layer = static_cast<ILayerObject*>(layersGrid_.GetRecordData(row));
  // The grid has changed the box before this runs, so checked is the wish and the engine still has
  // the old state. Where the two already agree, neither branch runs and hr stays S_OK.
  const bool checked = layersGrid_.GetCheck(row, kLayerMemberColumn) != FALSE;
  if (!current_ || !layer) {
    layersGrid_.SetCheck(row, kLayerMemberColumn, FALSE);
    layersGrid_.UpdateRecord(row);
    return;
  }
  HRESULT hr = S_OK;
  if (checked && !IsMember(layer)) {
    com::Ref<IDispatch> dispatch;
    if (SUCCEEDED(hr = layer->QueryInterface(IID_IDispatch, dispatch.put_void()))) hr = current_->AddMember(dispatch.get());
  } else if (!checked && IsMember(layer)) {
    NameIndex name(NameOf(layer));
    hr = current_->RemoveMember(name.value);
  }
  if (SUCCEEDED(hr)) return;
  REPORT(hr);
  layersGrid_.SetCheck(row, kLayerMemberColumn, checked ? FALSE : TRUE);
  layersGrid_.UpdateRecord(row);
}

// A layer that may not go keeps its row (answer 1) with the reason shown: protected, the
// active layer, or holding a value.
LRESULT LayerGroupsDlg::DeleteLayer(LONG row) {
  auto* layer = static_cast<ILayerObject*>(layersGrid_.GetRecordData(row));
  if (!layer) return 0;
  // These starting values allow the deletion, so a layer that cannot answer is left to Delete to
  // accept or refuse.
  VARIANT_BOOL modifiable = VARIANT_TRUE;
  layer->get_Modifiable(&modifiable);
  LONG value = 0;
  com::Ref<IVexLayer> engineLayer;
  if (SUCCEEDED(layer->QueryInterface(IID_IVexLayer, engineLayer.put_void()))) engineLayer->GetValue(&value);
  // The first reason that holds is shown: a protected active layer is reported as protected.
  const UINT refusal = !modifiable                                                    ? IDS_LAYER_PROTECTED
                       : IdentityOf(layer) == IdentityOf(sheet_.active.get())         ? IDS_ACTIVE_LAYER_KEPT
                       : value != 0                                                   ? IDS_LAYER_IN_USE
                                                                                      : 0;
  if (refusal) {
    Tell(refusal);
    return 1;
  }
  // Left in the field, the name of a deleted layer would be entered again by CommitLayerName and
  // make a new layer.
  SetDlgItemText(IDC_LAYER_NAME, L"");
  if (HRESULT hr = layer->Delete(); FAILED(hr)) {
    REPORT(hr);
    return 1;
  }
  layersGrid_.SetRecordData(row, nullptr);
  layer->Release();
  SelectPreviousVisible(layersGrid_, row);
  TierRecomputeReleased();
  return 0;
}

std::wstring LayerGroupsDlg::FieldText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  std::wstring typed = text.Str();
  // Of 120 typed characters the first 99 are used; the rest are dropped silently.
  if (typed.size() > static_cast<size_t>(kMaxTypedName)) typed.resize(kMaxTypedName);
  return typed;
}

void LayerGroupsDlg::OnGroupLeft() {
  if (focus_ == Field::Group) CommitGroupName();
  focus_ = Field::None;
}

void LayerGroupsDlg::OnLayerLeft() {
  if (focus_ == Field::Layer) CommitLayerName();
  focus_ = Field::None;
}

// An existing group's name makes it current; a new name makes a new group, current.
void LayerGroupsDlg::CommitGroupName() {
  const std::wstring name = FieldText(IDC_GROUP_NAME);
  if (name.empty()) return;
  com::Ref<IDispatch> found;
  HRESULT hr = ItemOrAdded(sheet_.groups.get(), name, found);
  if (FAILED(hr)) return;
  // Kept now because the query below overwrites hr.
  const bool added = hr == S_FALSE;
  auto group = COM_QUERY_AS(ILayerGroupObject, found.get(), &hr);
  if (!group) return (void)REPORT(hr);
  if (added) {
    const LONG row = groupsGrid_.GetRecordCount();
    groupsGrid_.InsertEmptyRecord(row, 1, TRUE);
    groupsGrid_.SetCellString(row, kGroupNameColumn, NameOf(group.get()).c_str());
    groupsGrid_.SetRecordData(row, group.get());
    // found and group drop their references when this method ends, so the row needs one of its
    // own.
    group->AddRef();
  }
  // Comes after the insert because MakeCurrent looks for the group's row. The name is read back
  // from the object, so the field shows what the engine holds.
  MakeCurrent(group.get(), NameOf(group.get()));
}

// An existing layer's name shows its row; a new name makes a new layer with a row of its own.
void LayerGroupsDlg::CommitLayerName() {
  const std::wstring name = FieldText(IDC_LAYER_NAME);
  if (name.empty()) return;
  com::Ref<IDispatch> found;
  HRESULT hr = ItemOrAdded(sheet_.layers.get(), name, found);
  if (hr == S_FALSE) {
    auto layer = COM_QUERY_AS(ILayerObject, found.get(), &hr);
    if (!layer) return (void)REPORT(hr);
    const LONG row = layersGrid_.GetRecordCount();
    layersGrid_.InsertEmptyRecord(row, 1, TRUE);
    layersGrid_.SetCellString(row, kLayerNameColumn, NameOf(layer.get()).c_str());
    layersGrid_.SetCheck(row, kLayerMemberColumn, FALSE);
    layersGrid_.SetRecordData(row, layer.get());
    layer->AddRef();
    layersGrid_.SelectOff(TRUE, 0);
    SelectAndShow(layersGrid_, row);
    TierRecomputeReleased();
    return;
  }
  if (FAILED(hr)) return;
  layersGrid_.SelectOff(TRUE, 0);
  // found is an IDispatch while the rows hold ILayerObject pointers; RowOf compares identities, so
  // the row is still found.
  SelectAndShow(layersGrid_, RowOf(layersGrid_, found.get()));
}

// OK in a field enters its name; OK elsewhere ends the dialog and redraws the views.
void LayerGroupsDlg::OnOK() {
  // Enter in a name field arrives here and leaves the dialog open, so several names can be entered
  // in turn. A click on the OK button first takes the focus from the field, which enters the name
  // and clears focus_, and the dialog then ends.
  if (focus_ == Field::Group) return CommitGroupName();
  if (focus_ == Field::Layer) return CommitLayerName();
  // EndDialog only marks the dialog for closing, so sheet_ can still be used for the redraw.
  EndDialog(IDOK);
  if (HRESULT hr = UpdateAllViewsA(sheet_.manager.get(), nullptr, nullptr); FAILED(hr)) REPORT(hr);
}

void LayerGroupsDlg::OnCancel() { EndDialog(IDCANCEL); }

BOOL LayerGroupsDlg::PreTranslateMessage(MSG* msg) {
  // The press is swallowed so that CDialog does not cancel on it; the release closes the dialog
  // instead. Closing on the press would send the key's release to whichever window gets the focus
  // next.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void LayerGroupsDlg::OnHelp() { ULocalizedHelp(nullptr, 1, IDH_LAYER_GROUPS, nullptr, EngGetHelpMode()); }
