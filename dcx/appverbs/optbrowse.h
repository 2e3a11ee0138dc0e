// The folder chooser as the file locations page shows it: its own layout, a little smaller
// than the layout's size (100 pixels narrower, 40 shorter, the top left corner kept).
#pragma once

#include "symbspt/fldbrwsdlg.h"

class COptionsFolderBrowse : public FolderBrowseDialog {
 public:
  explicit COptionsFolderBrowse(CWnd* parent);
  BOOL OnInitDialog() override;
};
