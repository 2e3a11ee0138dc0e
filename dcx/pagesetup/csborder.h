// The border page of the sheet setup sheet (template 6011): the four margins, the background
// sheet shown behind the sheet and whether it shows. It draws a picture of the sheet (the
// paper in the window colour with the sheet's proportions, a drop shadow and the margin
// rectangle) and lays over it an embedded preview object (by class id) that shows the
// chosen background sheet. Choosing a background sheet gives the record its paper size;
// choosing none gives back the size the page saw when it became active.
#pragma once

#include "afx/combobox.h"
#include "afx/rect.h"
#include "com/ref.h"
#include "control/vexunitedit.h"
#include "drawcore/preview_interfaces.h"
#include "setuppage.h"
#include "shownfield.h"

class CSBorderDlg : public CSetupPage {
  DECLARE_DYNCREATE(CSBorderDlg)

 public:
  CSBorderDlg();
  ~CSBorderDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnPaint();
  void OnBackgroundChosen();
  LRESULT OnValueEntered(WPARAM field, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum Margin { kTop, kLeft, kRight, kBottom, kMargins };

  void FillBackgroundList();
  HRESULT CreatePreview();
  // The picture rectangle in the frame, fitted to the paper's proportions (the chosen
  // background sheet's paper, else the record's).
  void MeasurePicture(HDC dc);
  void DrawPicture(HDC dc);
  // The preview zoomed onto the sheet's paper and redrawn.
  void FitPreview();
  void ChooseBackground();
  HRESULT ShowInPreview(IUnknown* sheet);
  HRESULT RemoveFromPreview();
  CString ChosenName() const;
  void ShowMargins();
  VexUnitEdit& Field(int margin);

  CComboBox m_wndBackground;
  VexUnitEdit m_wndTop, m_wndLeft, m_wndRight, m_wndBottom;
  ShownField m_shown[kMargins];
  int m_visible = 0;
  double m_margins[kMargins] = {0, 0, 0, 0};
  // The record's size as the page saw it when it became active.
  double m_shownWidth = 0.0, m_shownHeight = 0.0;
  int m_shownSizeOption = 0;
  com::Ref<IVexViewWindow> m_preview;
  com::Ref<IUnknown> m_shownBackground;
  CRect m_picture;
  double m_paperWidth = 0.0, m_paperHeight = 0.0;
  bool m_initialising = true;
};
