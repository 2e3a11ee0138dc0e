// The style manager's dialog: the styles of one style type at a time (dimension, line, text),
// filtered by use, listed and handed to that type's style editor (IStyleEditor) for New,
// Modify, Delete, Apply and the description; it edits no style itself. The type and the list
// position the user had come back at the next opening while the module stays loaded, unless
// the select set decides the type. The dialog holds every type entry's editor and every list
// entry's style (the entries lend them), released when the lists change or the dialog ends.
#pragma once

#include <string>
#include <vector>

#include "afx/dialog.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "style/styleeditor.h"
#include "swatchbookids.h"

class StyleManagerDlg : public CDialog {
 public:
  StyleManagerDlg(IUnknown* document, IVexSelectSet* selection, CWnd* parent = nullptr);
  ~StyleManagerDlg() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void OnTypeChanged();
  void OnFilterChanged();
  void OnStyleChosen();
  void OnApply();
  void OnNew();
  void OnModify();
  void OnDelete();
  void OnResources();
  void OnHelp();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\swatchbook\\stylemgrdlg";
  HRESULT LoadEditors();
  HRESULT ChooseInitialType();
  void ChangeType();
  void RefreshList();
  HRESULT FillStyleList(StyleFilter filter);
  void TakeEntry(int index);
  // The list entry at index becomes the current style, its description shown and the
  // buttons enabled for it; a negative index leaves no current style.
  void ShowEntry(int index);
  void ShowDescription();
  void EnableStyleButtons(bool apply, bool modify, bool remove);
  void EnableDeleteByUse();
  void MarkChanged();
  HRESULT NameOf(IUnknown* style, std::wstring* name);
  bool IsStyleInUse(IUnknown* style);
  void ReleaseListEntries();
  void ReleaseTypeEntries();
  CWnd* Item(int id) { return GetDlgItem(id); }
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  com::Ref<IUnknown> m_document;
  com::Ref<IVexSelectSet> m_selection;
  HINSTANCE m_resources = nullptr;
  std::vector<com::Ref<IStyleEditor>> m_editors;  // lent to the type entries
  std::vector<com::Ref<IUnknown>> m_listedStyles;  // lent to the list entries
  IStyleEditor* m_pEditor = nullptr;               // one of m_editors
  com::Ref<IUnknown> m_currentStyle;
  std::wstring m_currentName;
};
