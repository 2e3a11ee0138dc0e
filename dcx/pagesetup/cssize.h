// The size and scale page of the sheet setup sheet (template 6009): paper units and their
// display precision, the paper size (the default printer's, a standard size or a custom width
// and height) and the drawing scale (full, a standard scale or custom paper and model
// lengths). Its four value fields show database-unit values in the chosen units and
// precision; changing either changes how they show, never the values.
#pragma once

#include "afx/combobox.h"
#include "afx/cstring.h"
#include "control/vexunitedit.h"
#include "setuppage.h"
#include "shownfield.h"

class CSSizeScaleDlg : public CSetupPage {
  DECLARE_DYNCREATE(CSSizeScaleDlg)

 public:
  CSSizeScaleDlg();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnPrinterSize();
  void OnStandardSize();
  void OnCustomSize();
  void OnFullScale();
  void OnStandardScale();
  void OnCustomScale();
  void OnPaperChosen();
  void OnScaleChosen();
  void OnUnitsChosen();
  void OnPrecisionChosen();
  LRESULT OnValueEntered(WPARAM field, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum class SizeChoice { Printer = 0, Standard = 1, Custom = 2 };
  enum class ScaleChoice { Full = 0, Standard = 1, Custom = 2 };

  void FillLists();
  // The unit or precision list's choice taken into its text.
  void OnFormatChosen(CComboBox& list, CString& chosen);
  void ChoosePaperFromRecord();
  void ChooseScaleFromRecord();
  void SizeRadioFromRecord();
  void ScaleRadioFromRecord();
  // The default printer's paper becomes the page's size, and its line the paper index (the
  // default line when there is no printer or no line matches).
  void TakePrinterPaper();
  // The first line whose size (scale) equals the page's, or -1.
  int MatchingPaper() const;
  int MatchingScale() const;
  // A line's size (scale) becomes the page's, unless a typed size matched none; then the
  // fields take the units and formats.
  void ApplyPaperLine(int line);
  void ApplyScaleLine(int line);
  void SetUnitsAndFormats();
  void ShowFields();
  void ReadFields();
  void FocusBySizeOption();
  void EnableSizeControls(bool list, bool fields);
  void EnableScaleControls(bool list, bool fields);
  void FocusOn(int id);
  CString ScaleText(int line) const;
  VexUnitEdit* Fields(int index);

  CComboBox m_wndUnits, m_wndPrecision, m_wndPapers, m_wndScales;
  VexUnitEdit m_wndWidth, m_wndHeight, m_wndPaperScale, m_wndModelScale;
  ShownField m_shown[4];  // width, height, paper scale, model scale
  CString m_units, m_precision, m_scale;
  int m_sizeRadio = -1;
  int m_scaleRadio = -1;
  int m_paperIndex = -1;
  double m_width = 0.0, m_height = 0.0, m_paperScale = 0.0, m_modelScale = 0.0;
  bool m_initialising = true;
  bool m_typedSizeUnmatched = false;
};
