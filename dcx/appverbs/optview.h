// The view options page: the active view's on/off settings A to D and its pixel dust
// (slope on a slider, largest width), its grid object (display, snap, mode, second choice,
// spacing, count, settings E and F) and the status bar preference. The engine objects are
// reached anew at the start and at OK; between them the page holds its own values.
#pragma once

#include "control/vexunitcombobox.h"
#include "propspt/kalprpg.h"

class IVexSheetView;
class IVexGridSettings;

class COptionsView : public CKalPropertyPage {
 public:
  COptionsView();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

  // The slider position of a slope and back: slope = position x 100 + 1000, the position
  // truncated toward zero.
  static int PositionOfSlope(double slope);
  static double SlopeOfPosition(int position);

 protected:
  void OnShowWindow(BOOL show, UINT status);
  void OnGridDisplayClicked();
  void OnModeChosen();
  void OnSecondChoiceChosen();
  void OnSettingDClicked();
  void OnDefaultPixelDust();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\OPTVIEW";
  HRESULT ReadValues();
  HRESULT ReadSheetView(IVexSheetView* sheetView);
  HRESULT ReadGrid(IVexGridSettings* grid);
  HRESULT WriteValues();
  HRESULT WriteSheetView(IVexSheetView* sheetView);
  HRESULT WriteGrid(IVexGridSettings* grid);
  void ShowModeGroup();
  void EnablePixelDust();
  bool SpacingShown() const;
  template <size_t N>
  void FillList(int id, const UINT (&texts)[N]);

  VexUnitComboBox m_spacingBox;
  int m_bStatusBar = 1;
  int m_bSettingA = 1, m_bSettingB = 0, m_bSettingC = 0, m_bSettingD = 0;
  int m_nSlider = 10;
  UINT m_nMaxWidth = 0;
  int m_bGridDisplay = 0, m_bGridSnap = 0;
  int m_nMode = 0, m_nSecondChoice = 0;
  double m_dSpacing = 0.0254;
  long m_nCount = 10;
  int m_bSettingE = 1, m_bSettingF = 1;
};
