// The change-layer dialog: every layer of the sheet in a list to choose from, and the
// layers the selected elements are on now, one a line. The chosen layer is the list's
// entry picked last (none until one is picked).
#pragma once

#include <string>
#include <vector>

#include "afx/dialog.h"

class ChangeLayerDlg : public CDialog {
 public:
  ChangeLayerDlg(HINSTANCE resources, std::vector<std::wstring> allLayers, std::vector<std::wstring> currentLayers);
  const std::wstring& Chosen() const { return chosen_; }

 protected:
  BOOL OnInitDialog() override;
  void OnLayerPicked();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::wstring> all_;
  std::vector<std::wstring> current_;
  std::wstring chosen_;
};
