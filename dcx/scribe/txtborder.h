// The border page of the text property sheet: border on or off, its line style, colour,
// width and type (a list of 24 types with their pictures), the fill and its colour, the
// paragraph separators and the shadow with its offset. The border's controls are enabled
// while the border is on; border types 6 and 7 draw no fill.
#pragma once

#include "propspt/kalbordertypes.h"
#include "control/vexcolorcombobox.h"
#include "control/vexstylecombobox.h"
#include "control/vexunitcombobox.h"
#include "txtpage.h"

class CTxtBorder : public CTxtPage {
  DECLARE_DYNAMIC(CTxtBorder)

 public:
  CTxtBorder();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;

 protected:
  void OnBorderClicked();
  void OnLineStyleChosen();
  void OnBorderColorChosen();
  LRESULT OnLineWidthChosen(WPARAM id, LPARAM);
  void OnFillChosen();
  void OnShadowClicked();
  void OnBorderTypeChosen();
  void OnSeparatorsClicked();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\scribe\\txtborder";
  void EnableControls(bool border, bool shadow, int borderType);
  void ExchangeFill(CDataExchange* dx);
  void ExchangeLineWidth(CDataExchange* dx);

  VexStyleComboBox m_lineStyle;
  VexColorComboBox m_borderColor, m_fillColor;
  VexUnitComboBox m_lineWidth;
  KalBorderTypeCombo m_borderTypes;
  VexUnitEdit m_shadowOffset;
};
