// The files page of the display control sheet: one tree row per file the sheet view shows
// (in this engine the document itself; attached files do not exist here), with the file's
// overrides as a whole. Choosing a row chooses the node the layers page shows; expanding one
// loads the level below its files.
#pragma once

#include "cellsheet/gridwindow.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "dcgridcells.h"
#include "propspt/kalprpg.h"
#include "vfhiernode.h"

class CDispControlSheet;

class CDCFilesPage : public CKalPropertyPage {
 public:
  CDCFilesPage();
  ~CDCFilesPage() override;

  // text: the name of the top-level row to choose first (owned by the page from now on);
  // element: the one selected element, whose file's row would be chosen and opened (kept
  // only when it shows an attached file, which no element does here).
  void Setup(CDispControlSheet* sheet, CVFHierNode* root, CVFHierNode** current, BSTR text, IUnknown* element);
  BOOL OnSetActive() override;
  // The reset button: the selected row's file is displayed as it is, without overrides.
  void ResetSelectedRow();

 protected:
  LRESULT OnUpdateCell(WPARAM row, LPARAM column);
  LRESULT OnSelectRecord(WPARAM row, LPARAM selected);
  LRESULT OnSelectCell(WPARAM row, LPARAM column);
  LRESULT OnExpandTree(WPARAM column, LPARAM row);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\visibility\\DCFILESPG";

  void BuildColumns();
  // Rows for node and its children under parentRow (-1: top-level); the root adds none.
  HRESULT FillRows(CVFHierNode* node, LONG parentRow, LONG* counter);
  HRESULT FillRow(CVFHierNode* node, LONG parentRow, LONG* counter);
  void FillAll();
  CVFHierNode* NodeOfRow(LONG row) const;

  VexGridWindow m_grid;
  DCGridColumns m_columns;
  bool m_bGridCreated = false;
  CDispControlSheet* m_pSheet = nullptr;
  CVFHierNode* m_pRoot = nullptr;
  CVFHierNode** m_ppCurrent = nullptr;
  com::Bstr m_text;
  LONG m_nRowToSelect = 0;
  com::Ref<IUnknown> m_pElement;
  LONG m_nElementRow = 0;
  LONG m_nDocumentPicture = 0;
  LONG m_nFilePicture = 0;
};
