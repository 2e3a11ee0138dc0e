// The user properties page of the symbol property sheet: the attributes of the symbol's set
// "SymbolAttr" (rows that can not be deleted) and its plain user properties (rows that can be
// added and deleted) in one grid of name, type and value, with a small editor beside it. Names
// beginning with "_" and hidden properties are never listed; a property flagged read-only,
// "SAREADONLY" in the set and "READONLY" among the plain ones can not be edited. Edits live in
// the grid until the sheet applies; the apply checks every row first and writes only when all
// pass, and a write that fails part-way leaves every property as it was.
#pragma once

#include <vector>

#include "afx/eventsink.h"
#include "basekit/usertext.h"
#include "com/ref.h"
#include "symbgridpage.h"

class EditSymbolProperties_User : public EditSymbolProperties_GridPage {
 public:
  EditSymbolProperties_User();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Writes both groups from the grid (called by the sheet while the grid exists).
  void OnOK() override;

 protected:
  LRESULT OnSelectRow(WPARAM row, LPARAM);
  void OnCellEdited(long row, long column);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbuser";
  struct Row {
    GUserText name, type, value;
  };
  // Reading.
  void PrepareGrid();
  HRESULT ReadGroup(const wchar_t* set, LONG count);
  void ShowRowInEditor(const Row& row);
  void EnableForRow(LONG row);
  // Rows.
  Row GridRow(LONG row);
  LONG FindRow(const GUserText& name);
  bool IsReadOnlyRow(LONG row) const override;
  // Names are never edited in place.
  bool IsEditorOnlyColumn(LONG column) const override;
  bool IsSetRow(LONG row) const { return row >= 0 && row < m_nSetRows; }
  void ShowRow(LONG row) override;
  void OnCellMoved(LONG row) override;
  void SelectNothing();
  void RecomputeModified();
  // Editor.
  GUserText ControlText(int id) const;
  GUserText SelectedType() const;
  void ShowValue(const GUserText& value);
  void SelectType(const GUserText& type);
  void Enable(int id, bool on);
  void Focus(int id);
  void OnNameEdited();
  void OnNameChosen();
  void OnTypeChosen();
  void OnValueEdited();
  void CheckValue();
  void CheckName();
  void OnAdd();
  void OnDelete();
  // Apply.
  HRESULT CheckRows(const std::vector<Row>& rows) const;
  HRESULT WriteGroups(const std::vector<Row>& rows);
  HRESULT RewriteGroup(const wchar_t* set, const std::vector<Row>& rows, size_t first, size_t end);
  void KeepGridAsApplied();

  com::Ref<IUnknown> m_symbol;
  GUserText m_strDefault;
  LONG m_nSetRows = 0;
  std::vector<GUserText> m_names;
  std::vector<GUserText> m_types;
  std::vector<GUserText> m_values;
  std::vector<int> m_readOnly;
  bool m_bValueSet = false;
  bool m_bModified = false;
};
