// The text box page of the text style sheet (override mode): the justifications, flow,
// alignments, margins and size mode that new text boxes take. The size mode and the
// paragraph alignment go at once into the working text style; the rest is kept here and
// written to the text box defaults when the sheet is confirmed.
#pragma once

#include "afx/combobox.h"
#include "control/kalcombobox.h"
#include "control/vexunitedit.h"
#include "drawcore/text_style_interfaces.h"
#include "prefkeeper/prefstextbox.h"
#include "propspt/kalprpg.h"

class TextStyleInfoDlg : public CKalPropertyPage {
 public:
  TextStyleInfoDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The defaults the page starts from, and where it writes them.
  void ReadDefaults();
  HRESULT WriteDefaults(KalPrefsTextBox& preferences);

  IVexCharStyle* m_pWorkingStyle = nullptr;  // the sheet's, not owned
  int m_horizontal = 0;
  int m_vertical = 0;
  int m_flow = 0;
  LONG m_sizeMode = kVexTextPaperUnits;
  LONG m_paragraphAlignment = 0;
  int m_boxAlignment = 0;
  double m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstyleinfo";
  void FillAlignments();
  void SelectAlignments();
  void OnAlignmentChosen(int control);
  void OnFlowChosen();
  void OnSizeModeChosen();
  void SetMarginUnits();
  void ReadMargins();

  KalComboBox m_horizontalList, m_verticalList, m_first, m_second, m_flowList, m_sizeModeList;
  VexUnitEdit m_topEdit, m_bottomEdit, m_leftEdit, m_rightEdit;
};
