// The border page of the frame sheet (template 6112): the display mode and whether a border
// is drawn, in which colour, width and line style. It works on the sheet's record only.
#pragma once

#include "control/vexcolorcombobox.h"
#include "control/vexstylecombobox.h"
#include "control/vexunitcombobox.h"
#include "hfprop.h"
#include "propspt/kalprpg.h"

class CBorderPage : public CKalPropertyPage {
 public:
  CBorderPage(FramePropertiesRecord* record, HINSTANCE resources, IUnknown* document);

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnBorderClicked();
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT FillPage();
  void EnableBorderBoxes();
  void StorePage();

  FramePropertiesRecord* m_pRecord;
  HINSTANCE m_hResources;
  IUnknown* m_pDocument;  // not counted: the command's, alive while the sheet is
  int m_nBorderShown = 0;
  CComboBox m_wndMode;
  VexColorComboBox m_wndColour;
  VexUnitComboBox m_wndWidth;
  VexStyleComboBox m_wndStyle;
};
