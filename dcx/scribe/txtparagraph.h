// The font and paragraph page of the text property sheet: font, language, font style,
// size and its unit, underline, colour, paragraph justification, paragraph and line
// spacing. The language list follows the font; a size of 0 or less is not taken.
#pragma once

#include "control/vexcolorcombobox.h"
#include "txtpage.h"
#include "verbframe/kalfontcombobox.h"
#include "verbframe/kallanguagecombobox.h"

class CTxtParagraph : public CTxtPage {
  DECLARE_DYNAMIC(CTxtParagraph)

 public:
  CTxtParagraph();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnLanguageChosen();
  void OnFontChosen();
  void OnSizeUnitChosen();
  void OnFontStyleChosen();
  void OnUnderlineClicked();
  void OnJustificationChosen();
  void OnLineSpacingChosen();
  void OnColorChosen();
  void OnUnitKindChosen();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\scribe\\txtparagraph";
  void FillCombos();
  void ExchangeLineSpacing(CDataExchange* dx, double& spacing);
  void KeepJustificationOnItsAxis();

  KalFontComboBox m_font;
  KalLanguageComboBox m_language;
  KalComboBox m_fontStyle, m_sizeUnit, m_justification, m_lineSpacing, m_unitKind;
  VexColorComboBox m_color;
  VexUnitEdit m_size, m_spacingFirst, m_spacingSecond;
};
