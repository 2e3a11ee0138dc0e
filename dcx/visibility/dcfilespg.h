// The files page of the display control sheet: one tree row per file the sheet view shows
// (in this engine the document itself; attached files do not exist here), with the file's
// display settings as a whole. Choosing a row chooses the node the layers page shows.
#pragma once

#include "com/bstr.h"
#include "com/ref.h"
#include "propspt/kalprpg.h"
#include "vfhiernode.h"

class CDispControlSheet;

class CDCFilesPage : public CKalPropertyPage {
 public:
  CDCFilesPage();
  ~CDCFilesPage() override;

  // text: the name of the row to choose first (owned by the page from now on); element: the
  // one selected element, whose file's row would be chosen (no element shows a file here).
  void Setup(CDispControlSheet* sheet, CVFHierNode* root, CVFHierNode** current, BSTR text, IUnknown* element);
  BOOL OnSetActive() override;
  // The reset button: the selected row's file shows as it is, without overrides.
  void ResetSelectedRow();

 private:
  CDispControlSheet* m_pSheet = nullptr;
  CVFHierNode* m_pRoot = nullptr;
  CVFHierNode** m_ppCurrent = nullptr;
  com::Bstr m_text;
};
