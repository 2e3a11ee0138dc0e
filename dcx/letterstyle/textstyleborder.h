// The border page of the text style sheet (override mode): border, its type, line style,
// colour and width, paragraph separators, shadow with its offset, and fill, as new text
// boxes take them. The values are kept here and written to the text box defaults when the
// sheet is confirmed. With the border off only its check box is enabled; border types 6 and
// 7 draw no fill.
#pragma once

#include <string>

#include "control/vexcolorcombobox.h"
#include "control/vexstylecombobox.h"
#include "control/vexunitcombobox.h"
#include "control/vexunitedit.h"
#include "prefkeeper/prefstextbox.h"
#include "propspt/kalbordertypes.h"
#include "propspt/kalprpg.h"

class TextStyleBorderDlg : public CKalPropertyPage {
 public:
  TextStyleBorderDlg();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The defaults the page starts from, and where it writes them.
  void ReadDefaults();
  HRESULT WriteDefaults(KalPrefsTextBox& preferences);

  int m_border = 0;
  int m_type = 1;
  std::wstring m_lineStyle;
  COLORREF m_borderColour = 0;
  double m_lineWidth = 0.00035;
  int m_separators = 0;
  int m_shadow = 0;
  double m_shadowOffset = 0.0;
  int m_fill = 0;
  COLORREF m_fillColour = 0;

 private:
  static constexpr char kSource[] = "dcx\\letterstyle\\textstyleborder";
  void ExchangeFill(CDataExchange* dx);
  void EnableControls();
  void ReadAll();

  KalBorderTypeCombo m_types;
  VexStyleComboBox m_lineStyleList;
  VexColorComboBox m_borderColourList, m_fillColourList;
  VexUnitComboBox m_lineWidthList;
  VexUnitEdit m_shadowOffsetEdit;
};
