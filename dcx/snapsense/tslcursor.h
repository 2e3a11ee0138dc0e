// The cursor page of the relationship-sensing sheet (template 6068): the tolerance and the
// intent zone, 3 to 12 pixels, each with its spin control, and a preview of the sensing
// cursor drawn for the tolerance zone.
#pragma once

#include "afx/edit.h"
#include "afx/staticctl.h"
#include "propspt/kalprpg.h"

class CTslCursor : public CKalPropertyPage {
 public:
  CTslCursor();
  ~CTslCursor() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnPaint();
  void OnChangeTolerance();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\snapsense\\TSLCURSOR";
  void DrawPreview();
  // The cursor of the zone copied into the preview's bitmap at box (its upper-left corner).
  void DrawCursor(HDC memory, POINT box, COLORREF background);

  CStatic m_wndPreview;
  CEdit m_wndIntentZone;
  CEdit m_wndToleranceZone;
  int m_nToleranceZone = 4;
  int m_nIntentZone = 10;
  HWND m_hToleranceSpin = nullptr;
  HWND m_hIntentSpin = nullptr;
};
