// The layer groups dialog: the groups (name, second text) and the layers (name, membership
// in the current group, second text) of the active sheet in two grids, where groups and
// layers are created, renamed, described and deleted, and layers join or leave the current
// group. What it changes goes into the caller's undo step.
#pragma once

#include <string>

#include "afx/dialog.h"
#include "cellsheet/gridwindow.h"
#include "com/ref.h"
#include "grpghost.h"
#include "tiersheet.h"

class LayerGroupsDlg : public CDialog {
 public:
  LayerGroupsDlg(HINSTANCE resources, bool editable, CWnd* parent);
  ~LayerGroupsDlg() override;

  // Reaches the sheet, its layers and groups and the active layer from the document; the
  // failure is reported and the dialog is then not shown.
  HRESULT SetUp(IUnknown* document);

  // The groups grid's notifications, as its window hands them over.
  LRESULT OnGroupsGridMessage(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGroupFocus() { focus_ = Field::Group; }
  void OnLayerFocus() { focus_ = Field::Layer; }
  void OnGroupLeft();
  void OnLayerLeft();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Field { None, Group, Layer };

  HRESULT CreateGrids();
  void FillGroups();
  void FillLayers();
  LRESULT OnLayersGridMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void MakeCurrent(ILayerGroupObject* group, const std::wstring& name);
  bool IsMember(IUnknown* layer);
  LONG RowOf(VexGridWindow& grid, IUnknown* object) const;
  void SelectAndShow(VexGridWindow& grid, LONG row);
  void SelectPreviousVisible(VexGridWindow& grid, LONG deletedRow);

  template <class Object>
  void Rename(VexGridWindow& grid, LONG row, UINT refused, UINT refusedEnd, bool emptyRestores);
  template <class Object>
  void Describe(VexGridWindow& grid, LONG row, LONG column);
  LRESULT DeleteGroup(LONG row);
  void ChangeMembership(LONG row);
  LRESULT DeleteLayer(LONG row);

  void CommitGroupName();
  void CommitLayerName();
  // A message box captioned with the application's name: text + name + " " + second text,
  // or the text alone.
  void Tell(UINT text, const std::wstring& name = L"", UINT second = 0);

  std::wstring FieldText(int id) const;

  HINSTANCE resources_ = nullptr;
  bool editable_ = true;
  TierSheet sheet_;
  com::Ref<ILayerGroupObject> current_;
  Field focus_ = Field::None;
  GroupsGhostWnd ghost_;
  VexGridWindow groupsGrid_;
  VexGridWindow layersGrid_;
  tagGridDef groupsDefinition_;
  tagGridDef layersDefinition_;
  VexGridColumn groupName_, groupText_;
  VexGridColumn layerName_, layerMember_, layerText_;
};
