// The information page of a symbol document (template 151): the named, typed properties of
// its symbol information in a grid of name, type and value, with an editor beside it. Hosted
// by the engine, the page edits the open document inside one undo step that lasts as long as
// the object; hosted by the shell on a symbol file, it reads the file for the list and opens
// it again at apply to write, save and commit it. Properties whose names begin with "_" are
// never listed and survive an apply. An apply checks every row first and writes only when all
// pass; a write that fails part-way puts the previous properties back (the file untouched)
// and is reported.
#pragma once

#include <string>
#include <vector>

#include "cellsheet/gridwindow.h"
#include "storage/storage.h"
#include "symbpgext.h"

class SymbolInfoPageExt final : public SymbolPageExt {
 public:
  explicit SymbolInfoPageExt(IUnknown* outer);
  // Closes the engine-hosted undo step.
  ~SymbolInfoPageExt() override;

 protected:
  HRESULT InitializedByEngine() override;
  bool TakesShellFiles() const override { return true; }
  HRESULT InitializeFromShell(IDataObject* data) override;
  INT_PTR OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnApply(HWND page) override;

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbinfoext";
  struct Row {
    std::wstring name, type, value;
  };
  // The file (state 2) or the engine's document: the persist manager and information.
  HRESULT PrepareApplicationCache();
  HRESULT OpenFile();
  void CloseFile();
  HRESULT FindInformation(bool make);
  // Set-up.
  BOOL OnInitDialog();
  void FillTypes();
  HRESULT ReadRows(std::vector<Row>* rows);
  void CreateGrid(const std::vector<Row>& rows);
  // Rows and editor.
  Row GridRow(LONG row) const;
  LONG FindRow(const std::wstring& name) const;
  std::wstring ControlText(int id) const;
  std::wstring SelectedType() const;
  void SelectType(const std::wstring& type);
  void ShowValue(const std::wstring& value);
  void Enable(int id, bool on) const;
  void Focus(int id) const;
  void SelectRow(LONG row);
  void SelectNothing();
  void OnNameChanged(bool chosen);
  void CheckName();
  void OnTypeChosen();
  void OnValueEdited();
  void CheckValue();
  void OnAdd();
  void OnDelete();
  // Apply.
  HRESULT CheckRows(const std::vector<Row>& rows) const;
  HRESULT WriteRows(const std::vector<Row>& rows);
  HRESULT Save();

  HWND m_hPage = nullptr;
  std::wstring m_strFile;
  com::Ref<IUnknown> m_fileManager;
  com::Ref<IStorage> m_storage;
  com::Ref<IUnknown> m_information;
  std::wstring m_strDefault;
  LONG m_nUndoStep = 0;
  BYTE m_bReadOnly = 0;
  VexGridColumn m_columns[3];
  tagGridDef m_definition;
  VexGridWindow m_grid;
  UINT m_nSelectRowMessage = 0;
};
