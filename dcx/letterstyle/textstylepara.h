// The format page of the text style sheet (every mode): font, script, font style with
// underline, size with its unit, colour, alignment, the two paragraph distances, line
// spacing and size mode. Every change goes at once into the sheet's working pair.
#pragma once

#include "afx/combobox.h"
#include "control/kalcombobox.h"
#include "control/vexcolorcombobox.h"
#include "control/vexunitedit.h"
#include "drawcore/text_style_interfaces.h"
#include "letterstyleids.h"
#include "propspt/kalprpg.h"
#include "verbframe/kallanguagecombobox.h"

class TextStyleNameDlg;

class TextStyleParagraphDlg : public CKalPropertyPage {
 public:
  TextStyleParagraphDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  TextSheetMode m_mode = TextSheetMode::New;
  TextStyleNameDlg* m_pNamePage = nullptr;     // the sheet's, not owned
  IUnknown* m_pDocument = nullptr;             // not owned
  IVexCharStyle* m_pWorkingStyle = nullptr;    // the sheet's, not owned
  IVexParaStyle* m_pWorkingFormat = nullptr;

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstylepara";
  void FillLists();
  void ShowStyleName();
  void SetUnits();
  void ShowScript(bool chooseRecent);
  void ShowValues();
  void OnColourChosen();
  void OnUnderlineClicked();
  void OnFontStyleChosen();
  void OnAlignmentChosen();
  void OnFontChosen();
  void OnScriptChosen();
  void OnLineSpacingChosen();
  void OnSizeModeChosen();
  void OnSizeUnitChosen();
  LRESULT OnValueEntered(int control);
  HRESULT WriteLineSpacing();
  void Check(HRESULT hr, int line);

  CComboBox m_font;
  KalLanguageComboBox m_script;
  CComboBox m_fontStyle;
  CComboBox m_alignment;
  CComboBox m_lineSpacing;
  CComboBox m_sizeMode;
  KalComboBox m_sizeUnit;
  VexColorComboBox m_colour;
  VexUnitEdit m_size;
  VexUnitEdit m_firstDistance;
  VexUnitEdit m_secondDistance;
  double m_currentSize = 0.0;
  BOOL m_underline = FALSE;
};
