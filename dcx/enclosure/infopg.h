// The information page of the frame sheet (template 6111): what the frame holds, its link,
// size mode, proportional choice, placement values, size, scale (full size, a standard
// drawing scale from the list, a custom paper and model length, or one the frame computes),
// layer and display name. It works on the sheet's record and reads the frame only to fill
// its lists.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "afx/combobox.h"
#include "control/vexunitedit.h"
#include "hfprop.h"
#include "propspt/kallaycb.h"
#include "propspt/kalprpg.h"

// One line of the scale list.
struct ScaleListEntry {
  double paper = 0.0;
  double model = 0.0;
  int stringId = 0;
  int group = 0;  // 1 plain ratios, 2 metric, 4 architectural, 5 the compute line
};

// The paper and model lengths (inches) of a standard scale by its string id; any other id
// leaves the entry as it is.
void DrawingScaleTable(ScaleListEntry* entry);
// The string ids of a list's scales (1 ratios, 2 metric, 4 architectural), first to last.
const std::vector<int>& DrawingScaleIds(int list);

class CInfoPage : public CKalPropertyPage {
 public:
  CInfoPage(FramePropertiesRecord* record, HINSTANCE resources);
  ~CInfoPage() override;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void OnFullSize();
  void OnStandardScale();
  void OnCustomScale();
  void OnScaleChosen();
  void OnLayerChosen();
  DECLARE_MESSAGE_MAP()

 private:
  void FillScaleList();
  void DeriveFromScale(double scale);
  HRESULT FillRest();
  void SetScaleRadios();
  int FindCurrentLine() const;
  void ShowCustomValues(int group);
  void ShowRadios(int on);
  void EnableScaleControls(bool list, bool edits);
  void ComputeScale();
  void ShowValue(VexUnitEdit& edit, double value);
  bool ReadTyped(const VexUnitEdit& edit, double* value) const;
  void ReadCustomValues();
  void StorePage();
  void FreeEntries();
  HWND Item(int id) const;

  FramePropertiesRecord* m_pRecord;
  HINSTANCE m_hResources;
  double m_paper = 1.0;
  double m_model = 1.0;
  std::vector<std::unique_ptr<ScaleListEntry>> m_entries;
  CComboBox m_wndScales;
  CComboBox m_wndSizeMode;
  VexUnitEdit m_wndValue1;
  VexUnitEdit m_wndValue2;
  VexUnitEdit m_wndWidth;
  VexUnitEdit m_wndHeight;
  VexUnitEdit m_wndPaper;
  VexUnitEdit m_wndModel;
  KalLayerCombo m_layers;
  // Each unit edit's value as its text read back when the page showed it: an edit the user
  // left alone keeps the exact value behind its rounded text.
  std::map<const VexUnitEdit*, double> m_shownValues;
};
